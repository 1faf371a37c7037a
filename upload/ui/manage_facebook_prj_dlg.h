// The manager of the trips shared on Facebook: a dialog whose browser logs the user in to
// Facebook, reads the user's id and shows the page on which the maker's scripts list the trips
// shared so far; a trip deleted there is removed through the maker's Facebook-app service once
// the user has said Yes.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "upload/ui/facebook_page.h"

class CManageFacebookPrjDlg;
class CTabPageWnds;
class QPushButton;
class quvoJsonValue_C;

class CManageFacebookPrjWeb : public FacebookLoginWeb {
  public:
    explicit CManageFacebookPrjWeb(CManageFacebookPrjDlg* owner);
    ~CManageFacebookPrjWeb() override;

    // Watches for the login's answer: a token and the user's id show the manager page.
    void OnNavigateComplete(const QString& url) override;

    // The login without a token or user id, the manager page with both.
    void WritePage() override;

    // The page file shown last; empty before the first.
    const std::u16string& PagePath() const { return m_pagePath; }

  private:
    bool OnUserDeletePrjCmd(const quvoJsonValue_C& root);

    CManageFacebookPrjDlg* m_owner;
    std::u16string m_pagePath;
};

class CManageFacebookPrjDlg : public QDialog {
    Q_OBJECT

  public:
    // No parent window: the dialog stands on its own.
    CManageFacebookPrjDlg();
    ~CManageFacebookPrjDlg() override;

    // Makes the browser and starts the login.
    void OnInitDialog();
    int DoModal();

    CManageFacebookPrjWeb& Web() { return m_web; }
    CTabPageWnds* Tabs() const { return m_tabs; }

  private:
    CTabPageWnds* m_tabs;
    QPushButton* m_close;
    CManageFacebookPrjWeb m_web;
};
