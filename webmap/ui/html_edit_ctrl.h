// CHtmlEditCtrl2: the view of the information pages of placemarks and routes. A browser whose
// pages run no scripts of their own (the pages need none, and none can run what a project's
// texts might smuggle in), with the design mode of the loaded document, its switch between
// viewing and editing in place, set by the program through its own script world.
//
// The information form switches design mode off after each page has loaded, and shows its pages
// read-only (NavigateReadOnly): their links lead nowhere.
#pragma once

#include "webmap/ui/web_browser.h"

class CHtmlEditCtrl2 : public CWebBrowser2 {
    Q_OBJECT

  public:
    explicit CHtmlEditCtrl2(QWidget* parent = nullptr);
    ~CHtmlEditCtrl2() override;

    // True once a page has loaded: from then on the control holds its document. Before that
    // it holds none, and a later call tries again.
    bool EnsureDocument();
    // Sets the document's designMode to "On" or "Off". False when no page has loaded yet;
    // otherwise true once the setting is on its way (the engine runs scripts after the caller
    // has gone on). An engine that refuses it leaves the reason in GetLastError.
    bool SetDesignMode(bool on);
    // Shows the page file and keeps it: once it has loaded, every further navigation that the
    // program did not start this way (a click on any link of the page) is refused.
    void NavigateReadOnly(const QString& path);

  private:
    bool m_readOnly = false;
    bool m_navigationPermitted = true;
    bool m_pageLoaded = false;
    QWebEnginePage* m_document = nullptr;
};
