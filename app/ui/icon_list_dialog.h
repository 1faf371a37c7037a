// What the icon manager and the icon picker share: the list of the program's icons with their
// images, and the import, delete and rename of icons in the program's icon folder.
#pragma once

#include <QDialog>
#include <QString>

class IconPool;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class IconListDialog : public QDialog {
    Q_OBJECT

  public:
    // Results of DoModal, as the callers compare them.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    QListWidget* List() const { return m_list; }

  protected:
    // pool: the application's image pool over the program's icons, rebuilt at every fill.
    IconListDialog(IconPool& pool, QWidget* parent);

    // A button of the bottom row, with its control id as object name.
    QPushButton* AddButton(int id, const QString& text);
    // Lists every icon of the program's icon folder in its order, selecting the one named
    // select, and enables the delete button for a selection.
    void FillList(const QString& select = QString());
    // The open dialog, then each chosen file copied into the icon folder, asking before one
    // replaces an icon of the same file name. kCancel when no file was chosen.
    int Import();

  private:
    void OnImportButton();
    void OnDelete();
    void UpdateButtons();
    // The label the item gets after a rename to the text; empty when the rename is refused
    // (the user has been told why).
    QString Rename(const QListWidgetItem& item, const QString& text);

    IconPool& m_pool;
    QListWidget* m_list;
    QPushButton* m_delete;
    QHBoxLayout* m_buttons;

    friend class IconRenameDelegate;
};
