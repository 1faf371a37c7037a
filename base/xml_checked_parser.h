// quvoXParser_C reads one UTF-16LE XML file (with its byte-order mark) into a tree of nodes and,
// given a DTD table, checks every element, attribute and run of text against it while it reads.
// Progress and errors go as English text into a message text that the caller shows or logs.
#pragma once

#include <cstdint>
#include <memory>

#include "base/node_arena.h"
#include "base/string_pool.h"
#include "base/wide_string.h"
#include "base/xml_dtd.h"
#include "base/xml_event_parser.h"

// A node of the tree; every text in it is pooled. Siblings of one kind are linked through next.
struct quvoXNode_C {
    enum Kind : uint16_t { kElement = 2, kAttribute = 3, kText = 4 };

    uint16_t kind;
    // An element's number of open ancestors (the root has 0); its attributes lie one deeper and
    // its text nodes two.
    uint32_t depth;
    quvoXNode_C* parent;
    quvoXNode_C* next;
    // Element and attribute: the name.
    const char16_t* name;
    // Attribute: the value ("" until one is stored); text node: the text.
    const char16_t* value;
    // Element only.
    uint32_t attributeCount;
    uint32_t childCount;
    uint32_t textCount;
    quvoXNode_C* firstAttribute;
    quvoXNode_C* lastAttribute;
    quvoXNode_C* firstChild;
    quvoXNode_C* lastChild;
    quvoXNode_C* firstText;
    quvoXNode_C* lastText;
};

class quvoXParser_C : public quvoXml_A {
  public:
    // Node blocks and the first block of an own string pool.
    static constexpr int32_t kBlockSize = 4096;

    // Uses pool when given, else a pool of its own. With a table the DTD is built at once; what
    // is wrong with it is in the message text before any parse.
    quvoXParser_C(quvoStringPool_C* pool, const quvoXDtdRow* table);
    ~quvoXParser_C() override;

    // True when the file was read and every check passed.
    bool ParseFile(const char16_t* path);
    const quvoXNode_C* GetRoot() const { return fRoot; }
    const char16_t* GetErrorText() const { return fMessage.GetBuffer(); }
    // The pooled copy of text; the pool's empty text for null or "".
    const char16_t* Intern(const char16_t* text) { return fPool->Intern(text); }
    // Writes the element tree, indented, as UTF-16LE with its mark; false without a root.
    bool WriteFile(const char16_t* path) const;
    // Bytes used in the node blocks and the own pool; the bytes they reserve are added to
    // reserved.
    int64_t GetMemoryUse(int64_t* reserved) const;

    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;
    void OnCharacterData(const char16_t* text, int length) override;
    void OnPostCreate() override;

  private:
    quvoXNode_C* NewNode(quvoXNode_C::Kind kind, quvoXNode_C* parent, uint32_t depth);
    bool CheckElement(const char16_t* name, const char16_t** attributes,
                      const quvoXDtd_C::Tag** tag);
    void Fail(const char16_t* format, ...);

    std::unique_ptr<quvoStringPool_C> fOwnPool;
    quvoStringPool_C* fPool;
    bool fStop = false;
    bool fHasDtd = false;
    bool fDtdFailed = false;
    quvoNodeArena_C fNodes{kBlockSize};
    quvoWStr_C fMessage;
    quvoXNode_C* fRoot = nullptr;
    quvoXNode_C* fCurrent = nullptr;
    int fDepth = 0;
    std::unique_ptr<quvoXDtd_C> fDtd;
};
