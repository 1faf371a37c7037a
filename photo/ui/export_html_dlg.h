// "Export Html...": the project's map page previewed at once from a temporary folder, and saved
// where the user chooses as a page with its asset folder (".htm", ".html") or as one web-archive
// file (".mht") made from the preview.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class CWebBrowser2;
class QLabel;
class QPushButton;

class CExportHtmlDlg : public QDialog {
    Q_OBJECT

  public:
    // Writes the project's page (folder ending in '/', page path, title, archive form); true
    // when the page was written.
    using PageWriter = std::function<bool(const std::u16string& folder, const std::u16string& path,
                                          const std::u16string& title, bool archive)>;

    explicit CExportHtmlDlg(PageWriter writer, QWidget* parent = nullptr);
    // Removes the preview's folder.
    ~CExportHtmlDlg() override;

    const std::u16string& PreviewPath() const { return m_previewPath; }
    CWebBrowser2* Preview() const { return m_preview; }

  private:
    void SetLocalizedTexts();
    void ShowPreview();
    void OnSave();
    // The preview as a web archive at path; false (with the message shown) when it failed.
    bool SaveArchive(const QString& path);
    void ShowError(const QString& text);

    PageWriter m_writer;
    QLabel* m_label = nullptr;
    CWebBrowser2* m_preview = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    std::u16string m_previewFolder;
    std::u16string m_previewPath;
    bool m_previewShown = false;
};
