// The main window's "Upload Photos to Locr..." command: makes sure a Locr account is stored,
// runs the upload wizard over the project's photos and says "Complete" after a run in which
// every photo went up.
#pragma once

class CMorrowvaneApp;
class QWidget;

// Plugs the handler into the main window, enabled while the open project holds photos.
void AddLocrUploadCommand(CMorrowvaneApp& app);
// The command itself.
void OnUploadPhotosToLocr(QWidget* owner);
