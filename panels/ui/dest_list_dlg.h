// CDestListDlg: the "Destinations" page of the main window's panel tabs. It lists the open
// project's destinations with category, name and rating, filters them by a search text or by
// one tag (never both: typing clears the tag, a tag click clears the text), shows the brief,
// description and tags of the one selected destination and stores an edit of them two seconds
// after the last keystroke, and imports, exports, removes, writes to the device, renames the
// categories and orders destinations into routes. Removals go through the removeObject command,
// so that a recorded session replays them. While its page is hidden it only notes that it owes a
// refresh and catches up when the page is chosen.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/frame_panes.h"
#include "photo/ui/page_deferral.h"
#include "store/projects/program_events.h"

class CDestGridListWnd;
class DestEntry;
class DestRoute;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

class CDestListDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    // The commit timers of the info edits.
    enum { kBriefTimer = 20, kDescriptionTimer = 21, kTagsTimer = 22 };
    static constexpr int kCommitDelayMs = 2000;
    static constexpr int kSearchId = 1226;
    static constexpr int kClearSearchId = 1323;
    static constexpr int kTagListId = 1312;
    static constexpr int kClearTagId = 1324;
    static constexpr int kImportId = 1325;
    static constexpr int kExportId = 1327;
    static constexpr int kWriteId = 1273;
    static constexpr int kReadWaypointsId = 1274;
    static constexpr int kEditCategoryId = 1308;
    static constexpr int kPropertiesId = 1307;
    static constexpr int kRemoveId = 1306;
    static constexpr int kInfoGroupId = 1313;
    static constexpr int kBriefId = 1227;
    static constexpr int kDescriptionId = 1205;
    static constexpr int kTagsId = 1228;
    static constexpr int kTagSelectorId = 1310;
    // Opens the route dialog on a new route or on one of the store's.
    static constexpr int kRoutesId = 1340;

    explicit CDestListDlg(QWidget* parent = nullptr);
    ~CDestListDlg() override;

    // What the main window makes its "Destinations" page with.
    static FramePaneFactory Factory();

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { SetTexts(); }
    void Reload() override { Refresh(false); }
    void Reset() override;

    // The container whose page the pane is; without one every refresh runs at once.
    void SetTabContainer(CTabPageWnds* container);
    // Fills the list anew (empty search text) now when forced or on show, else once the page is
    // chosen.
    void Refresh(bool force);
    // Makes the placemark (a destination, or null) the current one and shows it.
    void SelectDestination(wivObject_C* poi);
    void UpdateControls();
    // The commit of an info edit whose timer (kBriefTimer ..) ran out.
    void OnTimer(int timer);

    void OnImportFile();
    void OnExportFile();
    void OnWriteToDevice();
    void OnEditCategory();
    void OnProperties();
    void OnRemove();
    void OnTagSelector();
    // The route dialog on the route (null: a new one); after OK the routes are stored.
    void EditRoute(DestRoute* route);

    CDestGridListWnd* Grid() const { return m_grid; }
    QTimer* CommitTimer(int timer) const;
    int32_t SenderKey() const { return m_events.Get(); }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void SetTexts();
    void ShowDestinationInfo(wivObject_C* poi);
    // Sets the info edits without taking it for the user's typing.
    void SetInfoTexts(const QString& brief, const QString& description, const QString& tags);
    // Stores what was typed and not stored yet, for the destination it was typed for.
    void CommitPending();
    void ReloadTags();
    // The destinations that pass the selected tag and the search text.
    std::vector<DestEntry*> FilteredEntries();
    void FillFiltered();
    void OnSearchChanged();
    void OnTagClicked();
    void OnClearTag();
    void OnInfoEdited(int timer);
    void FillRouteMenu();
    DestEntry* InfoEntry() const;

    void OnProjectChange(const EvtProjectChange&);
    void OnObjectSelect(const EvtObjectSelect& select);
    void OnDBModified(const EvtDBModified& change);
    void OnDestinationReload(const EvtDestinationReload&);

    QLineEdit* m_search;
    QListWidget* m_tags;
    QPushButton* m_clearSearch;
    QPushButton* m_clearTag;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_write;
    QPushButton* m_readWaypoints;
    QPushButton* m_editCategory;
    QToolButton* m_routes;
    QPushButton* m_properties;
    QPushButton* m_remove;
    CDestGridListWnd* m_grid;
    QGroupBox* m_info;
    QLabel* m_briefLabel;
    QLabel* m_descriptionLabel;
    QLabel* m_tagsLabel;
    QLineEdit* m_brief;
    QPlainTextEdit* m_description;
    QLineEdit* m_tagEdit;
    QPushButton* m_tagSelector;
    QLabel* m_searchLabel;
    QTimer* m_timers[3];

    PageDeferral m_page;
    bool m_refreshPending = true;
    // The destination the pane shows, by its placemark's id (0: none).
    uint32_t m_current = 0;
    // The destination whose info the edits show (0: none).
    uint32_t m_infoPoi = 0;
    bool m_tagClick = false;
    bool m_settingTexts = false;
    bool m_refreshing = false;
    // A removal of the pane's own is under way: the command's announcements refresh nothing.
    bool m_removing = false;
    CEventListener<&CDestListDlg::OnProjectChange, &CDestListDlg::OnObjectSelect,
                   &CDestListDlg::OnDBModified, &CDestListDlg::OnDestinationReload>
        m_events{this};
};
