// Where the program reaches Flickr and the application credentials it signs its calls with.
// The addresses and the API key are kept in the settings file; the shared secret only in the
// desktop's secret service. The program holds no key or secret of its own: until both are set,
// Flickr is not set up.
#pragma once

#include <string>

// The base address of the API calls and uploads; by default the service's own.
std::u16string Opt_GetFlickrApiAddress();
void Opt_SetFlickrApiAddress(const std::u16string& address);
// The base address of the web site (authorisation and map pages).
std::u16string Opt_GetFlickrWebAddress();
void Opt_SetFlickrWebAddress(const std::u16string& address);
// Empty when none is set.
std::u16string Opt_GetFlickrApiKey();
void Opt_SetFlickrApiKey(const std::u16string& key);
// Empty when none is set or the secret service does not give it.
std::u16string Opt_GetFlickrSharedSecret();
// False when the secret service did not take it (nothing is written anywhere else).
bool Opt_SetFlickrSharedSecret(const std::u16string& secret);
