// A fixture: the model including the bridge, which includes it back.
#include "bridge/shape.h"
