/*
 * Turns a track's start time, last-point time and length into grid text. The start and end
 * functions fetch a time as two 32-bit halves, which a shared helper joins, shifts by the photo
 * library's bias and formats in the system locale. The length goes through a unit formatter that
 * is set from the options on each call. A null line gives an empty text in all three.
 */
#include "panels/ui/track_texts.h"

#include <QDateTime>
#include <QLocale>

#include "app/options_store.h"
#include "photo/photo_manager.h"
#include "store/objects/line.h"
#include "store/values/time_value.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr int64_t kMinute = 600000000;  // file-time units

QString TimeText(bool has, uint32_t high, uint32_t low) {
    if (!has) return {};
    wivTime time;
    time.high = high;
    time.low = low;
    return TrackTimeText(static_cast<int64_t>(time.Get()), DisplayTimeBias());
}

}  // namespace

QString TrackTimeText(int64_t fileTime, int32_t biasMinutes) {
    wivTime local;
    // UTC = local + bias, so the bias is subtracted: a bias of -60 adds 60 minutes, and 12:00 UTC
    // shows as 13:00.
    local.Set(static_cast<uint64_t>(fileTime - int64_t{biasMinutes} * kMinute));
    int64_t seconds = 0;
    uint32_t milliseconds = 0;
    local.Time64_Split(&seconds, &milliseconds);
    // The zone shift is already in the seconds, so they are read as UTC; reading them as local
    // time would shift them twice.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    if (!at.isValid()) return {};
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(at.date(), QLocale::ShortFormat);
    const QString time = locale.toString(at.time(), QLocale::ShortFormat);
    if (date.isEmpty() || time.isEmpty()) return {};
    return date + ' ' + time;
}

int32_t DisplayTimeBias() {
    return CPhotoManager::Instance().GetDisplayTimeOffset();
}

QString TrackStartText(const wivLine_C* line) {
    uint32_t high = 0;
    uint32_t low = 0;
    const bool has = line && wivLine_GetStartTime(line, &high, &low);
    return TimeText(has, high, low);
}

QString TrackEndText(const wivLine_C* line) {
    uint32_t high = 0;
    uint32_t low = 0;
    const bool has = line && wivLine_GetLastLogData(line, &high, &low);
    return TimeText(has, high, low);
}

QString TrackLengthText(wivLine_C* line) {
    if (!line) return {};
    CUnitFormatter formatter;
    formatter.m_nDistanceUnit = Opt_GetDistanceUnit();
    std::u16string value;
    std::u16string unit;
    formatter.FormatDistance(wivLine_GetLength(line, false), value, unit, false);
    return QString::fromStdU16String(value) + ' ' + QString::fromStdU16String(unit);
}
