// The processor's vector registers between the window kit's drawing and our own arithmetic.
// Some of the kit's drawing routines leave the upper halves of the wide vector registers in use;
// until they are cleared, every scalar floating-point instruction of ours waits on them, and a
// long walk over a track's points runs several times slower (a million-point chart: 1.3 s
// instead of 0.25 s).
#pragma once

namespace platform {

// Clears the upper halves where the processor has wide vector registers; nothing elsewhere.
// Call it before long floating-point work that may follow drawing.
void ClearUpperVectorState();

}  // namespace platform
