// Tells the maps of the process that the options of their tiles changed (the tile address, its
// credit, the local tile sets) or that a local set has opened since they were drawn, so that each
// page shows its layers anew without being written again.
#pragma once

#include <QObject>

class MapTilesChange : public QObject {
    Q_OBJECT

  public:
    static MapTilesChange& Instance();
    void Announce() { emit changed(); }

  signals:
    void changed();
};
