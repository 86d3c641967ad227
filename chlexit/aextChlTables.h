// Names of the channel exit's flow values: the segment types of client
// flows, the segment flags of client and other flows, and the channel
// types.
//
// TO BE REPLACED by the structure formatter's constant tables, which hold
// these same tables: once they are built in, this header and
// aextChlTables.cpp go and the channel exit includes the formatter's.
#ifndef AEXT_CHL_TABLES_H
#define AEXT_CHL_TABLES_H

#include "aextTableTypes.h"

extern const ConstantByteEntry Constant_ApiCallType[];
extern const ConstantByteEntry Constant_ZkiSegmentStatus[];
extern const ConstantByteEntry Constant_SendReceiveSegmentStatus[];
extern const ConstantIntEntry Constant_Zkcht[];

#endif
