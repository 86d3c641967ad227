// The display CCSID from the locale named by the environment. The
// process's locale is never set or changed here.
#include <cstring>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextSystem.h"

namespace {

constexpr std::size_t LocaleBufferSize = EnvValueSize;

bool EndsWith(const char* text, const char* suffix) {
    std::size_t textLength = std::strlen(text);
    std::size_t suffixLength = std::strlen(suffix);
    return textLength >= suffixLength && std::strcmp(text + textLength - suffixLength, suffix) == 0;
}

// The CCSID of a locale name; 0 when none is known.
std::int32_t CcsidOfLocaleName(const char* name) {
    if (EndsWith(name, ".UTF-8") || EndsWith(name, ".utf8")) {
        return 1208;
    }
    for (const LocaleCcsidEntry* row = LocaleCcsidTable; row->LocaleName[0] != '\0'; ++row) {
        if (std::strcmp(row->LocaleName, name) == 0) {
            return static_cast<std::int32_t>(row->Ccsid);
        }
    }
    return 0;
}

}  // namespace

#if defined(JW_WINDOWS)
// The system's environment, read in 99 bytes: a value of 99 characters or
// more is taken as empty.
char* GetEnvValue(const char* name, char* buffer) {
    std::size_t length = SysReadEnvironmentVariable(name, buffer, LocaleBufferSize);
    if (!EnvValueIsKept(length)) {
        buffer[0] = '\0';
        return length == 0 ? nullptr : buffer;
    }
    return buffer;
}
#else
char* GetEnvValue(const char* name, char* buffer) {
    buffer[0] = '\0';
    const char* value = SysGetEnv(name);
    if (value == nullptr) {
        return nullptr;
    }
    if (std::strlen(value) < LocaleBufferSize) {
        CopyText(buffer, LocaleBufferSize, value);
    }
    return buffer;
}
#endif

char* GetEnvLocale(char* categoryName, char* buffer) {
    static constexpr const char* Variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* variable : Variables) {
        const char* value = SysGetEnv(variable);
        if (value != nullptr && value[0] != '\0' && std::strlen(value) < LocaleBufferSize) {
            CopyText(buffer, LocaleBufferSize, value);
            std::strcpy(categoryName, std::strcmp(variable, "LC_ALL") == 0 ? "LC_ALL" : "LC_MESSAGES");
            return buffer;
        }
    }
    buffer[0] = '\0';
    return nullptr;
}

#if defined(JW_WINDOWS)
std::int32_t SelectCcsidByLocaleOrCodePage(char* name, std::uint32_t consoleCodePage) {
    // LC_ALL, then LANG; without a name that gives a CCSID, the console's
    // output code page.
    if (name[0] == '\0') {
        GetEnvValue("LC_ALL", name);
        if (name[0] == '\0') {
            GetEnvValue("LANG", name);
        }
    }
    std::int32_t ccsid = name[0] != '\0' ? CcsidOfLocaleName(name) : 0;
    return ccsid != 0 ? ccsid : static_cast<std::int32_t>(consoleCodePage);
}
#endif

std::int32_t SelectCcsidByLocale(char* name) {
#if defined(JW_WINDOWS)
    return SelectCcsidByLocaleOrCodePage(name, SysGetConsoleOutputCodePage());
#else
    if (name[0] == '\0') {
        char category[16];
        if (GetEnvLocale(category, name) == nullptr) {
            GetEnvValue("LC_ALL", name);
            if (name[0] == '\0') {
                GetEnvValue("LANG", name);
            }
        }
        if (name[0] == '\0') {
            return 0;
        }
    }
    return CcsidOfLocaleName(name);
#endif
}
