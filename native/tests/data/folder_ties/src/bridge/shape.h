// A fixture: the bridge including the model, which includes it back.
#include "model/document.h"
