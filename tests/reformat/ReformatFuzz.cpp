// libFuzzer target: mutated trace files fed to the reformat utility's line
// loop, which must neither crash nor read or write out of bounds whatever
// the titles, rows, counts and option lines say.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "aextCommon.h"
#include "aextReformat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The utility's messages go to standard output: not wanted here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* area = static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(ReformatWriteBufferSize)));
    auto* context = static_cast<ReformatContext*>(std::calloc(1, sizeof(ReformatContext)));
    if (area == nullptr || context == nullptr) {
        std::abort();
    }
    InitializeCommonDataArea(area, context);
    area->ParmValue.ShowHexCharCcsid = 1208;
    SetValueForCodeRangeCheck(area);
    context->InputFileName = "fuzz.txt";
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back('\n');
    context->InputStream = fmemopen(copy.data(), copy.size(), "r");
    area->TraceStream = std::fopen("/dev/null", "w");
    if (context->InputStream != nullptr && area->TraceStream != nullptr) {
        RunLineLoop(area, context);
    }
    if (context->InputStream != nullptr) {
        std::fclose(context->InputStream);
    }
    if (area->TraceStream != nullptr) {
        std::fclose(area->TraceStream);
    }
    ReleaseReformatContext(context);
    std::free(area->HandleList);
    std::free(area);
    std::free(context);
    return 0;
}
