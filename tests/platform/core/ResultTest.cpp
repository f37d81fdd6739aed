/*
 * Checks that Result carries either a value or the reason for a failure, that a string value stays
 * distinct from a reason, that move-only values can be taken out, and that Result<void> reports
 * plain success.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Both returns convert to Result: the int becomes the value, while vv::fail wraps the reason.
vv::Result<int> parsePositive(int n) {
    if (n <= 0) return vv::fail("not positive: " + std::to_string(n));
    return n;
}

TEST(Result, CarriesAValueOrAReason) {
    auto good = parsePositive(4);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 4);
    EXPECT_TRUE(good.reason().empty());

    auto bad = parsePositive(-1);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.reason(), "not positive: -1");
    EXPECT_EQ(bad.valueOr(7), 7);
}

TEST(Result, AStringValueIsNotMistakenForAReason) {
    vv::Result<std::string> text = std::string("hello");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, "hello");
    vv::Result<std::string> none = vv::fail("missing");
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.reason(), "missing");
}

TEST(Result, MovesOutOnlyTypes) {
    vv::Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
    // The unique_ptr cannot be copied, so value() is called on an rvalue to move it out.
    std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 3);
}

TEST(Result, VoidResultIsSuccessOrAReason) {
    vv::Result<void> done;
    EXPECT_TRUE(done.ok());
    vv::Result<void> refused = vv::fail("disk full");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.reason(), "disk full");
}

} // namespace
