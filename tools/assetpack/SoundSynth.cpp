/*
 * Synthesizes placeholder sounds as one float per sample. synthesizeSound seeds a random generator
 * from the path, so the same description gives the same sound, then lets music, babble or one of
 * the effect voices fill a zeroed buffer and scales it to a fixed peak. Effects without a style
 * get one from words in the file name. Voices share the generator, so adding or moving a random
 * draw changes what follows it.
 */
#include "tools/assetpack/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "tools/assetpack/Colour.h"
#include "tools/assetpack/Random.h"

namespace assetpack {

namespace {

constexpr double TAU = 6.283185307179586;

// Note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Smooth rise and fall so no note starts or stops with a click.
double fadeIn(double t, double attack) { return t >= attack ? 1.0 : 0.5 - 0.5 * std::cos(M_PI * t / attack); }

std::vector<std::string> tokens(const std::string& path) {
    std::string stem = path.substr(path.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find_last_of('.'));
    std::vector<std::string> out(1);
    for (char c : stem) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!out.back().empty())
            out.emplace_back();
    }
    return out;
}

// With prefix set, a key matches anywhere inside a word, not just at its start; otherwise the
// whole word must be equal.
bool hasWord(const std::vector<std::string>& words, std::initializer_list<const char*> keys, bool prefix) {
    for (const auto& w : words)
        for (const char* k : keys)
            if (prefix ? w.find(k) != std::string::npos : w == k) return true;
    return false;
}

// A style given in the description wins. The click words are tried first, so button_slide is a
// click. The short words must match whole, or coin would be a swoosh because it contains in.
std::string effectStyle(const SoundEntry& desc) {
    if (!desc.style.empty()) return desc.style;
    const auto words = tokens(desc.path);
    if (hasWord(words, {"button", "btn", "knapp", "click", "klick", "tap", "pop", "select"}, true)) return "click";
    if (hasWord(words, {"swoosh", "swish", "whoosh", "woosh", "swipe", "slide", "flip", "fly", "wind", "drag", "vind"},
                true) ||
        hasWord(words, {"in", "out", "ut", "on", "off", "av", "pa"}, false))
        return "swoosh";
    return "chime";
}

void click(std::vector<float>& out, int rate, Random& random, bool bassy) {
    const double body = bassy ? 150.0 : 520.0;
    const double tick = bassy ? 420.0 : 1500.0;
    double phase1 = 0, phase2 = 0, noise = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The body's pitch drops a little, as a soft drum skin does.
        const double f = body * (1.0 + 0.6 * std::exp(-t / 0.025));
        // The phase is summed step by step because the pitch changes: it starts at 1.6 times the
        // body, 832 Hz for 520, and falls towards it.
        phase1 += TAU * f / rate;
        phase2 += TAU * tick / rate;
        // Moves a quarter of the way to each new random value, which takes the harshest highs off
        // the noise.
        noise += (random.range(-1.0, 1.0) - noise) * 0.25;
        const double v = std::sin(phase1) * std::exp(-t / (bassy ? 0.11 : 0.05)) +
                         0.35 * std::sin(phase2) * std::exp(-t / 0.012) + 0.25 * noise * std::exp(-t / 0.004);
        out[i] = static_cast<float>(v * fadeIn(t, 0.002));
    }
}

void chime(std::vector<float>& out, int rate, Random& random, double seconds) {
    static const int PENTATONIC[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const int root = 72 + PENTATONIC[random.index(5)];
    // Short sounds have no room for several notes: three from 0.6 seconds, two from 0.3, else one.
    const int notes = seconds >= 0.6 ? 3 : seconds >= 0.3 ? 2 : 1;
    // The upper two are not whole multiples of the pitch, which gives a bell-like tone; below,
    // higher partials also die away faster.
    const double partials[] = {1.0, 2.0, 2.76, 5.4};
    const double levels[] = {1.0, 0.3, 0.22, 0.06};
    for (int n = 0; n < notes; ++n) {
        const double start = n * std::min(0.1, seconds / 6);
        // Successive notes pick from entries 0 or 1, then 2 or 3, then 4 or 5, so the chime
        // climbs.
        const double hz = noteHz(root + PENTATONIC[std::min(7, n * 2 + random.index(2))]);
        const double decay = std::max(0.05, (seconds - start) * 0.3);
        for (std::size_t i = static_cast<std::size_t>(start * rate); i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate - start;
            double v = 0;
            for (int k = 0; k < 4; ++k)
                v += levels[k] * std::sin(TAU * hz * partials[k] * t) * std::exp(-t * (1.0 + k * 0.9) / decay);
            // Adds instead of overwriting, so earlier notes ring on under later ones, which play
            // at 0.8 and 0.6 of the level.
            out[i] += static_cast<float>(v * fadeIn(t, 0.003) * (1.0 - 0.2 * n));
        }
    }
}

void swoosh(std::vector<float>& out, int rate, Random& random) {
    const bool rising = random.unit() < 0.5;
    double low = 0, band = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / out.size();
        // Rising sweeps go from 350 to 2950 Hz and gather speed; falling ones go evenly from 2900
        // to 350.
        const double centre = rising ? 350.0 + 2600.0 * x * x : 2900.0 - 2550.0 * x;
        // State-variable band-pass sweeping over white noise: the air of a swoosh.
        const double f = 2.0 * std::sin(M_PI * centre / rate);
        const double q = 0.6;
        const double input = random.range(-1.0, 1.0);
        // low and band carry the filter's memory between samples, so these three updates must keep
        // their order.
        low += f * band;
        const double high = input - low - q * band;
        band += f * high;
        // The envelope is 0 at the start, fullest halfway and close to 0 at the end, so the swoosh
        // has no click.
        out[i] = static_cast<float>(band * std::pow(std::sin(M_PI * x), 1.5));
    }
}

