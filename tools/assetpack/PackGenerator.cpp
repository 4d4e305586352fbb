/*
 * Turns a manifest into files on disk in three passes: plan tasks, drop the repeated ones, run the
 * rest on several threads. Planning draws nothing; painting, encoding and writing happen in
 * closures that keep references to manifest entries, so the manifest must outlive the run. Each
 * thread owns a set of painters, and the threads share just a task counter and the first error.
 * The output names, relative to the output folder, serve to find repeats, make folders, add up
 * bytes and form the list from which the next run deletes stale files. That list is replaced last,
 * so a run that throws while tasks execute leaves the previous list as it was.
 */
#include "tools/assetpack/PackGenerator.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/assetpack/AtlasPacker.h"
#include "tools/assetpack/BitmapFontBuilder.h"
#include "tools/assetpack/ImageFile.h"
#include "tools/assetpack/ItemPainter.h"
#include "tools/assetpack/Mp3Encoder.h"
#include "tools/assetpack/ParticleWriter.h"
#include "tools/assetpack/ShapePainter.h"
#include "tools/assetpack/SoundSynth.h"
#include "tools/assetpack/SpeechSynth.h"

namespace assetpack {

namespace fs = std::filesystem;

namespace {

// What a run wrote, so the next run can take away what the manifest dropped.
constexpr const char* FILE_LIST = ".assetpack-files";

// The drawing tools of one thread, built inside that thread by runTasks and handed to each task it
// runs, so no two tasks draw with the same instance at once.
struct Worker {
    explicit Worker(const PackOptions& options)
        : text(options.fontPath), painter(text, options.names), glyphs(options.pictureFontPath),
          items(glyphs, painter) {}
    // Members are initialised in this order, whatever the constructor's list says: painter is
    // handed text, and items is handed glyphs and painter, so those must stay above their users.
    TextRenderer text;
    ShapePainter painter;
    GlyphPainter glyphs;
    ItemPainter items;

