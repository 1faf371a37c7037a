/*
 * A map's request for heat layers starts a background read without waiting for it; when the read
 * ends, Ended announces any change and starts the read that was asked for meanwhile.
 */
#include "webmap/ui/heat_refresh.h"

#include <QPointer>
#include <QThreadPool>

#include "webmap/heat_library.h"
#include "webmap/map_overlays.h"
#include "webmap/tiles/ui/map_tiles_change.h"

HeatRefresh& HeatRefresh::Instance() {
    static HeatRefresh* refresh = new HeatRefresh;
    return *refresh;
}

void HeatRefresh::Install(std::function<void()> prepare) {
    Instance().m_prepare = std::move(prepare);
    MapOverlays::Instance().SetHeatSource([](const HeatFilter& filter, OverlayLayer* layer,
                                             std::shared_ptr<OverlayRenderer_A>* renderer) {
        Instance().Request();
        return HeatLibrary_Layer(filter, layer, renderer);
    });
}

void HeatRefresh::Request() {
    if (m_running) {
        // Requests during a read share this flag: three of them lead to one further read, not
        // three.
        m_again = true;
        return;
    }
    if (m_prepare) m_prepare();
    m_running = true;
    QPointer<HeatRefresh> self(this);
    QThreadPool::globalInstance()->start([self] {
        const bool changed = HeatLibrary::Instance().Refresh();
        // Queued to this object's thread, so the worker never touches the two flags itself.
        QMetaObject::invokeMethod(
            self.data(),
            [self, changed] {
                if (self) self->Ended(changed);
            },
            Qt::QueuedConnection);
    });
}

void HeatRefresh::Ended(bool changed) {
    // Cleared first, or the Request below would only set m_again and start nothing.
    m_running = false;
    if (changed) MapTilesChange::Instance().Announce();
    emit done(changed);
    if (m_again) {
        m_again = false;
        Request();
    }
}
