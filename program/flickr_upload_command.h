// The main window's "Upload Photos to Flickr..." command: makes sure an account is authorised,
// then runs the upload wizard over the project's photos.
#pragma once

class CMorrowvaneApp;
class QWidget;

// Plugs the handler into the main window, enabled while the open project holds photos.
void AddFlickrUploadCommand(CMorrowvaneApp& app);
// The command itself.
void OnUploadPhotosToFlickr(QWidget* owner);
