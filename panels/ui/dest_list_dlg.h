// CDestListDlg: the "Destinations" page of the main window's panel tabs. It lists the open
// project's destinations with category, name and rating, filters them by a search text or by
// one tag (never both: typing clears the tag, a tag click clears the text), shows the brief,
// description and tags of the one selected destination and stores an edit of them two seconds
// after the last keystroke, and imports, exports, removes, writes to the device, renames the
// categories and orders destinations into routes. Removals go through the removeObject command,
// so that a recorded session replays them. While its page is hidden it only notes that it owes a
// refresh and catches up when the page is chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/ui/dest_pane.h"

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

class CDestListDlg : public DestinationPane {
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
    static constexpr int kReadWaypointsId = 1274;
    static constexpr int kEditCategoryId = 1308;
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
    static FramePaneFactory Factory() { return FactoryOf<CDestListDlg>(); }

    void UpdateControls() override;
    // The commit of an info edit whose timer (kBriefTimer ..) ran out.
    void OnTimer(int timer);

    void OnImportFile();
    void OnExportFile();
    void OnWriteToDevice() override;
    void OnEditCategory();
    void OnTagSelector();
    // The route dialog on the route (null: a new one); after OK the routes are stored.
    void EditRoute(DestRoute* route);

    QTimer* CommitTimer(int timer) const;

  protected:
    void SetTexts() override;
    // A refresh also empties the search text and reloads the tags.
    void PrepareRefresh() override;
    void ShowDestinationInfo(wivObject_C* poi) override;
    // Stores what was typed and not stored yet, for the destination it was typed for.
    void CommitPending() override;
    void RunPropertyDialog(wivPOI_C* poi) override;

  private:
    // The controls in their rows, the list and the info group below them.
    void LayOutControls(QPushButton* write, QPushButton* properties, QPushButton* remove,
                        CDestGridListWnd* grid);
    // The commit timers of the info edits, and what each control does.
    void ConnectControls();
    // Sets the info edits without taking it for the user's typing.
    void SetInfoTexts(const QString& brief, const QString& description, const QString& tags);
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

    QLineEdit* m_search;
    QListWidget* m_tags;
    QPushButton* m_clearSearch;
    QPushButton* m_clearTag;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_readWaypoints;
    QPushButton* m_editCategory;
    QToolButton* m_routes;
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

    // The destination whose info the edits show (0: none).
    uint32_t m_infoPoi = 0;
    bool m_tagClick = false;
    bool m_settingTexts = false;
};
