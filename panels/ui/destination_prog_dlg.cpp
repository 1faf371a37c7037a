/*
 * Loads one destination's values into the rows of a property dialog and, on OK, writes back the
 * ones that differ. The constructor adds its rows to the base dialog's grid, fills them through
 * LoadValues and calls Finish last. OnOK refuses a bad name or brief first, then compares field by
 * field with the entry and passes one modified flag to Announce. An event filter on the tags field
 * brings up the tag selector when that field gets the focus.
 */
#include "panels/ui/destination_prog_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "panels/destination_db.h"
#include "panels/destination_texts.h"
#include "panels/ui/tag_selector_dlg.h"
#include "store/values/time_value.h"

namespace {

constexpr int kMaxRating = 5;

uint64_t FileTimeOf(const QDateTime& time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    // Rounds down to whole seconds, also before 1970, so that the rest stays within 0 to 999 and
    // fits the unsigned argument. For ms = -1, seconds is -((1 + 999) / 1000) = -1 and the rest is
    // -1 + 1000 = 999; a plain division would give 0 and a rest of -1.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    wivTime fileTime;
    fileTime.TimeToFileTime(seconds, static_cast<uint32_t>(ms - seconds * 1000));
    return fileTime.Get();
}

QDateTime DateTimeOf(uint64_t fileTime) {
    wivTime time;
    time.Set(fileTime);
    int64_t seconds = 0;
    uint32_t ms = 0;
    time.Time64_Split(&seconds, &ms);
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + ms);
}

// The edit field shows line feeds where the stored text (as the map page and devices write it)
// has carriage return and line feed.
QString ShownText(const std::u16string& stored) {
    return QString::fromStdU16String(stored).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Turns the line feeds of the edit field back into stored line breaks: "a\nb" becomes "a\r\nb".
// QString::replace changes the string it is called on, hence the copy. Text that still held
// carriage returns would get them doubled.
std::u16string StoredText(const QString& shown) {
    return QString(shown).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdU16String();
}

}  // namespace

CDestinationProgDlg::CDestinationProgDlg(wivPOI_C* poi, int mode, QWidget* parent)
    : CDestPropDlg_V(poi, mode, parent),
      m_category(Named(new QComboBox(this), kCtlDestPropCategory)),
      m_rating(Named(new QComboBox(this), kCtlDestPropRating)),
      m_brief(Named(new QLineEdit(this), kCtlDestPropBrief)),
      m_description(Named(new QPlainTextEdit(this), kCtlDestPropDescription)),
      m_tags(Named(new QLineEdit(this), kCtlDestPropTags)),
      m_scheduled(
          Named(new QCheckBox(LocalizedText(kStrScheduleLabel), this), kCtlDestPropScheduleCheck)),
      m_schedule(
          Named(new QDateTimeEdit(QDateTime::currentDateTime(), this), kCtlDestPropSchedule)) {
    setSizeGripEnabled(true);
    QGridLayout* fields = Fields();
    const struct {
        int id;
        uint32_t text;
        QWidget* field;
    } rows[] = {{kCtlDestPropCategoryLabel, kStrCategoryLabel, m_category},
                {kCtlDestPropRatingLabel, kStrRatingLabel, m_rating},
                {kCtlDestPropBriefLabel, kStrBriefLabel, m_brief},
                {kCtlDestPropDescriptionLabel, kStrDescriptionLabel, m_description},
                {kCtlDestPropTagsLabel, kStrTagsLabel, m_tags}};
    int row = 1;
    for (const auto& r : rows) {
        fields->addWidget(Named(new QLabel(LocalizedText(r.text), this), r.id), row, 0,
                          Qt::AlignTop);
        fields->addWidget(r.field, row++, 1);
    }
    fields->addWidget(m_scheduled, row, 0);
    fields->addWidget(m_schedule, row, 1);
    // Row 4 is the description, counted from the category in row 1, so the extra height of an
    // enlarged dialog goes there. A row put in above it changes this number.
    fields->setRowStretch(4, 1);
    m_schedule->setCalendarPopup(true);
    m_description->setTabChangesFocus(true);
    for (int rating = 0; rating <= kMaxRating; ++rating) m_rating->addItem(QString::number(rating));
    connect(m_scheduled, &QCheckBox::clicked, this, [this] { OnScheduleClicked(); });
    m_tags->installEventFilter(this);
    LoadValues();
    Finish();
}

