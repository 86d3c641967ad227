// Displays still to come: each writes nothing yet.
#include "aextShowParsed.h"

void ShowParsedMsgData(CommonArea*, const char*, std::int32_t, const void*, std::int32_t) {}
void ShowParsedZkxqh(CommonArea*, const void*, std::int64_t) {}

