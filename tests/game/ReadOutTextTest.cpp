#include "application/framework/ReadOutText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Scripts outside the game parse these lines, so each format is pinned where it differs from plain digits.
TEST(ReadOutText, NumbersKeepTheirFormats) {
    struct Case {
        std::string written, expected;
    };
    const Case cases[] = {
        {readout::number(12.5), "12.5"},
        {readout::number(1.0 / 3.0), "0.333333"},
        {readout::number(1234567.0), "1.23457e+06"},
        {readout::number(-0.0), "-0"},
        {readout::number(static_cast<float>(0.1)), "0.1"},
        {readout::numbers({1.0, -2.5, 0.0}), "1 -2.5 0"},
        {readout::numbers({}), ""},
        {readout::fixed(0.5, 3), "0.500"},
        {readout::fixed(2.25, 1), "2.2"},
        {readout::fixed(-0.04, 1), "-0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

}  // namespace
