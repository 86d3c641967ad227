/*
 * Helpers for the channel exit tests: they normalize trace text so it can be compared, pick trace
 * and error files out of a directory listing, and build channel definitions and exit instances.
 * ChannelTest keeps each definition in a deque, so the pointers it hands to instances stay valid
 * as more are added. It also remembers how much of the single trace file has been returned, so
 * NewRecords yields only the new tail. ClientChannelTest writes the parameter file first, then
 * creates and initializes a send and a receive instance on one definition. Last, it drains the
 * startup records so later NewRecords calls see only what a test provokes.
 */
#include "ChannelTestSupport.h"

#include <regex>

#include "aextChannel.h"

namespace chltest {

std::string Normalize(const std::string& text) {
    // Matches eight upper-case hex digits, optionally followed by a second group of eight, up to
    // the closing parenthesis; the replacement puts the parenthesis back so the text around it is
    // unchanged.
    static const std::regex address(R"(Address 0x[0-9A-F]{8}( [0-9A-F]{8})?\))");
    return std::regex_replace(jwtest::MaskTimes(text), address, "Address ADDR)");
}

std::vector<std::string> Lines(const std::string& text) {
    return jwtest::SplitLines(text);
}

std::vector<std::string> WithoutDumpRows(const std::string& text) {
    // regex_match needs the whole line to fit: eight hex digits and then ':' or '-' at the start,
    // optionally behind the "|>     " prefix of dumps nested in the trace, with '.*' taking the
    // rest.
    static const std::regex row(R"(^(\|>     )?[0-9A-F]{8}[:-].*)");
    std::vector<std::string> lines;
    for (const std::string& line : jwtest::SplitLines(text)) {
        if (!std::regex_match(line, row)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> TraceFiles(const std::string& directory) {
    std::vector<std::string> files;
    for (const std::string& name : jwtest::ListDir(directory)) {
        // rfind at position 0 only tests for the "jw_" prefix; error and debug files share that
        // prefix, so they are excluded by substring.
        if (name.rfind("jw_", 0) == 0 && name.find("_error_") == std::string::npos &&
            name.find("_debug_") == std::string::npos) {
            files.push_back(name);
        }
    }
    return files;
}

std::string ErrorText(const std::string& directory) {
    std::string text;
    for (const std::string& name : jwtest::ListDir(directory)) {
        // Both error prefixes are collected, and their texts are joined in the order ListDir
        // returns them.
        if (name.rfind("jw_chlexit_error_", 0) == 0 || name.rfind("jw_apiexit_error_", 0) == 0) {
            text += jwtest::ReadFile(directory + "/" + name);
        }
    }
    return text;
}

zkchl::ChannelSetup ChannelOf(ZkInt type, const std::string& name, const std::string& qmgr) {
    zkchl::ChannelSetup setup;
    setup.Type = type;
    setup.Name = name;
    setup.QMgrName = qmgr;
    return setup;
}

void ChannelTest::WriteParameters(const std::string& lines) {
    // Every parameter file starts with ShowZkVersion=no; callers pass lines that already end in
    // '\n'.
    jwtest::WriteFile(dir_.File("jw.def"), "ShowZkVersion=no\n" + lines);
}

Bytes* ChannelTest::Definition(const zkchl::ChannelSetup& setup) {
    // push_back on a deque keeps earlier elements in place, so pointers returned by earlier calls
    // stay valid for the whole test.
    definitions_.push_back(zkchl::MakeChannelDefinition(setup));
    return &definitions_.back();
}

std::unique_ptr<zkchl::ExitInstance> ChannelTest::Instance(ZkInt exitId, Bytes* definition, const char* exitData,
                                                           ZkInt parmsVersion, ZkChannelExitFn entry) {
    // A null entry falls back to jwEntry, and null exit data falls back to the test directory's
    // path.
    return std::make_unique<zkchl::ExitInstance>(entry != nullptr ? entry : &jwEntry, exitId, definition,
                                                 exitData != nullptr ? exitData : dir_.Path(), parmsVersion);
}

CommonArea* ChannelTest::AreaOf(const zkchl::ExitInstance& instance) {
    return static_cast<CommonArea*>(instance.UserArea());
}

std::string ChannelTest::TraceText() const {
    std::vector<std::string> files = TraceFiles(dir_.Path());
    if (files.size() != 1) {
        ADD_FAILURE() << "expected one trace file, found " << files.size();
        return "";
    }
    return Normalize(jwtest::ReadFile(dir_.File(files[0])));
}

std::string ChannelTest::NewRecords() {
    std::vector<std::string> files = TraceFiles(dir_.Path());
    if (files.size() != 1) {
        ADD_FAILURE() << "expected one trace file, found " << files.size();
        return "";
    }
    std::string text = jwtest::ReadFile(dir_.File(files[0]));
    // seen_ counts the bytes already returned, e.g. 120 seen and a 200-byte file gives the last 80
    // and sets seen_ to 200; a file shorter than seen_ gives nothing and resets seen_ to its size.
    std::string fresh = seen_ <= text.size() ? text.substr(seen_) : "";
    seen_ = text.size();
    return Normalize(fresh);
}

void ClientChannelTest::StartChannel(const std::string& parameters, ZkInt type) {
    WriteParameters(parameters);
    Bytes* definition = Definition(ChannelOf(type, "TO.QM1", ""));
    send_ = Instance(ZKXT_CHANNEL_SEND_EXIT, definition);
    receive_ = Instance(ZKXT_CHANNEL_RCV_EXIT, definition);
    ASSERT_EQ(send_->Init(), ZKXCC_OK);
    ASSERT_EQ(receive_->Init(), ZKXCC_OK);
    // Discards the INIT records, so a test's first NewRecords call starts after startup.
    NewRecords();
}

void ClientChannelTest::EndChannel() {
    send_->Term();
    receive_->Term();
    EXPECT_TRUE(send_->Violations().empty());
    EXPECT_TRUE(receive_->Violations().empty());
}

}  // namespace chltest
