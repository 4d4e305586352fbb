// Driver scripts: any text parses to commands or to errors, never a crash.
#include <cstdint>
#include <string_view>

#include "tools/drive/DriveCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drive::parseCommands(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
