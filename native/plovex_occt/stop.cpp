// The calling thread's stop test as OpenCASCADE's progress indicator: the long operations take a
// progress range from job_range(), and the library's user-break check then asks the test. A thread
// without a test hands out empty ranges, which cost nothing and never stop.
#include <Message_ProgressIndicator.hxx>

#include "kernel.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

class StopIndicator : public Message_ProgressIndicator {
public:
    px_stop_test test = nullptr;
    void* data = nullptr;

    Standard_Boolean UserBreak() override { return test && test(data) != 0; }

protected:
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
};

thread_local Handle(StopIndicator) indicator;

}  // namespace

Message_ProgressRange job_range() {
    if (indicator.IsNull() || !indicator->test) return Message_ProgressRange();
    return indicator->Start();
}

bool job_stopped() { return !indicator.IsNull() && indicator->UserBreak(); }

std::function<bool()> job_stop_for_threads() {
    if (indicator.IsNull() || !indicator->test) return [] { return false; };
    return [test = indicator->test, data = indicator->data] { return test(data) != 0; };
}

}  // namespace kernel

extern "C" void px_set_stop(px_stop_test test, void* data) {
    using kernel::indicator;
    if (!test && indicator.IsNull()) return;
    if (indicator.IsNull()) indicator = new kernel::StopIndicator;
    indicator->test = test;
    indicator->data = test ? data : nullptr;
}
