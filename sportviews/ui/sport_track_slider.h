// CSportTrackSlider: the graph tab's position slider over an activity. Its range 0 to 1000 runs
// over the activity's samples; a move announces the sample at the position on the sport bus
// (its record, then its point) under the slider's own key. Playback steps it forward and, at the
// end, back to the start.
#pragma once

#include <QSlider>

#include "app/sport_events.h"
#include "store/projects/event_trigger.h"

class CSportTrack;
struct wivLine_C;

class CSportTrackSlider : public QSlider {
    Q_OBJECT

  public:
    static constexpr int kRange = 1000;

    explicit CSportTrackSlider(QWidget* parent = nullptr);

    // Null: none. With a line, its activity (none when it has none) is walked.
    void SetLine(wivLine_C* line);
    wivLine_C* Line() const { return m_line; }
    CSportTrack* Activity() const { return m_activity; }
    // Moves by the count towards the end, stopping there: true. At the end already it goes back
    // to 0: false. Announces nothing.
    bool Step(int count);
    // Announces the sample at the position: nothing without an activity or samples.
    void SetPosition();
    // The sample at the position of an activity of count samples.
    static int SampleIndex(int position, int count);
    int32_t ListenerKey() const { return m_events.Get(); }

  private:
    void OnNothing(const SportEvtLanguageChange&) {}

    wivLine_C* m_line = nullptr;
    CSportTrack* m_activity = nullptr;
    CEventListener<&CSportTrackSlider::OnNothing> m_events{this, GetSportEventTrigger()};
};
