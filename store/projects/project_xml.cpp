/*
 * Checks a project file against a one-row DTD table and reads the attributes of its root. Parse
 * builds a parser over the string pool, GetRoot hands out the root node, and the wivProjectXml_C
 * constructor walks that node's attributes. Name and poi are kept as pointers to the node's text,
 * so they last only as long as the parser and pool behind them.
 */
#include "store/projects/project_xml.h"

#include <string_view>

namespace {

constexpr int32_t kPoolFirstBlock = 1024;

// The position in this table is the language index, so reordering it changes what a stored index
// means.
const char16_t* const kLanguages[kProjectLanguageCount] = {
    u"EN",      u"SimplifiedChinese", u"TraditionalChinese", u"Dutch",   u"French",  u"German",
    u"Italian", u"Japanese",          u"Portuguese",         u"Russian", u"Spanish", u"Korean",
};

// Neither side may be null, since a string view cannot be made from a null pointer; callers test
// first.
bool Equal(const char16_t* a, const char16_t* b) {
    return std::u16string_view(a) == std::u16string_view(b);
}

bool IsEmpty(const char16_t* text) {
    return !text || !*text;
}

}  // namespace

const quvoXDtdRow g_ProjectXmlDtd[] = {
    {u"ulvoPROJECT", 0, nullptr, 3, u"name:S;language:S;poi:S", false},
    {nullptr, 0, nullptr, 0, nullptr, false},
};

const char16_t* wivProjectLanguageName(int index) {
    return index >= 0 && index < kProjectLanguageCount ? kLanguages[index] : nullptr;
}

int wivProjectLanguageIndex(const char16_t* name) {
    if (!name) return -1;
    for (int i = 0; i < kProjectLanguageCount; ++i) {
        if (Equal(name, kLanguages[i])) return i;
    }
    return -1;
}

wivProjectXmlFile_C::wivProjectXmlFile_C(quvoWStr_C* message, quvoStringPool_C* pool)
    : m_ownsPool(pool == nullptr),
      m_pool(pool ? pool : new quvoStringPool_C(kPoolFirstBlock)),
      m_message(message) {}

wivProjectXmlFile_C::~wivProjectXmlFile_C() {
    // The parser's nodes point into the pool, so it goes first.
    m_parser.reset();
    if (m_ownsPool) delete m_pool;
}

bool wivProjectXmlFile_C::Parse(const char16_t* path) {
    // Another Parse replaces the parser, so a root taken before it must not be used any more.
    m_parser = std::make_unique<quvoXParser_C>(m_pool, g_ProjectXmlDtd);
    if (m_message) m_message->Append(m_parser->GetErrorText());
    return m_parser->ParseFile(path);
}

const quvoXNode_C* wivProjectXmlFile_C::GetRoot() const {
    return m_parser ? m_parser->GetRoot() : nullptr;
}

wivProjectXml_C::wivProjectXml_C(const quvoXNode_C* root) : m_root(root) {
    if (!root || IsEmpty(root->name) || !Equal(root->name, u"ulvoPROJECT")) return;
    for (const quvoXNode_C* a = root->firstAttribute; a; a = a->next) {
        // An empty attribute is skipped, not refused: an empty language leaves index 0, while an
        // empty name leaves m_name null and so the object invalid.
        if (IsEmpty(a->name) || IsEmpty(a->value)) continue;
        if (Equal(a->name, u"name")) {
            m_name = a->value;
        } else if (Equal(a->name, u"poi")) {
            m_poi = a->value;
        } else if (Equal(a->name, u"language")) {
            m_language = wivProjectLanguageIndex(a->value);
            if (m_language < 0) {
                // -1 is no table index, so 0 is put back; leaving here keeps m_valid false even if
                // name and poi were already read.
                m_language = 0;
                return;
            }
        } else {
            return;
        }
    }
    // The language is not required: without one the project counts as "EN", index 0.
    m_valid = m_name && m_poi;
}

int wivProjectXml_GetValue(const wivProjectXml_C& xml) {
    return xml.GetLanguage();
}
