// The queue handle list: the objects open on a connection, sorted by
// handle, with the name they were opened under, their resolved name and
// the verbs traced for them. Later calls name an object only by its handle;
// the list gives the records its names and the open's selection.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "aextCommon.h"
#include "aextDebug.h"
#include "aextMiscString.h"
#include "aextSystem.h"

namespace {

// The list starts with 100 entries and doubles when full: a connection
// that keeps many objects open pays a copy of the array only now and then.
constexpr std::int32_t FirstCapacity = 100;
constexpr int NameWidth = 48;
// Below this window the search scans instead of halving.
constexpr std::int32_t ScanWindow = 6;
constexpr std::int32_t NullHandle = 0;
constexpr std::int32_t UnusableHandle = -1;

void CopyName(char* out, const char* field) {
    if (field == nullptr) {
        out[0] = '\0';
        return;
    }
    CopyFixedField(out, field, NameWidth);
}

void ClearEntry(QueueHandleListEntry* entry) {
    std::memset(entry, 0, sizeof *entry);
}

void DebugTable(CommonArea* area) {
    for (std::int32_t i = 0; i < area->HandleListCount; ++i) {
        const QueueHandleListEntry& entry = area->HandleList[i];
        debugInteger(area, "handle list entry table", i, AEXT_HERE);
        debugInteger(area, "handle (int)", entry.Hobj, AEXT_HERE);
        debugHexShort(area, "handle (hex)", &entry.Hobj, static_cast<std::int32_t>(sizeof entry.Hobj), AEXT_HERE);
        debugString(area, "object name ", entry.ObjectName, AEXT_HERE);
    }
}

// Makes room for one more entry so that a free entry still follows it.
// Returns -1 (message 1010, the list unchanged) when it cannot grow.
int EnsureRoom(CommonArea* area) {
    if (area->HandleListCapacity > area->HandleListCount + 1) {
        return 0;
    }
    const std::int32_t capacity = area->HandleListCapacity;
    const std::int32_t step = capacity > FirstCapacity ? capacity : FirstCapacity;
    auto* grown = capacity <= INT32_MAX - step
                      ? static_cast<QueueHandleListEntry*>(
                            std::calloc(static_cast<std::size_t>(capacity + step), sizeof(QueueHandleListEntry)))
                      : nullptr;
    if (grown == nullptr) {
        PutMessage(area, 1010, SysErrorNoMemory());
        return -1;
    }
    if (area->HandleList != nullptr && area->HandleListCount > 0) {
        std::memcpy(grown, area->HandleList,
                    static_cast<std::size_t>(area->HandleListCount) * sizeof(QueueHandleListEntry));
    }
    std::free(area->HandleList);
    area->HandleList = grown;
    area->HandleListCapacity = capacity + step;
    if (area->DebugFlag) {
        debugInt64(area, "new malloc size - ZK handle list",
                   static_cast<std::int64_t>(area->HandleListCapacity) *
                       static_cast<std::int64_t>(sizeof(QueueHandleListEntry)),
                   AEXT_HERE);
    }
    return 0;
}

// The index of the entry with the handle or, when none has it, -1 in mode
// 1 and the index where it belongs in any other mode: halving down to a
// small window, then a scan.
std::int32_t LocateHandle(const CommonArea* area, std::int32_t handle, int mode) {
    const QueueHandleListEntry* list = area->HandleList;
    std::int32_t low = 0;
    std::int32_t high = area->HandleListCount - 1;
    while (high - low >= ScanWindow) {
        std::int32_t middle = low + (high - low) / 2;
        if (handle < list[middle].Hobj) {
            high = middle;
        } else if (handle > list[middle].Hobj) {
            low = middle;
        } else {
            low = middle;
            high = middle;
        }
    }
    for (std::int32_t i = low; i <= high; ++i) {
        if (list[i].Hobj == handle) {
            return i;
        }
        if (list[i].Hobj > handle) {
            return mode == 1 ? -1 : i;
        }
    }
    return mode == 1 ? -1 : high + 1;
}

// Moves the last entry to the index, the entries from there on up by one.
void MoveLastEntryTo(CommonArea* area, std::int32_t index) {
    std::int32_t last = area->HandleListCount - 1;
    if (index < 0 || index >= last) {
        return;
    }
    QueueHandleListEntry* list = area->HandleList;
    QueueHandleListEntry moved = list[last];
    std::memmove(list + index + 1, list + index, static_cast<std::size_t>(last - index) * sizeof *list);
    list[index] = moved;
}

}  // namespace

