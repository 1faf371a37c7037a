/*
 * Reads and writes one text option under a shared name, with an empty text as the read's default.
 */
#include "upload/locr_settings.h"

#include "app/option_key.h"

namespace {

constexpr char16_t kApiAddress[] = u"LocrApiAddress";

}  // namespace

std::u16string Opt_GetLocrApiAddress() {
    return OptionKey(OptionKey::kRead).ReadText(kApiAddress, u"");
}

void Opt_SetLocrApiAddress(const std::u16string& address) {
    OptionKey(OptionKey::kWrite).WriteText(kApiAddress, address);
}
