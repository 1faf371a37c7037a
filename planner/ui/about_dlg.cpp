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

constexpr uint32_t kPictureBitmap = 136;

template <typename W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

}  // namespace

const char CAboutDlg::kCaption[] = "Pellamoor Planner";
const char CAboutDlg::kProduct[] = "Pellamoor Planner V1.4.1";

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setSizeGripEnabled(true);

    // The picture shows when the program's resources have it.
    auto* picture = Named(new QLabel(this), kPictureId);
    const QPixmap bitmap(QString::fromStdString(BitmapResourcePath(kPictureBitmap)));
    if (bitmap.isNull()) {
        picture->hide();
    } else {
        picture->setPixmap(bitmap);
    }
    auto* product = Named(new QLabel(QString::fromUtf8(kProduct), this), kProductId);
    auto* build =
        Named(new QLabel(QString::fromUtf8(plannertext::kBuildDate) + QString::fromLatin1(__DATE__),
                         this),
              kBuildDateId);
    auto* ok = Named(new QPushButton(QString::fromUtf8(plannertext::kOk), this), kOkId);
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
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
}

void RunAboutDialog(QWidget* window) {
    CAboutDlg dialog(window);
    dialog.exec();
}

}  // namespace planner
