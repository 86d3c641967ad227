// Displays still to come: each writes nothing yet.
#include "aextShowParsed.h"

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

