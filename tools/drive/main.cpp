// Runs the game headless at a fixed 1/60 s step from a script of commands, for tests, screenshots and timings.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <random>

#include "platform/core/Clock.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"
#include "platform/webview/RecordingWebViews.h"

#include "tools/drive/DriveArguments.h"
#include "tools/drive/DriveCommand.h"
#include "tools/drive/DriveRunner.h"
#include "tools/drive/GameLink.h"
#include "tools/drive/HostDriveTarget.h"

// Exits with 2 for bad arguments or a bad script, before a host exists; with 1 when the run fails;
// with 0 for help or a script that ran through.
int main(int argc, char** argv) {
    // No speakers, ever: sounds still run on the frame clock.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    auto args = drive::DriveArguments::parse(std::vector<std::string>(argv + 1, argv + argc));
    // Tested before the errors, so a request for help succeeds even beside a bad argument.
    if (args.help) {
        std::cout << drive::DriveArguments::usage();
        return 0;
    }
    if (!args.ok()) {
        for (const auto& e : args.errors) std::cerr << e << '\n';
        std::cerr << drive::DriveArguments::usage();
        return 2;
    }
    // The game registers its read-outs when it is made, so the script is checked against them before it starts.
    auto game = drive::makeGameHooks();
    // The parser reaches the game only through these two callbacks, which check a read-out's name
    // and its words.
    auto script = drive::parseCommands(
        args.script, [&](std::string_view name) { return game->hasReadOut(std::string(name)); },
        [&](const std::string& name, const std::vector<std::string>& words) {
            return game->checkReadOut(name, words);
        });
    if (!script.ok()) {
        for (const auto& e : script.errors) std::cerr << e << '\n';
        return 2;
    }

    const LaunchOptions& options = args.options;

    try {
        // Starts at the given date, or at local time now, and from then on moves by the target's
        // frame steps.
        auto clock = std::make_shared<platform::ManualClock>(options.date.value_or(platform::SystemClock().localNow()));
        // Without a seed each run draws a fresh one, so a repeatable run needs the option.
        auto random = std::make_shared<platform::SeededRandom>(options.seed.value_or(std::random_device{}()));

        platform::HostConfig config;
        // With a window, and a webview setting other than none or double, webViews keeps the
        // config's default.
        config.headless = !args.window;
        // Headless runs never touch a display: the recording double unless told otherwise.
        if (args.webview == "none")
            config.webViews = std::make_shared<platform::RecordingWebViews>(false);
        else if (args.webview == "double" || !args.window)
            config.webViews = std::make_shared<platform::RecordingWebViews>(true);
        config.width = options.width;
        config.height = options.height;
        // The same clock object goes to the target below; with two, the host's time would not
        // follow the frames.
        config.clock = clock;
        config.random = random;
        config.application = game->application(options);
        platform::DeviceProfile profile;
        profile.osDescription = options.osDescription.value_or(platform::DesktopDeviceFacts::unameDescription());
        profile.gpuProfile = options.gpuProfile.value_or("standard");
        profile.width = options.width;
        profile.height = options.height;
        // Needs the application's name, so it must come after config.application is set.
        profile.installDirectory = platform::DesktopDeviceFacts::defaultInstallDirectory(config.application.name);
        config.deviceFacts = std::make_shared<platform::ProfileDeviceFacts>(profile);
        // Holds game by reference, which is sound because game is declared outside the try block
        // and outlives the host.
        config.beforeWindow = [&game](const platform::DeviceFacts& facts, int width, int height) {
            game->prepare(facts, width, height);
        };
        platform::Host host(config);
        // Declared after the host, so it is destroyed first, and before start, so it also covers a
        // start that throws.
        const GameStopGuard stopGame(*game);

        game->start(host, options);
        // The registration runs only when the variant was asked for, and before the runner can
        // advance a frame.
        if (args.calendarVariant && !drive::useCalendarVariant()) {
            std::cerr << "duvazuzizu-drive: the calendar was registered before the variant could be\n";
            return 1;
        }
        // The target keeps references to all three, so they must outlive it. A shown window also
        // turns on real-time pacing.
        drive::HostDriveTarget target(host, *clock, *game, args.window);
        drive::DriveRunner runner(target, std::cout, std::cerr);
        bool ok = runner.run(script.commands);
        // Reached whether or not a command failed, so a failed script still gets its frame
        // summary.
        game->stop();
        std::cout << host.frameStats().summary() << std::endl;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        // Exceptions from setup land here as well as those from the script's frames; no summary is
        // printed then.
        std::cerr << "duvazuzizu-drive: " << e.what() << '\n';
        return 1;
    }
}
