// quvoXmlParser reads a whole XML file, UTF-8 (with or without its mark) or UTF-16LE with its
// mark, into a tree of elements with their attributes and text, without any schema check.
// Callers intern the names they look for in GetPool() once and then compare pooled pointers.
#pragma once

#include <cstdint>
#include <string>

#include "base/node_arena.h"
#include "base/string_pool.h"
#include "base/xml_event_parser.h"

struct quvoXmlAttr {
    const char16_t* name;   // pooled
    const char16_t* value;  // pooled
    quvoXmlAttr* next;
};

struct quvoXmlNode {
    const char16_t* name;  // pooled
    // Everything collected since the most recent start or end tag, pooled when the element ends:
    // an element without children gets exactly its own content, one with children what follows
    // its last child. The pool's empty text when none.
    const char16_t* text;
    quvoXmlNode* parent;
    quvoXmlNode* next;
    quvoXmlNode* firstChild;
    quvoXmlNode* lastChild;
    quvoXmlAttr* firstAttribute;
};

class quvoXmlParser : public quvoXml_A {
  public:
    // Result codes of ParseFile.
    enum Result { kParsed = 0, kCannotOpen = 1, kNoParser = 2, kRejected = 3 };
    static constexpr int32_t kBlockSize = 65536;
    static constexpr int32_t kPoolBlockSize = 4096;

    quvoXmlParser();
    ~quvoXmlParser() override;

    // True only with result code kParsed; result may be null. A reader may parse several files
    // one after another; each parse starts from an empty tree.
    bool ParseFile(const char16_t* path, int* result);
    quvoStringPool_C* GetPool() { return &fPool; }
    // Null until the first start tag has been read.
    const quvoXmlNode* GetRoot() const { return fRoot; }

    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;
    void OnCharacterData(const char16_t* text, int length) override;
    void OnPostCreate() override;

  private:
    int ReadFile(const char16_t* path);
    // Marks the parse failed and stops expat.
    void Fail();

    quvoStringPool_C fPool{kPoolBlockSize};
    quvoNodeArena_C fNodes{kBlockSize};
    bool fError = false;
    quvoXmlNode* fRoot = nullptr;
    quvoXmlNode* fCurrent = nullptr;
    quvoXmlAttr* fLastAttribute = nullptr;
    int fDepth = 0;
    // The characters collected since the most recent start or end tag. Emptying it must cost
    // nothing: it happens at every tag of a file with millions of them.
    std::u16string fText;
};
