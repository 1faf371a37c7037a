/*
 * Drives an expat parser and passes its events on to a handler class. Create makes the parser with
 * an arena of its own and lets OnPostCreate enable the wanted events; Parse, ParseDocument or
 * ParseStream then feed the input, during which expat calls the static event functions, which find
 * the object through the user data. For handlers with kUtf16 these first convert expat's UTF-8
 * into buffers that the object reuses, so a handler must copy what it wants to keep beyond the
 * event.
 */
#include "base/xml_event_parser.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "base/memory_alloc.h"
#include "base/utf_convert.h"
#include "base/xml_parser_memory.h"
#include "platform/utf16.h"

namespace {

const char kUnitName[] = "base\\quvoxml\\xml\\quvoXML";

// expat takes an int length: larger inputs go over in pieces of this many bytes.
constexpr long long kMaxPiece = 1 << 30;

}  // namespace

template <class Handler>
bool quvoXml_T<Handler>::HasParser(int line) const {
    if (fParser) return true;
    quvoAssertFailed(kUnitName, line);
    return false;
}

template <class Handler>
bool quvoXml_T<Handler>::Create(const char* encodingName, const char* separator) {
    // An expat parser serves one document, so each Create starts with a fresh one; the old one is
    // gone even when this call then fails.
    Destroy();
    if (encodingName && !*encodingName) encodingName = nullptr;
    // This expat build takes the separator as one byte.
    const XML_Char namespaces[2] = {separator ? *separator : '\0', '\0'};
    if (static_cast<unsigned char>(namespaces[0]) >= 0x80) return false;
    fArena = quvoxmlmemory::NewArena();
    // The functions of an expat memory suite take no context argument, so the arena is put in use
    // around the calls that may allocate or free.
    const quvoxmlmemory::ArenaInUse use(fArena);
    fParser = XML_ParserCreate_MM(encodingName, quvoxmlmemory::Suite(),
                                  namespaces[0] ? namespaces : nullptr);
    if (!fParser) {
        quvoxmlmemory::EndArena(fArena);
        fArena = nullptr;
        return false;
    }
    // Enabling handlers needs fParser but no user data. The user data is set afterwards, so
    // OnPostCreate must not feed any input.
    static_cast<Handler*>(this)->OnPostCreate();
    XML_SetUserData(fParser, this);
    return true;
}

template <class Handler>
bool quvoXml_T<Handler>::Parse(const void* buffer, long long count, bool isFinal, int unitSize) {
    if (!HasParser(__LINE__)) return false;
    // A negative count asks for measuring a zero-terminated text of 16-bit units, which fits a
    // unitSize of 2 only.
    if (count < 0)
        count = buffer ? static_cast<long long>(std::char_traits<char16_t>::length(
                             static_cast<const char16_t*>(buffer)))
                       : 0;
    const quvoxmlmemory::ArenaInUse use(fArena);
    const char* bytes = static_cast<const char*>(buffer);
    long long left = bytes ? count * unitSize : 0;
    // The last piece is left for the call below, even when it is full or empty, since that call
    // carries isFinal: kMaxPiece + 10 bytes go as one full piece and then 10 bytes.
    for (; left > kMaxPiece; left -= kMaxPiece, bytes += kMaxPiece) {
        if (XML_Parse(fParser, bytes, static_cast<int>(kMaxPiece), XML_FALSE) != XML_STATUS_OK)
            return false;
    }
    return XML_Parse(fParser, bytes, static_cast<int>(left), isFinal ? XML_TRUE : XML_FALSE) ==
           XML_STATUS_OK;
}

template <class Handler>
bool quvoXml_T<Handler>::ParseDocument(const char* bytes, long long count) {
    // The empty final call makes expat report elements left open or a document without any. It is
    // skipped after an error, so the first error and its position stay readable.
    return Parse(bytes, count, false, 1) && Parse(nullptr, 0, true, 1);
}

