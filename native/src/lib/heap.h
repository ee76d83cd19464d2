// How the process's heap keeps the kernel's working memory. The mesher and the Booleans take
// their working memory in blocks of half a megabyte and more (several per face) and give them
// back at the end of each step. With the C library's defaults such blocks are mapped afresh, or
// cut from the top of the heap and handed back to the system as soon as they are freed, so every
// rebuild pays the system for fresh zeroed pages again: on a small part that was half of its
// meshing. So the heap keeps them while work goes on, and hands its free memory back to the
// system once the jobs have stopped for a while: an idle program holds what its parts hold, not
// what its largest job once took.
#pragma once

#include <chrono>

namespace lib {

// Blocks under 4 MiB come from the heap, and up to 32 MiB freed at the top of each of its arenas
// stays there for the next step instead of going back to the system. Called once at start,
// before the kernel's first work.
void keep_kernel_blocks_in_heap();

// How long the jobs stop before the heap's free memory goes back to the system.
inline constexpr std::chrono::milliseconds kIdleBeforeGivingBack{2000};

// Hands the free memory of every arena of the heap back to the system (the pages of free blocks
// inside the heap too, not only its top).
void give_back_free_heap();

}  // namespace lib
