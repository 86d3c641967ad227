// The constant tables that the trace runtime itself reads.
#ifndef AEXT_RUNTIME_TABLES_H
#define AEXT_RUNTIME_TABLES_H

#include "aextTableTypes.h"

extern const ConstantIntEntry Constant_Function[];
extern const ConstantIntEntry Constant_ExitReason[];
extern const ConstantIntEntry Constant_ChlExitId[];
extern const ConstantIntEntry Constant_Zkrc[];
extern const ConstantIntEntry Constant_Xarc[];
extern const ConstantIntEntry Constant_Axrc[];
extern const ConstantIntEntry Constant_Ccsid_description[];
extern const CcsidRangeEntry CcsidRangeTable[];
extern const LocaleCcsidEntry LocaleCcsidTable[];
extern const unsigned char ZkObjectNameToFileNameTable[256];
extern const unsigned char GraphicHexUpper4Bits[256];
extern const unsigned char GraphicHexLower4Bits[256];

// The message catalogue and the system error names (aextMessageTable.cpp).
extern const MessageEntry MessageTableMonitorTool[];
extern const ErrnoMessageEntry MessageTable[];

#endif
