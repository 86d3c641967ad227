/*
 * Fixture helpers that give each build variant of the exit its own library path under the build
 * directory and its own temporary directory for parameters and output. A test writes "jw.def" with
 * WriteParameters, then Load or LoadWithData hands zksim a stanza naming the variant's library,
 * and Connect builds connections on that loaded exit. SetUp checks that the library file exists,
 * so a missing build fails before any load. ExitFiles leaves out the parameter file, and
 * TraceFiles and ErrorFileText filter that list by name prefix, so they see only files the exit
 * wrote.
 */
#include "ApiExitTestSupport.h"


namespace apitest {

std::vector<std::string> BuiltVariants() {
    return jwtest::SplitVariantList(JW_TEST_API_VARIANTS);
}

bool IsLinked(const std::string& variant) {
    // rfind from position 0 matches only at the start, so "linked_mt" is linked and "table_st" is
    // not.
    return variant.rfind("linked", 0) == 0;
}

std::string VariantName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

// A missing library (say, the test run outside its build directory) fails
// the test here, before anything calls into the library.
void ExitFixture::SetUp() {
    ASSERT_TRUE(jwtest::FileExists(LibraryPath()))
        << "no exit library " << LibraryPath() << "; JW_TEST_BINARY_DIR names the build directory";
}

std::string ExitFixture::LibraryPath() const {
    return jwtest::BinaryDir() + "/exits/" + Variant() + "/libjwapitrc.so";
}

void ExitFixture::WriteParameters(const std::string& lines) {
    jwtest::WriteFile(dir_.File("jw.def"), lines);
}

void ExitFixture::Load(const std::string& entryPoint) {
    LoadWithData(dir_.Path(), entryPoint);
}

void ExitFixture::LoadWithData(const std::string& data, const std::string& entryPoint) {
    zksim::ExitStanza stanza;
    stanza.Name = "TraceExit";
    stanza.Function = entryPoint;
    stanza.Module = LibraryPath();
    stanza.Data = data;
    std::string error;
    // A failing ASSERT here returns only from this helper, carrying zksim's error text. The
    // calling test goes on unless it checks for a fatal failure.
    ASSERT_TRUE(exit_.Load(stanza, &error)) << error;
}

std::unique_ptr<zksim::Connection> ExitFixture::Connect(const zksim::Identity& identity, ZkInt version,
                                                        const zksim::Faults& faults) {
    return std::make_unique<zksim::Connection>(exit_, identity, version, faults);
}

std::vector<std::string> ExitFixture::ExitFiles() const {
    std::vector<std::string> files;
    for (const std::string& name : jwtest::ListDir(dir_.Path())) {
        if (name != "jw.def") {
            files.push_back(name);
        }
    }
    return files;
}

std::vector<std::string> ExitFixture::TraceFiles() const {
    std::vector<std::string> files;
    for (const std::string& name : ExitFiles()) {
        if (name.rfind("jw_QM1_", 0) == 0) {
            files.push_back(name);
        }
    }
    return files;
}

std::string ExitFixture::ErrorFileText() const {
    std::string text;
    for (const std::string& name : ExitFiles()) {
        if (name.rfind("jw_apiexit_error_", 0) == 0) {
            // Error files are appended in the order ListDir returns them, with nothing between
            // them.
            text += jwtest::ReadFile(dir_.File(name));
        }
    }
    return text;
}

}  // namespace apitest
