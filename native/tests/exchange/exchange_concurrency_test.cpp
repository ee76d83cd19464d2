// Exports, rebuilds and imports running at once, as the workbench's export commands, its part
// rebuild and its base rebuild may: STL, STEP and IGES exports of a document whose body comes from
// a cached import, rebuilds of it, and imports of a file that is being replaced meanwhile. Every
// job must answer as it would alone, each STEP file under its own product name (the STEP writer's
// settings are process-wide). Run under ThreadSanitizer by scripts/tsan-exchange.
#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
