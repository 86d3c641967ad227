// Dumps of the queue manager's structures, each sized by its version, and
// of the message data; followed by their parsed display when
// ShowParsedData is yes.
#ifndef AEXT_ZK_PARMS_H
#define AEXT_ZK_PARMS_H

#include <cstddef>
#include <cstdint>

#include "aextCommonArea.h"
#include "aextPutTraceData.h"
#include "zkExit.h"
#include "zkStructures.h"

// The dump of one kind of structure: its notice name, its dump label and
// its length by version (zkStructures.h rows: a version below 1 has the
// first version's length, one above the newest the newest's). A version
// above the newest row's is reported before the dump. OrderedByVersion:
// the structure carries no Encoding of its own (ZKMD, ZKOD, ZKGMO, ZKPMO),
// and its byte order and Version are those its Version decides
// (ZkDecideVersionOrder); every other structure is read in this machine's
// order.
struct StructureShape {
    const char* Name;
    const char* Label;
    const ZkVersionLength* Rows;
    std::size_t RowCount;
    bool OrderedByVersion;

    constexpr std::int32_t NewestVersion() const { return Rows[RowCount - 1].Version; }
};

template <std::size_t N>
constexpr StructureShape ShapeOfLengths(const char* name, const char* label, const ZkVersionLength (&rows)[N]) {
    return StructureShape{name, label, rows, N, false};
}

template <std::size_t N>
constexpr StructureShape ShapeOrderedByVersion(const char* name, const char* label, const ZkVersionLength (&rows)[N]) {
    return StructureShape{name, label, rows, N, true};
}

// The dump of a structure that a verb passes, sized by its version after
// the notice of a version above the known ones; the title alone when the
// application passed none. The length dumped, or -1 when there was none.
std::int32_t DumpStructure(CommonArea* area, const StructureShape& shape, const void* image);

void ShowZKMD(CommonArea* area, const void* msgDesc);
void ShowZKGMO(CommonArea* area, const void* getOptions, ZkInt exitReason, ZkInt compCode);
void ShowZKPMO(CommonArea* area, const void* putOptions);
void ShowZKOD(CommonArea* area, const void* objectDesc);
void ShowZKBO(CommonArea* area, const void* beginOptions);
void ShowZKCNO(CommonArea* area, const void* connectOptions);
// ppMsgDesc and ppBuffer are the addresses of the descriptor and buffer
// pointers as the verb received them; length is the data length to show
// (computed in 64 bits by the caller), maximum the setting that caps it.
void ShowMsgContent(CommonArea* area, void* const* ppMsgDesc, void* const* ppBuffer, std::int64_t length,
                    std::int32_t maximum);

// Dumps a copy of length bytes (at most capacity) of image with its secret
// fields masked (MaskSecretFields); the title names image's own address.
void PutMaskedDump(CommonArea* area, const char* label, const unsigned char* image, std::int32_t length,
                   unsigned char* copy, std::int32_t capacity, const SecretField* secrets, std::size_t secretCount);

#endif
