// Displays still to come: each writes nothing yet.
#include "aextShowParsed.h"

void ShowParsedZkpmr(CommonArea*, const void*, std::int64_t, std::int32_t, std::int32_t) {}
void ShowParsedZkmd(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZkod(CommonArea*, const void*, std::int64_t, CharvValue, CharvValue, CharvValue) {}
void ShowZKCHARV(CommonArea*, const char*, const void*, const void*, std::int64_t, CharvValue) {}
void ShowParsedZkgmo(CommonArea*, const void*, std::int64_t, std::int32_t, std::int32_t) {}
void ShowParsedZkpmo(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZksd(CommonArea*, const void*, std::int64_t, CharvValue, CharvValue, CharvValue, CharvValue,
                    CharvValue) {}
void ShowParsedZksro(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZkctlo(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZkcbd(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZkcbc(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZksts(CommonArea*, const void*, std::int64_t) {}
void ShowParsedZksr(CommonArea*, std::int32_t) {}
void ShowParsedZkop(CommonArea*, std::int32_t) {}
void ShowParsedZkstatType(CommonArea*, const char*, std::int32_t) {}
void ShowParsedMsgData(CommonArea*, const char*, std::int32_t, const void*, std::int32_t) {}
void ShowParsedZkxqh(CommonArea*, const void*, std::int64_t) {}
void ShowTextStringDataRegardingMaximumLrecl(CommonArea*, std::int32_t, const void*, std::int32_t) {}

