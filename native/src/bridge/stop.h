// The calling thread's stop test for the kernel's long operations (Booleans, fillets, shells,
// sweeps, sewing, meshing): while a StopScope lives, those operations ask the test as they go and
// fail once it answers true. The test is asked from the kernel's worker threads too.
#pragma once

#include <functional>

namespace occt {

class StopScope {
public:
    // `test` must outlive the scope and be safe to call from any thread.
    explicit StopScope(const std::function<bool()>& test);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;
};

}  // namespace occt
