#include "logger/files/xml_log_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/utf_convert.h"
#include "logger/files/counted_text.h"
#include "platform/utf16.h"

XmlLogReader::XmlLogReader(GpxPointSink& sink, const std::vector<XmlKnownNamespace>& namespaces,
                           UnboundPrefixes unbound, TextLimit textLimit, XmlPlaces readingText,
                           XmlPlaces endedWhenCut)
    : m_sink(sink),
      m_known(namespaces),
      m_unbound(unbound),
      m_textLimit(textLimit),
      m_readingText(readingText),
      m_endedWhenCut(endedWhenCut) {}

void XmlLogReader::OnPostCreate() {
    EnableStartElementHandler(true);
    EnableEndElementHandler(true);
    // The white space that indents the elements between the texts read costs expat no call.
    EnableCharacterDataHandler(false);
    m_textHandled = false;
}

void XmlLogReader::OnStartElement(const char* name, const char** attributes) {
    // expat may still report an event or two after it was stopped.
    if (m_stopped || NamesMalformed()) return;
    ClearText();
    if (!NoteNamespaces(attributes)) return;
    // Measured once, split where its first colon is.
    const std::string_view qualified(name);
    XmlName n{qualified, {}, qualified, kXmlNoNamespace};
    const size_t colon = qualified.find(':');
    if (colon != std::string_view::npos) {
        n.prefix = qualified.substr(0, colon);
        n.local = qualified.substr(colon + 1);
    }
    if (!Resolve(n.prefix, &n.ns)) {
        NamesBreakRules(XML_ERROR_UNBOUND_PREFIX);
        return;
    }
    if (m_unbound == UnboundPrefixes::kMalformed && !AttributesBound(attributes)) return;
    const XmlElement e = BeginElement(n, attributes, m_open.empty() ? nullptr : &m_open.back());
    m_open.push_back(e);
    ReadTextOfInnermost();
}

void XmlLogReader::OnEndElement(const char*) {
    if (m_stopped || NamesMalformed()) return;
    EndInnermost();
}

void XmlLogReader::EndInnermost() {
    if (m_open.empty()) return;
    const XmlElement e = m_open.back();
    m_open.pop_back();
    ForgetNamespaces();
    if (!m_readingText.Has(e.place)) ClearText();
    if (m_textCut) ++m_cutTexts;
    EndElement(e, m_open.empty() ? nullptr : &m_open.back());
    // What follows belongs to the parent, after this child.
    ClearText();
    ReadTextOfInnermost();
}

XmlLogReader::EarlyEnd XmlLogReader::CloseEarlyEnd() {
    EarlyEnd end;
    if (NamesMalformed()) {
        end.line = m_namesMalformedLine;
        end.error =
            platform::FromUtf8(XML_ErrorString(static_cast<XML_Error>(m_namesMalformedError)));
    } else {
        end.line = std::max(1, GetCurrentLineNumber());
        end.error = GetErrorString();
    }
    while (!m_open.empty()) {
        if (m_endedWhenCut.Has(m_open.back().place)) {
            EndInnermost();
        } else {
            m_open.pop_back();
            ForgetNamespaces();
        }
    }
    return end;
}

// A text is kept up to the limit, cut at a character's start; expat never splits a character
// between two runs of character data.
void XmlLogReader::OnCharacterData(const char* text, int length) {
    if (length <= 0 || m_textCut) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t count = static_cast<size_t>(length);
    // A run that would fit even if each of its bytes were a character is kept whole, its
    // characters counted by the bytes that start one: every text of a point comes by here.
    if (m_textCharacters + count <= m_textLimit.characters &&
        m_text.size() + count <= m_textLimit.bytes) {
        size_t starts = 0;
        for (size_t i = 0; i < count; ++i) starts += (bytes[i] & 0xC0) != 0x80 ? 1 : 0;
        m_textCharacters += starts;
        m_text.append(text, count);
        m_wideCurrent = false;
        return;
    }
    size_t kept = 0;
    while (kept < count) {
        const unsigned char c = bytes[kept];
        const size_t size = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (m_textCharacters == m_textLimit.characters ||
            m_text.size() + kept + size > m_textLimit.bytes) {
            m_textCut = true;
            break;
        }
        ++m_textCharacters;
        kept += size;
    }
    m_text.append(text, std::min(kept, count));
    m_wideCurrent = false;
}

