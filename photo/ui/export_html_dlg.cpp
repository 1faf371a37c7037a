/*
 * Previews a page as soon as the dialog is built, then saves it in the form that the chosen suffix
 * asks for. The writer callback produces the preview in a temporary folder and is called again to
 * write an .htm or .html page at its destination. An .mht archive comes from the browser instead:
 * SaveArchive waits for the web engine to capture the shown preview, then copies the bytes over.
 * The archive route therefore needs a successful preview, the page route does not.
 */
#include "photo/ui/export_html_dlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <fstream>
#include <iterator>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/shell_file_ops.h"
#include "base/x_message_box_params.h"
#include "platform/temp_folder.h"
#include "platform/utf16.h"
#include "platform/whole_file.h"
#include "webmap/ui/web_browser.h"

namespace {

// The capture of a large page with its photos may take a while on a slow disk.
constexpr int kArchiveWaitMs = 60000;

// Qt keeps override cursors on a stack, so each set needs one restore; the destructor gives it on
// every return path.
class WaitCursorScope {
  public:
    WaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorScope() { QApplication::restoreOverrideCursor(); }
};

// Replaces the file at path with the bytes of from only once they are all written.
bool ReplaceWith(const std::string& from, const std::string& path) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::WholeFileWriter out;
    // The checks run left to right, so an empty capture stops before the destination is opened,
    // and Commit is reached only after a complete write.
    return !bytes.empty() && out.Open(path) && out.Write(bytes) && out.Commit();
}

}  // namespace

CExportHtmlDlg::CExportHtmlDlg(PageWriter writer, QWidget* parent)
    : QDialog(parent), m_writer(std::move(writer)) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_label = new QLabel(this);
    m_preview = new CWebBrowser2(this);
    m_save = new QPushButton(this);
    m_cancel = new QPushButton(this);
    m_save->setDefault(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_label, 0, 0, 1, 3);
    grid->addWidget(m_preview, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->addWidget(m_save, 2, 1);
    grid->addWidget(m_cancel, 2, 2);
    connect(m_save, &QPushButton::clicked, this, &CExportHtmlDlg::OnSave);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    ShowPreview();
    SetLocalizedTexts();
    // The dialog opens at the same place and size every time.
    move(200, 200);
    resize(900, 600);
}

CExportHtmlDlg::~CExportHtmlDlg() {
    if (!m_previewFolder.empty()) quvoDeleteFolder(m_previewFolder.c_str(), true);
}

void CExportHtmlDlg::SetLocalizedTexts() {
    setWindowTitle(LocalizedText(kStrExportHtml));
    m_label->setText(LocalizedText(kStrPreview));
    m_save->setText(LocalizedText(kStrSave));
    m_cancel->setText(LocalizedText(kStrCancel));
}

void CExportHtmlDlg::ShowPreview() {
    const WaitCursorScope wait;
    m_previewFolder = platform::MakeUniqueTempFolder();
    // Without a folder there is nowhere safe to write: the preview stays empty, saving a page
    // still works.
    if (m_previewFolder.empty()) return;
    m_previewPath = m_previewFolder + u"/preview.htm";
    m_previewShown = m_writer(m_previewFolder + u"/", m_previewPath, u"preview", true);
    if (m_previewShown) m_preview->NavigateFile(QString::fromStdU16String(m_previewPath));
}

void CExportHtmlDlg::OnSave() {
    const QString filter = LocalizedText(kStrHtmlFiles) +
                           QStringLiteral("(*.htm; *.html)|*.htm;*.html|(*.mht)|*.mht||");
    const QString path = Prompts().SaveFile(this, filter, QStringLiteral("htm"));
    if (path.isEmpty()) return;
    const WaitCursorScope wait;
    const QFileInfo file(path);
    // The suffix is the part after the last dot, in lower case: "Tour.HTML" gives "html", and
    // "trip.2.htm" gives "htm" with the title "trip.2".
    const QString suffix = file.suffix().toLower();
    if (suffix == u"htm" || suffix == u"html") {
        const std::u16string folder = (file.absolutePath() + u'/').toStdU16String();
        if (!m_writer(folder, path.toStdU16String(), file.completeBaseName().toStdU16String(),
                      false)) {
            ShowError(tr("The page could not be saved as \"%1\".").arg(path));
            return;
        }
    } else if (suffix == u"mht") {
        if (!SaveArchive(path)) return;
    } else {
        ShowError(tr("\"%1\" is neither a page (.htm, .html) nor a web archive (.mht).").arg(path));
        return;
    }
    // Reached only after a successful save; a failure returns earlier and leaves the dialog open
    // for another try.
    accept();
}

bool CExportHtmlDlg::SaveArchive(const QString& path) {
    if (!m_previewShown) {
        ShowError(tr("There is no preview to save as a web archive."));
        return false;
    }
    // The engine writes where it likes as it goes: the archive is made in the preview's folder
    // and replaces the chosen file only once it is complete.
    const QString capture = QString::fromStdU16String(m_previewFolder + u"/archive.mht");
    QWebEnginePage* page = m_preview->GetDocument();
    QEventLoop loop;
    bool completed = false;
    // Connected before save is called, so that the request it raises is not missed.
    const auto connection = connect(
        page->profile(), &QWebEngineProfile::downloadRequested, this,
        [&](QWebEngineDownloadRequest* request) {
            // The profile can announce other downloads too, so a request counts only if its full
            // path is the capture's.
            if (request->downloadDirectory() + u'/' + request->downloadFileName() != capture)
                return;
            // The request is copied into the closure because this handler's parameter is gone by
            // the time a later signal calls finish.
            auto finish = [&, request] {
                completed = request->state() == QWebEngineDownloadRequest::DownloadCompleted;
                loop.quit();
            };
            // A request that is already finished would not signal again.
            if (request->isFinished()) {
                finish();
            } else {
                connect(request, &QWebEngineDownloadRequest::isFinishedChanged, &loop, finish);
            }
        });
    // On a timeout the loop ends with completed still false, which is reported as a failure.
    QTimer::singleShot(kArchiveWaitMs, &loop, &QEventLoop::quit);
    // The call returns at once and the capture goes on in the background; the loop below keeps
    // events running until finish or the timer quits it.
    page->save(capture, QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    loop.exec();
    // The handler refers to locals of this method, so it must not outlive the call.
    disconnect(connection);
    if (!completed || !ReplaceWith(capture.toStdString(), path.toStdString())) {
        ShowError(tr("The web archive could not be saved as \"%1\".").arg(path));
        return false;
    }
    return true;
}

void CExportHtmlDlg::ShowError(const QString& text) {
    Prompts().Message(this, text, kXmbOk | kXmbIconExclamation);
}
