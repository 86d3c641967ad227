// Displays still to come: each writes nothing yet.
#include "aextShowParsed.h"

void ShowParsedZkinqZksetOptionsInt(CommonArea*, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                                    const std::int32_t*) {}
void ShowParsedZkinqZksetOptionsChar(CommonArea*, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                                     const std::int32_t*, std::int32_t, const char*) {}
void ShowParsedMsgData(CommonArea*, const char*, std::int32_t, const void*, std::int32_t) {}
void ShowParsedZkxqh(CommonArea*, const void*, std::int64_t) {}

