/*
 * Supplies the file prompt, the messages and the display texts for lists of GPX placemarks and
 * routes. Numbers pass through a copy of the program's unit formatter, adjusted to the units in
 * the options, and come back as value and unit. AltitudeFromText goes the other way, from shown
 * text to metres.
 */
#include "panels/ui/gpx_list_texts.h"

#include <QPixmap>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/c_string.h"
#include "base/units.h"
#include "base/x_message_box_params.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "panels/gpx_poi_fields.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/values/unit_formatter.h"

namespace {

using units::kFeetPerMetre;

// Works on a copy, so setting the distance unit here does not change the shared formatter.
CUnitFormatter CurrentUnits() {
    CUnitFormatter formatter = GetUnitFormatter();
    formatter.m_nDistanceUnit = Opt_GetDistanceUnit();
    return formatter;
}

bool FeetUnit() {
    const int unit = Opt_GetDistanceUnit();
    return unit == CUnitFormatter::kStatuteMiles || unit == CUnitFormatter::kNauticalMiles;
}

QString Joined(const std::u16string& value, const std::u16string& unit) {
    return QString::fromStdU16String(value) + ' ' + QString::fromStdU16String(unit);
}

}  // namespace

QString ChooseGpxFile(QWidget* owner) {
    return Prompts().OpenFile(owner, QStringLiteral("GPX File(*.gpx)|*.gpx||"), nullptr);
}

void ShowGpxReadDamage(QWidget* owner, const QString& path, const GpxReadNotes& notes) {
    const bool cut = notes.endedEarlyAtLine > 0;
    if (!cut && notes.damagedAtLine <= 0) return;
    const QString said = LocalizedMessage(cut ? kStrFileEndsAtLine : kStrFileDamagedAtLine)
                             .arg(cut ? notes.endedEarlyAtLine : notes.damagedAtLine);
    Prompts().Message(owner, path + QStringLiteral(": ") + said, kXmbOk | kXmbIconExclamation);
}

void ShowGpxReadFailure(QWidget* owner, const QString& path) {
    Prompts().Message(owner,
                      ActiveProjectDB() ? LocalizedFormat(kStrFailedReadGpx, path)
                                        : LocalizedMessage(kStrNoActiveProject),
                      kXmbOk | kXmbIconExclamation);
}

QString AltitudeText(double metres, bool withUnit) {
    std::u16string value, unit;
    CurrentUnits().FormatAltitude(metres, value, unit);
    return withUnit ? Joined(value, unit) : QString::fromStdU16String(value);
}

double AltitudeFromText(const QString& text) {
    const double shown = FieldNumber(text.toStdU16String().c_str());
    // Undoes the feet display for both mile units: with 3.28084 feet to the metre, 328.084 gives
    // 100. Other units are taken as metres already.
    return FeetUnit() ? shown / kFeetPerMetre : shown;
}

QString CoordinationText(const wivPOI_C* poi) {
    const wivGeoPos pos = wivPOI_GetGeoPos(poi);
    // %s takes UTF-8 here, and the temporary byte arrays live until the call is done. %f prints
    // six decimals, so 25.5 shows as 25.500000.
    return QString::asprintf("%s%f, %s%f", LocalizedText(kStrLatitudeLabel).toUtf8().constData(),
                             pos.lat, LocalizedText(kStrLongitudeLabel).toUtf8().constData(),
                             pos.lon);
}

QString RouteDistanceText(wivType_C* routeType, const wivLine_C* route, const char16_t* field) {
    std::u16string value, unit;
    CurrentUnits().FormatDistance(FieldNumber(wivLine_GetFieldText(routeType, route, field)), value,
                                  unit, false);
    return Joined(value, unit);
}

QString RouteAreaText(wivType_C* routeType, const wivLine_C* route, const char16_t* field) {
    CUnitFormatter formatter = GetUnitFormatter();
    const int unit = Opt_GetRouteAreaUnit();
    // An option outside the known range leaves the formatter's own area unit in place.
    if (unit >= CUnitFormatter::kSquareMetres && unit <= CUnitFormatter::kHectares)
        formatter.m_nAreaUnit = unit;
    std::u16string value, unitText;
    formatter.FormatArea(FieldNumber(wivLine_GetFieldText(routeType, route, field)), value,
                         unitText);
    return Joined(value, unitText);
}

QString CategoryName(const QString& key) {
    return QString::fromStdU16String(POICategoryName(key.toStdU16String()));
}

QIcon CategoryIcon(const QString& key) {
    const int row = FindPOICategory(key.toStdU16String());
    // An unknown key gives an empty icon; the test also keeps a negative row from indexing the
    // table.
    if (row < 0) return {};
    const QPixmap icon(QString::fromStdString(IconResourcePath(POICategoryTable[row].iconId)));
    return icon.isNull() ? QIcon() : QIcon(icon.scaled(16, 16));
}
