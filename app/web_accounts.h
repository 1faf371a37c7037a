// The accounts of the photo services that the options keep: records copied field by field, a
// new record having every text empty.
#pragma once

#include <string>
#include <vector>

// One authorised Flickr account. The user name is the key the program finds an account by.
struct CFlickrAuth_C {
    std::u16string nsid;
    std::u16string username;
    std::u16string fullname;
    std::u16string token;  // sent with every upload; kept in the secret service
    std::u16string perms;
};

// One Locr account.
struct CLocrAuth_C {
    std::u16string username;
    std::u16string password;  // kept in the secret service
};

using CFlickrAuthList = std::vector<CFlickrAuth_C>;
using CLocrAuthList = std::vector<CLocrAuth_C>;

// Puts the account into the list in place of the records of its user name, so that a name is
// never listed twice; an account of a new name goes at the end.
template <typename Auth>
void PutAccount(std::vector<Auth>& accounts, const Auth& account) {
    bool stored = false;
    for (Auth& record : accounts) {
        if (record.username != account.username) continue;
        record = account;
        stored = true;
    }
    if (!stored) accounts.push_back(account);
}
