// No message of the kernel's own reaches the user, whatever numbers a document or a request holds:
// every kind of feature the rebuild corpus holds is rebuilt with each of its numbers in turn made
// degenerate (zero, negative, the smallest and largest doubles, the largest and smallest indices)
// and each of its points and directions made the zero vector; drawing views are asked with zero,
// parallel and unreadable directions. A message naming a kernel class ("BRepSweep_Translation",
// "gp_Dir", "Standard_...") fails the test.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lib/parse.h"
#include "lib/project_views.h"
#include "rebuild/prefix_cache.h"
#include "test_docs.h"

namespace {

using namespace rt;

// A kernel class or function name: "BRepSweep_Translation", "Standard_ConstructionError",
// "gp_Dir", "BRep_API", "TopoDS::Edge".
const std::regex kKernelName(R"(\b[A-Z][A-Za-z0-9]*_[A-Z][A-Za-z0-9]*|\bgp_[A-Z]|\bStandard_|\bTopoDS\b|\bBRep[A-Z])");

bool names_kernel(const std::string& text) { return std::regex_search(text, kKernelName); }

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Span {
    std::size_t at = 0, size = 0;
};

// Where each feature's object stands in the document's text, with its type.
std::vector<std::pair<Span, std::string>> features_of(const std::string& text) {
    std::vector<std::pair<Span, std::string>> out;
    for (const auto& [at, size] : rt::feature_spans(text)) {
        const std::string_view v = std::string_view(text).substr(at, size);
        const auto t = v.find(R"("type":")");
        const std::string type = t == std::string_view::npos ? ""
                                                             : std::string(v.substr(t + 8, v.find('"', t + 8) - t - 8));
        out.emplace_back(Span{at, size}, type);
    }
    return out;
}

// The numbers of a feature's text and its arrays of three numbers (points and directions); in a
// sketch only those of its plane, which come before its curves.
struct Numbers {
    std::vector<Span> scalars, triples;
};

Numbers numbers_in(const std::string& object, bool sketch) {
    Numbers out;
    const std::size_t end = sketch ? object.find(R"("geom")") : std::string::npos;
    const std::regex number(R"(-?\d+(\.\d+)?([eE][-+]?\d+)?)");
    const std::regex triple(R"(\[\s*-?[\d.eE+-]+\s*,\s*-?[\d.eE+-]+\s*,\s*-?[\d.eE+-]+\s*\])");
    const std::string head = object.substr(0, end);
    constexpr std::size_t kMost = 24;
    for (auto it = std::sregex_iterator(head.begin(), head.end(), number);
         it != std::sregex_iterator() && out.scalars.size() < kMost; ++it) {
        const std::size_t at = static_cast<std::size_t>(it->position());
        // a number, not a part of a name or of an id text
        if (at > 0 && head[at - 1] != ':' && head[at - 1] != ',' && head[at - 1] != '[') continue;
        if (at > 0 && head[at - 1] == ',' && at > 1 && head[at - 2] == '"') continue;
        out.scalars.push_back({at, static_cast<std::size_t>(it->length())});
    }
    for (auto it = std::sregex_iterator(head.begin(), head.end(), triple); it != std::sregex_iterator(); ++it)
        out.triples.push_back({static_cast<std::size_t>(it->position()), static_cast<std::size_t>(it->length())});
    return out;
}

const char* const kDegenerate[] = {"0",
                                   "-1",
                                   "1e-308",
                                   "-1e-308",
                                   "1.7e308",
                                   "-1.7e308",
                                   "4.9e-324",
                                   "1e-9",
                                   "18446744073709551615",
                                   "9223372036854775807",
                                   "-9223372036854775808"};

// The document with its features after `index` left out, and the one at `index` with the text
// at `span` (within it) replaced.
std::string mutated(const std::string& text, const std::vector<std::pair<Span, std::string>>& features,
                    std::size_t index, const Span& span, const std::string& value) {
    const Span f = features[index].first;
    const Span last = features.back().first;
    std::string object = text.substr(f.at, f.size);
    object.replace(span.at, span.size, value);
    return text.substr(0, f.at) + object + text.substr(last.at + last.size);
}

struct Finding {
    std::string where, text;
};

TEST(HostileValues, NoFeatureOfAnyKindAnswersWithTheKernelsOwnText) {
    const std::filesystem::path dir = std::filesystem::path(PLOVEX_TEST_DATA) / "rebuild" / "corpus";
    // Each kind once: its first document, its first feature of that kind.
    struct Job {
        std::string name, text;
        std::vector<std::pair<Span, std::string>> features;
        std::size_t index;
    };
    std::vector<Job> jobs;
    std::set<std::string> kinds;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string text = read_file(path);
        const auto features = features_of(text);
        for (std::size_t i = 0; i < features.size(); ++i)
            if (kinds.insert(features[i].second).second) jobs.push_back({path.filename().string(), text, features, i});
    }
    EXPECT_GE(kinds.size(), 30u);

