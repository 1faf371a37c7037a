/*
 * Loads and stores the FacebookService settings as one group of named texts. Getter and setter
 * must use the same names, or a written value would not be read back.
 */
#include "upload/facebook_settings.h"

#include "app/option_key.h"

FacebookService Opt_GetFacebookService() {
    OptionKey key(OptionKey::kRead);
    FacebookService service;
    service.graphAddress =
        key.ReadNonEmptyText(u"FacebookGraphAddress", u"https://graph.facebook.com");
    service.loginSuccessPage = key.ReadNonEmptyText(
        u"FacebookLoginSuccessPage", u"https://www.facebook.com/connect/login_success.html");
    service.homePage = key.ReadNonEmptyText(u"FacebookHomePage", u"https://www.facebook.com");
    service.appId = key.ReadNonEmptyText(u"FacebookUploadAppId", u"640392718250376");
    service.manageAppId = key.ReadNonEmptyText(u"FacebookManageAppId", u"271846093517204");
    // There is no default address here, and with an empty one IsSetUp returns false.
    service.makerAddress = key.ReadNonEmptyText(u"MakerWebAddress", u"");
    service.makerHomePage = key.ReadNonEmptyText(u"MakerHomePage", u"");
    return service;
}

void Opt_SetFacebookService(const FacebookService& service) {
    // The values are written unchecked. Clients append paths such as "/me" directly to the
    // addresses, so a trailing slash would be doubled.
    OptionKey key(OptionKey::kWrite);
    key.WriteText(u"FacebookGraphAddress", service.graphAddress);
    key.WriteText(u"FacebookLoginSuccessPage", service.loginSuccessPage);
    key.WriteText(u"FacebookHomePage", service.homePage);
    key.WriteText(u"FacebookUploadAppId", service.appId);
    key.WriteText(u"FacebookManageAppId", service.manageAppId);
    key.WriteText(u"MakerWebAddress", service.makerAddress);
    key.WriteText(u"MakerHomePage", service.makerHomePage);
}
