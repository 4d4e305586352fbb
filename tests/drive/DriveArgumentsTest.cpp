/*
 * Checks how a list of command-line words becomes driver options, flags and a script text. Each
 * test hands the words straight to parse and examines the value it returns. Accepted input is
 * compared field by field, while refused input is judged only through ok(), so the wording of the
 * errors is left open.
 */
#include "tools/drive/DriveArguments.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using drive::DriveArguments;

namespace {

TEST(DriveArguments, DefaultsDescribeThisMachineAtTabletSize) {
    auto a = DriveArguments::parse({});
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.options.width, 1024);
    EXPECT_EQ(a.options.height, 768);
    EXPECT_FALSE(a.options.osDescription || a.options.gpuProfile || a.options.date || a.options.seed);
    EXPECT_TRUE(a.script.empty());
}

TEST(DriveArguments, ReadsEveryOption) {
    auto a = DriveArguments::parse({"--size",        "960x640",
                                    "--os",          "iPhone OS 8.1 iPhone3,1",
                                    "--gpu",         "baselineConstrained",
                                    "--date",        "2015-12-03T08:30:00.250",
                                    "--seed",        "42",
                                    "--analytics",   "http://127.0.0.1:9/c",
                                    "--data",        "d",
                                    "--pictures",    "p",
                                    "--calendar",    "variant",
                                    "--parents-url", "file:///tmp/p.html",
                                    "--webview",     "none",
                                    "--window",      "--steps",
                                    "wait 1; state"});
    // The message is built only on failure, so front() is not called on an empty list. Stopping
    // here also protects the dereferences below.
    ASSERT_TRUE(a.ok()) << a.errors.front();
    EXPECT_EQ(a.options.width, 960);
    EXPECT_EQ(a.options.height, 640);
    EXPECT_EQ(*a.options.osDescription, "iPhone OS 8.1 iPhone3,1");
    EXPECT_EQ(*a.options.gpuProfile, "baselineConstrained");
    ASSERT_TRUE(a.options.date);
    EXPECT_EQ(a.options.date->day, 3);
    EXPECT_EQ(a.options.date->hour, 8);
    EXPECT_EQ(a.options.date->millisecond, 250);
    EXPECT_EQ(*a.options.seed, 42u);
    EXPECT_EQ(*a.options.analyticsServer, "http://127.0.0.1:9/c");
    EXPECT_EQ(*a.options.dataDir, "d");
    EXPECT_EQ(*a.options.picturesDir, "p");
    EXPECT_TRUE(a.calendarVariant);
    // The flag follows the word given, not the mere presence of the option.
    EXPECT_FALSE(DriveArguments::parse({"--calendar", "plain"}).calendarVariant);
    EXPECT_EQ(*a.options.parentsUrl, "file:///tmp/p.html");
    EXPECT_EQ(*a.webview, "none");
    EXPECT_TRUE(a.window);
    EXPECT_EQ(a.script, "wait 1; state");
}

TEST(DriveArguments, ScriptFileIsRead) {
    auto path = std::filesystem::temp_directory_path() / ("drive-args-" + std::to_string(::getpid()) + ".txt");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before parse opens the file.
    std::ofstream(path) << "wait 1\nshot a.png\n";
    auto a = DriveArguments::parse({"--script", path.string()});
    // Removed before the assertions, so a failing one cannot leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.script, "wait 1\nshot a.png\n");
}

TEST(DriveArguments, RefusesUnusableArguments) {
    // Each row is a whole argument list. Some have the right shape but an impossible value:
    // 2015-02-30 reads like a date, yet February has no such day.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "1024"},
        {"--size", "0x768"},
        {"--size", "1024x768x2"},
        {"--size", "99999x10"},
        {"--date", "2015-02-30T10:00:00"},
        {"--date", "yesterday"},
        {"--seed", "-3"},
        {"--seed", "12abc"},
        {"--steps"},
        {"--frobnicate", "1"},
        {"--script", "/nonexistent/folder/script.txt"},
        {"--steps", "wait 1", "--steps", "wait 2"},
        {"--script", "/"},
        {"--data", ""},
        {"--pictures", ""},
        {"--calendar", "second"},
        {"--webview", "webkit"},
    };
    for (const auto& args : bad) {
        auto a = DriveArguments::parse(args);
        // A row may hold a single word, as the bare --steps does, so the second is read only when
        // it exists.
        EXPECT_FALSE(a.ok()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

}  // namespace
