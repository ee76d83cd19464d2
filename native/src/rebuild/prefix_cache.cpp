// The replay's checkpoints (see prefix_cache.h).
#include "rebuild/prefix_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace rebuild {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kLastKept = 8;  // checkpoints after each of the last features
constexpr std::size_t kSpread = 16;   // and this many spread evenly over the part

// Two 64-bit hashes of a mesh's numbers, as a text: a mesh-to-solid feature replays alike only
// while the mesh it names stays the same, and the mesh itself is too large to keep as its key.
std::string mesh_digest(const model::Document& doc, std::string_view id) {
    const auto mesh = std::ranges::find(doc.meshes, id, &model::MeshData::id);
    if (mesh == doc.meshes.end()) return "none";
    std::uint64_t a = 0xcbf29ce484222325ull, b = 0x9e3779b97f4a7c15ull;
    const auto add = [&](std::uint64_t word) {
        a = (a ^ word) * 0x100000001b3ull;
        b = (b + word) * 0xff51afd7ed558ccdull;
        b ^= b >> 31;
    };
    const auto add_bytes = [&](const void* data, std::size_t size) {
        add(size);
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            add(word);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes + i, size - i);
        add(tail);
    };
    add_bytes(mesh->positions.data(), mesh->positions.size() * sizeof(float));
    add_bytes(mesh->indices.data(), mesh->indices.size() * sizeof(std::uint32_t));
    return std::to_string(a) + ":" + std::to_string(b);
}

// Each feature's key: its canonical text, and for mesh to solid the digest of its mesh; none at
// all when a feature has no canonical text.
std::vector<std::string> feature_keys(const model::Document& doc) {
    std::vector<std::string> keys;
    keys.reserve(doc.features.size());
    for (const model::Feature& f : doc.features) {
        if (f.canonical.empty()) return {};
        std::string& key = keys.emplace_back(f.canonical);
        if (const auto* mesh = std::get_if<model::kinds::MeshSolid>(&f.kind)) {
            key += '\0';
            key += mesh_digest(doc, mesh->mesh);
        }
    }
    return keys;
}

}  // namespace

// A sketch as a checkpoint keeps it: its lists by the index of the sketch feature that holds
// them (kNone for an empty list), so that a replay of another copy of the document reads its own.
struct StoredSketch {
    std::size_t geom = kNone, regions = kNone;
    occt::Plane plane;
};

struct Checkpoint {
    std::vector<occt::Shape> bodies;
    Measures measures;  // of those bodies
    std::vector<std::string> keys;
    std::vector<model::FeatureStatus> statuses;
    std::optional<std::size_t> sheet_body;
    sheet::Sheet sheet;
    std::map<std::string, StoredSketch, std::less<>> sketches;
    std::map<std::string, std::vector<model::Vec3>, std::less<>> sketches3d;
    std::map<std::string, ToolRecord, std::less<>> tools;
    std::size_t derived_bodies = 0, derived_reads = 0;
    std::optional<std::string> derived_exceeded;
    std::vector<FileSeen> files;
};

namespace {

// The index of the sketch feature among the first `count` whose list `span` is, found by address.
template <class T, auto Member>
std::optional<std::size_t> owner(const model::Document& doc, std::size_t count, std::span<const T> span) {
    if (span.empty()) return kNone;
    for (std::size_t i = 0; i < count && i < doc.features.size(); ++i) {
        const auto* sketch = std::get_if<model::kinds::Sketch>(&doc.features[i].kind);
        if (sketch && (sketch->*Member).data() == span.data() && (sketch->*Member).size() == span.size()) return i;
    }
    return std::nullopt;
}

template <class T, auto Member>
std::span<const T> list_of(const model::Document& doc, std::size_t index) {
    if (index == kNone) return {};
    return std::get<model::kinds::Sketch>(doc.features.at(index).kind).*Member;
}

// The state after feature i; none when a sketch's lists are not the document's (never expected).
std::shared_ptr<const Checkpoint> capture(const model::Document& doc, std::size_t i, const Ctx& ctx,
                                          const std::vector<std::string>& keys, const model::RebuildReport& report) {
    auto cp = std::make_shared<Checkpoint>();
    for (const occt::Shape& body : ctx.bodies.shapes()) {
        cp->bodies.push_back(body);
        cp->measures.carry(ctx.measures, body, cp->bodies.back());
    }
    cp->keys = keys;
    cp->statuses = report.features;
    cp->sheet_body = ctx.sheet_body;
    cp->sheet = ctx.sheet;
    for (const auto& [id, data] : ctx.sketches) {
        const auto geom = owner<model::Geom, &model::kinds::Sketch::geom>(doc, i + 1, data.geom);
        const auto regions = owner<model::Region, &model::kinds::Sketch::regions>(doc, i + 1, data.regions);
        if (!geom || !regions) return nullptr;
        cp->sketches.emplace(id, StoredSketch{*geom, *regions, data.plane});
    }
    cp->sketches3d = ctx.sketches3d;
    cp->tools = ctx.tools;
    if (ctx.derived) {
        cp->derived_bodies = ctx.derived->bodies;
        cp->derived_reads = ctx.derived->reads;
        cp->derived_exceeded = ctx.derived->exceeded;
        cp->files = ctx.derived->files;
    }
    return cp;
}

void restore(const Checkpoint& cp, const model::Document& doc, Ctx& ctx, std::vector<std::string>& keys,
             model::RebuildReport& report) {
    for (const occt::Shape& body : cp.bodies) {
        ctx.bodies.append(body);
        ctx.measures.carry(cp.measures, body, ctx.bodies[ctx.bodies.size() - 1]);
    }
    keys = cp.keys;
    report.features = cp.statuses;
    ctx.sheet_body = cp.sheet_body;
    ctx.sheet = cp.sheet;
    for (const auto& [id, stored] : cp.sketches)
        ctx.sketches.insert_or_assign(
            id, SketchData{list_of<model::Geom, &model::kinds::Sketch::geom>(doc, stored.geom),
                           list_of<model::Region, &model::kinds::Sketch::regions>(doc, stored.regions), stored.plane});
    ctx.sketches3d = cp.sketches3d;
    ctx.tools = cp.tools;
    if (ctx.derived) {
        ctx.derived->bodies = cp.derived_bodies;
        ctx.derived->reads = cp.derived_reads;
        ctx.derived->exceeded = cp.derived_exceeded;
        ctx.derived->files = cp.files;
    }
}

// Whether every file the checkpoint depends on is still what it read.
bool files_unchanged(const Checkpoint& cp) {
    return std::ranges::all_of(cp.files, [](const FileSeen& seen) { return see_file(seen.path) == seen; });
}

}  // namespace

