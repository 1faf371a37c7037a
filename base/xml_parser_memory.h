// The memory of an event parser: its blocks come one after the other from large chunks of its
// own, and when the parser goes its chunks are kept, up to kKeepBytes for the whole program, for
// the next parser to fill again instead of asking the C library.
//
// A parser that meets an element of many attributes of names of their own keeps every name with
// a table of them: megabytes for tens of thousands. Given back to the C library when the parser
// goes, that memory was returned to the system, and the next such document paid a page fault for
// every page of it again, which cost more than the parsing itself; blocks kept one by one would
// be handed out again in the order the parser gave them back, scattered over the memory. Blocks
// come in sizes a quarter of a power of two apart, so a block that grows a little at a time (the
// parser's array of the attributes of an element) mostly stays where it is, and a block given
// back is taken again by the parser for the next of its size.
#pragma once

#include <expat.h>

#include <cstddef>

namespace quvoxmlmemory {

class Arena;

// The functions for XML_ParserCreate_MM. Blocks are aligned for any type. A block is taken from
// the arena in use on the thread (or from the C library when none is), and given back to the
// arena it came from, which must be in use on the thread then.
const XML_Memory_Handling_Suite* Suite();

// A new arena; null without memory (the parser then takes its blocks from the C library).
Arena* NewArena();
// Ends an arena whose blocks were all given back, keeping its chunks for the next.
void EndArena(Arena* arena);

// While it lives, the thread's parser calls take their blocks from the arena.
class ArenaInUse {
  public:
    explicit ArenaInUse(Arena* arena);
    ~ArenaInUse();
    ArenaInUse(const ArenaInUse&) = delete;
    ArenaInUse& operator=(const ArenaInUse&) = delete;

  private:
    Arena* m_before;
};

// At most this many bytes of chunks are kept between parsers.
constexpr size_t kKeepBytes = size_t{32} << 20;
// The bytes of the chunks kept now.
size_t KeptBytes();
// Gives every kept chunk back to the C library.
void GiveBack();

}  // namespace quvoxmlmemory
