// The bridge may include the kernel's header and call it.
#include "plovex_occt.h"

int allowed() { return px_copy(0); }