void babble(std::vector<float>& out, int rate, Random& random) {
    struct Vowel {
        // Centres, in Hz, of the two bands of harmonics that give the vowel its colour.
        double f1, f2;
    };
    static const Vowel VOWELS[] = {{800, 1200}, {500, 1900}, {330, 2300}, {520, 900}, {360, 800}, {650, 1700}};
    const double total = static_cast<double>(out.size()) / rate;
    const double voice = random.range(210.0, 280.0);
    double t = std::min(0.15, total * 0.05);
    int wordsInPhrase = 0;
    // Leaves the buffer silent when the sound is too short for a word; synthesizeSound then falls
    // back to a chime.
    while (t < total - 0.25) {
        const int syllables = 1 + random.index(3);
        for (int s = 0; s < syllables && t < total - 0.2; ++s) {
            // The loop conditions leave more than 0.2 seconds here, so the capped length stays
            // above 0.1 and the syllable ends before the last tenth of a second.
            const double length = std::min(random.range(0.12, 0.26), total - 0.1 - t);
            const double from = voice * random.range(0.9, 1.25), to = from * random.range(0.8, 1.2);
            const Vowel vowel = VOWELS[random.index(6)];
            const double loud = random.range(0.75, 1.0);
            double phase = 0;
            const std::size_t first = static_cast<std::size_t>(t * rate);
            const std::size_t count = static_cast<std::size_t>(length * rate);
            for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
                const double u = static_cast<double>(i) / count;
                const double local = static_cast<double>(i) / rate;
                // The pitch glides from one value to the other across the syllable, with a slight
                // vibrato of 1.2% at 5.5 Hz.
                const double f0 = (from + (to - from) * u) * (1.0 + 0.012 * std::sin(TAU * 5.5 * local));
                phase += TAU * f0 / rate;
                double v = 0;
                for (int k = 1; k <= 10; ++k) {
                    const double hz = k * f0;
                    const double d1 = (hz - vowel.f1) / 110.0, d2 = (hz - vowel.f2) / 160.0;
                    // Harmonics near f1 or f2 come out louder: one exactly on f1 gets 1 from the
                    // first term, and one 110 Hz off gets half. The 0.04 keeps the rest faintly
                    // present.
                    const double gain = 1.0 / (1.0 + d1 * d1) + 0.5 / (1.0 + d2 * d2) + 0.04;
                    v += gain * std::sin(k * phase) / std::sqrt(static_cast<double>(k));
                }
                // The second factor runs the fade backwards from the end, so the syllable closes
                // softly.
                const double envelope = fadeIn(local, 0.03) * fadeIn(length - local, 0.06);
                out[first + i] += static_cast<float>(v * envelope * loud);
            }
            t += length + random.range(0.03, 0.07);
        }
        ++wordsInPhrase;
        // The limit is drawn anew after each word, so a phrase ends after three to five words and
        // a longer pause follows.
        if (wordsInPhrase >= 3 + random.index(3)) {
            wordsInPhrase = 0;
            t += random.range(0.35, 0.6);
        } else {
            t += random.range(0.12, 0.28);
        }
    }
}

// Adds a note into a buffer read as a circle, so what rings past the end sounds at the start of the next lap.
template <class Voice>
void addLooped(std::vector<float>& out, double startSample, double lengthSeconds, int rate, Voice voice) {
    const std::size_t n = out.size();
    const std::size_t count = static_cast<std::size_t>(lengthSeconds * rate);
    const std::size_t first = static_cast<std::size_t>(std::llround(startSample));
    // The remainder wraps the note round: in a buffer of 1000 samples, a note from 900 puts its
    // sample 150 at 50. The buffer must not be empty.
    for (std::size_t i = 0; i < count; ++i)
        out[(first + i) % n] += static_cast<float>(voice(static_cast<double>(i) / rate));
}