void queueHandleListAddEntry(CommonArea* area, const char* name, std::uint8_t open, std::uint8_t close,
                             std::uint8_t put, std::uint8_t get, std::uint8_t inq, std::uint8_t set) {
    if (EnsureRoom(area) != 0) {
        area->HandleListPendingFlag = 0;
        return;
    }
    QueueHandleListEntry* entry = &area->HandleList[area->HandleListCount];
    ClearEntry(entry);
    CopyName(entry->ObjectName, name);
    entry->OpenTraced = open;
    entry->CloseTraced = close;
    entry->PutTraced = put;
    entry->GetTraced = get;
    entry->InqTraced = inq;
    entry->SetTraced = set;
    ++area->HandleListCount;
    area->HandleListPendingFlag = 1;
}

int queueHandleListSetHandleToLastEntry(CommonArea* area, std::int32_t handle, const char* name,
                                        const char* resolvedName) {
    CopyName(area->CurrentObjectName, name);
    CopyName(area->CurrentResolvedName, resolvedName);
    if (std::strcmp(area->CurrentResolvedName, area->CurrentObjectName) == 0) {
        area->CurrentResolvedName[0] = '\0';
    }
    if (area->HandleListCount < 1) {
        PutMessage(area, 1, 0, "Invalid handle count in queueHandleListSetHandleToLastEntry.");
        return -1;
    }
    if (!area->HandleListPendingFlag) {
        // The add of this open failed (and was reported): the last entry
        // belongs to another open.
        return -1;
    }
    QueueHandleListEntry* last = &area->HandleList[area->HandleListCount - 1];
    last->Hobj = handle;
    CopyName(last->ObjectName, name);
    if (resolvedName != nullptr) {
        CopyName(last->ResolvedName, resolvedName);
    }
    area->HandleListPendingFlag = 0;
    MoveLastEntryTo(area, LocateHandle(area, handle, 0));
    if (area->DebugFlag) {
        debugInteger(area, "add entry to handle list", area->HandleListCount, AEXT_HERE);
        DebugTable(area);
    }
    return 0;
}

int queueHandleListDeleteLastEntry(CommonArea* area) {
    if (area->HandleListCount < 1) {
        PutMessage(area, 1, 0, "Invalid handle count in queueHandleListDeleteLastEntry.");
        return -1;
    }
    if (!area->HandleListPendingFlag) {
        return -1;
    }
    --area->HandleListCount;
    ClearEntry(&area->HandleList[area->HandleListCount]);
    area->HandleListPendingFlag = 0;
    return 0;
}

std::int32_t queueHandleListSearchEntryByHandle(CommonArea* area, std::int32_t handle, int mode) {
    area->CurrentResolvedName[0] = '\0';
    if (handle == NullHandle || handle == UnusableHandle) {
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, "(null)");
        return -1;
    }
    if (area->HandleListCount < 1 || area->HandleList == nullptr) {
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, "(unknown)");
        return -1;
    }
    std::int32_t index = LocateHandle(area, handle, mode);
    if (index >= 0 && index < area->HandleListCount && area->HandleList[index].Hobj == handle) {
        const QueueHandleListEntry& entry = area->HandleList[index];
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, entry.ObjectName);
        if (std::strcmp(entry.ResolvedName, entry.ObjectName) != 0) {
            CopyText(area->CurrentResolvedName, sizeof area->CurrentResolvedName, entry.ResolvedName);
        }
    }
    return index;
}

void queueHandleListDeleteEntry(CommonArea* area, std::int32_t index) {
    if (index < 0 || index >= area->HandleListCount) {
        return;
    }
    QueueHandleListEntry* list = area->HandleList;
    std::int32_t last = area->HandleListCount - 1;
    if (index == last) {
        area->HandleListPendingFlag = 0;
    }
    std::memmove(list + index, list + index + 1, static_cast<std::size_t>(last - index) * sizeof *list);
    area->HandleListCount = last;
    ClearEntry(&list[last]);
    if (area->DebugFlag) {
        debugInteger(area, "delete entry to handle list", area->HandleListCount, AEXT_HERE);
        DebugTable(area);
    }
}

const char* queueHandleListSearchAliasNameByRealName(CommonArea* area, const char* realName) {
    char name[NameWidth + 1];
    CopyName(name, realName);
    if (name[0] == '\0' || area->HandleListCount < 1 || area->HandleList == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < area->HandleListCount; ++i) {
        const QueueHandleListEntry& entry = area->HandleList[i];
        if (std::strcmp(entry.ResolvedName, name) == 0) {
            return std::strcmp(entry.ObjectName, entry.ResolvedName) != 0 ? entry.ObjectName : nullptr;
        }
    }
    return nullptr;
}
