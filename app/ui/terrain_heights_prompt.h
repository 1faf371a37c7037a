// "Heights from Terrain" on the lines the user chose (the tracker's Track List and Route List,
// the planner's route menu): asks whether points without a height of their own take the
// terrain's too, runs the one undoable edit, and says what it did, which height files were
// refused, or that the terrain has no heights there.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class QWidget;
struct wivLine_C;

struct TerrainPromptTexts {
    QString askWithoutHeight;  // whether points without a height take the terrain's too
    QString heightsSet;        // how many points took it, the count in place of "%s"
    QString noHeights;         // none did
    QString filesRefused;      // above the files refused
    // The tracker's, in the UI language.
    static TerrainPromptTexts Localized();
};

// The number of points whose height changed.
size_t PromptHeightsFromTerrain(QWidget* parent, const std::vector<wivLine_C*>& lines,
                                int32_t sender, const TerrainPromptTexts& texts);
