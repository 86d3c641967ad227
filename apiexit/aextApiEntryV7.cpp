// Before and after functions of the subscription, status and callback verbs.
//
// FOUNDATION STAND-IN: the functions are registered and pass every call
// through untouched; their records replace these bodies.
//
// SetTopicString, the display text of a topic, is used by the open's after
// function for topic objects and by the subscription functions.
#include <cstring>
#include <string_view>

#include "aextApiEntry.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"

namespace {

constexpr std::size_t TopicWorkSize = 99;  // 98 characters and a zero
constexpr std::size_t TopicNameWidth = 48;
constexpr std::size_t TopicShownLength = 48;
constexpr std::size_t TopicCutLength = 46;
constexpr ZkInt NullTerminated = -1;

// The characters a ZKCHARV describes: at VSPtr, else at the structure's
// start plus VSOffset, else none.
const char* CharvText(const void* charv, const void* base) {
    const void* pointer = ZkGetPointer(charv, ZkCharv::VSPtr);
    if (pointer != nullptr) {
        return static_cast<const char*>(pointer);
    }
    const ZkInt offset = ZkGetInt32(charv, ZkCharv::VSOffset);
    if (offset > 0 && base != nullptr) {  // a string lies after its structure's start
        return static_cast<const char*>(base) + offset;
    }
    return nullptr;
}

// How many of those characters to take: VSLength of them, or those before
// the zero when VSLength says the string is zero-terminated; never more
// than room, so the string is not read beyond what can be shown.
std::size_t CharvTextLength(const void* charv, const char* text, std::size_t room) {
    const ZkInt length = ZkGetInt32(charv, ZkCharv::VSLength);
    if (length == NullTerminated) {
        return strnlen(text, room);
    }
    if (length <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(length) < room ? static_cast<std::size_t>(length) : room;
}

}  // namespace

void SetTopicString(CommonArea*, const char* objectName, const void* charv, const void* base, char* out,
                    std::size_t size) {
    char text[TopicWorkSize];
    LineWriter head(text, sizeof text);
    head.Append("(topic) ");
    if (objectName != nullptr) {
        head.Append(std::string_view(objectName, strnlen(objectName, TopicNameWidth)));
    }
    StringTrim(text);
    if (charv != nullptr) {
        const std::size_t used = std::strlen(text);
        const std::size_t room = sizeof text - 1 - used;
        LineWriter tail(text + used, sizeof text - used);
        tail.AppendChar(' ');
        const char* string = CharvText(charv, base);
        if (string != nullptr) {
            tail.Append(std::string_view(string, CharvTextLength(charv, string, room)));
        }
        StringTrim(text);
    }
    if (std::strlen(text) > TopicShownLength) {
        text[TopicCutLength] = '.';
        text[TopicCutLength + 1] = '.';
        text[TopicCutLength + 2] = '\0';
    }
    if (out != nullptr) {
        CopyText(out, size, text);
    }
}

extern "C" {

void StatBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void StatAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void SubBefore(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt**, ZkInt**, ZkInt*, ZkInt*) {}
void SubAfter(ZKAXP*, ZKAXC*, ZkInt*, void**, ZkInt**, ZkInt**, ZkInt*, ZkInt*) {}
void SubrqBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void SubrqAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void CtlBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void CtlAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, ZkInt*) {}
void CbBefore(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, void**, void**, ZkInt*, ZkInt*) {}
void CbAfter(ZKAXP*, ZKAXC*, ZkInt*, ZkInt*, void**, ZkInt*, void**, void**, ZkInt*, ZkInt*) {}
void CallbackBefore(ZKAXP*, ZKAXC*, ZkInt*, void**, void**, void**, void**) {}
void CallbackAfter(ZKAXP*, ZKAXC*, ZkInt*, void**, void**, void**, void**) {}

}  // extern "C"
