// The one browser profile of the program's views: pages and what they load (map tiles among
// them) are fetched with the program's own user agent, as tile servers ask of programs, and
// kept in the engine's disk cache, so that tiles seen once are not fetched again.
#pragma once

#include <QString>

class QWebEngineProfile;

// Made on first use, on the GUI thread; it lives as long as the application.
QWebEngineProfile* ProgramWebProfile();
// "Dravensor_daze/<version> (GPS trip suite for Linux)"
QString ProgramUserAgent();
