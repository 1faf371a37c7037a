// The accounts of the web services in the options. Names and other details stay in the
// settings file; the secrets (Flickr tokens, Locr passwords, the JogNote e-mail address and
// password) go to the desktop's secret service only. When a secret cannot be kept there it is
// dropped, never written in the clear, and the notice set here tells the user.
#pragma once

#include <functional>
#include <string>

#include "app/web_accounts.h"

// Called once by a setter some of whose secrets the secret service did not take (or did not
// remove). Without a notice set, nothing is shown.
void Opt_SetSecretNotice(std::function<void()> notice);

// The stored Flickr accounts in their stored order: the process's one list, refilled at every
// call. activeName receives the active account's user name, or when none is stored the first
// stored account's. A token the secret service does not give reads as empty.
CFlickrAuthList& Opt_GetFlickrAccounts(std::u16string& activeName);
// Replaces every stored Flickr account by those of the list, each under its user name.
void Opt_SetFlickrAccounts(const CFlickrAuthList& accounts, const std::u16string& activeName);
// Makes the stored account of the user name (exact) the active one; a name that no stored
// account has changes nothing. The accounts and their tokens stay as they are.
void Opt_SetFlickrActiveAccount(const std::u16string& name);
CLocrAuthList& Opt_GetLocrAccounts(std::u16string& activeName);
void Opt_SetLocrAccounts(const CLocrAuthList& accounts, const std::u16string& activeName);

// The remembered JogNote account, empty texts when none. Reading removes the values an older
// version kept in the settings file.
void Opt_GetJogNoteAccount(std::u16string& mail, std::u16string& password);
// Empty texts forget the account.
void Opt_SetJogNoteAccount(const std::u16string& mail, const std::u16string& password);
