// CAboutDlg: the About box: the program's name, version and build date, and the logo, company
// name and company address of the installation, each left out when the installation has none.
#pragma once

#include <QDialog>

#include "app/resource_ids.h"

class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    // Control ids (the children's object names).
    static constexpr int kProductId = kCtlAboutProduct;
    static constexpr int kBuildId = kCtlAboutBuild;
    static constexpr int kLogoId = kCtlAboutLogo;
    static constexpr int kCompanyNameId = kCtlAboutCompanyName;
    static constexpr int kCompanyUrlId = kCtlAboutCompanyUrl;
    static constexpr int kOkId = kCtlOk;
    // The version the product line shows.
    static const char kVersion[];

    explicit CAboutDlg(QWidget* parent);
};
