/*
 * Holds the one store pointer of the process in an atomic, so threads can read it while another
 * sets it.
 */
#include "platform/secret_store.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<SecretStore*> g_store{nullptr};

}  // namespace

void SetSecretStore(SecretStore* store) {
    g_store = store;
}

SecretStore* GetSecretStore() {
    return g_store;
}

}  // namespace platform
