#include "webmap/ui/web_profile.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

QString ProgramUserAgent() {
    return QStringLiteral("Dravensor_daze/1.0 (GPS trip suite for Linux)");
}

QWebEngineProfile* ProgramWebProfile() {
    // A named profile: the engine's default one is off the record and caches in memory only.
    // Its folders are the engine's defaults under the user's data and cache folders.
    static QWebEngineProfile* profile = [] {
        auto* p =
            new QWebEngineProfile(QStringLiteral("Dravensor_daze"), QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        p->setHttpUserAgent(ProgramUserAgent());
        return p;
    }();
    return profile;
}
