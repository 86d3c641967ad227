// The character shapes of the display CCSID, which decide the bytes that
// the dumps show as characters.
#include <cstring>

#include "aextCommon.h"
#include "aextRuntimeTables.h"

namespace {

constexpr int MaxShapes = 9;
constexpr int BytePositions = 5;
constexpr std::uint8_t Allowed = 1;
constexpr std::uint8_t EndMark = 2;

void FillShape(CodeRangeMap* map, int shape, const CcsidRangeEntry& row) {
    for (int position = 0; position < BytePositions; ++position) {
        const CcsidRangePair& pair = row.Pairs[position];
        if (pair.High == 0) {
            map->Marks[shape][position][0] = EndMark;
            continue;
        }
        for (int value = pair.Low; value <= pair.High; ++value) {
            map->Marks[shape][position][value] = Allowed;
        }
    }
}

}  // namespace

void SetValueForCodeRangeCheck(CommonArea* area) {
    CodeRangeMap* map = &area->CodeRange;
    // Zeroing first means only bytes that a row allows carry mark 1, and every SingleByte entry
    // starts at 0.
    std::memset(map, 0, sizeof *map);
    std::int32_t ccsid = area->ParmValue.ShowHexCharCcsid;
    int shapes = 0;
    const CcsidRangeEntry* row = CcsidRangeTable;
    // The table ends at a row whose Ccsid is 0. At most 9 rows of the CCSID are kept, so Marks[9]
    // still has room for the list's end mark.
    for (; row->Ccsid != 0; ++row) {
        if (row->Ccsid == ccsid && shapes < MaxShapes) {
            FillShape(map, shapes++, *row);
        }
    }
    if (shapes == 0) {
        // After the loop, row points at the end row, which serves as the shape for an unknown
        // CCSID.
        FillShape(map, 0, *row);  // the end row: the default shape
        shapes = 1;
    }
    map->Marks[shapes][0][0] = EndMark;
    // Byte 0 is skipped because its entries hold end marks, so SingleByte[0] stays 0.
    for (int value = 1; value < 256; ++value) {
        for (int shape = 0; shape < shapes; ++shape) {
            if (map->Marks[shape][0][value] == Allowed) {
                // The first shape that allows the byte decides. For example, if shape 0 allows
                // 0x41 at position 0 and its position 1 has High 0, SingleByte[0x41] becomes 1.
                map->SingleByte[value] = map->Marks[shape][1][0] == EndMark ? 1 : 0;
                break;
            }
        }
    }
}
