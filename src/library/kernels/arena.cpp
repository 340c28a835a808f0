// SPDX-License-Identifier: BSD-3-Clause
// The per-thread scratch arena of arena.hpp.
#include "arena.hpp"

#include <new>
#include <vector>

namespace orven::kern {

namespace {

constexpr std::size_t kAlign = 64;
constexpr std::size_t kMinChunk = std::size_t(1) << 16;

struct Chunk {
    std::byte* p;
    std::size_t size;
};

std::byte* allocate(std::size_t size, bool nothrow) {
    void* p = nothrow ? ::operator new(size, std::align_val_t(kAlign), std::nothrow)
                      : ::operator new(size, std::align_val_t(kAlign));
    return static_cast<std::byte*>(p);
}

void release(const Chunk& c) { ::operator delete(c.p, std::align_val_t(kAlign)); }

// Blocks are taken from chunks[cur] at offset used; the chunks after cur
// are free for the frames to come.
struct Arena {
    std::vector<Chunk> chunks;
    std::size_t cur = 0, used = 0;
    int open = 0;  // frames open

    ~Arena() {
        for (const Chunk& c : chunks) release(c);
    }

    void* take(std::size_t n) {
        n = n == 0 ? kAlign : (n + kAlign - 1) / kAlign * kAlign;
        if (!chunks.empty() && n <= chunks[cur].size - used) {
            std::byte* p = chunks[cur].p + used;
            used += n;
            return p;
        }
        if (cur + 1 < chunks.size() && n <= chunks[cur + 1].size) {
            ++cur;
            used = n;
            return chunks[cur].p;
        }
        // A new chunk after the current one, at least as large as all the
        // chunks so far together.
        std::size_t size = n < kMinChunk ? kMinChunk : n;
        std::size_t total = 0;
        for (const Chunk& c : chunks) total += c.size;
        if (size < total) size = total;
        const std::size_t at = chunks.empty() ? 0 : cur + 1;
        chunks.reserve(chunks.size() + 1);  // so that the insertion cannot throw after the allocation
        const Chunk c{allocate(size, false), size};
        chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(at), c);
        cur = at;
        used = n;
        return c.p;
    }

    // With no frame open: one chunk of the total size in place of several
    // (kept as they are if that much memory is not to be had).
    void merge() {
        if (chunks.size() < 2) return;
        std::size_t total = 0;
        for (const Chunk& c : chunks) total += c.size;
        std::byte* p = allocate(total, true);
        if (!p) return;
        for (const Chunk& c : chunks) release(c);
        chunks.assign(1, Chunk{p, total});
        cur = 0;
        used = 0;
    }
};

thread_local Arena t_arena;

}  // namespace

ScratchFrame::ScratchFrame() : chunk_(t_arena.cur), used_(t_arena.used) { ++t_arena.open; }

ScratchFrame::~ScratchFrame() {
    Arena& a = t_arena;
    a.cur = chunk_;
    a.used = used_;
    if (--a.open == 0) a.merge();
}

void* ScratchFrame::bytes(std::size_t n) { return t_arena.take(n); }

}  // namespace orven::kern
