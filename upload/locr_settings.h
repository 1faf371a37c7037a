// Where the program reaches Locr. The program holds no address of its own: until the settings
// name one (https), Locr is not set up and nothing is sent.
#pragma once

#include <string>

// The base address of the Locr API scripts; empty when none is set.
std::u16string Opt_GetLocrApiAddress();
void Opt_SetLocrApiAddress(const std::u16string& address);
