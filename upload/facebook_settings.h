// Where the program reaches Facebook and the maker's web services for the trip sharing, and the
// application ids it logs in with. All of it lives in the settings file: the Facebook addresses
// and the application id have the service's own values by default; the maker's web server has
// none, and until it is set the sharing is not set up.
#pragma once

#include <string>

struct FacebookService {
    // The Graph API's base address (https), without a trailing "/"; its OAuth page is
    // "/oauth/authorize" under it.
    std::u16string graphAddress;
    // The page the login sends the browser to with the token in its fragment; only a redirect
    // to exactly this scheme, host, port and path is taken as the login's answer.
    std::u16string loginSuccessPage;
    // Opened in the desktop's browser after the post.
    std::u16string homePage;
    // The application the user lets the program act for: the upload's, and the manager's of
    // the trips shared so far.
    std::u16string appId;
    std::u16string manageAppId;
    // The maker's web server (https), without a trailing "/": map-page service, Facebook-app
    // service and the scripts of the published map page.
    std::u16string makerAddress;
    // The maker's home page, linked from the published page's banner; may be empty.
    std::u16string makerHomePage;

    // The maker's server must be https: the manager's page runs its scripts.
    bool IsSetUp() const {
        return !graphAddress.empty() && !loginSuccessPage.empty() && !appId.empty() &&
               !manageAppId.empty() && makerAddress.rfind(u"https://", 0) == 0;
    }
};

FacebookService Opt_GetFacebookService();
void Opt_SetFacebookService(const FacebookService& service);
