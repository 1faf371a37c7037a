// The one browser profile of the program's views: pages and what they load are fetched with the
// program's own user agent, and kept in the engine's disk cache. Map tiles come through the
// program's own tile scheme (tile_scheme_handler.h), which keeps the online ones in a cache of
// its own.
#pragma once

#include <QString>

class QWebEngineProfile;

// Made on first use, on the GUI thread; it lives as long as the application.
QWebEngineProfile* ProgramWebProfile();
// "Dravensor_daze/<version> (GPS trip suite for Linux)"
QString ProgramUserAgent();