template <class Handler>
bool quvoXml_T<Handler>::ParseStream(const std::function<int(char* buffer, int size)>& read,
                                     int pieceBytes) {
    if (!HasParser(__LINE__)) return false;
    const quvoxmlmemory::ArenaInUse use(fArena);
    long long fed = 0;
    for (;;) {
        // Outside a handler expat gives the position of the token it could not finish.
        const XML_Index at = XML_GetCurrentByteIndex(fParser);
        // An unfinished token may be scanned again with each piece, so the next piece is at least
        // as long as what expat holds back. With pieceBytes 4096, 12288 bytes fed and the token
        // starting at 4096, 8192 are held and 8192 asked for.
        const long long held = at >= 0 ? fed - at : 0;
        const int size =
            static_cast<int>(std::min(std::max<long long>(pieceBytes, held), kMaxPiece));
        void* buffer = XML_GetBuffer(fParser, size);
        if (!buffer) return false;
        const int n = read(static_cast<char*>(buffer), size);
        // Expat records no error for a failed read, so GetErrorCode does not show it.
        if (n < 0) return false;
        if (XML_ParseBuffer(fParser, n, n == 0 ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
            return false;
        if (n == 0) return true;
        fed += n;
    }
}

template <class Handler>
void quvoXml_T<Handler>::Stop() {
    // XML_FALSE ends the parse for good: the running parse call returns an error, and a new Create
    // is needed to parse again.
    if (HasParser(__LINE__)) XML_StopParser(fParser, XML_FALSE);
}

template <class Handler>
void quvoXml_T<Handler>::EnableStartElementHandler(bool enable) {
    if (HasParser(__LINE__))
        XML_SetStartElementHandler(fParser, enable ? StartElementEvent : nullptr);
}

template <class Handler>
void quvoXml_T<Handler>::EnableEndElementHandler(bool enable) {
    if (HasParser(__LINE__)) XML_SetEndElementHandler(fParser, enable ? EndElementEvent : nullptr);
}

template <class Handler>
void quvoXml_T<Handler>::EnableCharacterDataHandler(bool enable) {
    if (HasParser(__LINE__))
        XML_SetCharacterDataHandler(fParser, enable ? CharacterDataEvent : nullptr);
}

template <class Handler>
int quvoXml_T<Handler>::GetErrorCode() const {
    return HasParser(__LINE__) ? static_cast<int>(XML_GetErrorCode(fParser)) : 0;
}

template <class Handler>
std::u16string quvoXml_T<Handler>::GetErrorString() const {
    const XML_LChar* text = XML_ErrorString(static_cast<XML_Error>(GetErrorCode()));
    return text ? platform::FromUtf8(text) : std::u16string();
}

// Expat counts lines from 1, so 0 means that there is no parser; columns start at 0.
template <class Handler>
int quvoXml_T<Handler>::GetCurrentLineNumber() const {
    if (!HasParser(__LINE__)) return 0;
    const XML_Size line = XML_GetCurrentLineNumber(fParser);
    return line > INT_MAX ? INT_MAX : static_cast<int>(line);
}

template <class Handler>
int quvoXml_T<Handler>::GetCurrentColumnNumber() const {
    if (!HasParser(__LINE__)) return 0;
    const XML_Size column = XML_GetCurrentColumnNumber(fParser);
    return column > INT_MAX ? INT_MAX : static_cast<int>(column);
}

template <class Handler>
void quvoXml_T<Handler>::Destroy() {
    if (fParser) {
        // The parser must be freed while its arena still exists and is in use.
        const quvoxmlmemory::ArenaInUse use(fArena);
        XML_ParserFree(fParser);
    }
    fParser = nullptr;
    quvoxmlmemory::EndArena(fArena);
    fArena = nullptr;
}

template <class Handler>
void XMLCALL quvoXml_T<Handler>::StartElementEvent(void* userData, const XML_Char* name,
                                                   const XML_Char** attributes) {
    auto* self = static_cast<quvoXml_T*>(userData);
    if constexpr (Handler::kUtf16) {
        quvoUtf8ToUtf16Into(name, std::strlen(name), self->fName);
        size_t count = 0;
        while (attributes && attributes[count]) ++count;
        // Must not grow inside the loop below, as that could move the strings and leave the stored
        // pointers dangling. Spare strings from a larger element stay unused.
        if (self->fAttributes.size() < count) self->fAttributes.resize(count);
        self->fAttributePointers.clear();
        for (size_t i = 0; i < count; ++i) {
            quvoUtf8ToUtf16Into(attributes[i], std::strlen(attributes[i]), self->fAttributes[i]);
            self->fAttributePointers.push_back(self->fAttributes[i].c_str());
        }
        self->fAttributePointers.push_back(nullptr);
        static_cast<Handler*>(self)->OnStartElement(self->fName.c_str(),
                                                    self->fAttributePointers.data());
    } else {
        static_cast<Handler*>(self)->OnStartElement(name, attributes);
    }
}

template <class Handler>
void XMLCALL quvoXml_T<Handler>::EndElementEvent(void* userData, const XML_Char* name) {
    auto* self = static_cast<quvoXml_T*>(userData);
    if constexpr (Handler::kUtf16) {
        quvoUtf8ToUtf16Into(name, std::strlen(name), self->fName);
        static_cast<Handler*>(self)->OnEndElement(self->fName.c_str());
    } else {
        static_cast<Handler*>(self)->OnEndElement(name);
    }
}

template <class Handler>
void XMLCALL quvoXml_T<Handler>::CharacterDataEvent(void* userData, const XML_Char* text,
                                                    int length) {
    auto* self = static_cast<quvoXml_T*>(userData);
    if constexpr (Handler::kUtf16) {
        // length counts bytes, while the handler gets 16-bit units: an e with an acute accent is 2
        // bytes but 1 unit.
        quvoUtf8ToUtf16Into(text, length > 0 ? static_cast<size_t>(length) : 0, self->fText);
        static_cast<Handler*>(self)->OnCharacterData(self->fText.data(),
                                                     static_cast<int>(self->fText.size()));
    } else {
        static_cast<Handler*>(self)->OnCharacterData(text, length);
    }
}

// The method bodies are visible only here, so another handler class needs its own line.
template class quvoXml_T<quvoXml_A>;
template class quvoXml_T<quvoXmlUtf8_A>;

void quvoXml_A::OnStartElement(const char16_t*, const char16_t**) {}
void quvoXml_A::OnEndElement(const char16_t*) {}
void quvoXml_A::OnCharacterData(const char16_t*, int) {}
void quvoXml_A::OnPostCreate() {}

void quvoXmlUtf8_A::OnStartElement(const char*, const char**) {}
void quvoXmlUtf8_A::OnEndElement(const char*) {}
void quvoXmlUtf8_A::OnCharacterData(const char*, int) {}
void quvoXmlUtf8_A::OnPostCreate() {}
