// Records the files flushed to disk while it lives, by their names (the last path component),
// in the order of the flushes. One at a time: it takes the flush observer and gives back the
// one it replaced.
#pragma once

#include "platform/fs/FileSync.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class SyncRecorder {
public:
    SyncRecorder()
        : mPrevious(platform::SetSyncObserver([this](const std::string& path) {
              const size_t slash = path.find_last_of("/\\");
              mNames.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
          }))
    {
    }
    ~SyncRecorder() { platform::SetSyncObserver(std::move(mPrevious)); }
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;

    const std::vector<std::string>& Names() const { return mNames; }
    bool Flushed(const std::string& name) const { return std::count(mNames.begin(), mNames.end(), name) > 0; }
    void Clear() { mNames.clear(); }

private:
    std::vector<std::string> mNames;
    platform::SyncObserver mPrevious;
};

}  // namespace testsupport
