#pragma once

namespace platform {

// Keeps every shared object loaded so far resident until the process ends. The GPU driver is loaded and unloaded
// by the windowing layer; once unloaded, its one-time allocations show up in the leak checker as leaks of an
// unknown module that no suppression can name. Pinned, they stay attributable to the driver. Does nothing outside
// sanitizer builds, which have no leak checker.
void pinLoadedLibraries();

}  // namespace platform
