/*
 * Lists the tags read from the destination database and appends a clicked one to the text of a
 * line edit. The list is read once, in the constructor. Each click then reads the field's text
 * afresh, splits it into tags and writes the longer text back. The field is the only record of the
 * tags chosen, so typing between two clicks is taken into account.
 */
#include "panels/ui/tag_selector_dlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "panels/destination_db.h"
#include "panels/destination_texts.h"

CTagSelectorDlg::CTagSelectorDlg(QLineEdit* target, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_target(target),
      m_list(new QListWidget(this)) {
    setWindowTitle(LocalizedText(kStrTagSelector));
    setSizeGripEnabled(true);
    m_list->setObjectName(IdName(kCtlTagSelectorList));
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    std::vector<std::u16string> tags;
    DestinationDB::Instance().ListTags(tags);
    for (const std::u16string& tag : tags) m_list->addItem(QString::fromStdU16String(tag));
    connect(m_list, &QListWidget::itemClicked, this, [this] { OnListClick(); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(LocalizedText(kStrClose), QDialogButtonBox::AcceptRole);
    close->setObjectName(IdName(kCtlTagSelectorClose));
    // Each click has already changed the field, so closing has nothing left to apply.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

void CTagSelectorDlg::OnListClick() {
    if (!m_target) return;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) return;
    std::u16string text = m_target->text().toStdU16String();
    // The split serves only to find tags already present; the text itself is extended, not rebuilt
    // from the tokens. With "lake" in the field, a click on "hill" gives "lake hill", and a second
    // click on "hill" adds nothing.
    const std::vector<std::u16string> tokens = SplitTagText(text);
    for (const QListWidgetItem* item : selected) {
        const std::u16string tag = item->text().toStdU16String();
        if (tag.empty() || std::find(tokens.begin(), tokens.end(), tag) != tokens.end()) continue;
        if (!text.empty()) text += u' ';
        text += tag;
    }
    m_target->setText(QString::fromStdU16String(text));
}
