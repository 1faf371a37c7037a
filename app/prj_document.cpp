/*
 * Holds the one document pointer; callers must check it for null.
 */
#include "app/prj_document.h"

namespace {

prjDocument_A* g_document = nullptr;

}  // namespace

void SetPrjDocument(prjDocument_A* document) {
    g_document = document;
}

prjDocument_A* GetPrjDocument() {
    return g_document;
}
