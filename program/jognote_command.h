// The main frame's command that sends tracks to the JogNote training diary.
#pragma once

class CMorrowvaneApp;

// Enabled while the active project has a line; opens the upload wizard and says "Complete" when
// every track was accepted.
void AddJogNoteCommand(CMorrowvaneApp& app);
