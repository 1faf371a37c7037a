// The project file "ulvouser.ulvox": one element ulvoPROJECT whose attributes name the
// project, its language and its database. wivProjectXmlFile_C holds one checked parse of it;
// wivProjectXml_C reads the attributes of the parsed root.
#pragma once

#include <memory>

#include "base/string_pool.h"
#include "base/wide_string.h"
#include "base/xml_checked_parser.h"

// The project file's DTD table: the root element alone, three attributes of type S, no text.
extern const quvoXDtdRow g_ProjectXmlDtd[];

constexpr int kProjectLanguageCount = 12;
// The language name of an index 0 .. 11 ("EN" for 0); null outside.
const char16_t* wivProjectLanguageName(int index);
// The index of a language name (case counts); -1 for a name outside the table.
int wivProjectLanguageIndex(const char16_t* name);

class wivProjectXmlFile_C {
  public:
    // Parser messages are appended to message (not owned); without a pool one of its own is made.
    wivProjectXmlFile_C(quvoWStr_C* message, quvoStringPool_C* pool);
    ~wivProjectXmlFile_C();
    wivProjectXmlFile_C(const wivProjectXmlFile_C&) = delete;
    wivProjectXmlFile_C& operator=(const wivProjectXmlFile_C&) = delete;

    // True when the file is UTF-16LE with its mark, well formed and passes the DTD check.
    bool Parse(const char16_t* path);
    const quvoXNode_C* GetRoot() const;

  private:
    bool m_ownsPool;
    quvoStringPool_C* m_pool;
    quvoWStr_C* m_message;
    std::unique_ptr<quvoXParser_C> m_parser;
};

class wivProjectXml_C {
  public:
    // Reads the attributes of the root at once.
    explicit wivProjectXml_C(const quvoXNode_C* root);

    // The root is ulvoPROJECT, every attribute was accepted, and name and poi were found.
    bool IsValid() const { return m_valid; }
    const char16_t* GetName() const { return m_name; }
    const char16_t* GetPoi() const { return m_poi; }
    int GetLanguage() const { return m_language; }

  private:
    bool m_valid = false;
    const quvoXNode_C* m_root;
    const char16_t* m_name = nullptr;
    const char16_t* m_poi = nullptr;
    int m_language = 0;
};

// The language index read from the root.
int wivProjectXml_GetValue(const wivProjectXml_C& xml);
