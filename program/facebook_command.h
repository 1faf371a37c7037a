// The main frame's command that shares a trip on Facebook.
#pragma once

class CMorrowvaneApp;

// Always enabled; opens the Facebook upload wizard, or says that the sharing is not set up
// while the settings lack the maker's web server.
void AddFacebookUploadCommand(CMorrowvaneApp& app);
