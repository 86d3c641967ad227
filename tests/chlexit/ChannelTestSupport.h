// Channel exit tests: the exit linked into the test program and driven
// through the channel host's exit instances, with the fixed clock; or a
// build variant of the library loaded the way a channel process loads it.
#ifndef CHANNEL_TEST_SUPPORT_H
#define CHANNEL_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "aextCommonArea.h"
#include "chlhost.h"
#include "jwtest.h"

namespace chltest {

using zkchl::Bytes;

// Time stamps become "[TIME]", dump addresses "ADDR".
std::string Normalize(const std::string& text);
// The lines of a text without the rows of its dumps (lines that begin with
// an eight-digit offset), for tests of the labelled lines and titles.
std::vector<std::string> WithoutDumpRows(const std::string& text);
std::vector<std::string> Lines(const std::string& text);

// The trace files of a directory ("jw_" names that are neither error nor
// debug files), sorted.
std::vector<std::string> TraceFiles(const std::string& directory);
// The error files' text (the channel exit's and, without an area, the
// API exit's name), concatenated.
std::string ErrorText(const std::string& directory);

// A channel definition of the type, name and queue manager (version 9).
zkchl::ChannelSetup ChannelOf(ZkInt type, const std::string& name = "TO.QM1", const std::string& qmgr = "QM1");

// The exit linked into this program, on this thread.
class ChannelTest : public jwtest::FixedClockTest {
protected:
    // Writes jw.def: ShowZkVersion=no (no level command) and the lines.
    void WriteParameters(const std::string& lines = "");
    // A definition kept for the life of the test.
    Bytes* Definition(const zkchl::ChannelSetup& setup);
    // An exit instance with the exit data given (the test directory when
    // none is given).
    std::unique_ptr<zkchl::ExitInstance> Instance(ZkInt exitId, Bytes* definition, const char* exitData = nullptr,
                                                  ZkInt parmsVersion = 8, ZkChannelExitFn entry = nullptr);
    // The area an instance uses.
    static CommonArea* AreaOf(const zkchl::ExitInstance& instance);
    // The single trace file's text, normalized; fails the test when there
    // is not exactly one.
    std::string TraceText() const;
    // What the single trace file received since the last call, normalized.
    std::string NewRecords();

    jwtest::TempDir dir_;
    std::deque<Bytes> definitions_;
    std::size_t seen_ = 0;
};

// A client channel's send and receive exits, started.
class ClientChannelTest : public ChannelTest {
protected:
    void StartChannel(const std::string& parameters = "", ZkInt type = ZKCHT_CLNTCONN);
    void EndChannel();
    std::unique_ptr<zkchl::ExitInstance> send_;
    std::unique_ptr<zkchl::ExitInstance> receive_;
    zkchl::FlowBuilder peer_;
};

}  // namespace chltest

#endif
