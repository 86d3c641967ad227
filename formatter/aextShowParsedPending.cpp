// FOUNDATION STAND-IN: the structure formatter's displays write nothing
// yet; the formatter's modules replace this file.
#include "aextShowParsed.h"

void ShowParsedZkoo(CommonArea*, std::int32_t) {}
void ShowParsedZkco(CommonArea*, std::int32_t) {}
void ShowParsedZkrr(CommonArea*, const void*, std::int32_t) {}
void ShowParsedZkor(CommonArea*, const void*, std::int32_t) {}
void ShowParsedZkmd(CommonArea*, const void*) {}
void ShowParsedZkod(CommonArea*, const void*, const void*, const void*, const void*) {}
void ShowParsedZkcno(CommonArea*, const void*) {}
void ShowParsedZkcd(CommonArea*, const void*) {}
void ShowParsedZksco(CommonArea*, const void*) {}
void ShowParsedZkair(CommonArea*, const void*) {}
void ShowParsedZkcsp(CommonArea*, const void*) {}
void ShowParsedLDAPUserName(CommonArea*, const void*, std::int32_t) {}
void ShowParsedZkgmo(CommonArea*, const void*, std::int32_t, std::int32_t) {}
void ShowParsedZkpmo(CommonArea*, const void*) {}
void ShowParsedZkpmr(CommonArea*, const void*, std::int32_t, std::int32_t) {}
void ShowParsedZkinqZksetOptionsInt(CommonArea*, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                                    const std::int32_t*) {}
void ShowParsedZkinqZksetOptionsChar(CommonArea*, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                                     const std::int32_t*, std::int32_t, const char*) {}
void ShowParsedZkxqh(CommonArea*, const void*) {}
void ShowParsedMsgData(CommonArea*, const char*, std::int32_t, const void*, std::int32_t) {}
