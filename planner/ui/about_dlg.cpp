/*
 * Builds the About box in its constructor: picture on the left, product and build date beside it,
 * OK button below. RunAboutDialog shows it and returns once it is closed.
 */
#include "planner/ui/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/program_resources.h"
#include "planner/ui/planner_texts.h"

namespace planner {

namespace {

// Sets the control id, written in decimal, as the object name, so that a child can be found by its
// number. Returning the widget in its own type lets creation and naming stand in one expression.
template <typename W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

}  // namespace

const char CAboutDlg::kCaption[] = "Pellamoor Planner";
const char CAboutDlg::kProduct[] = "Pellamoor Planner V1.4.1";

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(plannerid::kDlgAbout));
    setWindowTitle(QString::fromUtf8(kCaption));
    setSizeGripEnabled(true);

    // The picture shows when the program's resources have it.
    auto* picture = Named(new QLabel(this), plannerid::kCtlAboutPicture);
    const QPixmap bitmap(QString::fromStdString(BitmapResourcePath(plannerid::kBitmapAbout)));
    // A pixmap that could not be loaded is null; hiding the label then leaves its space in the row
    // to the texts.
    if (bitmap.isNull()) {
        picture->hide();
    } else {
        picture->setPixmap(bitmap);
    }
    auto* product =
        Named(new QLabel(QString::fromUtf8(kProduct), this), plannerid::kCtlAboutProduct);
    auto* build =
        Named(new QLabel(QString::fromUtf8(plannertext::kBuildDate) + QString::fromLatin1(__DATE__),
                         this),
              plannerid::kCtlAboutBuildDate);
    auto* ok = Named(new QPushButton(QString::fromUtf8(plannertext::kOk), this), plannerid::kCtlOk);
    // Enter presses the default button and so closes the box.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(build);
    texts->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    // Giving the layout the dialog as parent installs it; the nested layouts pass to it when they
    // are added.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
}

void RunAboutDialog(QWidget* window) {
    // The dialog lives on the stack, which works because exec does not return before it is closed.
    CAboutDlg dialog(window);
    dialog.exec();
}

}  // namespace planner
