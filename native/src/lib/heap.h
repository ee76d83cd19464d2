// How the process's heap keeps the kernel's working memory. The mesher and the Booleans take
// their working memory in blocks of half a megabyte and more (several per face) and give them
// back at the end of each step. With the C library's defaults such blocks are mapped afresh, or
// cut from the top of the heap and handed back to the system as soon as they are freed, so every
// rebuild pays the system for fresh zeroed pages again: on a small part that was half of its
// meshing. Called once at start, before the kernel's first work.
#pragma once

namespace lib {

// Blocks under 4 MiB come from the heap, and up to 32 MiB freed at the top of each of its arenas
// stays there for the next step instead of going back to the system.
void keep_kernel_blocks_in_heap();

}  // namespace lib
