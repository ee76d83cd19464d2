// Rebuilds that replace one another. A client names the lane its rebuilds take (one for the part
// it shows, one for the part without the edited feature, each lane its own per page); a rebuild
// that comes on a lane cancels the one still running or waiting there, whose answer nobody wants
// any more. The assembly requests have lanes of their own (assembly/job.h).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "rebuild/stop.h"

namespace lib {

// The reason a replaced rebuild answers.
inline constexpr const char* kReplacedText = "the rebuild was cancelled: a newer rebuild replaced it";

class RebuildLanes {
public:
    // `replaced_text`: the reason a job replaced on one of these lanes answers.
    explicit RebuildLanes(std::string replaced_text = kReplacedText) : replaced_text_(std::move(replaced_text)) {}
    // `cancel` becomes the lane's newest; the one it replaces is cancelled.
    void enter(const std::string& lane, std::shared_ptr<rebuild::Cancel> cancel);
    // The job of `cancel` ended: the lane is forgotten unless a newer rebuild holds it.
    void leave(const std::string& lane, const rebuild::Cancel* cancel);
    std::size_t size() const;

private:
    std::string replaced_text_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<rebuild::Cancel>, std::less<>> newest_;
};

// The lanes of this process.
RebuildLanes& rebuild_lanes();

}  // namespace lib
