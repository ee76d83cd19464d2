// Threads on a body: a cosmetic thread is drawn by the workbench only and changes nothing; a
// modelled one is cut into the body along its axis. A radius that is not above zero would thread
// nothing and is refused.
#include "rebuild/apply.h"
#include "rebuild/checks.h"
#include "rebuild/messages.h"
#include "rebuild/vec.h"

namespace rebuild {

Outcome apply_thread(const model::kinds::Thread& f, Ctx& ctx) {
    if (!f.modeled) return {};
    if (f.body >= ctx.bodies.size()) return failure(msg::kThreadBodyMissing);
    if (auto ok = check_point("origin", f.origin); !ok) return ok;
    if (auto ok = check_direction("axis", f.axis); !ok) return ok;
    if (auto ok = check_positive("radius", f.radius); !ok) return ok;
    if (auto ok = check_length("pitch", f.pitch); !ok) return ok;
    if (auto ok = check_length("length", f.length); !ok) return ok;
    auto threaded = ctx.bodies[f.body].thread(to_occt(f.origin), normalized(to_occt(f.axis)), f.external, f.radius,
                                              f.pitch, f.length);
    if (!threaded) return failure(std::move(threaded.error()));
    ctx.bodies.replace(f.body, std::move(*threaded));
    return {};
}

}  // namespace rebuild
