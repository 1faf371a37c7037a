// The thin layer between expat and the XML readers: quvoXml_T owns one expat parser and routes
// its events to the handler object that contains it; quvoXml_A and quvoXmlUtf8_A are the abstract
// handlers whose virtual operations receive them.
//
// The expat build here reports UTF-8. For quvoXml_A, whose readers work on UTF-16, the wrapper
// converts every name, attribute value and run of character data before it reaches the handler;
// quvoXmlUtf8_A gets them as expat gives them, for a reader of long documents that looks at most
// names only to skip them and converts just the texts it keeps. Names and attribute values arrive
// NUL-terminated; character data arrives as units and a length and is not terminated. Input
// bytes go to expat as they are, in the encoding the parser was created for.
#pragma once

#include <expat.h>

#include <functional>
#include <string>
#include <vector>

namespace quvoxmlmemory {
class Arena;
}

template <class Handler>
class quvoXml_T {
  public:
    quvoXml_T() = default;
    ~quvoXml_T() { Destroy(); }
    quvoXml_T(const quvoXml_T&) = delete;
    quvoXml_T& operator=(const quvoXml_T&) = delete;

    // Replaces any parser held. A null or empty encoding name lets expat detect the encoding; a
    // null or empty separator turns namespace processing off. Runs the handler's OnPostCreate.
    bool Create(const char* encodingName, const char* separator);
    // Hands count * unitSize bytes to expat; a negative count takes the length in units of the
    // NUL-terminated UTF-16 text at buffer. The last call of a document passes no buffer, count 0
    // and isFinal. False when expat rejects the data.
    bool Parse(const void* buffer, long long count, bool isFinal, int unitSize);
    // Hands a whole document to expat at once, then finishes it. Fed in pieces, expat scans an
    // unfinished token again with every piece, so one long text, attribute or name would cost
    // time growing with the square of its length.
    bool ParseDocument(const char* bytes, long long count);
    // Reads a document piece by piece through read (into buffer, at most size bytes; gives the
    // count, 0 at the end, below 0 when reading failed) and finishes it, holding no more of it
    // than a piece at a time. A piece is never shorter than what expat holds of a token it has
    // not finished, so a long token is scanned a bounded number of times, not once a piece.
    bool ParseStream(const std::function<int(char* buffer, int size)>& read, int pieceBytes);
    // From a handler: expat reads no further, and the Parse call in hand gives false.
    void Stop();
    void EnableStartElementHandler(bool enable);
    void EnableEndElementHandler(bool enable);
    void EnableCharacterDataHandler(bool enable);
    int GetErrorCode() const;
    std::u16string GetErrorString() const;
    // Position of the event being handled: line from 1, column from 0.
    int GetCurrentLineNumber() const;
    int GetCurrentColumnNumber() const;
    void Destroy();

  private:
    static void XMLCALL StartElementEvent(void* userData, const XML_Char* name,
                                          const XML_Char** attributes);
    static void XMLCALL EndElementEvent(void* userData, const XML_Char* name);
    static void XMLCALL CharacterDataEvent(void* userData, const XML_Char* text, int length);
    bool HasParser(int line) const;

    XML_Parser fParser = nullptr;
    // Where the parser's blocks come from (null: the C library).
    quvoxmlmemory::Arena* fArena = nullptr;
    // Conversion buffers reused from event to event (by a UTF-16 handler).
    std::u16string fName;
    std::vector<std::u16string> fAttributes;
    std::vector<const char16_t*> fAttributePointers;
    std::u16string fText;
};

class quvoXml_A : public quvoXml_T<quvoXml_A> {
  public:
    static constexpr bool kUtf16 = true;
    virtual ~quvoXml_A() = default;

    // attributes: name and value alternating, ended by a null pointer.
    virtual void OnStartElement(const char16_t* name, const char16_t** attributes);
    virtual void OnEndElement(const char16_t* name);
    virtual void OnCharacterData(const char16_t* text, int length);
    // Runs once a new parser exists; the readers enable their handlers here.
    virtual void OnPostCreate();
};

// The same events in UTF-8.
class quvoXmlUtf8_A : public quvoXml_T<quvoXmlUtf8_A> {
  public:
    static constexpr bool kUtf16 = false;
    virtual ~quvoXmlUtf8_A() = default;

    virtual void OnStartElement(const char* name, const char** attributes);
    virtual void OnEndElement(const char* name);
    virtual void OnCharacterData(const char* text, int length);
    virtual void OnPostCreate();
};

extern template class quvoXml_T<quvoXml_A>;
extern template class quvoXml_T<quvoXmlUtf8_A>;
