// CRouteListDlg: the "Route List" page of the main window's panel tabs: the active project's
// routes (lines of the type "TypeGpxRoute") in a grid with a check box that shows or hides each
// on the web map, the name with its editor button, area, perimeter and a report button; the
// focused route's properties below with the unit of the areas; the deletion of the selected
// routes (through the removeObject command; the places they pass stay), a new route through
// chosen places, and the import of a GPX file as a route.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "panels/ui/object_grid.h"
#include "panels/ui/object_list_page.h"
#include "photo/ui/prop_grid_wnd.h"
#include "store/records/object_records.h"

class QComboBox;
class QLabel;
class QPushButton;

class RouteGridModel : public CheckedRowsModel {
    Q_OBJECT

  public:
    enum Column {
        kCheck = CheckedRowsModel::kCheck,
        kName,
        kArea,
        kPerimeter,
        kReport,
        kColumnCount
    };
    using CheckedRowsModel::CheckedRowsModel;

    // The active project's routes in store order; a route listed before keeps its check
    // state, a new one is checked.
    void Fill();

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  protected:
    QVariant CellData(const QModelIndex& index, int role) const override;
};

class CRouteListGridWnd : public CheckedGridView {
    Q_OBJECT

  public:
    explicit CRouteListGridWnd(QWidget* parent = nullptr);

    void Fill();
    // The rows go; their check states stay for the next fill.
    void Clear();
    void SetColumnTexts();
    void SelectRoute(const wivLine_C* line) { Focus(line); }
    wivLine_C* GetFocusedRoute() const;
    int GetSelectedRoutes(std::vector<wivLine_C*>& list) const;
    QRect EditButtonRect(int row) const;
    RouteGridModel* GetModel() const { return m_model; }

  protected:
    void OnCheckClick() override { FireDisplayToggle(); }
    void OnFocusedRelease(wivObject_C* object) override;
    bool OnCellButton(const QModelIndex& index, const QPoint& at) override;

  private:
    RouteGridModel* m_model;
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

class CRouteListDlg : public CObjectListPage {
    Q_OBJECT

  public:
    explicit CRouteListDlg(QWidget* parent = nullptr);
    ~CRouteListDlg() override;

    // What the main window makes its "Route List" page with.
    static FramePaneFactory Factory() { return FactoryOf<CRouteListDlg>(); }

    void SetTexts() override;
    void UpdateButtons();
    void ShowRoute(wivLine_C* line);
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
    QPushButton* GetTerrainButton() const { return m_terrain; }
    QComboBox* GetAreaUnitList() const { return m_areaUnit; }

  protected:
    // The project's first line is focused after each fill when it is listed.
    void Fill() override;
    void ShowObject(wivObject_C* object) override;
    // The rows go, their check states stay for the next fill.
    void LetGo() override;
    void OnTrackSelect(const EvtTrackSelect& event) override { ShowIfKind(event.object); }
    void OnRouteChange(const EvtRouteChange& event) override { RefreshAndShow(event.line); }

  private:
    void FillAreaUnits();

    CRouteListGridWnd* m_grid;
    QLabel* m_propLabel;
    CRoutePropGridWnd* m_propGrid;
    QComboBox* m_areaUnit;
    QPushButton* m_delete;
    QPushButton* m_create;
    QPushButton* m_saveGpx;
    QPushButton* m_import;
    QPushButton* m_terrain;
};
