#include "platform/time_zone/qt_time_zones.h"

#include <QDateTime>
#include <QTimeZone>

namespace platform {
namespace {

std::u16string Text(const QByteArray& id) {
    return QString::fromUtf8(id).toStdU16String();
}

// The wall-clock time just before the change, in the offset that ran until then.
ZoneChangeDate ChangeDate(const QTimeZone::OffsetData& change, int offsetBefore) {
    const QDateTime wall = change.atUtc.toUTC().addSecs(offsetBefore);
    const QDate date = wall.date();
    const QTime time = wall.time();
    return RecurringChangeDate(date.year(), date.month(), date.day(), time.hour(), time.minute());
}

}  // namespace

std::vector<std::u16string> QtTimeZones::ZoneIds() {
    std::vector<std::u16string> ids;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) ids.push_back(Text(id));
    return ids;
}

bool QtTimeZones::Describe(const std::u16string& id, int year, TimeZoneInfo* info) {
    const QTimeZone zone(QString::fromStdU16String(id).toUtf8());
    if (!zone.isValid()) return false;
    *info = TimeZoneInfo();
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC);
    info->bias = -zone.standardTimeOffset(from) / 60;
    int offsetBefore = zone.offsetFromUtc(from.addSecs(-1));
    for (const QTimeZone::OffsetData& change : zone.transitions(from, to)) {
        if (change.daylightTimeOffset != 0) {
            info->daylightBias = -change.daylightTimeOffset / 60;
            info->daylightDate = ChangeDate(change, offsetBefore);
        } else {
            info->standardDate = ChangeDate(change, offsetBefore);
        }
        offsetBefore = change.offsetFromUtc;
    }
    // A year with only one of the two changes (a zone that gave daylight time up or took it
    // on) has no yearly rule: it keeps the standard bias.
    if (info->daylightDate.month == 0 || info->standardDate.month == 0) {
        info->daylightBias = 0;
        info->daylightDate = ZoneChangeDate();
        info->standardDate = ZoneChangeDate();
    }
    return true;
}

std::u16string QtTimeZones::SystemZoneId() {
    return Text(QTimeZone::systemTimeZoneId());
}

}  // namespace platform
