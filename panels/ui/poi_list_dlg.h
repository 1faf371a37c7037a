// CPOIListDlg: the "POI List" page of the main window's panel tabs: the active project's points
// of interest of the type "TypeGpxPOI" in a grid (index, name with its editor button, category,
// creation time, elevation), the focused one's properties below, the deletion of the selected
// ones (through the removeObject command, so recorded and undoable), the POI report, and the
// import of a GPX file's points. Reloads wait while another page of the tab container is shown.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "panels/ui/object_grid.h"
#include "panels/ui/object_list_page.h"
#include "photo/ui/prop_grid_wnd.h"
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

class CPOIListDlg : public CObjectListPage {
    Q_OBJECT

  public:
    static constexpr int kDeleteId = 1406;
    static constexpr int kExportId = 1273;
    static constexpr int kSaveGpxId = 1274;
    static constexpr int kImportGpxId = 1275;

    explicit CPOIListDlg(QWidget* parent = nullptr);
    ~CPOIListDlg() override;

    // What the main window makes its "POI List" page with.
    static FramePaneFactory Factory() { return FactoryOf<CPOIListDlg>(); }

    void SetTexts() override;
    void UpdateButtons();
    void ShowPOI(wivPOI_C* poi);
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

  protected:
    // The first POI is focused after each fill.
    void Fill() override;
    void ShowObject(wivObject_C* object) override;
    void LetGo() override;
    void OnLanguageChange(const EvtLanguageChange&) override { SetTexts(); }
    void OnPOIChoose(const EvtPOIChoose& event) override { ShowIfKind(event.poi); }
    void OnPOIChange(const EvtPOIChange& event) override { RefreshAndShow(event.poi); }

  private:
    CPOIListGridWnd* m_grid;
    QLabel* m_propLabel;
    CPOIPropGridWnd* m_propGrid;
    QPushButton* m_delete;
    QPushButton* m_export;
    QPushButton* m_saveGpx;
    QPushButton* m_import;
};