    // An item whose table row has not been filled in falls through to the plain shape painter, as
    // does a paint without an item.
    void paint(Canvas& canvas, PixelRect area, const Paint& paint, double scale) {
        if (paint.item && paint.item->resolved)
            items.paint(canvas, area, *paint.item, scale);
        else
            painter.paint(canvas, area, paint, scale);
    }
};

// One unit of work. The outputs are relative to the output folder; cost is a rough weight that
// decides the starting order and nothing else. run may execute on any thread beside other tasks,
// so it must write no shared state.
struct Task {
    std::vector<std::string> outputs;
    std::string signature;  // equal signatures make equal bytes: a second task for the same file is dropped
    double cost = 0;
    std::function<void(Worker&)> run;
};

// Rounds halves away from zero and never gives less than one pixel, so a thin region still has
// something to draw: 10.25 units at scale 2 make 20.5, hence 21, while 0.2 at scale 1 rounds to 0
// and becomes 1.
int pixels(double units, int scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

bool isJpeg(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // tolower is undefined for negative values, which a plain char may hold for a byte outside
    // ASCII; hence the unsigned char parameter.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg";
}

// Replaces the whole file. If opening failed, the stream is already in its failed state and write
// does nothing, so the one test below reports both a bad open and a bad write.
void writeFile(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    writeFile(path, bytes.data(), bytes.size());
}

void writeFile(const fs::path& path, const std::string& text) { writeFile(path, text.data(), text.size()); }

// Flattens a look into text for the task signatures. A new Paint field that changes the picture
// must be added here, or two different requests for one file would pass as equal and the second
// would be dropped silently.
std::string describe(const Paint& paint) {
    std::ostringstream out;
    // A colour becomes one number, so 20, 32, 84 gives 20 * 65536 + 32 * 256 + 84 = 1318996. A
    // missing border or surface is written as -1.
    out << static_cast<int>(paint.shape) << ',' << (paint.colour.r * 65536 + paint.colour.g * 256 + paint.colour.b)
        << ',' << paint.alpha << ',' << paint.label << ',' << paint.text << ',' << paint.border.value_or(-1) << ','
        << paint.surface.value_or(-1) << ',' << paint.direction << ',' << paint.art << ',' << paint.outlined;
    for (const auto& [x, y] : paint.points) out << ',' << x << ' ' << y;
    for (const auto* box : {&paint.opening, &paint.labelBox})
        if (*box)
            for (double v : **box) out << ',' << v;
    // The tint is written as a flag and a number because black is 0 too: no tint gives "0 0", a
    // black tint "1 0".
    if (const auto& item = paint.item)
        out << ",item " << item->source << ' ' << item->uid << ' ' << static_cast<int>(item->placement) << ' '
            << item->roomType << ' ' << item->surface << ' ' << static_cast<unsigned>(item->glyph) << ' ' << item->rug
            << ' ' << static_cast<int>(item->colour.r) << ' ' << static_cast<int>(item->colour.g) << ' '
            << static_cast<int>(item->colour.b) << ' ' << item->tint.has_value() << ' '
            << (item->tint ? item->tint->r * 65536 + item->tint->g * 256 + item->tint->b : 0) << ' ' << item->badge
            << ' ' << item->badgeColour.r * 65536 + item->badgeColour.g * 256 + item->badgeColour.b;
    return out.str();
}

// places must hold one rectangle per region in the same order, as they are matched by index.
// Positions and sizes come from the packed sheet in pixels; the trim values are still in units and
// are scaled here.
std::string atlasXml(const AtlasEntry& atlas, const std::string& imageFile, const std::vector<PixelRect>& places,
                     int scale) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = imageFile.c_str();
    for (std::size_t i = 0; i < atlas.regions.size(); ++i) {
        const RegionEntry& region = atlas.regions[i];
        pugi::xml_node sub = root.append_child("SubTexture");
        sub.append_attribute("name") = region.name.c_str();
        sub.append_attribute("x") = places[i].x;
        sub.append_attribute("y") = places[i].y;
        sub.append_attribute("width") = places[i].w;
        sub.append_attribute("height") = places[i].h;
        if (region.trim) {
            // Halves round up, as for sizes; the frame grows by the odd pixel rounding may cost, so it always
            // holds the region.
            const int frameX = static_cast<int>(std::floor((*region.trim)[0] * scale + 0.5));
            // Adding a half and taking the floor sends -2.5 to -2, where lround would give -3.
            const int frameY = static_cast<int>(std::floor((*region.trim)[1] * scale + 0.5));
            sub.append_attribute("frameX") = frameX;
            sub.append_attribute("frameY") = frameY;
            // Example at scale 1: a region 7.5 wide with frameX -2.6 in a frame 10.1 wide. The
            // region rounds to 8, frameX to -3 and the frame to 10, but 8 + 3 needs 11, so 11 is
            // written.
            sub.append_attribute("frameWidth") = std::max(pixels((*region.trim)[2], scale), places[i].w - frameX);
            sub.append_attribute("frameHeight") = std::max(pixels((*region.trim)[3], scale), places[i].h - frameY);
        }
    }
    std::ostringstream out;
    doc.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Plans one task per scale, each writing the picture and its XML together because both depend on
// the same packing. Repeated region names are refused here, before any file is written.
void addAtlasTasks(const AtlasEntry& atlas, const fs::path& outDir, std::vector<Task>& tasks) {
    std::set<std::string> names;
    for (const RegionEntry& region : atlas.regions)
        if (!names.insert(region.name).second)
            throw std::runtime_error(atlas.path + ": region \"" + region.name + "\" is listed twice");
    for (int scale : scalesOf(atlas.path)) {
        const std::string base = atScale(atlas.path, scale);
        Task task;
        task.outputs = {base + ".png", base + ".xml"};
        std::ostringstream signature;
        signature << "atlas " << scale << ' ' << fs::path(base).filename().string();
        double area = 0;
        for (const RegionEntry& region : atlas.regions) {
            signature << '|' << region.name << ',' << region.w << ',' << region.h << ',' << describe(region.paint);
            if (region.trim)
                for (double v : *region.trim) signature << ',' << v;
            // The cast makes the product a double, so large regions cannot overflow int. Pixels
            // are the measure of cost: a region of 100 x 100 units at scale 2 adds 200 * 200 =
            // 40000, weighted below to 60000.
            area += pixels(region.w, scale) * static_cast<double>(pixels(region.h, scale));
        }
        task.signature = signature.str();
        task.cost = area * 1.5;
        // The entry is captured by reference because it lives in the manifest; scale, base and the
        // folder are copied, since the task runs after this function has returned.
        task.run = [&atlas, scale, base, outDir](Worker& worker) {
            std::vector<PixelRect> sizes;
            for (const RegionEntry& region : atlas.regions)
                sizes.push_back({0, 0, pixels(region.w, scale), pixels(region.h, scale)});
            // The sizes go in region order and the places are read back by the same index, both
            // for painting and for the XML.
            const auto sheet = packRects(sizes, ATLAS_PADDING, MAX_ATLAS_SIDE);
            if (!sheet) {
                // The summed area, without padding, goes in the message to show how far off the
                // atlas is: a full sheet has 2048 * 2048 = 4194304 pixels, so a larger sum can
                // never fit, and a smaller one failed on shape or padding.
                double area = 0;
                for (const PixelRect& r : sizes) area += static_cast<double>(r.w) * r.h;
                std::ostringstream message;
                message << "atlas " << base << ": " << sizes.size() << " regions (" << static_cast<long long>(area)
                        << " pixels) do not fit " << MAX_ATLAS_SIDE << "x" << MAX_ATLAS_SIDE
                        << "; make regions smaller or split the atlas";
                throw std::runtime_error(message.str());
            }
            Canvas canvas(sheet->width, sheet->height);
            for (std::size_t i = 0; i < atlas.regions.size(); ++i)
                worker.paint(canvas, sheet->places[i], atlas.regions[i].paint, scale);
            // After all painting: padding is 2 px, so the 1 px borders of neighbours never meet.
            for (const PixelRect& place : sheet->places) canvas.extrudeEdges(place);
            // The XML names its picture without a folder, as the two files lie side by side.
            const std::string image = fs::path(base).filename().string() + ".png";
            writeFile(outDir / (base + ".png"), encodePng(canvas));
            writeFile(outDir / (base + ".xml"), atlasXml(atlas, image, sheet->places, scale));
        };
        tasks.push_back(std::move(task));
    }
}

// Plans one task per scale of a standalone picture. The extension in the path picks the format,
// and anything that is not JPEG is written as PNG.
void addPictureTasks(const PictureEntry& picture, const fs::path& outDir, std::vector<Task>& tasks) {
    for (int scale : scalesOf(picture.path)) {
        const std::string path = atScale(picture.path, scale);
        Task task;
        task.outputs = {path};
        std::ostringstream signature;
        signature << "picture " << scale << ' ' << picture.w << ',' << picture.h << ',' << describe(picture.paint);
        task.signature = signature.str();
        task.cost = pixels(picture.w, scale) * static_cast<double>(pixels(picture.h, scale));
        task.run = [&picture, scale, path, outDir](Worker& worker) {
            Canvas canvas(pixels(picture.w, scale), pixels(picture.h, scale));
            worker.paint(canvas, {0, 0, canvas.width(), canvas.height()}, picture.paint, scale);
            if (isJpeg(path)) {
                // JPEG has no alpha channel, so transparent parts are laid over white before
                // encoding.
                canvas.flatten(Rgb{255, 255, 255});
                writeFile(outDir / path, encodeJpeg(canvas));
            } else {
                writeFile(outDir / path, encodePng(canvas));
            }
        };
        tasks.push_back(std::move(task));
    }
}

// A line to say takes precedence over the sound's kind and style. Its length is known only after
// synthesis, so the limit is checked on the finished samples, and a line of exactly the longest
// time passes. The error arises on a worker thread and reaches the caller through runTasks.
std::vector<float> soundSamples(const SoundEntry& sound) {
    if (sound.say.empty()) return synthesizeSound(sound);
    std::vector<float> samples = speakSwedish(sound.say, SAMPLE_RATE);
    const double seconds = static_cast<double>(samples.size()) / SAMPLE_RATE;
    if (seconds > sound.longest) {
        std::ostringstream message;
        message << sound.path << ": the line takes " << seconds << " s to say, longer than " << sound.longest
                << " s; shorten it";
        throw std::runtime_error(message.str());
    }
    return samples;
}

// Sounds have no scale, so each entry gives one task. For the cost of a spoken line the bytes of
// its text are counted: 40 bytes stand for 40 * 0.07 = 2.8 seconds of babble.
void addSoundTask(const SoundEntry& sound, const fs::path& outDir, std::vector<Task>& tasks) {
    Task task;
    task.outputs = {sound.path};
    std::ostringstream signature;
    signature << "sound " << sound.seconds << ',' << static_cast<int>(sound.kind) << ',' << sound.style << ','
              << sound.say << ',' << sound.longest;
    // The limit on length is part of the signature although it leaves the samples alone, because
    // it decides whether the task succeeds.
    task.signature = signature.str();
    // Voices add many harmonics a sample; encoding costs about the same for every kind. Speaking a line costs
    // about as much as babbling for the time it takes to say, some 0.07 s a letter.
    task.cost = sound.say.empty() ? sound.seconds * SAMPLE_RATE *
                                        (sound.kind == SoundKind::Voice   ? 40
                                         : sound.kind == SoundKind::Music ? 25
                                                                          : 10)
                                  : sound.say.size() * 0.07 * SAMPLE_RATE * 40;
    task.run = [&sound, outDir](Worker&) {
        // The bit rate is constant, so file size follows length: about 12000 bytes a second for
        // music and 8000 for the rest.
        const int kbps = sound.kind == SoundKind::Music ? 96 : 64;
        writeFile(outDir / sound.path, encodeMp3(soundSamples(sound), SAMPLE_RATE, kbps));
    };
    tasks.push_back(std::move(task));
}

// The description and its texture are separate tasks so that effects in one folder can share a
// texture: the repeated texture task is dropped while each description is still written.
void addParticleTasks(const ParticleEntry& particle, const fs::path& outDir, std::vector<Task>& tasks) {
    const fs::path folder = fs::path(particle.path).parent_path();
    // Named after the atlas region the game draws them with; the picture beside keeps the file complete.
    const std::string textureFile = (particle.texture.empty() ? std::string("particle") : particle.texture) + ".png";
    Task xml;
    xml.outputs = {particle.path};
    xml.signature = "particle " + particle.style + "," + textureFile;
    xml.cost = 1000;
    xml.run = [&particle, textureFile, outDir](Worker&) {
        writeFile(outDir / particle.path, particleXml(particle, textureFile));
    };
    tasks.push_back(std::move(xml));
    Task texture;
    // generic_string joins with forward slashes on every platform, so equal files get equal names
    // in the owner map and the file list.
    texture.outputs = {(folder / textureFile).generic_string()};
    // A constant is enough, since the picture is drawn without reference to the particle entry.
    texture.signature = "particle texture";
    texture.cost = 1000;
    // The path is copied into the closure, because the local task is moved from just below.
    texture.run = [path = texture.outputs[0], outDir](Worker&) {
        writeFile(outDir / path, encodePng(particleTexture()));
    };
    tasks.push_back(std::move(texture));
}

// The glyph page takes the font file's stem and folder: "fonts/big.fnt" comes with
// "fonts/big.png". The description refers to the page by file name alone.
void addFontTask(const FontEntry& font, const fs::path& outDir, const std::string& fontPath, std::vector<Task>& tasks) {
    const fs::path fnt = font.path;
    const std::string pageFile = fnt.stem().string() + ".png";
    const std::string page = (fnt.parent_path() / pageFile).generic_string();
    Task task;
    task.outputs = {font.path, page};
    // The default is filled in before the signature is made, so an entry that spells out the
    // default font equals one that leaves it out.
    const std::string source = font.source.empty() ? fontPath : font.source;
    task.signature = "font " + font.face + "," + std::to_string(font.size) + "," + font.extra + "," + source;
    // A flat weight, equal to that of an atlas with two million pixels, which starts fonts early.
    task.cost = 3e6;
    task.run = [&font, page, pageFile, source, outDir](Worker&) {
        const BitmapFont built = buildBitmapFont(source, font, pageFile);
        writeFile(outDir / font.path, built.fnt);
        writeFile(outDir / page, encodePng(built.page));
    };
    tasks.push_back(std::move(task));
}

// A missing list leaves the stream failed and the set empty, so a first run has nothing to remove.
std::set<std::string> readFileList(const fs::path& outDir) {
    std::set<std::string> files;
    std::ifstream in(outDir / FILE_LIST);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) files.insert(line);
    return files;
}

// Judges the written path without looking at the disk, part by part: "a..b/c.png" passes, while
// "a/../b.png" is refused even though it would end up inside.
void checkPath(const std::string& path) {
    const fs::path p(path);
    bool escapes = p.is_absolute() || p.empty();
    for (const auto& part : p) escapes = escapes || part == "..";
    if (escapes) throw std::runtime_error("\"" + path + "\" is not a path inside the pack");
}

// The order here decides which of two equal requests is kept, as uniqueTasks keeps the first it
// meets.
std::vector<Task> planTasks(const Manifest& manifest, const PackOptions& options) {
    std::vector<Task> planned;
    for (const auto& atlas : manifest.atlases) addAtlasTasks(atlas, options.outDir, planned);
    for (const auto& picture : manifest.pictures) addPictureTasks(picture, options.outDir, planned);
    for (const auto& sound : manifest.sounds) addSoundTask(sound, options.outDir, planned);
    for (const auto& particle : manifest.particles) addParticleTasks(particle, options.outDir, planned);
    for (const auto& font : manifest.fonts) addFontTask(font, options.outDir, options.fontPath, planned);
    return planned;
}

// One task per file: the same file asked for twice must be asked for alike. Fills owners with every output.
std::vector<Task*> uniqueTasks(std::vector<Task>& planned, std::map<std::string, const Task*>& owners) {
    std::vector<Task*> tasks;
    // The returned pointers and those in owners point into planned, so that vector must not grow
    // or be destroyed while they are in use.
    for (Task& task : planned) {
        bool duplicate = false;
        for (const std::string& output : task.outputs) {
            checkPath(output);
            // emplace leaves an existing entry alone, so the first task to name a file stays its
            // owner. The same picture listed twice is drawn once; listed with another colour it
            // throws.
            const auto [it, inserted] = owners.emplace(output, &task);
            if (inserted) continue;
            if (it->second->signature != task.signature)
                throw std::runtime_error(output + " is listed twice with different contents");
            duplicate = true;
        }
        if (!duplicate) tasks.push_back(&task);
    }
    return tasks;
}

// Runs the tasks on options.threads threads; the first error stops the rest and is thrown here.
void runTasks(std::vector<Task*> tasks, const PackOptions& options) {
    // Largest first, so no big atlas starts last while the other threads idle.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task* a, const Task* b) { return a->cost > b->cost; });
    // Fetching and raising the counter is one atomic step, so each index goes to exactly one
    // thread and a thread that finishes early takes the next.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr firstError;
    std::mutex errorMutex;
    auto work = [&] {
        try {
            // Built inside the try block, because a constructor that throws must be recorded too:
            // an exception leaving a thread's function would end the program.
            Worker worker(options);
            // The flag is read before a task starts, so after an error the tasks already running
            // finish and no thread goes on taking new ones.
            for (std::size_t i = next++; i < tasks.size() && !failed; i = next++) tasks[i]->run(worker);
        } catch (...) {
            std::lock_guard lock(errorMutex);
            if (!firstError) firstError = std::current_exception();
            failed = true;
        }
    };
    // With 8 threads allowed and 3 tasks this gives 3, and a request for 0 gives 1. The inner max
    // matters for an empty list: clamp needs an upper bound no lower than 1.
    const int threadCount = std::clamp(options.threads, 1, std::max(1, static_cast<int>(tasks.size())));
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread does a share of the work itself.
    for (int i = 1; i < threadCount; ++i) threads.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so they must all have ended before the
    // error is rethrown and those locals go.
    for (auto& thread : threads) thread.join();
    if (firstError) std::rethrow_exception(firstError);
}

// Removes the files of the previous pack that this one no longer has, and lists this one's.
void replaceFileList(const std::vector<std::string>& files, const fs::path& outDir) {
    const std::set<std::string> current(files.begin(), files.end());
    // The old list has to be read before it is overwritten below. Names also in the new pack are
    // kept, as those files have just been written.
    for (const std::string& old : readFileList(outDir)) {
        if (current.count(old)) continue;
        try {
            checkPath(old);
        } catch (const std::runtime_error&) {
            continue;  // never follow a list entry out of the pack
        }
        // With an error code remove does not throw, so a stale file that is already gone or locked
        // does not fail a finished pack.
        std::error_code ignored;
        fs::remove(outDir / old, ignored);
    }
    std::ostringstream list;
    for (const std::string& file : files) list << file << '\n';
    writeFile(outDir / FILE_LIST, list.str());
}

}  // namespace

// The planned tasks must stay in place until runTasks returns, since tasks and owners point into
// them.
PackResult generatePack(const Manifest& manifest, const PackOptions& options) {
    std::vector<Task> planned = planTasks(manifest, options);
    std::map<std::string, const Task*> owners;
    std::vector<Task*> tasks = uniqueTasks(planned, owners);
    // Folders are made here on one thread, because opening a file for writing does not create its
    // folder.
    for (const auto& [output, task] : owners) fs::create_directories((options.outDir / output).parent_path());
    runTasks(std::move(tasks), options);

    PackResult result;
    // A map walks its keys in order, which is what makes the file list sorted. The sizes are read
    // from disk, so a file that was not written throws here, before the old list is replaced.
    for (const auto& [output, task] : owners) {
        result.files.push_back(output);
        result.bytes += fs::file_size(options.outDir / output);
    }
    replaceFileList(result.files, options.outDir);
    return result;
}

}  // namespace assetpack
