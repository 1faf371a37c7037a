// A shown progress dialog stays up one more second after its run (modal, till it closes itself).
// In a process of many tests it would still be up when the next test's run begins, and that
// test would take it for its own: each test ends its runs' dialogs when it ends.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "base/ui/progress_dialog.h"

inline void EndLingeringProgress() {
    std::vector<QPointer<CPDlg>> lingering;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<CPDlg*>(w)) lingering.emplace_back(dialog);
    // Deleting the dialog ends the timer that would have closed it.
    for (const QPointer<CPDlg>& dialog : lingering) delete dialog.data();
}
