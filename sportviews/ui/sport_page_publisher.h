// SportPagePublisher: writes the generated pages of one browser window into the sport store's
// folder, each as the next page file of its kind, and shows them there. A page that cannot be
// written leaves the page on display as it is (loading the file name anyway would show an older
// page of that name, maybe of another activity), and the user is told once until a page is
// written again.
#pragma once

#include <string>

class CWebBrowser2;

class SportPagePublisher {
  public:
    // The file written and shown; empty when it could not be written.
    std::u16string Publish(CWebBrowser2& browser, const std::u16string& kindName,
                           const std::u16string& text);

  private:
    bool m_failureShown = false;
};
