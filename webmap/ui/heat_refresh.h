// Keeps the heatmap's trips (heat_library.h) current without holding up the window: what changed
// in the projects' databases is read on a thread of its own when a map asks for its layers, and
// the maps take their layers anew (MapTilesChange) once something did, so that a new import
// shows on the heatmap by itself.
#pragma once

#include <QObject>
#include <functional>

class HeatRefresh : public QObject {
    Q_OBJECT

  public:
    static HeatRefresh& Instance();

    // Makes the heatmap the maps' overlay source. prepare runs on the window's thread before
    // each read: it tells the library where the projects are and what the sport log knows.
    static void Install(std::function<void()> prepare);

    // Reads what changed, on a thread of its own (once more after the read running, if one is).
    void Request();
    // A read is running or waiting.
    bool Busy() const { return m_running || m_again; }

  signals:
    // A read ended.
    void done(bool changed);

  private:
    void Ended(bool changed);

    std::function<void()> m_prepare;
    bool m_running = false;
    bool m_again = false;
};
