/*
 * Builds a tree of nodes from expat's events, checking them against the DTD table if there is one,
 * and writes such a tree back as indented text. ParseFile resets the state and feeds the file to
 * expat, which calls the handlers. Between events fCurrent is the innermost open element, fDepth
 * the number of open ones, and fCurrent is null exactly at depth 0. Fail sets fStop, after which
 * the start and text handlers do nothing and ParseFile returns false. Names are pooled because the
 * DTD compares addresses.
 */
#include "base/xml_checked_parser.h"

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <string>

#include "base/markup_escapes.h"
#include "base/uni_file.h"
#include "base/wide_text_buffer.h"

namespace {

// A carriage return is not blank: expat turns line ends into line feeds, so one arrives only
// through a character reference and counts as text.
bool IsBlankRun(const char16_t* text, int length) {
    for (int i = 0; i < length; ++i)
        if (text[i] != u'\t' && text[i] != u'\n' && text[i] != u' ') return false;
    return true;
}

// Two spaces a level, at most 40.
const char16_t* Indent(uint32_t depth) {
    static const char16_t kSpaces[] = u"                                        ";
    // Points into the run of blanks so that just the wanted number is left before its end: depth 3
    // starts at 34 and leaves 6, depth 20 and deeper start at 0.
    return kSpaces + 40 - std::min<uint32_t>(depth * 2, 40);
}

void AppendEscaped(quvoWTextBuf_C& out, const char16_t* value) {
    std::u16string escaped;
    quvoEscapeXmlAttr(escaped, value);
    out.Append(escaped.data(), static_cast<int>(escaped.size()));
}

void WriteOpening(quvoWTextBuf_C& out, const quvoXNode_C* element) {
    out.Append(Indent(element->depth), 0);
    out.Append(u"<", 0);
    out.Append(element->name, 0);
    if (element->firstAttribute) {
        out.Append(u"\n", 0);
        for (const quvoXNode_C* a = element->firstAttribute; a; a = a->next) {
            out.Append(Indent(a->depth), 0);
            out.Append(a->name, 0);
            out.Append(u"=\"", 0);
            AppendEscaped(out, a->value);
            out.Append(u"\"\n", 0);
        }
        out.Append(Indent(element->depth + 1), 0);
    }
    out.Append(u">\n", 0);
}

void WriteClosing(quvoWTextBuf_C& out, const quvoXNode_C* element) {
    out.Append(Indent(element->depth), 0);
    out.Append(u"</", 0);
    out.Append(element->name, 0);
    out.Append(u">\n", 0);
}

// Appends in document order without walking the list. The caller picks the list by passing its
// ends and count; node must come with a null next.
void Link(quvoXNode_C*& first, quvoXNode_C*& last, uint32_t& count, quvoXNode_C* node) {
    if (last) {
        last->next = node;
    } else {
        first = node;
    }
    last = node;
    ++count;
}

}  // namespace

quvoXParser_C::quvoXParser_C(quvoStringPool_C* pool, const quvoXDtdRow* table) : fPool(pool) {
    if (!fPool) {
        fOwnPool = std::make_unique<quvoStringPool_C>(kBlockSize);
        fPool = fOwnPool.get();
    }
    if (table) {
        fHasDtd = true;
        fDtd = std::make_unique<quvoXDtd_C>(table, *fPool, fMessage);
        fDtdFailed = fDtd->IsFailed();
    }
}

quvoXParser_C::~quvoXParser_C() {
    Destroy();
}

// Create runs this for each new expat parser, which starts without handlers, so they are set anew
// for each file.
void quvoXParser_C::OnPostCreate() {
    EnableStartElementHandler(true);
    EnableEndElementHandler(true);
    EnableCharacterDataHandler(true);
}

void quvoXParser_C::Fail(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    fMessage.FormatV(format, args);
    va_end(args);
    // Set before expat is stopped, since expat may still deliver events; it also tells ParseFile
    // that the message is already written.
    fStop = true;
    Stop();
}

