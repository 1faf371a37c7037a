/*
 * Turns a project result code into an error box. A table holds, for each code, the string id of
 * its text and whether that text takes a name. Both public overloads drop codes outside the table
 * and then share one routine; the overload with the caller's own ids replaces only the id, so
 * whether the name is filled in still comes from this table.
 */
#include "app/ui/prj_mgr_error.h"

#include <iterator>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

namespace {

// An entry's index is its code less one, so inserting or reordering entries would change the
// meaning of existing codes.
struct ErrorText {
    uint32_t string;
    bool named;  // the text holds "%s" for the name
};

// Codes 1 to 24.
constexpr ErrorText kErrors[] = {
    {kStrFailedCopyFile, true},
    {kStrFailedCreateFolder, true},
    {kStrFailedCreateFile, true},
    {kStrFailedCreateMap, true},
    {kStrFailedDeleteFile, true},
    {kStrFailedDeleteMap, true},
    {kStrFailedDeleteProject, true},
    {kStrFailedDeleteTemplate, true},
    {kStrNameExistsOrInvalid, false},
    {kStrIconExists, true},
    {kStrNotAFolder, true},
    {kStrFailedLoadRapi, false},
    {kStrFailedMoveFile, true},
    {kStrNoActiveProject, false},
    {kStrFailedOpenProject, true},
    {kStrProjectExists, false},
    {kStrProjectMissing, true},
    {kStrFailedRenameProject, true},
    {kStrFailedRenameFolder, true},
    {kStrFailedSaveProject, true},
    {kStrTemplateMissing, true},
    {kStrAskReplaceTemplate, true},
    {kStrFailedConnectMobileDevice, false},
    {kStrNoDataInDevice, false},
};

// The code must have passed IsErrorCode, as it indexes the table unchecked. Code 9 reads entry 8,
// whose text takes no name, so the name is dropped.
void ShowError(int code, uint32_t string, const std::u16string& name, QWidget* owner) {
    const QString text = kErrors[code - 1].named
                             ? LocalizedFormat(string, QString::fromStdU16String(name))
                             : LocalizedMessage(string);
    Prompts().Message(owner, text, kXmbOk | kXmbIconHand);
}

bool IsErrorCode(int code) {
    return code >= 1 && code <= static_cast<int>(std::size(kErrors));
}

}  // namespace

void ShowPrjMgrError(int code, const std::u16string& name, QWidget* owner) {
    if (IsErrorCode(code)) ShowError(code, kErrors[code - 1].string, name, owner);
}

// The code limit follows the table's size while strings holds a fixed 24 ids, so the two must grow
// together.
void ShowPrjMgrError(int code, const std::u16string& name, QWidget* owner,
                     const PrjMgrErrorStrings& strings) {
    if (IsErrorCode(code)) ShowError(code, strings[code - 1], name, owner);
}
