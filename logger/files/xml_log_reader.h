// XmlLogReader: the base of the readers of XML log files (GPX, TCX) that hand their points to a
// GpxPointSink as expat goes through the document. It keeps, once for both formats:
// - the open elements, each as the reader placed it (XmlElement), and the closing of those a
//   document cut short leaves open;
// - the namespaces: expat runs without namespace processing, and the declarations in scope
//   are kept here, each URI the reader knows turned into its number as it is declared, so that
//   a name is told by its prefix's number, not by its URI compared again and again. A file
//   that declares its namespaces again on every point costs a push and a pop a declaration, no
//   copy of a URI and no table rebuilt;
// - the text of the innermost element whose text the reader reads (what it holds after its last
//   child), up to a length, the character data handler on only inside such an element;
// - the handing of a complete point, which gives the first point of a track what the track
//   said of itself and stops the reading when the sink refuses a point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/xml_event_parser.h"
#include "logger/files/log_point_sink.h"
#include "logger/points/log_point.h"

// The namespace of a name: none, one the reader does not know, or one of those the reader
// numbered (kXmlFirstKnownNamespace and on).
using XmlNamespaceId = uint8_t;
constexpr XmlNamespaceId kXmlNoNamespace = 0;
constexpr XmlNamespaceId kXmlOtherNamespace = 1;
constexpr XmlNamespaceId kXmlFirstKnownNamespace = 2;

// A namespace the reader knows, by its URI exactly (a URI that merely ends like it is another).
struct XmlKnownNamespace {
    std::string_view uri;
    XmlNamespaceId id;
};

// An element's name as the document writes it, with its namespace from the declarations in
// scope.
struct XmlName {
    std::string_view qualified;  // "prefix:local" or "local"
    std::string_view prefix;     // empty without one
    std::string_view local;
    XmlNamespaceId ns;
};

// A set of the places of a reader's elements, by their numbers (below 64).
class XmlPlaces {
  public:
    template <class Place>
    constexpr XmlPlaces(std::initializer_list<Place> places) {
        for (const Place place : places) m_bits |= uint64_t(1) << static_cast<unsigned>(place);
    }
    constexpr bool Has(uint8_t place) const { return place < 64 && (m_bits >> place & 1) != 0; }

  private:
    uint64_t m_bits = 0;
};

// An open element as the reader placed it: where it stands (the reader's own numbering, 0 for
// an element nothing in which is read), its tag, and a value more of the reader's.
struct XmlElement {
    uint8_t place = 0;
    uint8_t tag = 0;
    uint8_t detail = 0;
};

class XmlLogReader : public quvoXmlUtf8_A {
  public:
    // How a prefix that no declaration in scope binds is taken: as a name of a namespace the
    // reader does not know (the files of many programs write prefixes they never declare), or
    // as a document that is no well-formed XML with namespaces from there on.
    enum class UnboundPrefixes { kOtherNamespace, kMalformed };
    // The most of an element's text that is kept, in characters and in bytes: the text is cut
    // before the first character that passes either, the rest of it left out.
    struct TextLimit {
        size_t characters;
        size_t bytes;
    };

    // The places of the elements whose text is read (only then are its characters kept), and
    // of those that a document cut short inside them ends, as their end tags would have.
    XmlLogReader(GpxPointSink& sink, const std::vector<XmlKnownNamespace>& namespaces,
                 UnboundPrefixes unbound, TextLimit textLimit, XmlPlaces readingText,
                 XmlPlaces endedWhenCut);

    // Switches on the element handlers; character data is read only inside the elements whose
    // text is read.
    void OnPostCreate() override;
    void OnStartElement(const char* name, const char** attributes) final;
    void OnEndElement(const char* name) final;
    void OnCharacterData(const char* text, int length) final;

    // Whether the sink stopped the reading.
    bool Stopped() const { return m_stopped; }
    // Whether a name broke the rules of namespaces (UnboundPrefixes::kMalformed): the reading
    // stopped there, and the document counts as no well-formed XML from there on.
    bool NamesMalformed() const { return m_namesMalformedLine != 0; }
    // The texts cut at the limit.
    int32_t CutTexts() const { return m_cutTexts; }
    // What a reading that damage ended kept: "the 3 points before it were kept", track points
    // and waypoints alike; "nothing before it was kept".
    std::u16string KeptBeforeText() const;