quvoXNode_C* quvoXParser_C::NewNode(quvoXNode_C::Kind kind, quvoXNode_C* parent, uint32_t depth) {
    auto* node = static_cast<quvoXNode_C*>(fNodes.Alloc(sizeof(quvoXNode_C)));
    if (!node) return nullptr;
    // Only these members are set: name is left to the caller, and the links and counts depend on
    // fNodes giving out zeroed memory.
    node->kind = kind;
    node->parent = parent;
    node->depth = depth;
    node->value = fPool->Intern(nullptr);
    return node;
}

bool quvoXParser_C::ParseFile(const char16_t* path) {
    if (!path) path = u"";
    if (fDtdFailed) {
        fMessage.Append(u"--- Parsing failed on init DTD table. \n");
        return false;
    }
    fStop = false;
    fDepth = 0;
    // A parse that fails later leaves the part of the tree built so far at fRoot, so callers must
    // go by the result and not by GetRoot.
    fRoot = fCurrent = nullptr;

    uniFile_C file;
    if (!file.Open(path, uniFile_C::kRead, uniFile_C::kUtf16LE)) {
        fMessage.Format(u"Error: open %s file failed.\n", path);
        return false;
    }
    int32_t size = 0;
    const std::unique_ptr<char[]> bytes = file.ReadRest(&size);
    file.Close();
    // The encoding named here overrides the one in the XML declaration. Without a separator expat
    // does no namespace processing, so a prefixed name reaches the handlers as written.
    if (!Create("UTF-16", nullptr)) {
        fMessage.Format(u"Error: internal error for creating xml parser. (for %s file)\n", path);
        return false;
    }
    // Every unit goes to expat, a NUL included: XML cannot hold one, and a file is not cut short
    // by it. A failed check stops expat; finishing the document would only put its complaint
    // about that in place of the check's message.
    const bool parsed = bytes && ParseDocument(bytes.get(), size);
    if (!parsed && !fStop)
        fMessage.Format(u"Error: %s (ln:%d, col:%d).\n", GetErrorString().c_str(),
                        GetCurrentLineNumber(), GetCurrentColumnNumber());

    const bool ok = parsed && !fStop;
    fMessage.Append(u"--- Parsing ");
    fMessage.Append(path);
    fMessage.Append(ok ? u" successed. \n" : u" failed. \n");
    return ok;
}

bool quvoXParser_C::CheckElement(const char16_t* name, const char16_t** attributes,
                                 const quvoXDtd_C::Tag** tag) {
    *tag = fDtd->FindTag(Intern(name));
    // With rows a (no parents) and b (parent a), b is refused as the root and accepted directly
    // inside a, while a is refused everywhere but at the root.
    const bool placed =
        *tag && (fDepth == 0 ? (*tag)->root : fCurrent && (*tag)->HasParent(fCurrent->name));
    if (!placed) {
        Fail(u"Error: Invalid tag name %s (ln:%d, col:%d).\n", name, GetCurrentLineNumber(),
             GetCurrentColumnNumber());
        return false;
    }
    // Every declared type takes every value.
    for (const char16_t** a = attributes; *a; a += 2) {
        if (!(*tag)->FindAttribute(Intern(a[0]))) {
            Fail(u"Error: Invalid tag (%s) attribute %s=%s (ln:%d, col:%d).\n", name, a[0],
                 a[1] ? a[1] : u"", GetCurrentLineNumber(), GetCurrentColumnNumber());
            return false;
        }
        if (!a[1]) break;  // a name without value ends the list
    }
    return true;
}

