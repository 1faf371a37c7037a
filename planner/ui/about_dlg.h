// planner::CAboutDlg: the planner's About box: the picture, "Pellamoor Planner V1.4.1" and the
// date this program was built, with an OK button. A main window runs it from "&About Planner...":
//
//     planner::RunAboutDialog(this);
//
// The class lives in the namespace planner because the tracker, whose widgets the planner links,
// has an About box of the same name.
#pragma once

#include <QDialog>

#include "planner/ui/planner_ids.h"

namespace planner {

class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    // Control ids (the children's object names).
    static constexpr int kPictureId = plannerid::kCtlAboutPicture;
    static constexpr int kProductId = plannerid::kCtlAboutProduct;
    static constexpr int kBuildDateId = plannerid::kCtlAboutBuildDate;
    static constexpr int kOkId = plannerid::kCtlOk;
    // The program's name and the product line.
    static const char kCaption[];
    static const char kProduct[];

    explicit CAboutDlg(QWidget* parent = nullptr);
};

// Runs the About box modally over the window.
void RunAboutDialog(QWidget* window);

}  // namespace planner
