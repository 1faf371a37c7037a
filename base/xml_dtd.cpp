/*
 * Turns the caller's rows into Tag objects that point at their parent tags. The constructor first
 * makes one tag for each row and then fills in parents and attributes, going on after a mistake so
 * that later rows are examined too; fFailed remembers that there was one. Names are interned in
 * the given pool and the look-ups compare addresses, so a name asked for must come from that same
 * pool.
 */
#include "base/xml_dtd.h"

#include <string>

namespace {

// Blanks around the whole list are no part of the first or last name.
std::u16string TrimSpaces(const char16_t* text) {
    // Null and all-blank lists give an empty text. Blanks beside an inner separator stay and
    // become part of the names: "a : b" later splits into "a " and " b".
    std::u16string s(text ? text : u"");
    const size_t first = s.find_first_not_of(u' ');
    if (first == std::u16string::npos) return std::u16string();
    return s.substr(first, s.find_last_not_of(u' ') - first + 1);
}

// Every separator splits, so a doubled one gives an empty part; an empty text gives no parts.
std::vector<std::u16string> Split(const std::u16string& text, char16_t separator) {
    std::vector<std::u16string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    // With ':' the text a::b gives a, an empty part and b; a closing separator also adds an empty
    // part, which then counts.
    for (size_t at; (at = text.find(separator, start)) != std::u16string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

bool quvoXDtd_C::Tag::HasParent(const char16_t* pooledName) const {
    for (const Tag* parent : parents)
        if (parent->name == pooledName) return true;
    return false;
}

const quvoXDtd_C::Attribute* quvoXDtd_C::Tag::FindAttribute(const char16_t* pooledName) const {
    for (const Attribute& attribute : attributes)
        if (attribute.name == pooledName) return &attribute;
    return nullptr;
}

uint16_t quvoXDtd_C::TypeCode(char16_t letter) {
    switch (letter) {
        case u'S':
            return 1;
        case u'F':
            return 2;
        case u'O':
            return 3;
        case u'A':
            return 4;
        case u'P':
            return 5;
        case u'T':
            return 7;
        case u'N':
            return 8;
        // 0 marks a bad letter for DeclareAttributes, so no valid letter may get it.
        default:
            return 0;
    }
}

quvoXDtd_C::quvoXDtd_C(const quvoXDtdRow* table, quvoStringPool_C& pool,
                       quvoWStr_C& parserMessages) {
    if (!table) return;
    // One tag for each row, in order: the second loop relies on fTags[i] belonging to table[i].
    // All tags must exist by then, as a row may name a parent that is declared further down.
    for (const quvoXDtdRow* row = table; row->tag; ++row) {
        auto tag = std::make_unique<Tag>();
        tag->name = pool.Intern(row->tag);
        tag->textAllowed = row->textAllowed;
        tag->root = true;
        fTags.push_back(std::move(tag));
    }
    for (size_t i = 0; i < fTags.size(); ++i) {
        if (table[i].parentCount != 0) LinkParents(*fTags[i], table[i], pool, parserMessages);
        if (table[i].attributeCount != 0)
            DeclareAttributes(*fTags[i], table[i], pool, parserMessages);
    }
}

const quvoXDtd_C::Tag* quvoXDtd_C::FindTag(const char16_t* pooledName) const {
    for (const auto& tag : fTags)
        if (tag->name == pooledName) return tag.get();
    return nullptr;
}

void quvoXDtd_C::Report(quvoWStr_C& parserMessages) {
    parserMessages.Append(fMessage);
    fFailed = true;
}

bool quvoXDtd_C::SplitCounted(const char16_t* what, const char16_t* list, int count,
                              char16_t separator, const Tag& tag, quvoWStr_C& parserMessages,
                              std::vector<std::u16string>& parts) {
    // The declared count is a cross-check on the list: 2 with a:b passes, 2 with a:b:c is
    // reported.
    parts = Split(TrimSpaces(list), separator);
    if (static_cast<int>(parts.size()) == count) return true;
    fMessage.Format(
        u"Error: (DTD table) %s no (%d), and list (%s) are not consistent in tag (%s)\n", what,
        count, list ? list : u"", tag.name);
    Report(parserMessages);
    return false;
}

void quvoXDtd_C::LinkParents(Tag& tag, const quvoXDtdRow& row, quvoStringPool_C& pool,
                             quvoWStr_C& parserMessages) {
    std::vector<std::u16string> parts;
    if (!SplitCounted(u"parent", row.parentList, row.parentCount, u':', tag, parserMessages, parts))
        return;
    for (const std::u16string& part : parts) {
        if (const Tag* parent = FindTag(pool.Intern(part.c_str()))) {
            tag.parents.push_back(parent);
            tag.root = false;
        } else {
            // An unknown parent does not end the loop, so the other names are still linked or
            // reported.
            fMessage.Format(u"Error: (DTD table) can not find the parent tag (%s) of tag (%s)\n",
                            part.c_str(), tag.name);
            Report(parserMessages);
        }
    }
}

void quvoXDtd_C::DeclareAttributes(Tag& tag, const quvoXDtdRow& row, quvoStringPool_C& pool,
                                   quvoWStr_C& parserMessages) {
    std::vector<std::u16string> declarations;
    if (!SplitCounted(u"attribute", row.attributeList, row.attributeCount, u';', tag,
                      parserMessages, declarations))
        return;
    for (const std::u16string& declaration : declarations) {
        const std::vector<std::u16string> parts = Split(declaration, u':');
        // The declaration size:F:1:2 gives four parts, type 2 and the values 1 and 2. A missing
        // type, or one longer than a letter as in size:FF, gives 0 and is refused. The size tests
        // come first so that parts[1][0] exists.
        const uint16_t type = parts.size() >= 2 && parts[1].size() == 1 ? TypeCode(parts[1][0]) : 0;
        if (type == 0) {
            parserMessages.Append(u"Error: (DTD table), wrong attribute data (");
            parserMessages.Append(declaration.c_str());
            parserMessages.Append(u").\n");
            fFailed = true;
            continue;
        }
        Attribute attribute{pool.Intern(parts[0].c_str()), type, {}};
        // For the other types, parts after the letter are ignored.
        if (type == 2 || type == 3)
            for (size_t i = 2; i < parts.size(); ++i)
                attribute.values.push_back(pool.Intern(parts[i].c_str()));
        tag.attributes.push_back(std::move(attribute));
    }
}
