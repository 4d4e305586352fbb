/*
 * Turns one line of text into trimmed, levelled samples. speakSwedish starts an espeak-ng process
 * through runEngine, which gathers the whole WAV stream from a pipe and hands it to readWav;
 * resample then converts the result to the caller's rate. Trimming and gain come last, so the
 * silence threshold and the peak are judged on the samples that are really returned. A failure at
 * any of these steps throws, with the line quoted where it is known.
 */
#include "tools/assetpack/SpeechSynth.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace assetpack {

namespace {

// A warm voice, slower than the engine's default so that a child of four can follow.
constexpr const char* VOICE = "sv+f2";
constexpr const char* WORDS_PER_MINUTE = "155";
constexpr const char* PITCH = "56";

constexpr double LEAD_SECONDS = 0.15;
constexpr double TAIL_SECONDS = 0.35;
constexpr double PEAK = 0.8;
constexpr float QUIET = 0.004f;  // below this a sample counts as silence when trimming

struct Speech {
    std::vector<float> samples;
    int rate = 0;
};

// Builds the value from the highest byte down: 44 AC 00 00 (hex) gives 0x0000AC44, or 44100. The
// cast to unsigned char keeps bytes of 0x80 and up from being sign-extended. The caller must make
// sure that four bytes exist from at.
std::uint32_t little32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// The engine's WAV stream: 16-bit mono; its sizes are left open, so the data runs to the end.
Speech readWav(const std::string& bytes, const std::string& line) {
    const std::size_t fmt = bytes.find("fmt ");
    const std::size_t data = bytes.find("data");
    if (bytes.rfind("RIFF", 0) != 0 || fmt == std::string::npos || data == std::string::npos || data + 8 > bytes.size())
        throw std::runtime_error("speech: no WAV for \"" + line + "\"");
    Speech speech;
    // The rate sits 12 bytes after the start of the tag: 4 for the tag, 4 for the chunk size, 2
    // for the format and 2 for the channel count.
    speech.rate = static_cast<int>(little32(bytes, fmt + 12));
    // Skips the tag and its unused size field; an odd last byte is dropped because a sample needs
    // two.
    for (std::size_t at = data + 8; at + 1 < bytes.size(); at += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
        speech.samples.push_back(sample / 32768.0f);
    }
    return speech;
}

// Each line in a fresh espeak-ng process, run without a shell: the engine carries state from one utterance to
// the next, so only a fresh start says a line alike every time. Lines are spoken in parallel.
Speech runEngine(const std::string& line) {
    int pipeFds[2];
    // Close-on-exec matters because lines run in parallel: a child started by another thread would
    // otherwise inherit the write end and hold back this reader's end of file. The copy made on
    // stdout below does not carry the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("speech: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const char* argv[] = {"espeak-ng", "-v", VOICE, "-s", WORDS_PER_MINUTE, "-p",         PITCH,  "-g",
                          "0",         "-b", "1",   "-z", "--stdout",       line.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading, or read would never return 0.
    close(pipeFds[1]);
    std::string bytes;
    if (spawned == 0) {
        char buffer[1 << 16];
        // Drains the pipe before waiting for the child, which could otherwise block on a full pipe
        // and never exit. An interrupted read is tried again.
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0)
                bytes.append(buffer, static_cast<std::size_t>(n));
            else if (errno != EINTR)
                break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("speech: espeak-ng (Debian package espeak-ng) cannot speak \"" + line + "\"");
    return readWav(bytes, line);
}

double sinc(double x) { return x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x); }

// Windowed-sinc resampling, cut off below the lower of the two Nyquist rates.
std::vector<float> resample(const std::vector<float>& in, int from, int to) {
    if (from == to) return in;
    constexpr int TAPS = 16;  // each side
    const double step = static_cast<double>(from) / to;
    // Going from 22050 to 44100, step is 0.5 and cutoff 0.95; the other way, step is 2 and cutoff
    // 0.475, so reach doubles and the filter still spans as many zero crossings.
    const double cutoff = 0.95 * std::min(1.0, 1.0 / step);
    const std::size_t count = static_cast<std::size_t>(std::llround(in.size() / step));
    std::vector<float> out(count);
    const double reach = TAPS / cutoff;
    for (std::size_t i = 0; i < count; ++i) {
        const double at = i * step;
        const long first = static_cast<long>(std::ceil(at - reach));
        const long last = static_cast<long>(std::floor(at + reach));
        double sum = 0;
        for (long k = std::max(0L, first); k <= std::min(static_cast<long>(in.size()) - 1, last); ++k) {
            const double d = at - static_cast<double>(k);
            // Falls from 1 at the centre to 0 at reach, so the cut-off sinc ends without a jump.
            const double window = 0.5 + 0.5 * std::cos(M_PI * d / reach);
            sum += in[static_cast<std::size_t>(k)] * cutoff * sinc(cutoff * d) * window;
        }
        out[i] = static_cast<float>(sum);
    }
    return out;
}

}  // namespace

std::vector<float> speakSwedish(const std::string& line, int sampleRate) {
    const Speech speech = runEngine(line);
    std::vector<float> voice = resample(speech.samples, speech.rate, sampleRate);

    const auto loud = [](float v) { return std::fabs(v) > QUIET; };
    const auto first = std::find_if(voice.begin(), voice.end(), loud);
    if (first == voice.end()) throw std::runtime_error("speech: \"" + line + "\" came out silent");
    // The base of a reverse iterator points one past the element found, so first to last is a
    // half-open range that includes the last loud sample.
    const auto last = std::find_if(voice.rbegin(), voice.rend(), loud).base();
    float peak = 0;
    for (auto it = first; it != last; ++it) peak = std::max(peak, std::fabs(*it));

    const auto lead = static_cast<std::size_t>(LEAD_SECONDS * sampleRate);
    const auto tail = static_cast<std::size_t>(TAIL_SECONDS * sampleRate);
    std::vector<float> out(lead + static_cast<std::size_t>(last - first) + tail, 0.0f);
    // peak is above QUIET here, since the range holds at least one loud sample, so the division
    // never meets zero.
    const float gain = static_cast<float>(PEAK / peak);
    std::transform(first, last, out.begin() + static_cast<std::ptrdiff_t>(lead), [gain](float v) { return v * gain; });
    return out;
}

}  // namespace assetpack
