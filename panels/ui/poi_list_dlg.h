// CPOIListDlg: the "POI List" page of the main window's panel tabs: the active project's points
// of interest of the type "TypeGpxPOI" in a grid (index, name with its editor button, category,
// creation time, elevation), the focused one's properties below, the deletion of the selected
// ones (through the removeObject command, so recorded and undoable), the POI report, and the
// import of a GPX file's points. Reloads wait while another page of the tab container is shown.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/ui/frame_panes.h"
#include "panels/ui/object_grid.h"
#include "photo/ui/page_deferral.h"
#include "photo/ui/prop_grid_wnd.h"
#include "store/projects/program_events.h"
#include "store/records/object_records.h"

class QLabel;
class QPushButton;

class POIGridModel : public ObjectRowsModel {
    Q_OBJECT

  public:
    enum Column { kIndex = 0, kName, kType, kCreateTime, kElevation, kColumnCount };
    using ObjectRowsModel::ObjectRowsModel;

    // The active project's POIs of the type "TypeGpxPOI", in store order.
    void Fill();
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

class CPOIListGridWnd : public ObjectGridView {
    Q_OBJECT

  public:
    explicit CPOIListGridWnd(QWidget* parent = nullptr);

    void Fill();
    void Clear();
    void SetColumnTexts();
    void SelectPOI(const wivPOI_C* poi) { Focus(poi); }
    wivPOI_C* GetFocusedPOI() const;
    int GetSelectedPOIs(std::vector<wivPOI_C*>& list) const;
    // Where the editor button of the row's name cell is, in the viewport.
    QRect EditButtonRect(int row) const;
    POIGridModel* GetModel() const { return m_model; }

  protected:
    void OnFocusedRelease(wivObject_C* object) override;
    bool OnCellButton(const QModelIndex& index, const QPoint& at) override;

  private:
    POIGridModel* m_model;
};

class CPOIPropGridWnd : public PropGridWnd {
    Q_OBJECT

  public:
    enum Row {
        kName = 0,
        kComment,
        kType,
        kCoordination,
        kElevation,
        kCreateTime,
        kModifiedTime,
        kSamplingTime,
        kSamplingNum,
        kEpe,
        kSatCount,
        kRowCount
    };
    explicit CPOIPropGridWnd(QWidget* parent = nullptr);
    // Null leaves the captions with empty values.
    void ShowPOI(wivPOI_C* poi);
};

class CPOIListDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    explicit CPOIListDlg(QWidget* parent = nullptr);
    ~CPOIListDlg() override;

    // What the main window makes its "POI List" page with.
    static FramePaneFactory Factory();

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { SetTexts(); }
    void Reload() override { Refresh(false); }

    void SetContainer(CTabPageWnds* container);
    void SetTexts();
    void UpdateButtons();
    void ShowPOI(wivPOI_C* poi);
    void Refresh(bool force = false);
    void OnDelete();
    void OnExportReport();
    // Asks for the file and writes the report with the datum choice; true when it was written.
    bool WriteReport(int choice);
    // Asks for a GPX file and reads its points in; true when a file was chosen.
    bool ImportGpx();
    void ImportGpxFile(const QString& path);

    CPOIListGridWnd* GetGrid() const { return m_grid; }
    CPOIPropGridWnd* GetPropGrid() const { return m_propGrid; }
    QPushButton* GetDeleteButton() const { return m_delete; }
    QPushButton* GetExportButton() const { return m_export; }
    QPushButton* GetSaveGpxButton() const { return m_saveGpx; }
    QPushButton* GetImportButton() const { return m_import; }
    int32_t GetKey() const { return m_events.Get(); }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void OnProjectChange(const EvtProjectChange& event);
    void OnProjectClose(const EvtProjectClose& event);
    void OnLogChange(const EvtLogChange& event);
    void OnDBModified(const EvtDBModified& event);
    void OnUnitChange(const EvtUnitChange& event);
    void OnDisplayTimeChange(const EvtDisplayTimeChange& event);
    void OnLanguageChange(const EvtLanguageChange& event);
    void OnPOIChoose(const EvtPOIChoose& event);
    void OnPOIChange(const EvtPOIChange& event);
    void TraceAndRefresh();

    CPOIListGridWnd* m_grid;
    QLabel* m_propLabel;
    CPOIPropGridWnd* m_propGrid;
    QPushButton* m_delete;
    QPushButton* m_export;
    QPushButton* m_saveGpx;
    QPushButton* m_import;
    PageDeferral m_deferral;
    bool m_pendingRefresh = true;
    bool m_deleting = false;
    CEventListener<
        &CPOIListDlg::OnProjectChange, &CPOIListDlg::OnProjectClose, &CPOIListDlg::OnLogChange,
        &CPOIListDlg::OnDBModified, &CPOIListDlg::OnUnitChange, &CPOIListDlg::OnDisplayTimeChange,
        &CPOIListDlg::OnLanguageChange, &CPOIListDlg::OnPOIChoose, &CPOIListDlg::OnPOIChange>
        m_events{this};
};
