// CAboutDlg: the About box: the program's name, version and build date, and the logo, company
// name and company address of the installation, each left out when the installation has none.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    // Control ids (the children's object names).
    static constexpr int kProductId = 1008;
    static constexpr int kBuildId = 1073;
    static constexpr int kLogoId = 1222;
    static constexpr int kCompanyNameId = 1225;
    static constexpr int kCompanyUrlId = 1224;
    static constexpr int kOkId = 1;
    // The version the product line shows.
    static const char kVersion[];

    explicit CAboutDlg(QWidget* parent);
};
