#include "base/ui/progress_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The dialog keeps the proportions of its classic template, measured in dialog units of the
// dialog's font (a quarter of the average character width, an eighth of the line height).
QRect Dlu(const QFontMetrics& fm, int x, int y, int w, int h) {
    int cx = fm.averageCharWidth();
    int cy = fm.height();
    return QRect(x * cx / 4, y * cy / 8, w * cx / 4, h * cy / 8);
}

}  // namespace

CPDlg::CPDlg() {
    setObjectName(QStringLiteral("progressDialog"));
    setWindowTitle(QStringLiteral("Please wait..."));
    setWindowModality(Qt::ApplicationModal);

    QFontMetrics fm(font());
    m_line1 = new QLabel(this);
    m_line1->setObjectName(QStringLiteral("line1"));
    m_line1->setGeometry(Dlu(fm, 7, 3, 268, 11));
    m_line2 = new QLabel(this);
    m_line2->setObjectName(QStringLiteral("line2"));
    m_line2->setGeometry(Dlu(fm, 7, 21, 268, 19));
    m_line2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_line2->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setGeometry(Dlu(fm, 7, 47, 268, 14));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_cancelButton->setGeometry(Dlu(fm, 110, 67, 63, 15));
    m_cancelButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { OnCancel(); });
    setFixedSize(Dlu(fm, 0, 0, 282, 89).size());
}

void CPDlg::InitTexts() {
    if (!m_title.isEmpty()) setWindowTitle(m_title == m_line1Text ? QString() : m_title);
    if (!m_cancelText.isEmpty()) m_cancelButton->setText(m_cancelText);
    if (!m_line1Text.isEmpty()) m_line1->setText(m_line1Text);
    if (!m_line2Text.isEmpty()) m_line2->setText(m_line2Text);
}

void CPDlg::OnCancel() {
    m_cancelled = true;
    m_cancelButton->setText(m_cancelText);
}

void CPDlg::reject() {
    OnCancel();
}

void CPDlg::closeEvent(QCloseEvent* event) {
    // Only the runner ends the dialog; it hides it, which sends no close event.
    OnCancel();
    event->ignore();
}
