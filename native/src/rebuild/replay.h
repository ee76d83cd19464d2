// The replay driver: a kernel document replayed from nothing, one feature at a time, into the
// bodies and the rebuild report (a status per feature, properties and a key per body).
#pragma once

#include "model/document.h"
#include "rebuild/context.h"
#include "rebuild/prefix_cache.h"

namespace rebuild {

// Never fails as a whole: each feature's failure is its status. depth is 0 at the top level and
// one more for each derived part replayed inside another. Once `stop` (may be null) asks for it,
// the replay ends early: the features done keep their statuses, the one that was running fails
// with the stop's reason unless it had finished, and every later one fails as not rebuilt. The
// bodies are those of the features done. own_path is the file the document was read from or saved
// to, when it has one: a derive that leads back to it fails. With a cache, the replay starts from
// the latest checkpoint of a recent replay that the document shares (prefix_cache.h) and leaves
// checkpoints of its own there; the answer is the same.
Model rebuild_depth(const model::Document& doc, int depth, const Stop* stop = nullptr, const std::string& own_path = {},
                    PrefixCache* cache = nullptr);
// The same inside a derived part: the budget and the stop are the top-level replay's.
Model rebuild_nested(const model::Document& doc, int depth, DeriveBudget& budget, const Stop* stop = nullptr);

// The properties of one body: volume (0 without solids), area, centre of mass, box, surface flag.
model::BodyInfo body_info(const occt::Shape& body, std::string key, Measures& measures);

}  // namespace rebuild
