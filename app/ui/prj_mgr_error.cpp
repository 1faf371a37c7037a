#include "app/ui/prj_mgr_error.h"

#include <iterator>

#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

namespace {

struct ErrorText {
    int string;
    bool named;  // the text holds "%s" for the name
};

// Codes 1 to 24.
constexpr ErrorText kErrors[] = {
    {47, true}, {34, true},    {45, true},    {42, true},   {44, true},   {43, true},
    {37, true}, {41, true},    {24, false},   {49, true},   {35, true},   {140, false},
    {48, true}, {46, false},   {23377, true}, {262, false}, {36, true},   {38, true},
    {39, true}, {23380, true}, {40, true},    {32, true},   {142, false}, {136, false},
};

}  // namespace

void ShowPrjMgrError(int code, const std::u16string& name, QWidget* owner) {
    if (code < 1 || code > static_cast<int>(std::size(kErrors))) return;
    const ErrorText& e = kErrors[code - 1];
    const QString text = e.named ? LocalizedFormat(e.string, QString::fromStdU16String(name))
                                 : LocalizedMessage(e.string);
    Prompts().Message(owner, text, kXmbOk | kXmbIconHand);
}
