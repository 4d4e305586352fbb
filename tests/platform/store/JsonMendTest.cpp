/*
 * Holds mendJson to both halves of its contract. Text that the strict nlohmann parser discards
 * must come back parseable with just the offending values replaced, and text that is already
 * valid, or broken in its structure, must come back byte for byte. The mended flag has to agree
 * with whether the text changed.
 */
#include "platform/store/JsonMend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using platform::mendJson;

TEST(JsonMend, ValuesAStrictReaderRefusesCostOnlyThemselves) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // Bad bytes are replaced singly when none of them forms a valid start: C0 AF gives two
    // replacement characters and ED A0 80 gives three, while a lone C3 gives one.
    const Case cases[] = {
        {"lone high surrogate", R"(["\ud800",1])", R"(["\ufffd",1])"},
        {"lone low surrogate", R"(["a\uDC00b"])", R"(["a\ufffdb"])"},
        {"high surrogate before a non-surrogate", R"(["\ud800\u0041"])", R"(["\ufffd\u0041"])"},
        {"number beyond double range", R"({"a":1e400,"b":-1E+999,"c":2})", R"({"a":null,"b":null,"c":2})"},
        {"integer of 400 digits", "[" + std::string(400, '9') + "]", "[null]"},
        {"stray byte", "[\"B\xff\"]", "[\"B\\ufffd\"]"},
        {"cut sequence", "[\"\xc3\"]", "[\"\\ufffd\"]"},
        {"overlong form", "[\"\xc0\xaf\"]", "[\"\\ufffd\\ufffd\"]"},
        {"encoded surrogate", "[\"\xed\xa0\x80\"]", "[\"\\ufffd\\ufffd\\ufffd\"]"},
        {"raw control character", "[\"a\tb\x01\"]", R"(["a\u0009b\u0001"])"},
        {"unknown escape", R"(["a\qb"])", R"(["a\ufffdb"])"},
        {"short unicode escape", R"(["\u12"])", R"(["\ufffd12"])"},
        {"odd key", R"({"\udfff":1})", R"({"\ufffd":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Proves that the strict parser does refuse the input; otherwise the case would say
        // nothing about mending.
        ASSERT_TRUE(nlohmann::json::parse(c.in, nullptr, false).is_discarded());
        const platform::MendedJson mended = mendJson(c.in);
        EXPECT_EQ(mended.text, c.out);
        EXPECT_TRUE(mended.mended);
        EXPECT_FALSE(nlohmann::json::parse(mended.text, nullptr, false).is_discarded());
    }
}

TEST(JsonMend, ValidAndBrokenTextPassUnchanged) {
    // 1e-400 is too small for a double and 18446744073709551616 is one past the largest uint64,
    // yet neither overflows a double, so both must stay.
    const std::string texts[] = {
        R"({"name":"Spelare 1","pair":"\ud83d\ude00","esc":"\"\\\/\b\f\n\r\t","u":"\u00e5"})",
        "{\"raw\":\"\xc3\xa5\xe2\x82\xac\xf0\x9f\x98\x80\"}",
        R"([1e-400,-0.5,1.7976931348623157e308,18446744073709551616,-12E+3])",
        R"({"version": 57, "users": [{"lev)",  // cut off: stays unreadable as a whole
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const platform::MendedJson mended = mendJson(text);
        EXPECT_EQ(mended.text, text);
        EXPECT_FALSE(mended.mended);
    }
}

}  // namespace