    std::mutex lock;
    std::vector<Finding> found;
    std::size_t tried = 0;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        rebuild::PrefixCache cache(4, std::size_t(256) << 20);
        for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();) {
            const Job& job = jobs[j];
            const Span f = job.features[job.index].first;
            const std::string object = job.text.substr(f.at, f.size);
            const Numbers numbers = numbers_in(object, job.features[job.index].second == "sketch");
            std::vector<std::pair<Span, std::string>> edits;
            for (const Span& s : numbers.scalars)
                for (const char* v : kDegenerate) edits.emplace_back(s, v);
            for (const Span& s : numbers.triples) edits.emplace_back(s, "[0,0,0]");
            std::size_t done = 0;
            for (const auto& [span, value] : edits) {
                const std::string text = mutated(job.text, job.features, job.index, span, value);
                const std::string where = job.name + " feature " + std::to_string(job.index) + " (" +
                                          job.features[job.index].second + ") with " +
                                          object.substr(span.at, span.size) + " made " + value;
                auto parsed = lib::parse(text);
                std::vector<std::string> texts;
                if (!parsed) {
                    texts.push_back(parsed.error());
                } else {
                    const rebuild::Model model = rebuild::rebuild_depth(*parsed, 0, nullptr, {}, &cache);
                    for (const auto& status : model.report.features)
                        if (status.error) texts.push_back(*status.error);
                }
                ++done;
                for (const std::string& t : texts)
                    if (names_kernel(t)) {
                        const std::lock_guard<std::mutex> hold(lock);
                        found.push_back({where, t});
                    }
            }
            const std::lock_guard<std::mutex> hold(lock);
            tried += done;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    EXPECT_GT(tried, 500u);
    for (const Finding& f : found) ADD_FAILURE() << f.where << ": \"" << f.text << "\"";
}

// A sheet-metal face, then a flange on its far edge, with one value made hostile per case: the
// feature that reads it fails with a text naming the field and its range, and builds nothing.
TEST(HostileValues, SheetNumbersOutsideTheirRangesAreRefusedByName) {
    const auto part = [](const std::string& face, const std::string& flange) {
        return doc({rect_sketch("s1", 0, 0, 100, 50),
                    feature("f", "smFace", R"("sketch":"s1","regions":[],)" + face + R"(,"reverse":false)"),
                    feature("fl", "smFlange", R"("edge":)" + flange + R"(,"angle":90,"length":20)")});
    };
    const std::string face = R"("thickness":2,"bendRadius":2,"kFactor":0.44)";
    const std::string edge = R"({"body":0,"p":[50,50,2]})";
    const struct {
        std::string face, edge, flange_more;
        std::size_t fails;  // the feature that fails; 0: none
        const char* says;
    } cases[] = {
        {face, edge, "", 0, ""},
        {R"("thickness":0,"bendRadius":2,"kFactor":0.44)", edge, "", 1, "Thickness must be at least 0.01 mm"},
        {R"("thickness":1e-308,"bendRadius":2,"kFactor":0.44)", edge, "", 1, "Thickness must be at least 0.01 mm"},
        {R"("thickness":-2,"bendRadius":2,"kFactor":0.44)", edge, "", 1, "Thickness must be at least 0.01 mm"},
        {R"("thickness":2,"bendRadius":-1,"kFactor":0.44)", edge, "", 1, "Bend radius must be at least 0 mm"},
        {R"("thickness":2,"bendRadius":2,"kFactor":-0.1)", edge, "", 1, "K-factor must be between 0 and 1"},
        {R"("thickness":2,"bendRadius":2,"kFactor":1.5)", edge, "", 1, "K-factor must be between 0 and 1"},
        {face, R"({"body":9223372036854775807,"p":[50,50,2]})", "", 2,
         "the flange's edge names body 9223372036854775807, which the part does not have"},
        {face, R"({"body":18446744073709551615,"p":[50,50,2]})", "", 2,
         "the flange's edge names body 18446744073709551615, which the part does not have"},
        {face, R"({"body":1,"p":[50,50,2]})", "", 2, "the flange's edge names body 1, which the part does not have"},
        {face, edge, R"(,"bendRadius":-1)", 2, "Bend radius must be at least 0 mm"},
    };
    for (const auto& c : cases) {
        std::string text = part(c.face, c.edge);
        if (!c.flange_more.empty()) text.replace(text.rfind(R"(,"length":20)"), 12, R"(,"length":20)" + c.flange_more);
        const rebuild::Model model = replay(text);
        ASSERT_EQ(model.report.features.size(), 3u);
        for (std::size_t i = 1; i < 3; ++i) {
            const auto& status = model.report.features[i];
            if (i == c.fails) {
                EXPECT_EQ(status.error.value_or(""), c.says) << c.face << " " << c.edge;
            } else if (c.fails == 0 || i < c.fails) {
                EXPECT_TRUE(status.ok) << c.face << " " << c.edge << ": " << status.error.value_or("");
            }
        }
    }
    // The flange's length (its dialog's Distance) and angle fail by the names the dialog shows.
    const struct {
        const char *was, *now, *says;
    } flange_cases[] = {
        {R"("length":20)", R"("length":-5)", "Distance must be at least 0.01 mm"},
        {R"("length":20)", R"("length":0)", "Distance must be at least 0.01 mm"},
        {R"("length":20)", R"("length":0.001)", "Distance must be at least 0.01 mm"},
        {R"("length":20)", R"("length":1e-308)", "Distance must be at least 0.01 mm"},
        {R"("angle":90)", R"("angle":400)", "Angle is out of range (at most 360°)"},
        {R"("angle":90)", R"("angle":-361)", "Angle is out of range (at most 360°)"},
    };
    for (const auto& c : flange_cases) {
        std::string text = part(face, edge);
        const std::string was = c.was;
        text.replace(text.rfind(was), was.size(), c.now);
        const rebuild::Model model = replay(text);
        ASSERT_EQ(model.report.features.size(), 3u);
        EXPECT_EQ(model.report.features[2].error.value_or(""), c.says) << c.now;
    }
}

