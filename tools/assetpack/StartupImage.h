#pragma once

#include <cstddef>

// The start-up picture, a JPEG generated with the asset pack and compiled into the game (library startup_image).
extern const unsigned char STARTUP_IMAGE[];
extern const std::size_t STARTUP_IMAGE_SIZE;
