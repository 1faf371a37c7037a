// The texts of the POI and route lists: altitudes, route distances and areas in the user's
// units, positions, category names with their icons.
#pragma once

#include <QIcon>
#include <QString>

class QWidget;
struct GpxReadNotes;
struct wivPOI_C;
struct wivLine_C;
struct wivType_C;

// The GPX file the user chooses to read in; empty when cancelled.
QString ChooseGpxFile(QWidget* owner);
// Says why reading the file made nothing: no project, or a file that is no readable GPX.
void ShowGpxReadFailure(QWidget* owner, const QString& path);
// Says where a file that was read ends early or is damaged, what it held before being taken;
// nothing for a file read whole.
void ShowGpxReadDamage(QWidget* owner, const QString& path, const GpxReadNotes& notes);

// The altitude's whole number in the current distance unit's altitude unit, with the unit
// ("123 m") or without it ("123").
QString AltitudeText(double metres, bool withUnit);
// The number the altitude text shows, read back as metres (feet for distance units 1 and 2);
// text that is no number reads as 0.
double AltitudeFromText(const QString& text);
// "Latitude:24.500000, Longitude:121.250000" in the UI language.
QString CoordinationText(const wivPOI_C* poi);
// "%s %s" of a route's km field in the current distance unit.
QString RouteDistanceText(wivType_C* routeType, const wivLine_C* route, const char16_t* field);
// "%s %s" of a route's square-metre field in the stored route area unit.
QString RouteAreaText(wivType_C* routeType, const wivLine_C* route, const char16_t* field);
// The category of the key: its name and its 16 x 16 icon; an empty name and icon for none.
QString CategoryName(const QString& key);
QIcon CategoryIcon(const QString& key);
