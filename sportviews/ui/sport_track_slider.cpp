/*
 * Turns slider positions into samples of a line's activity and fires them on the sport bus.
 * SetLine picks the activity; Step only moves the slider, so the caller follows it with
 * SetPosition to announce the new place.
 */
#include "sportviews/ui/sport_track_slider.h"

#include <algorithm>

#include "app/sport_log_link.h"
#include "sport/log/sport_track.h"

CSportTrackSlider::CSportTrackSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, kRange);
    setTickInterval(kRange / 4);
    setTickPosition(QSlider::TicksBelow);
}

void CSportTrackSlider::SetLine(wivLine_C* line) {
    m_line = line;
    SportLogLink_A* log = GetSportLogLink();
    m_activity = line && log ? log->GetSportTrackOfLine(line) : nullptr;
}

bool CSportTrackSlider::Step(int count) {
    // Holds back the slider's own signals, so a playback step does not look like a move by the
    // user.
    const QSignalBlocker quiet(this);
    if (value() == maximum()) {
        setValue(0);
        return false;
    }
    setValue(std::min(value() + count, maximum()));
    return true;
}

int CSportTrackSlider::SampleIndex(int position, int count) {
    // Position 500 of 2000 samples gives 1000; position 1000 gives 2000, one past the end, and is
    // clamped to 1999. The count must be at least 1, which SetPosition checks first.
    const int64_t index = static_cast<int64_t>(position) * count / kRange;
    return static_cast<int>(std::clamp<int64_t>(index, 0, count - 1));
}

void CSportTrackSlider::SetPosition() {
    if (!m_line || !m_activity) return;
    const int32_t count = m_activity->GetSampleCount();
    if (count < 1) return;
    CSportSample sample;
    m_activity->GetSample(sample, SampleIndex(value(), count));
    CEventTrigger& bus = GetSportEventTrigger();
    bus.Fire(m_events.Get(), SportEvtCursorSample{&sample});
    bus.Fire(m_events.Get(), SportEvtCursorPosition{sample.latitude, sample.longitude});
}
