// Command lines of the Windows build: a word quoted in the standard form
// of the Windows command line, and the compression command with its "$"
// replaced by the file's path.
#include <cstring>

#include "aextWinLogic.h"

int QuoteForCommandLine(char* out, std::size_t size, const char* word) {
    std::size_t used = 0;
    auto put = [&](char c, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (used + 1 >= size) {
                return false;
            }
            out[used++] = c;
        }
        return true;
    };
    if (!put('"', 1)) {
        return -1;
    }
    std::size_t backslashes = 0;
    for (const char* c = word; *c != '\0'; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped;
        // elsewhere they stand for themselves.
        bool ok = *c == '"' ? put('\\', backslashes * 2 + 1) && put('"', 1) : put('\\', backslashes) && put(*c, 1);
        if (!ok) {
            return -1;
        }
        backslashes = 0;
    }
    if (!put('\\', backslashes * 2) || !put('"', 1)) {
        return -1;
    }
    out[used] = '\0';
    return 0;
}

int BuildWindowsCompressCommand(char* out, std::size_t size, const char* pattern, const char* path) {
    char quoted[2 * MaxCommandLength + 4];
    if (size == 0 || QuoteForCommandLine(quoted, sizeof quoted, path) != 0) {
        return -1;
    }
    std::size_t quotedLength = std::strlen(quoted);
    std::size_t limit = size - 1 < MaxCommandLength ? size - 1 : MaxCommandLength;
    std::size_t used = 0;
    for (const char* c = pattern; *c != '\0'; ++c) {
        const char* piece = *c == '$' ? quoted : c;
        std::size_t pieceLength = *c == '$' ? quotedLength : 1;
        if (used + pieceLength > limit) {
            return -1;
        }
        std::memcpy(out + used, piece, pieceLength);
        used += pieceLength;
    }
    out[used] = '\0';
    return 0;
}

bool EnvValueIsKept(std::size_t reportedLength) {
    return reportedLength > 0 && reportedLength < EnvValueLimit;
}
