// Random and truncated flows for the channel exit's decoding and records,
// under AddressSanitizer (the "fuzz" preset, libFuzzer). The first two
// bytes of an input choose the channel and the settings; the rest is the
// agent buffer, whose data length may claim more or fewer bytes than it
// holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "aextChannel.h"
#include "aextCommon.h"
#include "aextParmFile.h"

namespace {

constexpr std::int32_t WriteBufferSize = 10000;
constexpr std::int32_t HandleListCapacity = 100;
constexpr std::int32_t HandleListResetCount = 1000;
constexpr std::int32_t MaximumLengths[] = {-1, 0, 8, 100};

// The area every input is traced into: its trace goes to /dev/null in one
// stream that never switches files.
CommonArea* TheArea() {
    static CommonArea* area = [] {
        auto* block = static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(WriteBufferSize)));
        SetParmValueDefaults(&block->ParmValue);
        block->ParmValue.WriteStream = 1;
        block->ParmValue.MaxFileSize = 0;
        block->ParmValue.ShowZkVersion = 0;
        block->ExitKind = ExitKindChannel;
        block->TraceActiveFlag = 1;
        block->ProcessNameMatchFlag = 1;
        block->RealProcessId = SysGetProcessId();
        block->RealThreadId = GetRealThreadId();
        std::strcpy(block->TraceDirectory, "/dev/");
        std::strcpy(block->TraceFilePath, "/dev/null");
        block->TraceStream = std::fopen("/dev/null", "w");
        block->HandleList =
            static_cast<QueueHandleListEntry*>(std::calloc(HandleListCapacity, sizeof(QueueHandleListEntry)));
        block->HandleListCapacity = HandleListCapacity;
        SetValueForCodeRangeCheck(block);
        return block;
    }();
    return area;
}

std::vector<unsigned char> Definition(ZkInt channelType) {
    std::vector<unsigned char> cd(ZkCd::LengthOfVersion(1), ' ');
    ZkSetInt32(cd.data(), ZkCd::Version, 1);
    ZkSetInt32(cd.data(), ZkCd::ChannelType, channelType);
    return cd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    CommonArea* area = TheArea();
    const std::uint8_t choice = data[0];
    area->ParmValue.ShowSummaryOnly = (choice & 0x02) != 0;
    area->ParmValue.ShowPerformanceOnly = (choice & 0x04) != 0;
    area->ParmValue.ShowMaxDataLengthChannel = MaximumLengths[data[1] & 0x03];
    if (area->HandleListCount > HandleListResetCount) {
        area->HandleListCount = 0;
        area->HandleListPendingFlag = 0;
    }
    static std::vector<unsigned char> client = Definition(ZKCHT_SVRCONN);
    static std::vector<unsigned char> sender = Definition(ZKCHT_SENDER);
    std::vector<unsigned char> parms(ZkCxp::KnownLength, 0);
    ZkSetInt32(parms.data(), ZkCxp::ExitId, (choice & 0x10) != 0 ? ZKXT_CHANNEL_SEND_EXIT : ZKXT_CHANNEL_RCV_EXIT);
    ZkSetInt32(parms.data(), ZkCxp::ExitReason, (choice & 0x08) != 0 ? ZKXR_MSG : ZKXR_XMIT);
    // The flow alone in a buffer of its own size, so that any read beyond
    // it is caught.
    const std::size_t length = size - 2;
    std::vector<unsigned char> buffer(data + 2, data + size);
    ZkInt agentBufferLength = static_cast<ZkInt>(length);
    ZkInt dataLength = (choice & 0x20) != 0 ? agentBufferLength + 1000 : agentBufferLength - (data[1] >> 2);
    auto* cd = reinterpret_cast<ZKCD*>(((choice & 0x01) != 0 ? client : sender).data());
    area->FlowDataLength = dataLength;
    TraceProcessData(area, reinterpret_cast<ZKCXP*>(parms.data()), cd, &dataLength, &agentBufferLength,
                     length > 0 ? buffer.data() : nullptr);
    return 0;
}
