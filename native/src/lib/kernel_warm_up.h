// The kernel's early warm-up: the program rebuilds the start-up's small part on a thread of its
// own as soon as it starts, while the window and the page are still loading, so that the first
// rebuild the page asks for finds the modelling libraries paged in, their one-time set-up done and
// the worker threads of the Booleans and the mesher running.
#pragma once

#include <string>

namespace lib {

// The warm-up's part as a rebuild document: a 20 mm square with a Ø8 hole, extruded 10 mm, and
// a 1 mm fillet on one edge of its top, as the page's own warm-up makes it.
const std::string& warm_up_document();

// Starts the warm-up once; later calls do nothing. The warm-up is waited for when the program
// ends, so it never runs on while the libraries are torn down.
void start_kernel_warm_up();

}  // namespace lib