void XmlLogReader::ClearText() {
    m_text.clear();
    m_textCharacters = 0;
    m_textCut = false;
    m_wideCurrent = false;
}

void XmlLogReader::ReadTextOfInnermost() {
    const bool reading = !m_open.empty() && m_readingText.Has(m_open.back().place);
    if (reading == m_textHandled) return;
    m_textHandled = reading;
    EnableCharacterDataHandler(reading);
}

const char16_t* XmlLogReader::WideText() {
    if (!m_wideCurrent) quvoUtf8ToUtf16Into(m_text.data(), m_text.size(), m_wide);
    m_wideCurrent = true;
    return m_wide.c_str();
}

const char16_t* XmlLogReader::Wide(std::string_view text) {
    quvoUtf8ToUtf16Into(text.data(), text.size(), m_scratch);
    return m_scratch.c_str();
}

XmlNamespaceId XmlLogReader::IdOf(std::string_view uri) const {
    if (uri.empty()) return kXmlNoNamespace;
    for (const XmlKnownNamespace& known : m_known) {
        if (known.uri == uri) return known.id;
    }
    return kXmlOtherNamespace;
}

// A file writes the same few prefixes again and again, on every point and on the names of its
// values: the one met last is found without hashing.
XmlLogReader::Scopes* XmlLogReader::ScopesOf(std::string_view prefix, bool make) {
    if (prefix.empty()) return &m_defaults;
    if (m_lastScopes && prefix == m_lastPrefix) return m_lastScopes;
    m_prefix.assign(prefix);
    auto found = m_prefixes.find(m_prefix);
    if (found == m_prefixes.end()) {
        if (!make) return nullptr;
        found = m_prefixes.emplace(m_prefix, Scopes()).first;
    }
    // The scopes of a prefix stay where they are once made: a map's elements do not move, and
    // none is taken out.
    m_lastPrefix.swap(m_prefix);
    m_lastScopes = &found->second;
    return m_lastScopes;
}

// Only the namespace's number is kept of a declaration; its URI is compared with those the
// reader knows once, as it is declared.
bool XmlLogReader::NoteNamespaces(const char** attributes) {
    for (const char** a = attributes; a && *a; a += 2) {
        const char* name = a[0];
        if (std::strncmp(name, "xmlns", 5) != 0 || (name[5] != '\0' && name[5] != ':')) continue;
        const std::string_view prefix = name[5] == ':' ? name + 6 : "";
        const XmlNamespaceId ns = IdOf(a[1]);
        // A prefix, unlike the default namespace, cannot be declared to stand for none.
        if (ns == kXmlNoNamespace && !prefix.empty() && m_unbound == UnboundPrefixes::kMalformed) {
            NamesBreakRules(XML_ERROR_UNDECLARING_PREFIX);
            return false;
        }
        Scopes* scopes = ScopesOf(prefix, true);
        scopes->push_back(ns);
        m_declarations.push_back({scopes, m_open.size()});
    }
    return true;
}

// The declarations of the element that ended go out of scope.
void XmlLogReader::ForgetNamespaces() {
    while (!m_declarations.empty() && m_declarations.back().depth >= m_open.size()) {
        m_declarations.back().scopes->pop_back();
        m_declarations.pop_back();
    }
}

bool XmlLogReader::Resolve(std::string_view prefix, XmlNamespaceId* ns) {
    const Scopes* scopes = ScopesOf(prefix, false);
    if (scopes && !scopes->empty()) {
        *ns = scopes->back();
        return true;
    }
    // The default namespace undeclared is none; "xml" is bound without a declaration.
    *ns = prefix.empty() ? kXmlNoNamespace : kXmlOtherNamespace;
    return prefix.empty() || prefix == "xml" || m_unbound == UnboundPrefixes::kOtherNamespace;
}

bool XmlLogReader::AttributesBound(const char** attributes) {
    XmlNamespaceId ns;
    for (const char** a = attributes; a && *a; a += 2) {
        const char* colon = std::strchr(a[0], ':');
        if (!colon) continue;
        const std::string_view prefix(a[0], static_cast<size_t>(colon - a[0]));
        if (prefix != "xmlns" && !Resolve(prefix, &ns)) {
            NamesBreakRules(XML_ERROR_UNBOUND_PREFIX);
            return false;
        }
    }
    return true;
}

void XmlLogReader::NamesBreakRules(int error) {
    m_namesMalformedLine = std::max(1, GetCurrentLineNumber());
    m_namesMalformedError = error;
    Stop();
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
