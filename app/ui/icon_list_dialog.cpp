/*
 * Shows the program's icons in an editable list and changes them through the icon manager that
 * ProgramIcons returns. FillList is the one place where rows are made: it brings the image pool up
 * to date, then lists the names with their images, and imports and deletions end by calling it
 * again. A rename takes another path: the delegate passes the typed text to Rename and writes the
 * label it gets back into the row, without a refill. A derived dialog adds its own buttons and
 * calls FillList before it runs.
 */
#include "app/ui/icon_list_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/icon_image_pool.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/prj_mgr_error.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "store/projects/icon_pool.h"
#include "store/projects/project_paths.h"

namespace {

// Descriptions and pattern lists alternate, parted by a single bar; patterns within one list are
// parted by semicolons, and a double bar ends the whole.
const QString kImportFilter = QStringLiteral(
    "Icon File (BMP;JPEG;GIF;TIFF;PNG;ICO)|*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.GIF;"
    "*.TIF;*.TIFF;*.PNG;*.ICO|BMP (*.BMP;*.DIB;*.RLE)|*.BMP;*.DIB;*.RLE|JPEG "
    "(*.JPG;*.JPEG;*.JPE;*.JFIF)|*.JPG;*.JPEG;*.JPE;*.JFIF|GIF (*.GIF)|*.GIF|TIFF "
    "(*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG (*.PNG)|*.PNG|ICO (*.ICO)|*.ICO||");

constexpr int kDeleteIconId = 251;

SystemPoolIconMgr& ProgramIcons() {
    return SystemPoolIconMgr::Instance();
}

QIcon IconOf(const platform::RasterImage& image) {
    // The QImage only borrows the pixels, with rows of width * 4 bytes (128 for a width of 32).
    // copy() gives the picture a buffer of its own, so the icon does not depend on pool images
    // that a later fill rebuilds.
    const QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.width,
                         image.height, image.width * 4, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(picture.copy()));
}

// Keeps the wait cursor up while it lives.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would take off one more than was put on.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The end of a label edit: the edited text becomes the label only when the icon was renamed.
class IconRenameDelegate : public QStyledItemDelegate {
  public:
    explicit IconRenameDelegate(IconListDialog* dialog)
        : QStyledItemDelegate(dialog), m_dialog(dialog) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        // The model has not been written yet, so the item still carries the old name, which Rename
        // needs to find the icon.
        QListWidgetItem* item = m_dialog->m_list->item(index.row());
        if (!edit || !item) return;
        const QString label = m_dialog->Rename(*item, edit->text());
        // An empty label means that the rename was refused: the model is left alone and the row
        // keeps its old text.
        if (!label.isEmpty()) model->setData(index, label, Qt::EditRole);
    }

  private:
    IconListDialog* m_dialog;
};

IconListDialog::IconListDialog(IconPool& pool, QWidget* parent)
    : QDialog(parent),
      m_pool(pool),
      m_list(new QListWidget(this)),
      m_delete(new QPushButton(this)),
      m_buttons(new QHBoxLayout) {
    setWindowTitle(LocalizedText(kStrIconManager));
    setSizeGripEnabled(true);
    // Does nothing while no main frame is linked or the frame has no active area map.
    RefreshActiveMapWnd();
    auto* label = new QLabel(LocalizedText(kStrIconPool), this);
    label->setObjectName("1047");
    auto* import = new QPushButton(LocalizedText(kStrImport), this);
    import->setObjectName("1053");
    m_delete->setObjectName("1054");
    m_delete->setIcon(QIcon(QString::fromStdString(IconResourcePath(kDeleteIconId))));
    m_list->setObjectName("1046");
    m_list->setIconSize(QSize(m_pool.Width(), m_pool.Height()));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The dialog is the delegate's parent and deletes it; the view does not take ownership of a
    // delegate.
    m_list->setItemDelegate(new IconRenameDelegate(this));
    auto* note = new QLabel(this);
    note->setObjectName("1002");

    // The label stays top left, the buttons top right and bottom right, the list takes what
    // the dialog grows by.
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addStretch();
    top->addWidget(import);
    top->addWidget(m_delete);
    m_buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addWidget(note);
    layout->addLayout(m_buttons);

    connect(import, &QPushButton::clicked, this, &IconListDialog::OnImportButton);
    connect(m_delete, &QPushButton::clicked, this, &IconListDialog::OnDelete);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &IconListDialog::UpdateButtons);
}

