// Loading a build variant of the API exit into zksim for a test.
#ifndef API_EXIT_TEST_SUPPORT_H
#define API_EXIT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "jwtest.h"
#include "zksim.h"

namespace apitest {

// The variants built here, "linked_mt", "table_st", ...
std::vector<std::string> BuiltVariants();
bool IsLinked(const std::string& variant);

// A directory for the exit's files, its parameter file, and the exit
// library of one variant loaded from it.
class ExitFixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;

    // Writes "jw.def" in the exit's directory.
    void WriteParameters(const std::string& lines);
    // Loads the variant with the given entry point and exit data (the
    // directory when data is not given).
    void Load(const std::string& entryPoint = "jwEntry");
    void LoadWithData(const std::string& data, const std::string& entryPoint = "jwEntry");
    std::unique_ptr<zksim::Connection> Connect(const zksim::Identity& identity = {}, ZkInt version = 2,
                                               const zksim::Faults& faults = {});

    // Files of the exit's directory other than jw.def.
    std::vector<std::string> ExitFiles() const;
    std::vector<std::string> TraceFiles() const;  // names beginning "jw_QM1_"
    std::string ErrorFileText() const;            // all error files, concatenated

    std::string Variant() const { return GetParam(); }
    std::string LibraryPath() const;

    jwtest::TempDir dir_;
    zksim::ExitLibrary exit_;
};

std::string VariantName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace apitest

#endif