void quvoXParser_C::OnStartElement(const char16_t* name, const char16_t** attributes) {
    if (fStop) return;
    const quvoXDtd_C::Tag* tag = nullptr;
    if (fHasDtd && !CheckElement(name, attributes, &tag)) return;

    // fDepth is still the number of ancestors here: for b inside a, a gets depth 0, b depth 1 and
    // the attributes of b depth 2.
    quvoXNode_C* element = NewNode(quvoXNode_C::kElement, fCurrent, static_cast<uint32_t>(fDepth));
    if (!element) {
        Fail(u"Error: out of memory at tag %s (ln:%d, col:%d).\n", name, GetCurrentLineNumber(),
             GetCurrentColumnNumber());
        return;
    }
    element->name = Intern(name);
    if (fDepth == 0) {
        fRoot = element;
    } else {
        Link(fCurrent->firstChild, fCurrent->lastChild, fCurrent->childCount, element);
    }
    fCurrent = element;
    ++fDepth;

    for (const char16_t** a = attributes; *a; a += 2) {
        quvoXNode_C* attribute = NewNode(quvoXNode_C::kAttribute, element, element->depth + 1);
        if (!attribute) {
            Fail(u"Error: out of memory at tag %s (ln:%d, col:%d).\n", name, GetCurrentLineNumber(),
                 GetCurrentColumnNumber());
            return;
        }
        attribute->name = Intern(a[0]);
        Link(element->firstAttribute, element->lastAttribute, element->attributeCount, attribute);
        if (!a[1]) {
            Fail(u"Error: no value in attribute (%s) of tag (%s) (ln:%d, col:%d).\n", a[0], name,
                 GetCurrentLineNumber(), GetCurrentColumnNumber());
            return;
        }
        attribute->value = Intern(a[1]);
    }
}

// Expat itself rejects mismatched names. An end event may still follow a failed check; the
// position it leaves does not matter, since the other handlers return on fStop.
void quvoXParser_C::OnEndElement(const char16_t*) {
    if (!fCurrent) return;
    fCurrent = fCurrent->parent;
    --fDepth;
}

void quvoXParser_C::OnCharacterData(const char16_t* text, int length) {
    // After the first error expat was stopped, but may hand over what it has in hand: that
    // error stays the one reported.
    if (fStop || IsBlankRun(text, length)) return;
    // The text is counted, not terminated, while Fail and Intern need a terminator. Expat may
    // deliver one text in several runs, and each non-blank run becomes a text node of its own.
    const std::u16string run(text, static_cast<size_t>(length));
    if (!fCurrent) {
        Fail(u"Error: invalid characters %s (ln:%d, col:%d).\n", run.c_str(),
             GetCurrentLineNumber(), GetCurrentColumnNumber());
        return;
    }
    if (fHasDtd) {
        const quvoXDtd_C::Tag* tag = fDtd->FindTag(fCurrent->name);
        if (!tag || !tag->textAllowed) {
            Fail(u"Error: invalid characters %s in tag (%s) (ln:%d, col:%d).\n", run.c_str(),
                 fCurrent->name, GetCurrentLineNumber(), GetCurrentColumnNumber());
            return;
        }
    }
    // fDepth already counts fCurrent: text in an element of depth 1 is met with fDepth 2 and gets
    // depth 3.
    quvoXNode_C* node = NewNode(quvoXNode_C::kText, fCurrent, static_cast<uint32_t>(fDepth) + 1);
    if (!node) {
        Fail(u"Error: out of memory at tag %s (ln:%d, col:%d).\n", fCurrent->name,
             GetCurrentLineNumber(), GetCurrentColumnNumber());
        return;
    }
    node->value = Intern(run.c_str());
    Link(fCurrent->firstText, fCurrent->lastText, fCurrent->textCount, node);
}

bool quvoXParser_C::WriteFile(const char16_t* path) const {
    if (!fRoot) return false;
    quvoWTextBuf_C out;
    // Walked through the parent links, so that a deep tree needs no deep call stack.
    const quvoXNode_C* node = fRoot;
    while (node) {
        WriteOpening(out, node);
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        // Climbs until an element has a sibling. For a holding b and c: a and b are opened, b is
        // closed, c is opened and closed, a is closed, and the root's null parent ends both loops.
        while (node) {
            WriteClosing(out, node);
            if (node->next) {
                node = node->next;
                break;
            }
            node = node->parent;
        }
    }
    return out.SaveToFile(path, uniFile_C::kUtf16LE);
}

int64_t quvoXParser_C::GetMemoryUse(int64_t* reserved) const {
    int64_t used = fNodes.GetUsedBytes();
    int64_t held = fNodes.GetReservedBytes();
    // A pool from the caller is not counted, so the figures of parsers sharing one can be added up
    // without counting it repeatedly.
    if (fOwnPool) {
        used += fOwnPool->GetUsedBytes();
        held += fOwnPool->GetReservedBytes();
    }
    if (reserved) *reserved += held;
    return used;
}