// A contour flange on one line, with one value outside its range per case: the text names the
// field as its dialog labels it.
TEST(HostileValues, ContourFlangeNumbersAreRefusedByTheirDialogsNames) {
    const struct {
        const char* fields;
        const char* says;  // empty: builds
    } cases[] = {
        {R"("width":20,"thickness":2,"bendRadius":2,"kFactor":0.44)", ""},
        {R"("width":20,"thickness":2,"bendRadius":2,"kFactor":1)", ""},
        {R"("width":20,"thickness":2,"bendRadius":2,"kFactor":1.5)", "K-factor must be between 0 and 1"},
        {R"("width":0.001,"thickness":2,"bendRadius":2,"kFactor":0.44)", "Width must be at least 0.01 mm"},
        {R"("width":20,"thickness":0.005,"bendRadius":2,"kFactor":0.44)", "Thickness must be at least 0.01 mm"},
        {R"("width":20,"thickness":2,"bendRadius":-0.5,"kFactor":0.44)", "Bend radius must be at least 0 mm"},
    };
    for (const auto& c : cases) {
        const std::string text = doc(
            {sketch("c", kXY, {line("l1", {0, 0}, {50, 0})}, {}),
             feature("cf", "smContour", std::string(R"("path":{"sketch":"c","geom":["l1"]},)") + c.fields)});
        const rebuild::Model model = replay(text);
        ASSERT_EQ(model.report.features.size(), 2u);
        const auto& status = model.report.features[1];
        if (*c.says) {
            EXPECT_EQ(status.error.value_or(""), c.says) << c.fields;
        } else {
            EXPECT_TRUE(status.ok) << c.fields << ": " << status.error.value_or("");
        }
    }
}

TEST(HostileValues, DegenerateDrawingViewsSayWhichViewAndWhatIsWrong) {
    const std::string part = doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10)});
    const struct {
        const char* view;
        const char* says;  // what the error names; empty: the view projects
    } cases[] = {
        {R"({"dir":[0,0,1],"x":[1,0,0]})", ""},
        {R"({"dir":[0,0,0],"x":[1,0,0]})", "view 2: its direction has zero length"},
        {R"({"dir":[0,0,1],"x":[0,0,0]})", "view 3: its x direction has zero length"},
        {R"({"dir":[0,0,1],"x":[0,0,-3]})", "view 4: its x direction lies along its direction"},
        {R"({"dir":[1e-308,0,0],"x":[0,1e-308,0]})", ""},
        {R"({"dir":[1.7e308,1.7e308,0],"x":[0,0,1.7e308]})", ""},
        {R"({"dir":[4.9e-324,0,0],"x":[0,1,0]})", ""},
        {R"({"dir":[0,0,0],"x":[0,0,0],"section":{"origin":[5,5,5]}})", "view 8: its direction has zero length"},
        {R"({"dir":[0,0,1],"x":[1,0,0],"section":{"origin":[1.7e308,0,5]}})", ""},
        {R"({"dir":[1,1,0],"x":[2,2,0],"section":{"origin":[5,5,5]}})",
         "view 10: its x direction lies along its direction"},
    };
    std::string views = "[";
    for (const auto& c : cases) views += std::string(views.size() > 1 ? "," : "") + c.view;
    views += "]";
    auto out = lib::project_views_sync(part, views);
    ASSERT_TRUE(out) << out.error();
    ASSERT_EQ(out->size(), std::size(cases));
    for (std::size_t i = 0; i < out->size(); ++i) {
        const lib::ViewOut& got = (*out)[i];
        const std::string error = got.error.value_or("");
        EXPECT_FALSE(names_kernel(error)) << cases[i].view << ": " << error;
        if (*cases[i].says) {
            EXPECT_EQ(error, cases[i].says) << cases[i].view;
        } else if (i == 0) {
            EXPECT_FALSE(got.lines.empty()) << "the plain view projects";
        }
    }
    // A view the reader cannot take is refused with the reader's own words.
    for (const char* bad : {R"([{"dir":[1e999,0,0],"x":[0,1,0]}])", R"([{"dir":[0,0],"x":[0,1,0]}])"}) {
        auto refused = lib::project_views_sync(part, bad);
        ASSERT_FALSE(refused) << bad;
        EXPECT_FALSE(names_kernel(refused.error())) << refused.error();
    }
}

}  // namespace
