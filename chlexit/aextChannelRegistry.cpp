// The registry of shared trace areas: every exit instance of one process
// and thread whose exit data name the same directory uses one CommonArea.
// It is the only state of the channel exit that several threads reach;
// one lock guards each lookup, insertion and removal, and the use counts
// of the registered areas, so that an instance never joins an area that
// its last user is releasing.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "aextChannel.h"
#include "aextMiscString.h"
#include "aextSystem.h"

namespace {

struct Registry {
    std::mutex Lock;
    std::unordered_map<std::string, CommonArea*> Areas;
};

// Made at the first use and never destroyed: a process may end (exit(),
// or main returning) while other threads still run channels through the
// exit, and the registry must outlive every one of them.
Registry& TheRegistry() {
    static Registry* const registry = new Registry;
    return *registry;
}

}  // namespace

bool BuildSharedAreaKey(char* out, std::size_t size, const char* directory, std::uint32_t processId,
                        std::uint32_t threadId) {
    int length = std::snprintf(out, size, "%s|%u|%u", directory, processId, threadId);
    return length > 0 && static_cast<std::size_t>(length) < size;
}

CommonArea* JoinSharedArea(const char* key) {
    return SysCatchFailures(
        [key]() -> CommonArea* {
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> hold(registry.Lock);
            auto found = registry.Areas.find(key);
            if (found == registry.Areas.end()) {
                return nullptr;
            }
            CommonArea* area = found->second;
            ++area->AreaUseCount;
            return area;
        },
        // No memory for the key: the instance sets up an area of its own.
        []() -> CommonArea* { return nullptr; });
}

bool RegisterSharedArea(const char* key, CommonArea* area) {
    area->SharedAreaKey[0] = '\0';
    area->AreaUseCount = 1;
    return SysCatchFailures(
        [key, area] {
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> hold(registry.Lock);
            if (!registry.Areas.emplace(key, area).second) {
                return false;
            }
            CopyText(area->SharedAreaKey, sizeof area->SharedAreaKey, key);
            return true;
        },
        [] { return false; });
}

bool LeaveSharedArea(CommonArea* area) {
    return SysCatchFailures(
        [area] {
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> hold(registry.Lock);
            if (--area->AreaUseCount > 0) {
                return false;
            }
            if (area->SharedAreaKey[0] != '\0') {
                // Found by its address: the removal needs no memory.
                for (auto entry = registry.Areas.begin(); entry != registry.Areas.end(); ++entry) {
                    if (entry->second == area) {
                        registry.Areas.erase(entry);
                        break;
                    }
                }
                area->SharedAreaKey[0] = '\0';
            }
            return true;
        },
        // The lock could not be taken: the area stays as it is rather than
        // be freed under another user.
        [] { return false; });
}