    // Where a document that did not end whole stopped, and expat's words for why.
    struct EarlyEnd {
        int line;
        std::u16string error;
    };
    // Closes the elements that a document that did not end whole left open: those of the places
    // ended when cut as their end tags would have, the others (and what they were reading) left
    // out. Then Stopped() says whether a point handed on then stopped the sink.
    EarlyEnd CloseEarlyEnd();

  protected:
    // An element begins inside parent (null for the root): where the reader places it, and
    // what it makes of its attributes.
    virtual XmlElement BeginElement(const XmlName& name, const char** attributes,
                                    const XmlElement* parent) = 0;
    // The element ended, inside parent (null for the root); its text is Text().
    virtual void EndElement(const XmlElement& element, const XmlElement* parent) = 0;

    // The value of the attribute of the name among expat's attributes; null without one.
    static const char* Attribute(const char** attributes, std::string_view name);
    // The text of the element that ends, as expat gave it; the same as UTF-16, valid until the
    // text changes; and a text of the caller's as UTF-16, valid until the next call.
    const std::string& Text() const { return m_text; }
    const char16_t* WideText();
    const char16_t* Wide(std::string_view text);
    // A track or route begins: the next track point handed is its first.
    void BeginTrackPoints() { m_trackPoints = 0; }
    // Hands a complete point to the sink; the first track point a track keeps carries the
    // track's name (null for none) and activity. A sink that refuses it stops the reading.
    void HandPoint(LogPoint_S&& point, const char16_t* trackName, int32_t activity);

    GpxPointSink& m_sink;

  private:
    // A prefix's declarations in scope, the innermost last.
    using Scopes = std::vector<XmlNamespaceId>;
    // A declaration in scope: the declarations of its prefix, whose last it is, and the depth
    // of its element.
    struct Declaration {
        Scopes* scopes;
        size_t depth;
    };

    void EndInnermost();
    // The namespace declarations among the attributes, in scope until the element ends; false
    // when one breaks the rules (UnboundPrefixes::kMalformed).
    bool NoteNamespaces(const char** attributes);
    void ForgetNamespaces();
    XmlNamespaceId IdOf(std::string_view uri) const;
    // The declarations in scope of the prefix ("" for the default namespace); null for a prefix
    // never declared.
    Scopes* ScopesOf(std::string_view prefix, bool make);
    // The namespace of a prefix in scope; false for one unbound.
    bool Resolve(std::string_view prefix, XmlNamespaceId* ns);
    // Whether every prefixed attribute name is of a prefix in scope.
    bool AttributesBound(const char** attributes);
    void NamesBreakRules(int error);
    void ClearText();
    // The character data handler on while the innermost open element is one whose text is read.
    void ReadTextOfInnermost();

    const std::vector<XmlKnownNamespace> m_known;
    const UnboundPrefixes m_unbound;
    const TextLimit m_textLimit;
    const XmlPlaces m_readingText;
    const XmlPlaces m_endedWhenCut;
    std::vector<XmlElement> m_open;
    // The declarations of each prefix, the default namespace's apart (every name without a
    // prefix looks there); the declarations in the order they came; a prefix being looked up,
    // and the one found last with its declarations.
    std::unordered_map<std::string, Scopes> m_prefixes;
    Scopes m_defaults;
    std::vector<Declaration> m_declarations;
    std::string m_prefix;
    std::string m_lastPrefix;
    Scopes* m_lastScopes = nullptr;
    int m_namesMalformedLine = 0;
    int m_namesMalformedError = 0;
    // The text of the element being read, its length in characters, whether it was cut, and
    // whether m_wide holds it.
    std::string m_text;
    size_t m_textCharacters = 0;
    bool m_textCut = false;
    bool m_textHandled = false;
    int32_t m_cutTexts = 0;
    std::u16string m_wide;
    bool m_wideCurrent = false;
    std::u16string m_scratch;
    bool m_stopped = false;
    int32_t m_trackPoints = 0;
    int32_t m_handed = 0;
};
