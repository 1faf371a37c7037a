// The owner's name a user gives the logger, in the form the device stores: at most 16
// characters, each one byte (codes up to 255) that can travel inside a sentence field, blanks
// written as '_'. The dialog and scripts go through the same rule.
#pragma once

#include <string>

constexpr int kMaxDeviceUserNameChars = 16;

// The name to send for what the user typed: blanks become '_', and the empty name (or the single
// blank that stands for it once the rule was applied) is sent as a single blank. False, with
// name untouched, when the input is longer than 16 characters, holds a code above 255, or holds
// what separates fields or sentences (',', '*', '$', control codes).
bool DeviceUserNameFromInput(const std::u16string& input, std::u16string& name);
