#include "base/xml_parser_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace quvoxmlmemory {
namespace {

// Before each block: its arena and size class, in a header that keeps the block aligned as
// malloc's are.
struct Header {
    Arena* arena;
    size_t klass;
};
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(Header) ? alignof(std::max_align_t)
                                                                      : sizeof(Header);
constexpr size_t kSmallest = 32;
// Four classes to each power of two, up to blocks of 2^47 bytes.
constexpr size_t kClasses = 4 * 48;
constexpr size_t kLargest = size_t{1} << 46;
constexpr size_t kSmallestChunk = size_t{64} << 10;

// The class of a block of bytes bytes with its header.
size_t ClassOf(size_t bytes) {
    if (bytes <= kSmallest) return 0;
    int power = 0;  // 2^power < bytes <= 2^(power + 1)
    while ((size_t{2} << power) < bytes) ++power;
    const size_t step = size_t{1} << (power - 2);
    const size_t steps = (bytes - (size_t{1} << power) + step - 1) / step;  // 1 to 4
    return 4 * static_cast<size_t>(power - 5) + steps;
}

// The bytes of a block of the class with its header, whole units of the alignment so that the
// blocks of a chunk stay aligned.
size_t BytesOf(size_t klass) {
    if (klass == 0) return kSmallest;
    const int power = static_cast<int>((klass - 1) / 4) + 5;
    const size_t steps = (klass - 1) % 4 + 1;
    const size_t bytes = (size_t{1} << power) + steps * (size_t{1} << (power - 2));
    return (bytes + kHeader - 1) / kHeader * kHeader;
}

struct Chunk {
    char* base;
    size_t size;
};

// The chunks of ended arenas, for the next. Never destroyed: a parser may end while the program
// does, and what is kept stays reachable for the leak checker.
struct KeptChunks {
    std::mutex lock;
    std::vector<Chunk> chunks;
    size_t bytes = 0;
};
KeptChunks& Kept() {
    static auto* kept = new KeptChunks;
    return *kept;
}

thread_local Arena* t_inUse = nullptr;

}  // namespace

class Arena {
  public:
    ~Arena() {
        std::lock_guard<std::mutex> lock(Kept().lock);
        for (const Chunk& chunk : m_chunks) {
            if (Kept().bytes + chunk.size <= kKeepBytes && Keep(chunk)) {
                Kept().bytes += chunk.size;
            } else {
                std::free(chunk.base);
            }
        }
    }

    void* Allocate(size_t size) {
        if (size > kLargest) return nullptr;
        const size_t klass = ClassOf(size + kHeader);
        char* raw = nullptr;
        std::vector<char*>& given = m_given[klass];
        if (!given.empty()) {
            raw = given.back();
            given.pop_back();
        } else {
            const size_t bytes = BytesOf(klass);
            if (static_cast<size_t>(m_end - m_next) < bytes && !NewChunk(bytes)) return nullptr;
            raw = m_next;
            m_next += bytes;
        }
        *reinterpret_cast<Header*>(raw) = {this, klass};
        return raw + kHeader;
    }

    void Free(char* raw, size_t klass) {
        try {
            m_given[klass].push_back(raw);
        } catch (const std::bad_alloc&) {
            // The block stays unused until the arena ends.
        }
    }

  private:
    static bool Keep(const Chunk& chunk) {
        try {
            Kept().chunks.push_back(chunk);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // Makes the room of a kept chunk, or of a new one at least as large as what the arena holds
    // already, the one to fill.
    bool NewChunk(size_t bytes) {
        const size_t wanted = std::max({bytes, kSmallestChunk, m_made});
        Chunk chunk{nullptr, 0};
        {
            // The largest kept chunk that holds the block: one long run of memory to fill.
            std::lock_guard<std::mutex> lock(Kept().lock);
            auto largest =
                std::max_element(Kept().chunks.begin(), Kept().chunks.end(),
                                 [](const Chunk& a, const Chunk& b) { return a.size < b.size; });
            if (largest != Kept().chunks.end() && largest->size >= bytes) {
                chunk = *largest;
                *largest = Kept().chunks.back();
                Kept().chunks.pop_back();
                Kept().bytes -= chunk.size;
            }
        }
        if (!chunk.base) {
            chunk = {static_cast<char*>(std::malloc(wanted)), wanted};
            if (!chunk.base) return false;
        }
        try {
            m_chunks.push_back(chunk);
        } catch (const std::bad_alloc&) {
            std::free(chunk.base);
            return false;
        }
        m_made += chunk.size;
        m_next = chunk.base;
        m_end = chunk.base + chunk.size;
        return true;
    }

    std::vector<Chunk> m_chunks;
    size_t m_made = 0;
    char* m_next = nullptr;
    char* m_end = nullptr;
    // The blocks given back, by class, for the next of their size.
    std::vector<char*> m_given[kClasses];
};

namespace {

void* XMLCALL Allocate(size_t size) {
    if (t_inUse) return t_inUse->Allocate(size);
    if (size > kLargest) return nullptr;
    auto* raw = static_cast<char*>(std::malloc(size + kHeader));
    if (!raw) return nullptr;
    *reinterpret_cast<Header*>(raw) = {nullptr, 0};
    return raw + kHeader;
}

void XMLCALL Free(void* block) {
    if (!block) return;
    char* raw = static_cast<char*>(block) - kHeader;
    const Header header = *reinterpret_cast<Header*>(raw);
    if (header.arena) {
        header.arena->Free(raw, header.klass);
    } else {
        std::free(raw);
    }
}

void* XMLCALL Reallocate(void* block, size_t size) {
    if (!block) return Allocate(size);
    char* raw = static_cast<char*>(block) - kHeader;
    const Header header = *reinterpret_cast<Header*>(raw);
    if (!header.arena) {
        if (size > kLargest) return nullptr;
        auto* moved = static_cast<char*>(std::realloc(raw, size + kHeader));
        return moved ? moved + kHeader : nullptr;
    }
    // Within its class a block stays where it is, growing or shrinking.
    const size_t klass = header.klass;
    const size_t room = BytesOf(klass) - kHeader;
    if (size <= room && (klass == 0 || size + kHeader > BytesOf(klass - 1))) return block;
    ArenaInUse use(header.arena);
    void* moved = Allocate(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(size, room));
    header.arena->Free(raw, klass);
    return moved;
}

const XML_Memory_Handling_Suite kSuite = {Allocate, Reallocate, Free};

}  // namespace

const XML_Memory_Handling_Suite* Suite() {
    return &kSuite;
}

Arena* NewArena() {
    return new (std::nothrow) Arena;
}

void EndArena(Arena* arena) {
    delete arena;
}

ArenaInUse::ArenaInUse(Arena* arena) : m_before(t_inUse) {
    t_inUse = arena;
}

ArenaInUse::~ArenaInUse() {
    t_inUse = m_before;
}

size_t KeptBytes() {
    std::lock_guard<std::mutex> lock(Kept().lock);
    return Kept().bytes;
}

void GiveBack() {
    std::lock_guard<std::mutex> lock(Kept().lock);
    for (const Chunk& chunk : Kept().chunks) std::free(chunk.base);
    Kept().chunks.clear();
    Kept().bytes = 0;
}

}  // namespace quvoxmlmemory
