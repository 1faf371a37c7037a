/*
 * Keeps one unowned application pointer; until one is set, callers get null.
 */
#include "app/app_link.h"

namespace {

AppLink_A* g_app = nullptr;

}  // namespace

AppLink_A::~AppLink_A() = default;

void SetAppLink(AppLink_A* app) {
    g_app = app;
}

AppLink_A* GetAppLink() {
    return g_app;
}
