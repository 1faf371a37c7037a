/*
 * Plugs the JogNote upload into the main window. The enable rule asks the active project's
 * database for its lines; the handler checks the service's settings, then runs the wizard modally
 * and reports completion only on a true result.
 */
#include "program/jognote_command.h"

#include "app/options_jognote.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "program/frame_commands.h"
#include "store/projects/project_db.h"
#include "upload/ui/jognote_upload_wizard.h"

namespace {

bool ProjectHasLines() {
    // Without an active database there is nothing to list, and the command stays disabled.
    wivProjectDB* db = ActiveProjectDB();
    if (!db) return false;
    wivObjList lines;
    return wivProjectDB_ListLines(db, lines, nullptr, true) > 0;
}

}  // namespace

void AddJogNoteCommand(CMorrowvaneApp& app) {
    CMainFrame& frame = *app.MainFrame();
    AddFrameCommand(
        frame, {kCmdUploadToJogNote},
        [&frame] {
            // The enable rule does not look at the settings, so an incomplete set-up is met here,
            // before a wizard is made.
            if (!Opt_GetJogNoteService().IsSetUp()) {
                Prompts().Message(&frame,
                                  QStringLiteral("JogNote is not set up: the settings lack its "
                                                 "address, application code or signing key."),
                                  kXmbOk | kXmbIconHand);
                return;
            }
            CUploadJogNoteWizard wizard(LocalizedText(kStrUploadToJogNote) + QStringLiteral("..."),
                                        nullptr, 0);
            wizard.AddPages();
            wizard.exec();
            if (wizard.Result()) Prompts().Message(&frame, LocalizedText(kStrComplete), kXmbOk);
        },
        ProjectHasLines);
}
