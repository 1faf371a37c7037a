/*
 * Issues vzeroupper on x86 processors that report AVX, a check made once; elsewhere it does
 * nothing.
 */
#include "platform/vector_state.h"

namespace platform {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The attribute permits AVX in this function alone, so callers must check for support first.
__attribute__((target("avx"))) void ZeroUpper() {
    __builtin_ia32_vzeroupper();
}

}  // namespace

void ClearUpperVectorState() {
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide) ZeroUpper();
}

#else

void ClearUpperVectorState() {}

#endif

}  // namespace platform
