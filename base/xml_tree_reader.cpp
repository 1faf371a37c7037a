#include "base/xml_tree_reader.h"

#include <memory>
#include <new>

#include "base/uni_file.h"

quvoXmlParser::quvoXmlParser() = default;

quvoXmlParser::~quvoXmlParser() {
    Destroy();
}

void quvoXmlParser::OnPostCreate() {
    EnableStartElementHandler(true);
    EnableEndElementHandler(true);
    EnableCharacterDataHandler(true);
}

bool quvoXmlParser::ParseFile(const char16_t* path, int* result) {
    const int code = ReadFile(path);
    if (result) *result = code;
    return code == kParsed;
}

int quvoXmlParser::ReadFile(const char16_t* path) {
    fDepth = 0;
    uniFile_C file;
    if (!path || !file.Open(path, uniFile_C::kRead, uniFile_C::kAutomatic)) return kCannotOpen;
    const bool utf8 = file.GetEncoding() == uniFile_C::kUtf8;
    if (!Create(utf8 ? "UTF-8" : "UTF-16", nullptr)) return kNoParser;

    // The whole rest of the file in one read and one parse.
    const int32_t size = file.GetSize();
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size > 0 ? size : 1]);
    if (!buffer) return kRejected;
    const int read = file.ReadBytes(buffer.get(), size);
    file.Close();
    // Every byte goes to expat, so that a cut last character is an error and not dropped.
    bool ok = Parse(buffer.get(), read > 0 ? read : 0, false, 1);
    if (ok) ok = Parse(nullptr, 0, true, 1);
    return ok && !fError ? kParsed : kRejected;
}

void quvoXmlParser::OnStartElement(const char16_t* name, const char16_t** attributes) {
    if (fError) return;
    auto* element = static_cast<quvoXmlNode*>(fNodes.Alloc(sizeof(quvoXmlNode)));
    if (!element) {
        fError = true;
        return;
    }
    fDepth = fCurrent ? fDepth + 1 : 0;
    fLastAttribute = nullptr;
    if (!fRoot) {
        fRoot = element;
    } else if (fCurrent) {
        element->parent = fCurrent;
        if (fCurrent->lastChild) {
            fCurrent->lastChild->next = element;
        } else {
            fCurrent->firstChild = element;
        }
        fCurrent->lastChild = element;
    }
    fCurrent = element;
    fText.clear();
    element->name = fPool.Intern(name);
    element->text = fPool.Intern(nullptr);

    for (const char16_t** a = attributes; *a; a += 2) {
        auto* attribute = static_cast<quvoXmlAttr*>(fNodes.Alloc(sizeof(quvoXmlAttr)));
        if (!attribute) {
            fError = true;
            return;
        }
        if (fLastAttribute) {
            fLastAttribute->next = attribute;
        } else {
            element->firstAttribute = attribute;
        }
        fLastAttribute = attribute;
        attribute->name = fPool.Intern(a[0]);
        if (!a[1]) {  // a name without value ends the list
            fError = true;
            return;
        }
        attribute->value = fPool.Intern(a[1]);
    }
}

void quvoXmlParser::OnEndElement(const char16_t*) {
    if (!fCurrent) return;
    fCurrent->text = fPool.Intern(fText.c_str());
    fCurrent = fCurrent->parent;
    --fDepth;
}

void quvoXmlParser::OnCharacterData(const char16_t* text, int length) {
    if (length <= 0 || !fCurrent) return;
    fText.append(text, static_cast<size_t>(length));
}
