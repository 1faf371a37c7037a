/*
 * Builds the whole About box in its constructor: the widgets are made first, each named by its
 * control id, and laid out at the end. Texts come from the installation values and the localized
 * strings. A widget whose installation value is empty is hidden rather than left out, so it can
 * still be found by its id. After that the dialog reacts to two clicks, one on the address and one
 * on OK.
 */
#include "app/ui/about_dlg.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/installation_values.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"

namespace {

QString Installation(const char16_t* name) {
    return QString::fromStdU16String(Install_GetText(name));
}

// Returns the widget with its own type, so that making, naming and storing it fit in one
// expression.
template <class Widget>
Widget* Control(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// A logo named without a folder lies in the program's data folder.
QString LogoPath(const QString& name) {
    if (name.startsWith(u'/')) return name;
    // Folder and name are joined without a separator, so the folder has to end in a slash.
    return QString::fromStdString(ProgramResourceFolder()) + name;
}

}  // namespace

// The product line puts a "v" before it and so ends in "v3.3".
const char CAboutDlg::kVersion[] = "3.3";

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(IdName(kDlgAbout));
    setWindowTitle(LocalizedText(kStrAbout));
    setSizeGripEnabled(true);

    auto* logo = Control(new QLabel(this), kCtlAboutLogo);
    const QString logoFile = Installation(u"LogoFileName");
    if (logoFile.isEmpty()) {
        logo->hide();
    } else {
        const QPixmap picture(LogoPath(logoFile));
        // A file that cannot be read gives a null picture; the label then stays empty but is not
        // hidden.
        if (!picture.isNull()) logo->setPixmap(picture);
    }

    auto* product =
        Control(new QLabel(CMainFrame::AppName() + " v" + QString::fromLatin1(kVersion), this),
                kCtlAboutProduct);
    // The date is the day this source file was compiled, so a build that does not compile it again
    // keeps the older date.
    auto* build =
        Control(new QLabel(LocalizedText(kStrBuildDate) + QString::fromLatin1(__DATE__), this),
                kCtlAboutBuild);

    auto* company = Control(new QLabel(Installation(u"CompanyName"), this), kCtlAboutCompanyName);
    company->setVisible(!company->text().isEmpty());

    auto* address =
        Control(new QPushButton(Installation(u"CompanyURL"), this), kCtlAboutCompanyUrl);
    address->setFlat(true);
    address->setCursor(Qt::PointingHandCursor);
    address->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
    address->setVisible(!address->text().isEmpty());
    // The address is read from the button at the click. QUrl::fromUserInput also takes an address
    // written without a scheme.
    connect(address, &QPushButton::clicked, this,
            [address] { QDesktopServices::openUrl(QUrl::fromUserInput(address->text())); });

    auto* ok = Control(new QPushButton(LocalizedText(kStrOk), this), kCtlOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    // The casts give the braced list one element type, without which the loop would not compile.
    // Left alignment keeps the address button from stretching across the column, so a click beside
    // it opens nothing.
    for (QWidget* line : {static_cast<QWidget*>(product), static_cast<QWidget*>(build),
                          static_cast<QWidget*>(company), static_cast<QWidget*>(address)})
        texts->addWidget(line, 0, Qt::AlignLeft);
    texts->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(logo, 0, Qt::AlignTop);
    body->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
}
