#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Who the platform runs: the game's names and folders, given to the host once. The platform itself names no game.
struct Application final {
    std::string name;  // the folder of its files under the data, share and pictures folders
    std::string windowTitle;
    std::string userAgent;              // of analytics requests
    std::filesystem::path dataFolder;   // the local store's folder; the host makes it <user data home>/<name>
    std::filesystem::path photoFolder;  // where saved photos go; the host makes it <pictures folder>/<name>
};

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path userDataHome();

}  // namespace platform