void CDestinationProgDlg::LoadValues() {
    DestinationDB& store = DestinationDB::Instance();
    const DestEntry* entry = m_poi ? store.FindEntry(m_poi) : nullptr;
    m_scheduled->setChecked(false);
    if (entry) {
        const int categories = store.GetCategoryCount();
        for (int id = 0; id < categories; ++id)
            m_category->addItem(QString::fromStdU16String(store.GetCategoryName(id)));
        // The first category that starts with the destination's, letters in any case; none for a
        // destination without one, so that OK leaves it without one.
        const QString category = QString::fromStdU16String(entry->GetCategoryName());
        // findText also gives -1 when nothing matches, and OnOK takes -1 as "leave the category
        // alone".
        m_category->setCurrentIndex(
            category.isEmpty() ? -1 : m_category->findText(category, Qt::MatchStartsWith));
        const int rating = entry->GetRating();
        // Index and rating are the same number because the constructor adds 0 to 5 in order. A
        // stored rating outside that range shows as no choice, and OnOK then keeps it.
        m_rating->setCurrentIndex(rating >= 0 && rating <= kMaxRating ? rating : -1);
        m_brief->setText(QString::fromStdU16String(entry->GetBrief()));
        m_shownDescription = ShownText(entry->GetDescription());
        m_description->setPlainText(m_shownDescription);
        m_tags->setText(QString::fromStdU16String(entry->GetTags()));
        uint64_t time = 0;
        if (entry->GetSchedule(time)) {
            m_scheduled->setChecked(true);
            m_schedule->setDateTime(DateTimeOf(time));
        }
    } else {
        // Without an entry the category list stays empty, and OnOK has only the name to write.
        m_category->setCurrentIndex(-1);
        m_rating->setCurrentIndex(-1);
    }
    // setChecked does not emit clicked, so the date field has to be enabled or disabled by hand
    // here.
    OnScheduleClicked();
}

void CDestinationProgDlg::OnScheduleClicked() {
    m_schedule->setEnabled(m_scheduled->isChecked());
}

void CDestinationProgDlg::OnOK() {
    // Every field is checked before any is written: a refusal leaves the destination as it was.
    const std::u16string name = Name();
    if (name.empty() || name.size() > kMaxNameLength || !IsNarrowText(name)) {
        Refuse(NameEdit());
        return;
    }
    const std::u16string brief = m_brief->text().toStdU16String();
    if (!IsNarrowText(brief)) {
        Refuse(m_brief);
        return;
    }
    bool modified = WriteName(name);
    // Looked up afresh, as LoadValues keeps no pointer to the entry.
    DestEntry* entry = m_poi ? DestinationDB::Instance().FindEntry(m_poi) : nullptr;
    if (entry) {
        const std::u16string category = m_category->currentText().toStdU16String();
        // With index -1 the current text is empty and would differ from a stored category that the
        // list does not offer; the index test keeps that category from being overwritten.
        if (m_category->currentIndex() >= 0 && category != entry->GetCategoryName()) {
            entry->SetCategoryByName(category);
            modified = true;
        }
        if (m_rating->currentIndex() >= 0 && m_rating->currentIndex() != entry->GetRating()) {
            entry->SetRating(m_rating->currentIndex());
            modified = true;
        }
        if (brief != entry->GetBrief()) {
            entry->SetBrief(brief);
            modified = true;
        }
        const QString description = m_description->toPlainText();
        if (description != m_shownDescription) {
            entry->SetDescription(StoredText(description));
            modified = true;
        }
        const std::u16string tags = m_tags->text().toStdU16String();
        if (tags != entry->GetTags()) {
            entry->SetTags(tags);
            modified = true;
        }
        // Kept for this run only: it marks nothing modified.
        if (m_scheduled->isChecked()) {
            entry->SetSchedule(FileTimeOf(m_schedule->dateTime()));
        } else {
            entry->ClearSchedule();
        }
    }
    Announce(modified);
    accept();
}

bool CDestinationProgDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tags && event->type() == QEvent::FocusIn) OnTagsSetFocus();
    // The filter only watches: the event goes on, so the field still handles its own focus.
    return CDestPropDlg_V::eventFilter(watched, event);
}

void CDestinationProgDlg::OnTagsSetFocus() {
    std::vector<std::u16string> tags;
    if (DestinationDB::Instance().ListTags(tags) > 0) ShowTagSelector();
    // Should the selector have taken the focus, the field gets it back so that typing continues
    // there. setFocus raises FocusIn and so runs this method again, which is why it is called only
    // when the focus is gone.
    if (!m_tags->hasFocus()) m_tags->setFocus();
}

void CDestinationProgDlg::ShowTagSelector() {
    if (!m_tagSelector) {
        // Made once and reused; the dialog is its parent and deletes it. It is shown without
        // activation so that the keyboard stays with the tags field.
        m_tagSelector = new CTagSelectorDlg(m_tags, this);
        m_tagSelector->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // The selector's frame lines up with the dialog's frame; its border is known once shown.
    m_tagSelector->show();
    const QRect frame = frameGeometry();
    const int border = m_tagSelector->frameGeometry().width() - m_tagSelector->width();
    // resize counts the width without the frame, so the border comes off first: for a dialog frame
    // of 400 and a border of 16 the selector becomes 384 wide, 400 with its frame.
    m_tagSelector->resize(frame.width() - border, m_tagSelector->height());
    // QRect::bottom is top + height - 1, so one more is the first pixel row under the dialog.
    m_tagSelector->move(frame.left(), frame.bottom() + 1);
}
