// The registry of shared trace areas under load: many exit instances on
// many threads, in two directories, starting, tracing and ending at the
// same time. Each thread's instances of one directory share one area;
// no two threads or directories ever do. Also built with
// ThreadSanitizer (the "tsan" preset).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ChannelTestSupport.h"
#include "aextChannel.h"

using chltest::Bytes;

namespace {

constexpr int Threads = 12;
constexpr int Rounds = 3;
constexpr ZkInt ExitIds[] = {ZKXT_CHANNEL_SEND_EXIT, ZKXT_CHANNEL_RCV_EXIT, ZKXT_CHANNEL_MSG_EXIT};

struct ThreadResult {
    bool Shared = true;    // the instances of one directory used one area
    bool Distinct = true;  // the two directories used two areas
    std::vector<std::string> Violations;
};

void RunThread(int thread, const std::string (&directories)[2], ThreadResult* result) {
    Bytes definition = zkchl::MakeChannelDefinition(chltest::ChannelOf(ZKCHT_SENDER, "CHL." + std::to_string(thread)));
    zkchl::FlowBuilder peer;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::unique_ptr<zkchl::ExitInstance>> instances;
        for (const std::string& directory : directories) {
            for (ZkInt exitId : ExitIds) {
                instances.push_back(std::make_unique<zkchl::ExitInstance>(&jwEntry, exitId, &definition, directory));
                EXPECT_EQ(instances.back()->Init(), ZKXCC_OK);
            }
        }
        for (std::size_t dir = 0; dir < 2; ++dir) {
            const void* area = instances[dir * 3]->UserArea();
            for (std::size_t i = 1; i < 3; ++i) {
                result->Shared = result->Shared && area != nullptr && instances[dir * 3 + i]->UserArea() == area;
            }
        }
        result->Distinct = result->Distinct && instances[0]->UserArea() != instances[3]->UserArea();
        for (auto& instance : instances) {
            instance->Flow(ZKXR_XMIT, zkchl::MessageFlow(peer, Bytes(200, 'm')));
        }
        // End them in another order than they started.
        for (std::size_t i = instances.size(); i-- > 0;) {
            instances[(i * 5) % instances.size()]->Term();
        }
        for (auto& instance : instances) {
            for (const std::string& violation : instance->Violations()) {
                result->Violations.push_back(violation);
            }
        }
    }
}

TEST(RegistryTest, ManyInstancesOnManyThreads) {
    jwtest::TempDir first;
    jwtest::TempDir second;
    const std::string directories[2] = {first.Path(), second.Path()};
    for (const std::string& directory : directories) {
        jwtest::WriteFile(directory + "/jw.def", "ShowZkVersion=no\nShowParsedData=no\nShowChannelAttributes=no\n");
    }
    std::vector<ThreadResult> results(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back(RunThread, t, std::cref(directories), &results[static_cast<std::size_t>(t)]);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const ThreadResult& result : results) {
        EXPECT_TRUE(result.Shared);
        EXPECT_TRUE(result.Distinct);
        EXPECT_TRUE(result.Violations.empty());
    }
    // One file per thread and directory, taken up again in every round and
    // closed at its last instance's end.
    for (const std::string& directory : directories) {
        std::vector<std::string> files = chltest::TraceFiles(directory);
        EXPECT_EQ(files.size(), static_cast<std::size_t>(Threads));
        for (const std::string& name : files) {
            EXPECT_EQ(name.substr(name.size() - 8), "_001.txt") << name;
            const std::string text = jwtest::ReadFile(directory + "/" + name);
            std::size_t inits = 0;
            for (std::size_t at = text.find("<INIT\n"); at != std::string::npos; at = text.find("<INIT\n", at + 1)) {
                ++inits;
            }
            EXPECT_EQ(inits, static_cast<std::size_t>(3 * Rounds)) << name;
        }
    }
}

}  // namespace
