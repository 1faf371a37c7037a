/*
 * Splits the state text of a map page once, in the constructor, and keeps the parts as text that
 * the getters convert when asked.
 */
#include "webmap/map_view_state.h"

#include "base/c_string.h"

MapViewState::MapViewState(const char16_t* text) {
    const quvoWStr_C whole(text);
    char16_t** parts = nullptr;
    // "1:12:47.5:8.5:0:true" gives type 1, zoom 12, latitude 47.5, longitude 8.5 and flag 1.
    if (whole.Split(&parts, u":") == 6) {
        for (int i = 0; i < 6; ++i) m_fields[i] = parts[i];
    }
    quvoWStr_C::FreeSplit(&parts);
}

bool MapViewState::GetMapType(uint8_t& type) const {
    if (m_fields[0].GetLength() == 0) return false;
    // The cast keeps the low eight bits, so a type of 256 reads as 0.
    type = static_cast<uint8_t>(m_fields[0].ToInt());
    return true;
}

bool MapViewState::GetZoomLevel(int& zoom) const {
    if (m_fields[1].GetLength() == 0) return false;
    zoom = m_fields[1].ToInt();
    return true;
}

bool MapViewState::GetCenter(double& latitude, double& longitude) const {
    // A centre needs both fields: with one of them empty neither output is touched.
    if (m_fields[2].GetLength() == 0 || m_fields[3].GetLength() == 0) return false;
    latitude = quvoWtof(m_fields[2].GetBuffer());
    longitude = quvoWtof(m_fields[3].GetBuffer());
    return true;
}

bool MapViewState::GetFlag(uint8_t& flag) const {
    if (m_fields[5].GetLength() == 0) return false;
    flag = quvoWcsEqual(m_fields[5].GetBuffer(), u"true", false) ? 1 : 0;
    return true;
}
