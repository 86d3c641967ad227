#include "SummaryTestSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "aextTraceFileIo.h"

namespace sumtest {

std::string Format(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string IdentifierValue(const std::string& hex) {
    std::string value;
    for (std::size_t i = 0; i < 48; i += 8) {
        value += (i == 0 ? "" : " ") + hex.substr(i, 8);
    }
    return value + "  [ZKM QM1        ........]";
}

std::string BuiltProgram(const std::string& name) {
    return jwtest::BinaryDir() + "/bin/" + name;
}

std::string LinkProgram(const std::string& directory, const std::string& name) {
    std::string link = directory + "/" + name;
    std::string target = BuiltProgram(name);
    char cwd[4096];
    if (target[0] != '/' && getcwd(cwd, sizeof cwd) != nullptr) {
        target = std::string(cwd) + "/" + target;
    }
    EXPECT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
    return link;
}

void WriteScript(const std::string& path, const std::string& body) {
    jwtest::WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

void InstallReformatStandIn(const std::string& directory, const std::string& width) {
    WriteScript(directory + "/jwtrcfmt" + width,
                "[ $# -eq 4 ] && [ \"$2\" = -o ] && [ \"$4\" = -q ] || exit 2\n"
                "echo \"reformatting $1\"\n"
                "cat \"$1.reformatted\" > \"$3\"\n");
}

std::string Profile(const std::string& addressingMode, const std::string& summaryOnly, const std::string& system) {
    return Lines({"|----------------------------------------------------------", "|Program information",
                  "|  Program name       : Corvane ZK API Exit (Fieldkit TZ4K)", "|Program attributes",
                  "|  Addressing mode    : " + addressingMode, "|Operating environment",
                  "|  Operating system   : " + system, "|Process parameters", "|  Show summary only  : " + summaryOnly,
                  "|  Show perf only     : no", "|----------------------------------------------------------"});
}

std::string Parsed(const std::string& name, const std::string& value) {
    std::string padded = name;
    if (padded.size() < 25) {
        padded.append(25 - padded.size(), ' ');
    }
    return "|> " + padded + ": " + value;
}

ExitTracer::ExitTracer(const std::string& parameters) {
    jwtest::WriteFile(dir_.File("jw.def"), parameters);
    zksim::ExitStanza stanza;
    stanza.Name = "TraceExit";
    stanza.Function = "jwEntry";
    stanza.Module = jwtest::BinaryDir() + "/exits/" JW_TEST_API_VARIANT "/libjwapitrc.so";
    stanza.Data = dir_.Path();
    std::string error;
    EXPECT_TRUE(exit_.Load(stanza, &error)) << error;
}

std::unique_ptr<zksim::Connection> ExitTracer::Connect(std::uint32_t threadId) {
    zksim::Identity identity;
    identity.ThreadId = threadId;
    auto connection = std::make_unique<zksim::Connection>(exit_, identity);
    EXPECT_EQ(connection->Start(), ZKXCC_OK);
    zksim::Bytes cno = zksim::MakeConnectOptions();
    connection->Conn(identity.QMgrName, &cno, true);
    return connection;
}

std::vector<std::string> ExitTracer::TraceFiles() const {
    std::vector<std::string> files;
    for (const std::string& name : jwtest::ListDir(dir_.Path())) {
        if (name.rfind("jw_QM1_", 0) == 0) {
            files.push_back(dir_.File(name));
        }
    }
    return files;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : jwtest::SplitLines(text)) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

}  // namespace sumtest
