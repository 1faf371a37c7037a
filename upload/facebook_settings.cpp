#include "upload/facebook_settings.h"

#include "app/option_key.h"

namespace {

std::u16string ReadText(OptionKey& key, const char16_t* name, const std::u16string& byDefault) {
    const std::u16string text = key.ReadText(name, byDefault);
    return text.empty() ? byDefault : text;
}

}  // namespace

FacebookService Opt_GetFacebookService() {
    OptionKey key(OptionKey::kRead);
    FacebookService service;
    service.graphAddress = ReadText(key, u"FacebookGraphAddress", u"https://graph.facebook.com");
    service.loginSuccessPage = ReadText(key, u"FacebookLoginSuccessPage",
                                        u"https://www.facebook.com/connect/login_success.html");
    service.homePage = ReadText(key, u"FacebookHomePage", u"https://www.facebook.com");
    service.appId = ReadText(key, u"FacebookUploadAppId", u"640392718250376");
    service.manageAppId = ReadText(key, u"FacebookManageAppId", u"271846093517204");
    service.makerAddress = ReadText(key, u"MakerWebAddress", u"");
    service.makerHomePage = ReadText(key, u"MakerHomePage", u"");
    return service;
}

void Opt_SetFacebookService(const FacebookService& service) {
    OptionKey key(OptionKey::kWrite);
    key.WriteText(u"FacebookGraphAddress", service.graphAddress);
    key.WriteText(u"FacebookLoginSuccessPage", service.loginSuccessPage);
    key.WriteText(u"FacebookHomePage", service.homePage);
    key.WriteText(u"FacebookUploadAppId", service.appId);
    key.WriteText(u"FacebookManageAppId", service.manageAppId);
    key.WriteText(u"MakerWebAddress", service.makerAddress);
    key.WriteText(u"MakerHomePage", service.makerHomePage);
}
