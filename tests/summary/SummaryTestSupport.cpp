#include "SummaryTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "aextTraceFileIo.h"

namespace sumtest {

namespace {

std::string Quote(const std::string& text) {
    std::vector<char> out(text.size() * 4 + 3);
    QuoteForShell(out.data(), out.size(), text.c_str());
    return out.data();
}

}  // namespace

RunResult RunMain(int (*main)(int, char**), const std::vector<std::string>& arguments) {
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    int status = main(static_cast<int>(copies.size()), argv.data());
    std::fflush(stdout);
    return {status, ::testing::internal::GetCapturedStdout()};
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

RunResult RunProgram(const std::vector<std::string>& arguments) {
    std::string command;
    if (const char* emulator = std::getenv("JW_TEST_EMULATOR")) {
        command = emulator;
    }
    for (const std::string& argument : arguments) {
        command += (command.empty() ? "" : " ") + Quote(argument);
    }
    command += " 2>&1";
    RunResult result{-1, ""};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return result;
    }
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.Output.append(buffer, count);
    }
    int status = pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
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

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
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
