// Exports, rebuilds and imports running at once, as the workbench's export commands, its part
// rebuild and its base rebuild may: STL, STEP and IGES exports of a document whose body comes from
// a cached import, rebuilds of it, and imports of a file that is being replaced meanwhile. Every
// job must answer as it would alone, each STEP file under its own product name (the STEP writer's
// settings are process-wide); an import whose reader is killed fails alone. Run under
// ThreadSanitizer by scripts/tsan-exchange.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include "../lib/test_shell.h"
#include "exchange_files.h"
#include "kernel_docs.h"
#include "model/json_writer.h"
#include "step_files.h"

namespace {

using ExchangeConcurrency = xfiles::TempFolder;
using lib::Answer;

std::string import_doc(const std::string& file, bool with_cube) {
    using namespace kdoc;
    std::vector<std::string> features;
    if (with_cube) features = {rect_sketch("s", 100, 0, 110, 10), extrude("e", "s", 10)};
    features.push_back(feature("i", "import", "\"path\":" + model::json::write_string(file)));
    return doc(features);
}

std::string export_args(const std::string& doc, const std::string& path, const std::string& format,
                        const std::string& name) {
    using model::json::write_string;
    return "{\"doc\":" + write_string(doc) + ",\"path\":" + write_string(path) + ",\"format\":" + write_string(format) +
           ",\"name\":" + write_string(name) + "}";
}

TEST_F(ExchangeConcurrency, EightJobsAtOnceAnswerAsAlone) {
    const std::string cached = path("cached.step"), replaced = path("replaced.step");
    xfiles::write_cylinders(cached, 2);
    xfiles::write_cylinders(replaced, 1);
    const std::string one = xfiles::slurp(replaced);
    xfiles::write_cylinders(replaced, 3);
    const std::string three = xfiles::slurp(replaced);
    const std::string part = import_doc(cached, true), changing = import_doc(replaced, false);

    // Replaces the second file again and again (new file, then rename), while the jobs run.
    std::atomic<bool> stop = false;
    std::thread replacer([&] {
        for (int k = 0; !stop; ++k) {
            const std::string next = replaced + ".next";
            xfiles::write(next, k % 2 ? one : three);
            std::rename(next.c_str(), replaced.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    test::TestShell shell(8);
    for (int round = 0; round < 2; ++round) {
        std::vector<std::future<Answer>> answers;
        std::vector<std::string> files;
        auto start = [&](const std::string& command, const std::string& args) {
            auto promise = std::make_shared<std::promise<Answer>>();
            answers.push_back(promise->get_future());
            ASSERT_TRUE(lib::dispatch(command, args, shell, [promise](Answer a) { promise->set_value(std::move(a)); }));
        };
        for (int k = 0; k < 8; ++k) {
            const std::string name = "P" + std::to_string(round) + std::to_string(k);
            files.push_back(path(name + ".out"));
            switch (k % 4) {
                case 0: start("export_model", export_args(part, files.back(), "step", name)); break;
                case 1: start("export_model", export_args(part, files.back(), k < 4 ? "stl" : "iges", name)); break;
                case 2: start("rebuild", "{\"doc\":" + model::json::write_string(part) + "}"); break;
                default: start("rebuild", "{\"doc\":" + model::json::write_string(changing) + "}"); break;
            }
        }
        for (int k = 0; k < 8; ++k) {
            const Answer a = answers[k].get();
            ASSERT_TRUE(a.ok()) << k << ": " << a.body;
            const std::string written = xfiles::slurp(files[k]);
            if (k % 4 == 0) {
                const std::string name = "P" + std::to_string(round) + std::to_string(k);
                EXPECT_NE(written.find("PRODUCT('" + name + "'"), std::string::npos) << name;
            } else if (k == 1) {
                EXPECT_NEAR(xfiles::stl_volume(written), 2 * xfiles::kCylinderVolume + 1000, 0.005 * 2571);
            } else if (k == 5) {
                EXPECT_NE(written.find("MM"), std::string::npos);
            }
        }
    }
    stop = true;
    replacer.join();
}

// This process's children that are running (not waiting, not ended): a busy STEP reader.
std::vector<pid_t> running_children() {
    std::vector<pid_t> out;
    DIR* proc = opendir("/proc");
    while (dirent* e = proc ? readdir(proc) : nullptr) {
        std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
        std::string line;
        if (std::atoi(e->d_name) <= 0 || !std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');  // "pid (name) state ppid ..."
        if (close == std::string::npos || close + 4 >= line.size()) continue;
        if (line[close + 2] == 'R' && std::atol(line.c_str() + close + 4) == getpid())
            out.push_back(std::atoi(e->d_name));
    }
    if (proc) closedir(proc);
    return out;
}

// Eight rebuilds, two STEP imports and two STEP exports at once; one import's reader spins until it
// is killed. That import fails alone, with the reader's message; every other job answers as alone.
TEST_F(ExchangeConcurrency, AKilledImportFailsAloneWhileRebuildsAndExportsGoOn) {
    const std::string cached = path("cached.step"), stuck = path("stuck.step"), other = path("other.step");
    xfiles::write_cylinders(cached, 2);
    xfiles::write_cylinders(stuck, 1);
    xfiles::write_cylinders(other, 3);
    const std::string part = import_doc(cached, true);
    const auto limits = occt::step_reader_limits();
    auto patient = limits;
    patient.seconds = 600;  // only the kill ends the spinning reader
    occt::set_step_reader_limits(patient);
    setenv("PLOVEX_STEP_READER_TEST_HOOK", ("spin:" + stuck).c_str(), 1);

    test::TestShell shell(12);
    std::vector<std::future<Answer>> answers;
    auto start = [&](const std::string& command, const std::string& args) {
        auto promise = std::make_shared<std::promise<Answer>>();
        answers.push_back(promise->get_future());
        ASSERT_TRUE(lib::dispatch(command, args, shell, [promise](Answer a) { promise->set_value(std::move(a)); }));
    };
    auto rebuild = [](const std::string& doc) { return "{\"doc\":" + model::json::write_string(doc) + "}"; };
    start("rebuild", rebuild(import_doc(stuck, false)));
    start("rebuild", rebuild(import_doc(other, false)));
    for (int k = 0; k < 2; ++k)
        start("export_model",
              export_args(part, path("e" + std::to_string(k) + ".step"), "step", "E" + std::to_string(k)));
    for (int k = 0; k < 8; ++k) start("rebuild", rebuild(part));

    for (std::size_t k = 1; k < answers.size(); ++k) {
        const Answer a = answers[k].get();
        ASSERT_TRUE(a.ok()) << k << ": " << a.body;
        EXPECT_EQ(a.body.find("the STEP reader stopped"), std::string::npos) << k;
    }
    for (int k = 0; k < 2; ++k)
        EXPECT_NE(xfiles::slurp(path("e" + std::to_string(k) + ".step")).find("PRODUCT('E" + std::to_string(k) + "'"),
                  std::string::npos);
    std::vector<pid_t> spinning;
    for (int tries = 0; tries < 6000 && spinning.size() != 1; ++tries) {
        spinning = running_children();
        if (spinning.size() != 1) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(spinning.size(), 1u);
    kill(spinning[0], SIGKILL);
    const Answer killed = answers[0].get();
    ASSERT_TRUE(killed.ok()) << killed.body;
    EXPECT_NE(killed.body.find("the STEP reader stopped: it crashed (Killed)"), std::string::npos) << killed.body;

    unsetenv("PLOVEX_STEP_READER_TEST_HOOK");
    occt::set_step_reader_limits(limits);
    occt::end_step_readers();
}

}  // namespace
