// How long a random test runs, from the environment: the normal run takes the fallback, the soak
// scripts under scripts/ set more.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace testsupport {

// The number the variable holds; fallback when it is unset or empty.
inline uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

}  // namespace testsupport
