#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// The real driver in its own folder, its standard output read as it comes, its standard error kept in a file.
class RunningDriver {
public:
    RunningDriver(const fs::path& folder, const std::string& steps) : _errors(folder / "stderr.txt") {
        int out[2];
        if (::pipe(out) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(_errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, STDERR_FILENO);
            ::close(out[0]);
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            ::execl(DRIVE_EXECUTABLE, DRIVE_EXECUTABLE, "--data", "data", "--steps", steps.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        _out = out[0];
    }
    ~RunningDriver() {
        if (_pid > 0 && !_exited) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0) ::close(_out);
    }

    // Reads standard output until a line starts with the prefix; that line, or empty when the time ran out.
    std::string lineStarting(const std::string& prefix, std::chrono::seconds limit) {
        const auto end = SteadyClock::now() + limit;
        for (;;) {
            std::size_t from = 0;
            while (true) {
                const std::size_t newline = _read.find('\n', from);
                if (newline == std::string::npos) break;
                std::string line = _read.substr(from, newline - from);
                from = newline + 1;
                if (line.rfind(prefix, 0) == 0) {
                    _read.erase(0, from);
                    return line;
                }
            }
            _read.erase(0, from);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now());
            if (left.count() <= 0) return {};
            pollfd p{_out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char buffer[4096];
            const ssize_t n = ::read(_out, buffer, sizeof buffer);
            if (n <= 0) return {};
            _read.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // The exit code, -signal for a death by signal, or nothing when it did not end within the limit.
    std::optional<int> waitExit(std::chrono::seconds limit) {
        const auto end = SteadyClock::now() + limit;
        while (SteadyClock::now() < end) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    void signal(int number) const { ::kill(_pid, number); }
    bool started() const { return _pid > 0; }
    std::string errors() const {
        std::ifstream in(_errors);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path _errors;
    pid_t _pid = -1;
    int _out = -1;
    bool _exited = false;
    std::string _read;
};

nlohmann::json storeOnDisk(const fs::path& folder) {
    std::ifstream in(folder / "data/duvazuzizu/brumlo/duvazuzizu2015.json");
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

nlohmann::json afterEquals(const std::string& line) {
    return nlohmann::json::parse(line.substr(line.find('=') + 1), nullptr, false);
}

class DriveExit : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("drive-exit-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// A start-up under the sanitizers on a loaded machine is slow; the exit itself must not be.
constexpr std::chrono::seconds START_LIMIT{180};
constexpr std::chrono::seconds EXIT_LIMIT{20};

TEST_F(DriveExit, AFaultLeavingTheFrameLoopEndsWithCodeOneAndTheStoreIntact) {
    RunningDriver driver(folder, "wait 3; disk; fault; wait 1; state");
    ASSERT_TRUE(driver.started());
    const std::string disk = driver.lineStarting("disk=", START_LIMIT);
    ASSERT_FALSE(disk.empty()) << driver.errors();
    const std::optional<int> code = driver.waitExit(START_LIMIT);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 1) << driver.errors();
    EXPECT_NE(driver.errors().find("duvazuzizu-drive: a fault the script asked for"), std::string::npos)
        << driver.errors();
    // Nothing ran after the fault, and the file is the one last flushed.
    EXPECT_TRUE(driver.lineStarting("state=", std::chrono::seconds(1)).empty());
    const nlohmann::json record = afterEquals(disk);
    ASSERT_TRUE(record.is_object()) << disk;
    EXPECT_EQ(storeOnDisk(folder), record);
}

TEST_F(DriveExit, SigtermAndSigintFlushTheStoreAndEndTheRunPromptly) {
    for (int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::remove_all(folder / "data");
        // An hour of frames: only the signal ends it in time.
        RunningDriver driver(folder, "wait 3; store; wait 3600");
        ASSERT_TRUE(driver.started());
        const std::string store = driver.lineStarting("store=", START_LIMIT);
        ASSERT_FALSE(store.empty()) << driver.errors();
        // The store was flushed at start-up: without its file, only the flush on the way out can bring it back.
        fs::remove(folder / "data/duvazuzizu/brumlo/duvazuzizu2015.json");
        driver.signal(number);
        const std::optional<int> code = driver.waitExit(EXIT_LIMIT);
        ASSERT_TRUE(code.has_value()) << "still running " << EXIT_LIMIT.count() << " s after the signal";
        // The script was cut short.
        EXPECT_EQ(*code, 1) << driver.errors();
        EXPECT_NE(driver.errors().find("the game was asked to quit"), std::string::npos) << driver.errors();
        const nlohmann::json record = afterEquals(store);
        ASSERT_TRUE(record.is_object()) << store;
        EXPECT_EQ(storeOnDisk(folder), record);
    }
}

}  // namespace
