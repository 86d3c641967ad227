// Constant tables of the structure formatter that the exits' start-up and
// profile read.
#ifndef AEXT_FORMATTER_TABLES_H
#define AEXT_FORMATTER_TABLES_H

#include "aextTableTypes.h"

extern const ConstantIntEntry Constant_ApiCallerType[];
extern const ConstantIntEntry Constant_Environment[];
extern const ConstantIntEntry Constant_ApplType[];
extern const ConstantStringEntry Constant_Module_Name[];
extern const ConstantStringEntry Constant_MsgFormat[];

#endif
