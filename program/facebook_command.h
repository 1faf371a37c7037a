// The main frame's commands that share a trip on Facebook and manage the trips shared so far.
#pragma once

class CMorrowvaneApp;

// Always enabled; opens the Facebook upload wizard, or says that the sharing is not set up
// while the settings lack the maker's web server.
void AddFacebookUploadCommand(CMorrowvaneApp& app);
// Always enabled; opens the manager of the shared trips (no parent window), or says that the
// sharing is not set up.
void AddManageFacebookProjectsCommand(CMorrowvaneApp& app);
