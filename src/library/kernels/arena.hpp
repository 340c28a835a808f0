// SPDX-License-Identifier: BSD-3-Clause
// Scratch memory of the calling thread, for the kernels' packed blocks and
// panels.
//
// Each thread has its own arena.  A kernel opens a ScratchFrame, takes the
// blocks it needs from it (64-byte aligned, not initialised) and gives them
// all back when the frame ends; frames nest like the calls that open them,
// so a kernel may call another that takes scratch of its own.  The arena
// grows on demand and never moves or frees memory that an open frame
// holds: a request that does not fit gets a new chunk, and only when no
// frame is open are the chunks merged into one of their total size for the
// calls that follow.  The memory stays with the thread until it ends, so a
// kernel called again with the same sizes takes no memory from the system.
// Nothing is shared between threads: the kernels are re-entrant and safe to
// run on several threads at once.
#pragma once

#include <cstddef>

namespace orven::kern {

class ScratchFrame {
public:
    ScratchFrame();
    ~ScratchFrame();
    ScratchFrame(const ScratchFrame&) = delete;
    ScratchFrame& operator=(const ScratchFrame&) = delete;

    // COUNT elements of T, valid until the frame ends.
    template <class T>
    T* take(std::size_t count) {
        return static_cast<T*>(bytes(count * sizeof(T)));
    }

private:
    void* bytes(std::size_t n);
    std::size_t chunk_, used_;  // the arena's position when the frame opened
};

}  // namespace orven::kern
