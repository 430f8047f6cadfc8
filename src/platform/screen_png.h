#pragma once
// Screen images as PNG files.

#include "screen/screen_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kajuta {

// The image as the bytes of a PNG file; empty when it cannot be made.
std::vector<std::uint8_t> pngBytes(const ScreenImage& image);
// Writes a PNG at a host path as writeHostFile does (whole or not at all; a pipe or a
// character device is written into). False, with a reason when asked, on failure.
bool writePng(const ScreenImage& image, const std::string& hostFile, std::string* reason = nullptr);
// Writes the screen of the current mode as a PNG (640 x 480, or 320 x 200 in the title
// mode; the last graphics screen after the graphics were closed). False on failure.
bool writeScreenshot(const std::string& hostFile, std::string* reason = nullptr);
// Reads a PNG as RGB pixels; an empty image when it cannot be read.
ScreenImage readPng(const std::string& hostFile);
constexpr const char* ScreenshotDirectory = "screenshots";
constexpr int LastScreenshotNumber = 9999;
// Writes the screen into screenshots/ of the game directory as kajuta-NNNN.png under the
// first number that nothing has (not even a dangling symbolic link), whole or not at all.
// Returns the file written, or an empty text on failure.
std::string writeNumberedScreenshot();

} // namespace kajuta
