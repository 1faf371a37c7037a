#include "logger/files/xml_log_reader.h"

#include <utility>

#include "logger/files/counted_text.h"

void XmlLogReader::OnPostCreate() {
    EnableStartElementHandler(true);
    EnableEndElementHandler(true);
    EnableCharacterDataHandler(true);
}

const char* XmlLogReader::Attribute(const char** attributes, std::string_view name) {
    for (const char** a = attributes; a && *a; a += 2) {
        if (name == a[0]) return a[1];
    }
    return nullptr;
}

void XmlLogReader::HandPoint(LogPoint_S&& point, const char16_t* trackName, int32_t activity) {
    if (m_stopped) return;
    if (point.kind != LogPoint_S::kWayPoint && m_trackPoints++ == 0)
        point.SetActivity(trackName, activity);
    if (!m_sink.Add(std::move(point))) {
        m_stopped = true;
        Stop();
        return;
    }
    ++m_handed;
}

std::u16string XmlLogReader::KeptBeforeText() const {
    if (m_handed == 0) return u"nothing before it was kept";
    return u"the " +
           CountedText(m_handed, u" point before it was kept", u" points before it were kept");
}
