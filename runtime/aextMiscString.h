// Lookups over the constant tables and in-place string editors.
#ifndef AEXT_MISC_STRING_H
#define AEXT_MISC_STRING_H

#include <cstdint>

#include "aextTableTypes.h"

// ---- lookups ------------------------------------------------------------
const char* SearchConstantInt(std::int32_t value, const ConstantIntEntry* table);
const char* SearchConstantByte(std::uint8_t value, const ConstantByteEntry* table);
const char* SearchConstantCcsidString(std::int32_t ccsid, std::uint8_t flag);
std::int32_t SearchConstantIntByString(const char* name, const ConstantIntEntry* table);
// The same, the letters a to z of either name taken in either case.
std::int32_t SearchConstantIntByStringNocase(const char* name, const ConstantIntEntry* table);
const char* SearchConstantString(const char* programName, const ConstantStringEntry* table);
int CompareModuleNameNocase(const char* a, const char* b);

// ---- string editors (in place) ----------------------------------------
void StringTrim(char* text);
void StringTrimTrailing(char* text);
std::int32_t StringEliminateBlank(char* text);
void StringUppershift(char* text, std::int32_t length);
void StringXlateToSevenBitAscii(char* text);
void StringTrimFileNameAndExtractDir(char* path);
void TranslateZkObjectNameToFileName(char* text, std::int32_t length);
// The program name's part of a file name: every byte that a file name of
// this platform cannot hold, or that would place the file in another
// directory, becomes '_': the control bytes (below 0x20, and 0x7F) and '/'
// on every platform, and on Windows also '\', ':', '*', '?', '"', '<', '>'
// and '|'. Every other byte stays, so the name remains recognisable.
void TranslateProgramNameToFileName(char* text);
char* StringReplace(char* position, std::int32_t count, const char* replacement);
std::int32_t StringSearch(const char* text, const char* sought);
std::int32_t StringSearchFromLast(const char* text, const char* sought);
std::int32_t StringWordFindByNum(const char* text, std::int32_t n);
// The characters a ZKCHARV describes: at VSPtr, else at base (the start of
// the structure that holds it) plus VSOffset when that is above 0; else
// none. A negative offset, which would lie before the structure, is no
// data: every reader of a ZKCHARV in the application's memory locates it
// here.
const void* LocateZkcharvData(const void* charv, const void* base);
std::uint32_t CalculateZkcharvDataLength(const void* charv, const void* data, const void* base);

// Copies at most width bytes of a fixed-width field into a buffer of
// width + 1 bytes, stops at a zero byte, and trims the result.
void CopyFixedField(char* out, const char* field, int width);

// Copies a zero-terminated text into a buffer of the given size, cutting
// it when it does not fit.
void CopyText(char* out, std::size_t size, const char* text);

#endif
