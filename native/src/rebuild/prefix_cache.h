// Checkpoints of recent replays, so that an edit replays the part only from the first feature
// that changed.
//
// After chosen features of a top-level replay, everything later features read is kept as an
// immutable checkpoint: the bodies with their keys and measurements, the statuses so far, the
// sketches, tools and sheet-metal model, what derived parts brought in and every file a derive or
// an import looked at, with its stamp. A later replay whose features begin as those of a
// remembered one (equal canonical texts, equal meshes behind mesh-to-solid features, the same own
// file) starts from the latest checkpoint inside that common beginning whose files are all
// unchanged, and goes on from the feature after it. Checkpoints share their shapes with each other
// and with the replays (a body a feature did not touch is held once); a replay never changes a
// shape, so what it answers is what a replay from nothing answers.
//
// Memory is bounded by counts: at most `runs` replays are remembered, the least recently used
// going first, each with checkpoints after at most 25 of its features (the last eight, sixteen
// spread evenly, and the one just before the first feature that changed from the replay it
// resumed); and the canonical texts of all remembered replays together stay within `text_bytes`.
// The cache is shared by every rebuild job; its lock is never held across a replay.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/document.h"
#include "rebuild/context.h"

namespace rebuild {

struct Checkpoint;

class PrefixCache {
public:
    PrefixCache(std::size_t runs, std::size_t text_bytes) : most_runs_(runs), most_bytes_(text_bytes) {}

    // How many replays are remembered and how many checkpoints they hold together (each counted
    // once however many replays share it); for tests and benchmarks.
    std::size_t runs() const;
    std::size_t checkpoints() const;

private:
    friend class PrefixSession;
    struct Run {
        std::string own_path;
        std::vector<std::string> keys;  // per feature
        std::map<std::size_t, std::shared_ptr<const Checkpoint>> after;
        std::size_t bytes = 0;
    };
    void store(Run run);

    mutable std::mutex mutex_;
    std::list<Run> runs_;  // most recently used first
    std::size_t most_runs_;
    std::size_t most_bytes_;
};

// The cache the rebuild jobs share: 8 replays (the part and its base rebuild each leave one per
// state, and an undo goes back a few states), 64 MiB of canonical text.
PrefixCache& prefix_cache();

// One top-level replay's use of the cache: where it starts, which features it keeps a checkpoint
// after, and, at its end, what it leaves for the next replay. Without a cache, or for a document
// whose features were not all read from text, it starts from nothing and keeps nothing.
class PrefixSession {
public:
    PrefixSession(PrefixCache* cache, const model::Document& doc, std::string own_path);
    ~PrefixSession();
    PrefixSession(const PrefixSession&) = delete;
    PrefixSession& operator=(const PrefixSession&) = delete;

    // Puts the replay's state at the latest usable checkpoint (bodies, keys, statuses, context);
    // answers the index of the first feature still to replay (0: from nothing).
    std::size_t resume(Ctx& ctx, std::vector<std::string>& keys, model::RebuildReport& report);
    // Whether a checkpoint is wanted after the feature at index i.
    bool wants(std::size_t i) const;
    // Keeps the state after the feature at index i (which finished before any stop was asked).
    void keep(std::size_t i, const Ctx& ctx, const std::vector<std::string>& keys, const model::RebuildReport& report);
    // Leaves the checkpoints kept for later replays.
    void finish();

private:
    PrefixCache* cache_;
    const model::Document& doc_;
    std::string own_path_;
    std::vector<std::string> keys_;  // per feature; empty: nothing is cached
    std::size_t changed_ = 0;        // features in common with the closest remembered replay
    std::size_t resumed_ = 0;        // the first feature replayed
    std::map<std::size_t, std::shared_ptr<const Checkpoint>> after_;
};

}  // namespace rebuild