QPushButton* IconListDialog::AddButton(int id, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // The row begins with a stretch, so the buttons gather at the right in the order of the calls.
    m_buttons->addWidget(button);
    return button;
}

void IconListDialog::FillList(const QString& select) {
    WaitCursor wait;
    m_list->clear();
    // The pool has to be brought up to date before the loop, which looks up an image index for
    // each name listed just after this.
    m_pool.UpdateListFromIconMgr();
    ProjectList names;
    ProgramIcons().ListIcons(names);
    QListWidgetItem* selected = nullptr;
    for (int32_t i = 0; i < names.count; ++i) {
        const std::u16string& name = names.entries[i].name;
        auto* item = new QListWidgetItem(m_list);
        item->setText(QString::fromStdU16String(name));
        item->setIcon(IconOf(m_pool.Images()[m_pool.IndexOf(name)]));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // The comparison is exact, including letter case. An empty select chooses nothing.
        if (!select.isEmpty() && item->text() == select) selected = item;
    }
    if (selected) {
        m_list->setCurrentItem(selected);
        m_list->scrollToItem(selected);
    }
    // A first fill without a selection changes no selection and so sends no signal; a new button
    // is enabled, and this call is what disables it.
    UpdateButtons();
}

int IconListDialog::Import() {
    const QStringList paths = Prompts().OpenFiles(this, kImportFilter);
    // kOk says only that files were chosen: it is returned even when each of them was then refused
    // or skipped.
    if (paths.isEmpty()) return kCancel;
    for (const QString& path : paths) {
        const std::u16string source = path.toStdU16String();
        // The file's name becomes the icon's: it must stay a name inside the icon folder.
        const QString fileName = QFileInfo(path).fileName();
        if (!IsPlainFolderName(fileName.toStdU16String())) {
            ShowPrjMgrError(kIconResultNameTaken, fileName.toStdU16String(), this);
            continue;
        }
        // The question is asked only when the icon folder already has such a file. An answer other
        // than OK skips this file and goes on with the next.
        if (IconMgr_HasIconFile(ProgramIcons(), source) &&
            Prompts().Message(this, LocalizedFormat(kStrAskReplaceIcon, path),
                              kXmbOkCancel | kXmbIconQuestion) != kXmbIdOk)
            continue;
        IconMgr_ImportIconFile(ProgramIcons(), source);
    }
    return kOk;
}

void IconListDialog::OnImportButton() {
    // After a cancelled import the list is not rebuilt, so the user's selection stays.
    if (Import() != kOk) return;
    FillList();
    m_list->setFocus();
}

void IconListDialog::OnDelete() {
    // Deleting an icon leaves the rows as they are, so the row numbers hold throughout the loop;
    // one refill at the end shows the result. A failure is reported and the loop goes on with the
    // other selected icons.
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (!item->isSelected()) continue;
        const std::u16string name = item->text().toStdU16String();
        const int result = ProgramIcons().DeleteIcon(name);
        if (result != kIconResultOk) ShowPrjMgrError(result, name, this);
    }
    FillList();
}

void IconListDialog::UpdateButtons() {
    m_delete->setEnabled(!m_list->selectedItems().isEmpty());
}

QString IconListDialog::Rename(const QListWidgetItem& item, const QString& text) {
    // An empty text is turned down before the icon manager is asked, and an unchanged one is
    // returned as it is, so neither touches a file.
    if (text.isEmpty()) return QString();
    if (text == item.text()) return text;
    // The label shows the file name; the rename keeps the extension, so a typed extension
    // equal to it is not doubled.
    const QString suffix = QFileInfo(item.text()).suffix();
    const QString extension = suffix.isEmpty() ? QString() : "." + suffix;
    // With the label "flag.png", both "home" and "home.png" give the title "home" and the new
    // label "home.png". The comparison heeds letter case, so "home.PNG" is kept whole and becomes
    // "home.PNG.png". A text that is nothing but the extension is not cut, since that would leave
    // an empty title.
    const QString title =
        !extension.isEmpty() && text.endsWith(extension) && text.size() > extension.size()
            ? text.chopped(extension.size())
            : text;
    const int result =
        IconMgr_RenameIcon(ProgramIcons(), item.text().toStdU16String(), title.toStdU16String());
    if (result != kIconResultOk) {
        ShowPrjMgrError(result, text.toStdU16String(), this);
        return QString();
    }
    UpdateButtons();
    return title + extension;
}
