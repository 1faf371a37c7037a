#include "webmap/ui/web_profile.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

#include "platform/http_fetch.h"
#include "webmap/tiles/tile_address.h"
#include "webmap/tiles/ui/tile_scheme_handler.h"

QString ProgramUserAgent() {
    return QString::fromLatin1(platform::kProgramUserAgent);
}

QWebEngineProfile* ProgramWebProfile() {
    // A named profile: the engine's default one is off the record and caches in memory only.
    // Its folders are the engine's defaults under the user's data and cache folders.
    static QWebEngineProfile* profile = [] {
        TileSchemeHandler::RegisterScheme();
        auto* p =
            new QWebEngineProfile(QStringLiteral("Dravensor_daze"), QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        p->setHttpUserAgent(ProgramUserAgent());
        // The map tiles, local sets and online ones alike, come through the program.
        p->installUrlSchemeHandler(kTileScheme, new TileSchemeHandler(p));
        return p;
    }();
    return profile;
}
