/*
 * Runs the terrain height edit with its dialogs: an optional question, the edit under a wait
 * cursor, then one box with the result. Texts come from the caller, so another program can supply
 * its own.
 */
#include "app/ui/terrain_heights_prompt.h"

#include <QString>
#include <string>

#include "app/main_wnd_link.h"
#include "app/resource_ids.h"
#include "app/terrain_edit.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "store/terrain/terrain_heights.h"

TerrainPromptTexts TerrainPromptTexts::Localized() {
    return {LocalizedText(kStrTerrainAlsoNoHeight), LocalizedText(kStrTerrainHeightsSet),
            LocalizedText(kStrTerrainNoHeights), LocalizedText(kStrTerrainFilesRefused)};
}

size_t PromptHeightsFromTerrain(QWidget* parent, const std::vector<wivLine_C*>& lines,
                                int32_t sender, const TerrainPromptTexts& texts) {
    if (lines.empty()) return 0;
    bool withoutHeight = false;
    // The question appears only when some point lacks a height. Cancel ends here with nothing
    // changed, while No still runs the edit with withoutHeight false.
    if (CountPointsWithoutHeight(lines) > 0) {
        const int answer =
            Prompts().Message(parent, texts.askWithoutHeight, kXmbYesNoCancel | kXmbIconQuestion);
        if (answer == kXmbIdCancel) return 0;
        withoutHeight = answer == kXmbIdYes;
    }
    size_t changed = 0;
    {
        // The inner scope destroys the wait cursor object before the result box opens.
        CWaitCursor wait;
        changed = SetHeightsFromTerrain(lines, withoutHeight, sender);
    }
    // The replacement works on a copy, since texts is const; a count of 12 puts "12" in place of
    // "%s".
    QString text = changed > 0 ? QString(texts.heightsSet).replace("%s", QString::number(changed))
                               : texts.noHeights;
    // Refused files are listed whether or not any height changed, so a partly successful edit
    // still names them.
    const std::vector<std::string> refused = TerrainHeights::Instance().TakeMessages();
    if (!refused.empty()) {
        text += "\n\n" + texts.filesRefused;
        for (const std::string& file : refused) text += "\n" + QString::fromStdString(file);
    }
    Prompts().Message(parent, text,
                      kXmbOk | (changed > 0 ? kXmbIconAsterisk : kXmbIconExclamation));
    return changed;
}
