// Both exits in a process whose global scope already holds functions and
// objects under some of the exit's own names, as an application's
// executable linked to export its own, one of its libraries or a preloaded
// library may: the exit calls and reads its own, never the process's, and
// writes the trace that it writes in a process without them.
//
// Each run is a child of its own, as what is loaded into a process's
// global scope stays there: the sample application through every API exit
// variant, and a client channel through every channel exit variant, once
// plain and once with the guest definitions loaded first. Each guest
// function ends the child with status 86 when called; each guest table
// names every value "GUEST".
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <regex>
#include <string>
#include <unistd.h>

#include "chlhost.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

enum class Host { Plain, WithGuestDefinitions };

// Loads the exit of the module under the build with the directory as its
// data, and runs the work through it; the child's exit status: 0 for a
// clean run.
using ExitWork = int (*)(const zksim::ExitLibrary& exit, std::string* report);

int RunInChild(Host host, const std::string& module, const jwtest::TempDir& dir, ExitWork work) {
    jwtest::WriteFile(dir.File("jw.def"), "ShowZkVersion = no\n");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);  // a child whose calls never return is ended, and fails the run
        if (host == Host::WithGuestDefinitions && dlopen(JW_TEST_GUEST_DEFINITIONS, RTLD_NOW | RTLD_GLOBAL) == nullptr) {
            std::fprintf(stderr, "%s\n", dlerror());
            _exit(2);
        }
        zksim::ExitLibrary exit;
        std::string report;
        if (!exit.Load({"Trace", "jwEntry", jwtest::BinaryDir() + module, dir.Path()}, &report)) {
            std::fprintf(stderr, "%s\n", report.c_str());
            _exit(3);
        }
        const int status = work(exit, &report);
        if (status != 0) {
            std::fprintf(stderr, "%s\n", report.c_str());
        }
        std::fflush(nullptr);
        _exit(status == 0 ? 0 : 1);
    }
    return jwtest::WaitForChild(child);
}

// The trace files of the directory, name and text, one after the other,
// with what differs between two runs masked: times, process times,
// addresses, the directory, and the process and thread ids of the child
// that wrote them.
std::string MaskedTraces(const jwtest::TempDir& dir) {
    static const std::regex address("0x[0-9A-F]{8}( [0-9A-F]{8})?");
    static const std::regex seconds("[0-9]+\\.[0-9]{6}");
    static const std::regex ids("_[0-9]+_[0-9]+_");
    static const std::regex idLines("(\\|  (Process|Thread) id[^:]*: )[0-9]+");
    std::string all;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (name.rfind("jw_", 0) == 0) {
            all += "==== " + name + "\n" + jwtest::ReadFile(dir.File(name));
        }
    }
    std::string masked = std::regex_replace(jwtest::MaskTimes(all), address, "ADDR");
    masked = std::regex_replace(masked, seconds, "SECONDS");
    masked = std::regex_replace(masked, idLines, "$1ID");
    masked = std::regex_replace(masked, std::regex(dir.Path()), "DIR");
    return std::regex_replace(masked, ids, "_IDS_");
}

int SampleApplication(const zksim::ExitLibrary& exit, std::string* report) {
    zksim::Identity identity;
    identity.ProcessId = 4242;
    identity.ThreadId = 7;
    return zksim::RunSampleApplication(exit, identity, 3, report);
}

int ClientChannel(const zksim::ExitLibrary& exit, std::string* report) {
    return zkchl::RunChannels(exit, zkchl::RunOptions{}, report);
}

void CheckExitKeepsItsOwn(const std::string& module, ExitWork work) {
    jwtest::TempDir plainDir;
    ASSERT_EQ(RunInChild(Host::Plain, module, plainDir, work), 0);
    const std::string plain = MaskedTraces(plainDir);
    ASSERT_TRUE(jwtest::Contains(plain, "\n-\n")) << plain;

    jwtest::TempDir guestDir;
    ASSERT_EQ(RunInChild(Host::WithGuestDefinitions, module, guestDir, work), 0)
        << "86: the exit called a function of the process's in place of its own";
    const std::string guest = MaskedTraces(guestDir);
    EXPECT_FALSE(jwtest::Contains(guest, "GUEST")) << "the exit read a table of the process's in place of its own";
    EXPECT_EQ(guest, plain);
}

TEST(GuestScopeTest, ApiExitCallsAndReadsItsOwn) {
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_API_VARIANTS)) {
        SCOPED_TRACE(variant);
        CheckExitKeepsItsOwn("/exits/" + variant + "/libjwapitrc.so", SampleApplication);
    }
}

TEST(GuestScopeTest, ChannelExitCallsAndReadsItsOwn) {
    for (const std::string& variant : jwtest::SplitVariantList(JW_TEST_CHL_VARIANTS)) {
        SCOPED_TRACE(variant);
        CheckExitKeepsItsOwn("/exits/chl_" + variant + "/libjwchltrc.so", ClientChannel);
    }
}

}  // namespace
