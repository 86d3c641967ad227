/*
 * Parses a "qm.ini"-style text for the first stanza of a given name and fills an ExitStanza from
 * its Name, Function, Module and Data keys. The Read variants load a whole file and hand it to the
 * parser, and the ApiExitLocal variants fix the stanza name. Adopt gives an ExitLibrary a stanza
 * and an entry point linked into the program, without opening any library.
 */
#include "zkloader.h"

#include <fstream>
#include <sstream>

namespace zksim {

namespace {

// Returns an empty string for text that is all blanks.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

// ---- configuration -------------------------------------------------------------------

bool ParseExitStanza(const std::string& text, const std::string& stanzaName, ExitStanza* stanza,
                     std::string* error) {
    std::istringstream in(text);
    std::string line;
    bool inStanza = false;
    bool found = false;
    ExitStanza result;
    // Lines starting with '#' or ';' are skipped. A header is a trimmed line ending in ':' with no
    // '='; lines before the wanted header are ignored, and the next header after it ends the scan,
    // so only the first stanza of that name counts. Keys match case-sensitively, unknown keys are
    // ignored, and a repeated key keeps its last value: "Module = a" then "Module = b" gives "b".
    while (std::getline(in, line)) {
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') {
            continue;
        }
        if (trimmed.back() == ':' && trimmed.find('=') == std::string::npos) {
            if (found) {
                break;
            }
            inStanza = trimmed == stanzaName + ":";
            found = inStanza;
            continue;
        }
        if (!inStanza) {
            continue;
        }
        std::size_t equals = trimmed.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string key = Trim(trimmed.substr(0, equals));
        std::string value = Trim(trimmed.substr(equals + 1));
        if (key == "Name") {
            result.Name = value;
        } else if (key == "Function") {
            result.Function = value;
        } else if (key == "Module") {
            result.Module = value;
        } else if (key == "Data") {
            result.Data = value;
        }
    }
    if (!found) {
        *error = "no " + stanzaName + " stanza";
        return false;
    }
    if (result.Function.empty() || result.Module.empty()) {
        *error = "the " + stanzaName + " stanza needs Function and Module";
        return false;
    }
    // The limit is ZkAxp::ExitDataLength for every stanza name, the channel stanza included.
    if (result.Data.size() > ZkAxp::ExitDataLength) {
        *error = "the Data value is longer than the 32 characters of the exit data";
        return false;
    }
    *stanza = result;
    return true;
}

bool ReadExitStanza(const std::string& path, const std::string& stanzaName, ExitStanza* stanza,
                    std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    // The whole file is read into memory first, so parse errors, not read errors, report a missing
    // stanza.
    text << in.rdbuf();
    return ParseExitStanza(text.str(), stanzaName, stanza, error);
}

bool ParseApiExitLocal(const std::string& text, ExitStanza* stanza, std::string* error) {
    return ParseExitStanza(text, "ApiExitLocal", stanza, error);
}

bool ReadApiExitLocal(const std::string& path, ExitStanza* stanza, std::string* error) {
    return ReadExitStanza(path, "ApiExitLocal", stanza, error);
}

// ---- the loaded exit -------------------------------------------------------------------

void ExitLibrary::Adopt(const ExitStanza& stanza, ZkInitExitFn entry) {
    stanza_ = stanza;
    // Stored in the same generic pointer that Entry and EntryAs cast back. handle_ is left as it
    // is, so no library handle is recorded.
    entry_ = reinterpret_cast<void (*)()>(entry);
}

}  // namespace zksim
