#include "base/xml_tree_reader.h"

#include <memory>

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
    // Every parse starts from an empty tree: a reused reader must not hand out the last one.
    // The nodes of earlier trees stay valid until the reader goes.
    fError = false;
    fRoot = fCurrent = nullptr;
    fLastAttribute = nullptr;
    fDepth = 0;
    fText.clear();

    uniFile_C file;
    if (!path || !file.Open(path, uniFile_C::kRead, uniFile_C::kAutomatic)) return kCannotOpen;
    int32_t size = 0;
    const std::unique_ptr<char[]> bytes = file.ReadRest(&size);
    // A mark decides the encoding. Without one, expat goes by the document's first bytes and
    // its declaration, so the ISO-8859-1 files of older devices are read too.
    const bool marked = size < file.GetSize();
    const char* encoding = file.GetEncoding() == uniFile_C::kUtf16LE ? "UTF-16"
                           : marked                                  ? "UTF-8"
                                                                     : nullptr;
    file.Close();
    if (!Create(encoding, nullptr)) return kNoParser;
    // Every byte goes to expat, so that a cut last character is an error and not dropped.
    return bytes && ParseDocument(bytes.get(), size) && !fError ? kParsed : kRejected;
}

void quvoXmlParser::Fail() {
    fError = true;
    Stop();
}

void quvoXmlParser::OnStartElement(const char16_t* name, const char16_t** attributes) {
    if (fError) return;
    auto* element = static_cast<quvoXmlNode*>(fNodes.Alloc(sizeof(quvoXmlNode)));
    if (!element) {
        Fail();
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
            Fail();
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
            Fail();
            return;
        }
        attribute->value = fPool.Intern(a[1]);
    }
}

void quvoXmlParser::OnEndElement(const char16_t*) {
    if (!fCurrent) return;
    fCurrent->text = fPool.Intern(fText.c_str());
    // What follows belongs to the parent: kept, it would make every enclosing element's text
    // the sum of its descendants' (quadratic in the depth of nested mixed content).
    fText.clear();
    fCurrent = fCurrent->parent;
    --fDepth;
}

void quvoXmlParser::OnCharacterData(const char16_t* text, int length) {
    if (length <= 0 || !fCurrent) return;
    fText.append(text, static_cast<size_t>(length));
}
