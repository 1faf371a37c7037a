// The saved place of a resizable dialog: its position and size are kept in the window profile
// under "FyndelDazeApp-resizable-dialog-positions: 3.1.0", entry "<name>-Saved-Position", and
// given back the next time a dialog of that name opens. The profile goes at every start, so a
// place lasts for one run.
#pragma once

class QDialog;

// Gives the dialog its saved place now and keeps its place whenever it closes (OK or Cancel).
void KeepDialogPosition(QDialog* dialog, const char16_t* name);
