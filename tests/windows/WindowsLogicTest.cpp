#include <gtest/gtest.h>

#include "aextWinLogic.h"

TEST(Placeholder, Builds) {
    EXPECT_STREQ(SearchSystemErrorName(2), "ERROR_FILE_NOT_FOUND");
}
