// Projecting 1,000 occurrences of one part: the "project" request (rebuild the part once, place it
// 1,000 times sharing its shape, project the compound) beside the same compound built directly
// with OpenCASCADE (1,000 moved copies of the part's solid) and projected by project_shape. Each
// side runs in a child process of its own, started before any kernel work, so that its peak
// resident memory is its own; a child that does nothing gives the baseline. Prints the times (the
// fastest of three runs), the memory above the baseline and the ratios (goals: time 2x, memory
// 1.5x).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include "assembly/request.h"
#include "kernel.h"
#include "kernel_docs.h"
#include "lib/project_views.h"
#include "model/json_writer.h"
#include "rebuild/scene.h"

namespace {

constexpr int kOccurrences = 1000;
constexpr int kColumns = 40;
constexpr double kSpacing = 15;
const std::string kViews = R"([{"dir":[0,-1,0.3],"x":[1,0,0]}])";

std::string part_doc() {
    using namespace kdoc;
    return doc({rect_sketch("s1", 0, 0, 10, 10), extrude("e1", "s1", 4),
                circle_sketch("s2", {5, 5}, 3, {{0, 0, 4}, {1, 0, 0}, {0, 0, 1}}),
                extrude("e2", "s2", 4, R"("operation":"join")")});
}

std::string request_body() {
    std::string body = R"({"parts":[{"doc":)" + model::json::write_string(part_doc()) + R"(}],"insts":[)";
    for (int i = 0; i < kOccurrences; ++i)
        body += (i ? "," : "") + std::string(R"({"part":0,"m":[1,0,0,)") + std::to_string(kSpacing * (i % kColumns)) +
                ",0,1,0," + std::to_string(kSpacing * (i / kColumns)) + ",0,0,1,0]}";
    return body + R"(],"views":)" + kViews + "}";
}

// The request's own way.
void by_request(const std::string& body) {
    auto answer = assembly::request("project", body);
    if (!answer) std::fprintf(stderr, "request failed: %s\n", answer.error().c_str());
}

// The same compound made directly: the part rebuilt, its body copied to every place, projected.
void directly(const std::string& body) {
    const assembly::Req req = *assembly::read_request(body);
    const std::vector<rebuild::Model> models = *assembly::models(req);
    TopoDS_Shape part;
    kernel::get(models[0].shapes[0].id(), part);
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const assembly::Inst& inst : req.insts) {
        const auto& m = inst.m.v;
        gp_Trsf trsf;
        trsf.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
        builder.Add(compound, BRepBuilderAPI_Transform(part, trsf, Standard_True).Shape());
    }
    const occt::Shape whole = occt::Shape::adopt(kernel::put(compound));
    std::vector<occt::Shape> bodies{whole};
    rebuild::Measures measures;
    const double deflection = lib::projection_deflection(rebuild::scene_size(bodies, measures));
    (void)lib::write_views(lib::project_shape(whole, req.views, deflection));
}

struct Figures {
    double ms = 0;
    double peak_mb = 0;
};

// Runs `work` three times in a child process: the fastest run and the child's peak memory.
Figures in_child(const std::function<void()>& work) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        double best = 1e300;
        for (int run = 0; work && run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            work();
            best = std::min(
                best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        if (::write(pipe_fds[1], &best, sizeof best) != sizeof best) ::_exit(1);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    Figures out;
    if (::read(pipe_fds[0], &out.ms, sizeof out.ms) != sizeof out.ms) out.ms = -1;
    ::close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    out.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024;
    return out;
}

}  // namespace

int main() {
    const std::string body = request_body();
    const Figures idle = in_child({});
    const Figures request = in_child([&] { by_request(body); });
    const Figures direct = in_child([&] { directly(body); });
    const double request_mb = request.peak_mb - idle.peak_mb, direct_mb = direct.peak_mb - idle.peak_mb;
    std::printf(
        "projecting %d occurrences of one part, 1 view: request %.0f ms, direct compound %.0f ms: %.2fx "
        "(goal 2x; direct: the part rebuilt once, its body copied to every place, the compound projected, no checks)\n",
        kOccurrences, request.ms, direct.ms, request.ms / direct.ms);
    std::printf(
        "  peak memory above an idle child (%.0f MB): request %.0f MB, direct compound %.0f MB: %.2fx "
        "(goal 1.5x)\n",
        idle.peak_mb, request_mb, direct_mb, request_mb / direct_mb);
}
