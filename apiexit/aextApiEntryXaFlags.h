// The names of the flag bits of an XA call, as one parsed display line.
// Built alone into the reformat utility, which shows the "flags:0x" lines
// of the XA calls in a trace: it needs only the runtime and the formatter.
#ifndef AEXT_API_ENTRY_XA_FLAGS_H
#define AEXT_API_ENTRY_XA_FLAGS_H

#include <cstdint>

#include "aextCommonArea.h"

// "|> flags ...: " and the names of the set bits joined by " / ", or
// TMNOFLAGS when none of the named bits is set; other bits are ignored.
void ShowParsedXaFlags(CommonArea* area, std::int32_t flags);

#endif
