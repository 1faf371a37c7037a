// The "Maps" page of the tracker's Options dialog: the online tiles' address (MapTileUrl) with the
// credit shown with them, the local tile sets the maps offer (each with its name, zoom levels and
// bounds as read from it), and the cache of fetched tiles with its room on disk and a button
// that empties it and says how much that freed. The planner's map reads the same options.
#pragma once

#include "app/ui/options_page.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class CMapsOptionsPage : public OptionsPage_A {
    Q_OBJECT

  public:
    explicit CMapsOptionsPage(QWidget* parent = nullptr);

    QString Title() const override;
    bool Check() override;
    void Apply() override;
    void SetTexts() override;

  private:
    void BuildControls();
    // Adds the set at the path to the list; false (the user told why) when it cannot serve.
    bool AddSet(const QString& path, bool tell);
    void AddFile();
    void AddFolder();
    void EmptyCache();

    QLineEdit* m_url;
    QLineEdit* m_credit;
    QTreeWidget* m_sets;
    QSpinBox* m_cacheLimit;
    QPushButton* m_emptyCache;
};
