// CDestinationProgDlg: edits one destination: its name (1 to 15 characters a device can show),
// category, rating, brief (shown by the device, so held to the same characters), description,
// tags and schedule, and shows its position. While the tags field has the focus and tags are in
// use, the tag selector stands under the dialog. OK checks every field before it writes any,
// then writes what changed and announces it; Cancel writes nothing.
#pragma once

#include <QString>

#include "app/resource_ids.h"
#include "panels/ui/dest_prop_dlg.h"

class CTagSelectorDlg;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QPlainTextEdit;

class CDestinationProgDlg : public CDestPropDlg_V {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kBriefId = kCtlDestPropBrief;
    static constexpr int kCategoryId = kCtlDestPropCategory;
    static constexpr int kDescriptionId = kCtlDestPropDescription;
    static constexpr int kRatingId = kCtlDestPropRating;
    static constexpr int kScheduleCheckId = kCtlDestPropScheduleCheck;
    static constexpr int kScheduleId = kCtlDestPropSchedule;
    static constexpr int kTagsId = kCtlDestPropTags;
    static constexpr int kMaxNameLength = 15;

    CDestinationProgDlg(wivPOI_C* poi, int mode, QWidget* parent);

    // Null until the tags field first got the focus while tags were in use.
    CTagSelectorDlg* TagSelector() const { return m_tagSelector; }

  protected:
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LoadValues();
    void OnScheduleClicked();
    void OnTagsSetFocus();
    // Made on first need; placed right under the dialog, as wide as it, and shown.
    void ShowTagSelector();

    QComboBox* m_category;
    QComboBox* m_rating;
    QLineEdit* m_brief;
    QPlainTextEdit* m_description;
    QLineEdit* m_tags;
    QCheckBox* m_scheduled;
    QDateTimeEdit* m_schedule;
    // The description as it was shown, so that an untouched one is not written back with other
    // line breaks.
    QString m_shownDescription;
    CTagSelectorDlg* m_tagSelector = nullptr;
};