std::size_t PrefixCache::runs() const {
    std::lock_guard lock(mutex_);
    return runs_.size();
}

std::size_t PrefixCache::checkpoints() const {
    std::lock_guard lock(mutex_);
    std::vector<const Checkpoint*> seen;
    for (const Run& run : runs_)
        for (const auto& [i, cp] : run.after) seen.push_back(cp.get());
    std::ranges::sort(seen);
    return static_cast<std::size_t>(std::ranges::distance(seen.begin(), std::ranges::unique(seen).begin()));
}

void PrefixCache::store(Run run) {
    std::lock_guard lock(mutex_);
    // The same document again replaces what was kept of it.
    std::erase_if(runs_, [&](const Run& r) { return r.own_path == run.own_path && r.keys == run.keys; });
    runs_.push_front(std::move(run));
    std::size_t bytes = 0;
    for (const Run& r : runs_) bytes += r.bytes;
    while (!runs_.empty() && (runs_.size() > most_runs_ || bytes > most_bytes_)) {
        bytes -= runs_.back().bytes;
        runs_.pop_back();
    }
}

PrefixCache& prefix_cache() {
    static PrefixCache cache(8, std::size_t(64) << 20);
    return cache;
}

PrefixSession::PrefixSession(PrefixCache* cache, const model::Document& doc, std::string own_path)
    : cache_(cache), doc_(doc), own_path_(std::move(own_path)) {
    if (cache_) keys_ = feature_keys(doc);
}

PrefixSession::~PrefixSession() = default;

std::size_t PrefixSession::resume(Ctx& ctx, std::vector<std::string>& keys, model::RebuildReport& report) {
    if (keys_.empty()) return 0;
    struct Candidate {
        std::size_t at;
        std::shared_ptr<const Checkpoint> cp;
        std::size_t run;
    };
    std::vector<Candidate> candidates;
    {
        std::lock_guard lock(cache_->mutex_);
        std::size_t ordinal = 0;
        for (const PrefixCache::Run& run : cache_->runs_) {
            ++ordinal;
            if (run.own_path != own_path_) continue;
            const auto common = static_cast<std::size_t>(std::ranges::mismatch(run.keys, keys_).in1 - run.keys.begin());
            changed_ = std::max(changed_, common);
            for (const auto& [at, cp] : run.after)
                if (at < common) candidates.push_back({at, cp, ordinal});
        }
    }
    std::ranges::stable_sort(candidates, std::ranges::greater{}, &Candidate::at);
    for (const Candidate& c : candidates) {
        if (!files_unchanged(*c.cp)) continue;
        // What the same replay kept before it is good as well, and kept for the next replay.
        for (const Candidate& earlier : candidates)
            if (earlier.run == c.run && earlier.at <= c.at) after_.emplace(earlier.at, earlier.cp);
        restore(*c.cp, doc_, ctx, keys, report);
        resumed_ = c.at + 1;
        return resumed_;
    }
    return 0;
}

bool PrefixSession::wants(std::size_t i) const {
    const std::size_t n = keys_.size();
    if (i >= n) return false;
    const std::size_t stride = std::max<std::size_t>(1, (n + kSpread - 1) / kSpread);
    return i + kLastKept >= n || (i + 1) % stride == 0 || i + 1 == changed_;
}

void PrefixSession::keep(std::size_t i, const Ctx& ctx, const std::vector<std::string>& keys,
                         const model::RebuildReport& report) {
    if (!wants(i)) return;
    if (auto cp = capture(doc_, i, ctx, keys, report)) after_.insert_or_assign(i, std::move(cp));
}

void PrefixSession::finish() {
    if (keys_.empty()) return;
    PrefixCache::Run run;
    run.own_path = own_path_;
    for (auto& [at, cp] : after_)
        if (wants(at) || at + 1 == resumed_) run.after.emplace(at, std::move(cp));
    after_.clear();
    for (const std::string& key : keys_) run.bytes += key.size();
    run.keys = std::move(keys_);
    cache_->store(std::move(run));
}

}  // namespace rebuild