void music(std::vector<float>& out, int rate, Random& random, double seconds) {
    static const int MAJOR[] = {0, 2, 4, 5, 7, 9, 11};
    static const int PROGRESSIONS[][4] = {{0, 5, 3, 4}, {0, 3, 5, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}};
    const int key = 55 + (std::array<int, 5>{0, 2, 5, 7, 9})[random.index(5)];
    const int* progression = PROGRESSIONS[random.index(4)];
    // Each loop its own unhurried tempo, still whole bars so the end meets the start on the beat.
    const int beats = loopBeats(seconds, 72.0 + random.index(17));
    // Kept as a fraction so the beats divide the buffer exactly; addLooped rounds only where a
    // note starts, so rounding doesn't add up over the loop.
    const double beatSamples = static_cast<double>(out.size()) / beats;
    const double beat = beatSamples / rate;
    // Turns a scale step into a note number, going up an octave per seven steps: step 9 is entry 2
    // plus 12, so key + 16.
    auto degree = [&](int d) { return key + MAJOR[d % 7] + 12 * (d / 7); };
    for (int bar = 0; bar < beats / 4; ++bar) {
        const int chord = progression[bar % 4];
        const double barStart = bar * 4 * beatSamples;
        // Pad: the triad held for the bar, swelling in and ringing out across the bar line.
        for (int tone = 0; tone < 3; ++tone) {
            // Every other scale step from the chord's root makes the triad.
            const double hz = noteHz(degree(chord + tone * 2));
            const double hold = 4 * beat;
            addLooped(out, barStart, hold + 0.6, rate, [=](double t) {
                // Full for the bar, then down to 0 over the 0.6 seconds added to its length;
                // squaring it below eases the end.
                const double release = t < hold ? 1.0 : std::max(0.0, 1.0 - (t - hold) / 0.6);
                const double x = TAU * hz * t;
                return 0.11 * fadeIn(t, std::min(0.35, hold / 3)) * release * release *
                       (std::sin(x) + 0.25 * std::sin(2 * x) + 0.08 * std::sin(3 * x));
            });
        }
        // Bass on beats one and three.
        for (int b : {0, 2}) {
            const double hz = noteHz(degree(chord) - 24);
            addLooped(out, barStart + b * beatSamples, 2 * beat, rate, [=](double t) {
                const double x = TAU * hz * t;
                return 0.18 * fadeIn(t, 0.03) * std::exp(-t / (beat * 0.9)) * fadeIn(2 * beat - t, 0.05) *
                       (std::sin(x) + 0.2 * std::sin(2 * x));
            });
        }
        // A soft music-box arpeggio over the chord, mostly on the beat.
        static const int PATTERN[] = {0, 2, 4, 7, 4, 2, 4, 2};
        for (int e = 0; e < 8; ++e) {
            // Rests thin the pattern out: 60% of the notes between beats are left out, but 15% of
            // those on a beat.
            if (random.unit() < (e % 2 ? 0.6 : 0.15)) continue;
            const double hz = noteHz(degree(chord + PATTERN[e]) + 12);
            const double loud = random.range(0.7, 1.0);
            addLooped(out, barStart + e * beatSamples / 2, std::min(1.2, 4 * beat), rate, [=](double t) {
                return 0.08 * loud * fadeIn(t, 0.008) *
                       (std::sin(TAU * hz * t) * std::exp(-t / 0.35) +
                        0.2 * std::sin(TAU * 3 * hz * t) * std::exp(-t / 0.08));
            });
        }
    }
}

// Uses one gain for the whole buffer, so the balance between notes is kept and quiet sounds are
// raised too. Silence returns early, as it would divide by zero.
void normalise(std::vector<float>& out, double peak) {
    float highest = 0;
    for (float v : out) highest = std::max(highest, std::fabs(v));
    if (highest <= 0) return;
    const float gain = static_cast<float>(peak / highest);
    for (float& v : out) v *= gain;
}

}  // namespace

// Rounds to whole bars of four beats, at least one. Ten seconds at 80 is 13.3 beats or 3.3 bars,
// so 12 beats, which the loop then plays at 72.
int loopBeats(double seconds, double beatsPerMinute) {
    return std::max(4, static_cast<int>(std::lround(seconds * beatsPerMinute / 60.0 / 4.0)) * 4);
}

std::vector<float> synthesizeSound(const SoundEntry& desc, int sampleRate) {
    // At least one sample, because the voices divide by the buffer's size and addLooped takes a
    // remainder by it.
    const std::size_t count =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(desc.seconds * sampleRate)));
    std::vector<float> out(count, 0.0f);
    Random random(hashName(desc.path));
    switch (desc.kind) {
    case SoundKind::Music:
        music(out, sampleRate, random, desc.seconds);
        normalise(out, 0.4);
        break;
    case SoundKind::Voice:
        babble(out, sampleRate, random);
        normalise(out, 0.45);
        break;
    case SoundKind::Effect: {
        const std::string style = effectStyle(desc);
        // The deeper click is chosen by bass anywhere in the path, folders included, in lower case
        // only. A style other than click or swoosh ends up as a chime.
        if (style == "click")
            click(out, sampleRate, random, desc.path.find("bass") != std::string::npos);
        else if (style == "swoosh")
            swoosh(out, sampleRate, random);
        else
            chime(out, sampleRate, random, desc.seconds);
        normalise(out, 0.5);
        break;
    }
    }
    // Too short for a syllable or a note: a chime still says something is there.
    if (std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; })) {
        chime(out, sampleRate, random, desc.seconds);
        normalise(out, 0.5);
    }
    return out;
}

}  // namespace assetpack
