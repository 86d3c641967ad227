// Command lines of the Windows build: a word quoted in the standard form
// of the Windows command line, and the compression command with its "$"
// replaced by the file's path.
#include <cstring>

#include "aextWinLogic.h"

namespace {

// Appends characters to a command line of at most limit characters.
class CommandText {
public:
    CommandText(char* out, std::size_t limit) : out_(out), limit_(limit) {}
    bool Put(char c, std::size_t count = 1) {
        for (std::size_t i = 0; i < count; ++i) {
            if (used_ >= limit_) {
                return false;
            }
            out_[used_++] = c;
        }
        return true;
    }
    void End() { out_[used_] = '\0'; }

private:
    char* out_;
    std::size_t limit_;
    std::size_t used_ = 0;
};

// The characters of a word inside double quotes: backslashes before a
// quote are doubled and the quote escaped, and so are the backslashes at
// its end when a closing quote follows; elsewhere they stand for
// themselves.
bool PutQuotedBody(CommandText* text, const char* word, bool closingQuoteFollows) {
    std::size_t backslashes = 0;
    for (const char* c = word; *c != '\0'; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        const bool ok = *c == '"' ? text->Put('\\', backslashes * 2 + 1) && text->Put('"')
                                  : text->Put('\\', backslashes) && text->Put(*c);
        if (!ok) {
            return false;
        }
        backslashes = 0;
    }
    return text->Put('\\', closingQuoteFollows ? backslashes * 2 : backslashes);
}

}  // namespace

int QuoteForCommandLine(char* out, std::size_t size, const char* word) {
    if (size == 0) {
        return -1;
    }
    CommandText text(out, size - 1);
    if (!text.Put('"') || !PutQuotedBody(&text, word, true) || !text.Put('"')) {
        return -1;
    }
    text.End();
    return 0;
}

int BuildWindowsCompressCommand(char* out, std::size_t size, const char* pattern, const char* path) {
    if (size == 0) {
        return -1;
    }
    CommandText text(out, size - 1 < MaxCommandLength ? size - 1 : MaxCommandLength);
    // Whether the operator's text stands in double quotes at this point: a
    // quote opens or closes them unless an odd number of backslashes
    // escapes it.
    bool inQuotes = false;
    std::size_t backslashes = 0;
    for (const char* c = pattern; *c != '\0'; ++c) {
        bool ok = true;
        if (*c == '$') {
            // Already in quotes, the path joins them as it stands; elsewhere
            // it is quoted as a word of its own.
            ok = inQuotes ? PutQuotedBody(&text, path, c[1] == '"')
                          : text.Put('"') && PutQuotedBody(&text, path, true) && text.Put('"');
        } else {
            ok = text.Put(*c);
            if (*c == '"' && backslashes % 2 == 0) {
                inQuotes = !inQuotes;
            }
        }
        if (!ok) {
            return -1;
        }
        backslashes = *c == '\\' ? backslashes + 1 : 0;
    }
    text.End();
    return 0;
}

bool EnvValueIsKept(std::size_t reportedLength) {
    return reportedLength > 0 && reportedLength < EnvValueLimit;
}
