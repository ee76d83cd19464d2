// Installing the stop test (see stop.h): the kernel keeps one per thread.
#include "bridge/stop.h"

#include "plovex_occt.h"

namespace occt {

namespace {

int ask(void* data) { return (*static_cast<const std::function<bool()>*>(data))() ? 1 : 0; }

}  // namespace

StopScope::StopScope(const std::function<bool()>& test) { px_set_stop(ask, const_cast<std::function<bool()>*>(&test)); }

StopScope::~StopScope() { px_set_stop(nullptr, nullptr); }

}  // namespace occt
