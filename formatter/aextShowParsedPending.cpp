// Displays still to come: each writes nothing yet.
#include "aextShowParsed.h"

void ShowParsedZkpmr(CommonArea*, const void*, std::int64_t, std::int32_t, std::int32_t) {}
void ShowParsedZkmd(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZkod(CommonArea*, const void*, std::int64_t, CharvValue, CharvValue, CharvValue) {}
void ShowZKCHARV(CommonArea*, const char*, const void*, const void*, std::int64_t, CharvValue) {}
void ShowParsedZkgmo(CommonArea*, const void*, std::int64_t, std::int32_t, std::int32_t) {}
void ShowParsedZkpmo(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZkinqZksetOptionsInt(CommonArea*, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                                    const std::int32_t*) {}
void ShowParsedZkinqZksetOptionsChar(CommonArea*, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                                     const std::int32_t*, std::int32_t, const char*) {}
void ShowParsedMsgData(CommonArea*, const char*, std::int32_t, const void*, std::int32_t) {}
void ShowParsedZkxqh(CommonArea*, const void*, std::int64_t) {}
void ShowTextStringDataRegardingMaximumLrecl(CommonArea*, std::int32_t, const void*, std::int32_t) {}

