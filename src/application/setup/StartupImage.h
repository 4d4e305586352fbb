#pragma once

#include <cstddef>

// The start-up picture, a JPEG that the asset pack generates into the build tree and the build links into the
// game (library startup_image).
extern const unsigned char STARTUP_IMAGE[];
extern const std::size_t STARTUP_IMAGE_SIZE;
