// The texts of the compression command for the POSIX shell and for a
// Windows command line, and the text decisions of the Windows program
// search.
#include "aextCommandText.h"

#include <cstring>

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
    bool Put(std::string_view piece) {
        for (char c : piece) {
            if (!Put(c)) {
                return false;
            }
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
bool PutQuotedBody(CommandText* text, std::string_view word, bool closingQuoteFollows) {
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        const bool ok = c == '"' ? text->Put('\\', backslashes * 2 + 1) && text->Put('"')
                                 : text->Put('\\', backslashes) && text->Put(c);
        if (!ok) {
            return false;
        }
        backslashes = 0;
    }
    return text->Put('\\', closingQuoteFollows ? backslashes * 2 : backslashes);
}

// A word in double quotes of its own, after the operator's backslashes
// that stand right before it: those are written once more, so that,
// doubled before the opening quote, they stay backslashes of the word.
bool PutQuotedWord(CommandText* text, std::string_view word, std::size_t backslashesBefore) {
    return text->Put('\\', backslashesBefore) && text->Put('"') && PutQuotedBody(text, word, true) && text->Put('"');
}

bool StartsWord(const char* pattern, const char* at) {
    return at == pattern || at[-1] == ' ' || at[-1] == '\t';
}

// The text between two single quotes with each "$" replaced by the path,
// into out (MaxCommandLength characters at most). false when it is longer.
bool ExpandQuotedRun(std::string_view run, std::string_view path, char* out, std::size_t* length) {
    CommandText expanded(out, MaxCommandLength);
    for (char c : run) {
        if (!(c == '$' ? expanded.Put(path) : expanded.Put(c))) {
            return false;
        }
    }
    expanded.End();
    *length = std::strlen(out);
    return true;
}

bool HasExtension(std::string_view name) {
    const std::size_t separator = name.find_last_of("\\/:");
    const std::size_t dot = name.find_last_of('.');
    return dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator);
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

int BuildShellCompressCommand(char* out, std::size_t size, const char* pattern) {
    if (size == 0) {
        return -1;
    }
    enum class Quoting { None, Single, Double };
    Quoting quoting = Quoting::None;
    CommandText text(out, size - 1);
    for (const char* c = pattern; *c != '\0'; ++c) {
        // A backslash outside single quotes takes the next character with
        // it: an escaped quote opens or closes nothing.
        const bool escaped = *c == '\\' && quoting != Quoting::Single && c[1] != '\0';
        if (escaped) {
            ++c;
        }
        std::string_view piece(escaped ? c - 1 : c, escaped ? 2 : 1);
        if (*c == '$') {
            piece = quoting == Quoting::None ? "\"${1}\"" : (quoting == Quoting::Double ? "${1}" : "'\"${1}\"'");
        } else if (!escaped && *c == '\'' && quoting != Quoting::Double) {
            quoting = quoting == Quoting::Single ? Quoting::None : Quoting::Single;
        } else if (!escaped && *c == '"' && quoting != Quoting::Single) {
            quoting = quoting == Quoting::Double ? Quoting::None : Quoting::Double;
        }
        if (!text.Put(piece)) {
            return -1;
        }
    }
    text.End();
    return 0;
}

int QuoteForCommandLine(char* out, std::size_t size, const char* word) {
    if (size == 0) {
        return -1;
    }
    CommandText text(out, size - 1);
    if (!PutQuotedWord(&text, word, 0)) {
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
        const char* closing = !inQuotes && *c == '\'' ? std::strchr(c + 1, '\'') : nullptr;
        if (!inQuotes && *c == '\\' && c[1] == '$' && StartsWord(pattern, c)) {
            continue;  // "\$": the "$" itself, as the shell takes it
        }
        if (closing != nullptr && std::memchr(c + 1, '$', static_cast<std::size_t>(closing - c - 1)) != nullptr) {
            char run[MaxCommandLength + 1];
            std::size_t length = 0;
            ok = ExpandQuotedRun(std::string_view(c + 1, static_cast<std::size_t>(closing - c - 1)), path, run,
                                 &length) &&
                 PutQuotedWord(&text, std::string_view(run, length), backslashes);
            c = closing;
        } else if (*c == '$') {
            // Already in quotes, the path joins them as it stands; elsewhere
            // it is quoted as a word of its own.
            ok = inQuotes ? PutQuotedBody(&text, path, c[1] == '"') : PutQuotedWord(&text, path, backslashes);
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

std::size_t CommandProgramWord(const char* commandLine, char* word, std::size_t size) {
    const char* c = commandLine;
    const bool quoted = *c == '"';
    if (quoted) {
        ++c;
    }
    std::size_t length = 0;
    for (; *c != '\0' && (quoted ? *c != '"' : *c != ' ' && *c != '\t'); ++c) {
        if (length + 1 >= size) {
            return 0;
        }
        word[length++] = *c;
    }
    if (size > 0) {
        word[length] = '\0';
    }
    return length;
}

bool ProgramNamesDirectory(std::string_view program) {
    return program.find_first_of("\\/:") != std::string_view::npos;
}

bool IsAbsoluteDirectory(std::string_view entry) {
    const bool drive = entry.size() >= 3 && entry[1] == ':' && IsSeparator(entry[2]) &&
                       ((entry[0] >= 'A' && entry[0] <= 'Z') || (entry[0] >= 'a' && entry[0] <= 'z'));
    const bool share = entry.size() >= 3 && IsSeparator(entry[0]) && IsSeparator(entry[1]) && !IsSeparator(entry[2]);
    return drive || share;
}

bool NextPathCandidate(std::string_view* pathList, std::string_view program, char* out, std::size_t size) {
    while (!pathList->empty()) {
        const std::size_t end = pathList->find(';');
        const std::string_view entry = pathList->substr(0, end);
        pathList->remove_prefix(end == std::string_view::npos ? pathList->size() : end + 1);
        if (!IsAbsoluteDirectory(entry) || size == 0) {
            continue;
        }
        CommandText text(out, size - 1);
        if (text.Put(entry) && (IsSeparator(entry.back()) || text.Put('\\')) && text.Put(program) &&
            (HasExtension(program) || text.Put(".exe"))) {
            text.End();
            return true;
        }
    }
    return false;
}

bool IsBatchFileName(std::string_view path) {
    if (path.size() < 4 || path[path.size() - 4] != '.') {
        return false;
    }
    char extension[4] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = path[path.size() - 3 + i];
        extension[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::strcmp(extension, "bat") == 0 || std::strcmp(extension, "cmd") == 0;
}
