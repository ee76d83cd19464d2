// A file outside the bridge that reaches the kernel directly: the boundary check must refuse it.
#include "../../plovex_occt/include/plovex_occt.h"

extern "C" int px_solid_count(int id);

int leak(int id) { return px_solid_count(id); }
