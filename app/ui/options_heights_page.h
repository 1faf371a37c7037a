// COptionsHeightsPage: the "Heights" page of the Options dialog: the folder of SRTM height tiles
// and the elevation tile server that terrain heights come from, and how far heights must turn
// before the climb counts the turn, for GPS and for barometric heights.
#pragma once

#include <QWidget>

#include "app/terrain_options.h"

class QLineEdit;

class COptionsHeightsPage : public QWidget {
    Q_OBJECT

  public:
    // Shows the stored options.
    explicit COptionsHeightsPage(QWidget* parent = nullptr);

    // The page's texts in the UI language.
    void SetTexts();
    // The options as the page shows them; a hysteresis that is no number keeps the stored one.
    TerrainOptions_S Options() const;

  private:
    void OnChooseFolder();
    QLineEdit* Edit(int id) const;

    TerrainOptions_S m_stored;
};
