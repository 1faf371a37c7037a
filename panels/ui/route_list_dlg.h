// CRouteListDlg: the "Route List" page of the main window's panel tabs: the active project's
// routes (lines of the type "TypeGpxRoute") in a grid with a check box that shows or hides each
// on the web map, the name with its editor button, area, perimeter and a report button; the
// focused route's properties below with the unit of the areas; the deletion of the selected
// routes (through the removeObject command; the places they pass stay), a new route through
// chosen places, and the import of a GPX file as a route.
#pragma once

#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

#include "app/ui/frame_panes.h"
#include "panels/ui/object_grid.h"
#include "photo/ui/page_deferral.h"
#include "photo/ui/prop_grid_wnd.h"
#include "store/projects/program_events.h"
#include "store/records/object_records.h"

class QComboBox;
class QLabel;
class QPushButton;
class TrackGridHeader;

class RouteGridModel : public ObjectRowsModel {
    Q_OBJECT

  public:
    enum Column { kCheck = 0, kName, kArea, kPerimeter, kReport, kColumnCount };
    using ObjectRowsModel::ObjectRowsModel;

    // The active project's routes in store order; a route listed before keeps its check
    // state, a new one is checked.
    void Fill();
    bool IsChecked(int row) const;
    void SetAllChecked(bool checked);
    std::vector<EvtTrackDisplayCell> DisplayCells() const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::map<const wivObject_C*, bool> m_checked;
};

class CRouteListGridWnd : public ObjectGridView {
    Q_OBJECT

  public:
    explicit CRouteListGridWnd(QWidget* parent = nullptr);

    void Fill();
    void Clear();
    void SetColumnTexts();
    void SelectRoute(const wivLine_C* line) { Focus(line); }
    wivLine_C* GetFocusedRoute() const;
    int GetSelectedRoutes(std::vector<wivLine_C*>& list) const;
    QRect EditButtonRect(int row) const;
    RouteGridModel* GetModel() const { return m_model; }
    TrackGridHeader* GetHeader() const { return m_header; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void OnFocusedRelease(wivObject_C* object) override;
    bool OnCellButton(const QModelIndex& index, const QPoint& at) override;

  private:
    void FireDisplayToggle();
    bool OnCheckCell(QMouseEvent* event) const;

    RouteGridModel* m_model;
    TrackGridHeader* m_header;
};

class CRoutePropGridWnd : public PropGridWnd {
    Q_OBJECT

  public:
    enum Row {
        kName = 0,
        kComment,
        kStart,
        kEnd,
        kLength,
        kPerimeter,
        kArea,
        kCreateTime,
        kModifiedTime,
        kRowCount
    };
    explicit CRoutePropGridWnd(QWidget* parent = nullptr);
    // Any line, listed or not; null leaves the captions with empty values.
    void ShowRoute(wivLine_C* line);
};

class CRouteListDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    explicit CRouteListDlg(QWidget* parent = nullptr);
    ~CRouteListDlg() override;

    // What the main window makes its "Route List" page with.
    static FramePaneFactory Factory();

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { SetTexts(); }
    void Reload() override { Refresh(false); }

    void SetContainer(CTabPageWnds* container);
    void SetTexts();
    void UpdateButtons();
    void ShowRoute(wivLine_C* line);
    void Refresh(bool force = false);
    void OnDelete();
    void OnCreateRouteByPOI();
    void OnAreaUnitChange();
    bool ImportGpx();
    void ImportGpxFile(const QString& path);

    CRouteListGridWnd* GetGrid() const { return m_grid; }
    CRoutePropGridWnd* GetPropGrid() const { return m_propGrid; }
    QPushButton* GetDeleteButton() const { return m_delete; }
    QPushButton* GetCreateButton() const { return m_create; }
    QPushButton* GetSaveGpxButton() const { return m_saveGpx; }
    QPushButton* GetImportButton() const { return m_import; }
    QComboBox* GetAreaUnitList() const { return m_areaUnit; }
    int32_t GetKey() const { return m_events.Get(); }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void OnProjectChange(const EvtProjectChange& event);
    void OnProjectClose(const EvtProjectClose& event);
    void OnLogChange(const EvtLogChange& event);
    void OnTrackSelect(const EvtTrackSelect& event);
    void OnDBModified(const EvtDBModified& event);
    void OnUnitChange(const EvtUnitChange& event);
    void OnDisplayTimeChange(const EvtDisplayTimeChange& event);
    void OnRouteChange(const EvtRouteChange& event);
    void RefreshAndShowFirst();
    void FillAreaUnits();
    // The lines the property grid and the rows may show are gone.
    void LetGo();

    CRouteListGridWnd* m_grid;
    QLabel* m_propLabel;
    CRoutePropGridWnd* m_propGrid;
    QComboBox* m_areaUnit;
    QPushButton* m_delete;
    QPushButton* m_create;
    QPushButton* m_saveGpx;
    QPushButton* m_import;
    PageDeferral m_deferral;
    bool m_pendingRefresh = true;
    bool m_deleting = false;
    CEventListener<&CRouteListDlg::OnProjectChange, &CRouteListDlg::OnProjectClose,
                   &CRouteListDlg::OnLogChange, &CRouteListDlg::OnTrackSelect,
                   &CRouteListDlg::OnDBModified, &CRouteListDlg::OnUnitChange,
                   &CRouteListDlg::OnDisplayTimeChange, &CRouteListDlg::OnRouteChange>
        m_events{this};
};
