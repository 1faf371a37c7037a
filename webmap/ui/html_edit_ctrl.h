// CHtmlEditCtrl2: the view of the information pages of placemarks and routes. A browser whose
// pages run no scripts of their own (the pages need none, and none can run what a project's
// texts might smuggle in), with the design mode of the loaded document, its switch between
// viewing and editing in place, set by the program through its own script world.
//
// The information form switches design mode off after each page has loaded, so that its pages
// are read-only.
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

  private:
    bool m_pageLoaded = false;
    QWebEnginePage* m_document = nullptr;
};
