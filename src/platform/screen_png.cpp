// The screen as PNG files: screenshots, and reading the pictures the tests compare.
#include "platform/screen_png.h"
#include "platform/files.h"
#include "platform/session.h"

#include <png.h>

#include <cstdio>
#include <sys/stat.h>

namespace kajuta {

namespace {

// Called by libpng through the write hook that pngBytes sets; the io pointer is the caller's byte
// vector, which grows with each chunk.
void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void noFlush(png_structp) {}

} // namespace

Bytes pngBytes(const ScreenImage& image) {
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A libpng error in any call below jumps back here with setjmp returning non-zero, so this one
    // branch releases both structs and gives an empty result, dropping bytes already collected.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendToBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.rgb.data() + image.offsetOf(0, y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool writePng(const ScreenImage& image, const std::string& hostFile, std::string* reason) {
    const Bytes bytes = pngBytes(image);
    if (bytes.empty()) {
        if (reason != nullptr) {
            *reason = "cannot make the picture";
        }
        return false;
    }
    return writeHostFile(hostFile, bytes, reason, FileReplacing::Allowed,
                         StreamTargets::WrittenInto) == WriteStatus::Written;
}

ScreenImage readPng(const std::string& hostFile) {
    ScreenImage image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, hostFile.c_str())) {
        return image;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes from it: 640 x 480 in RGB needs
    // 640 * 3 * 480 = 921600 bytes.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows. The image already has its size here, so a
    // failure returns a fresh one instead.
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        return ScreenImage{};
    }
    return image;
}

bool writeScreenshot(const std::string& hostFile, std::string* reason) {
    return writePng(currentScreenImage(), hostFile, reason);
}

std::string writeNumberedScreenshot() {
    // The result is not checked, since mkdir also fails when the directory is already there.
    mkdir(ScreenshotDirectory, 0777);
    const Bytes bytes = pngBytes(currentScreenImage());
    // An empty encoding skips the loop and so ends in the empty text.
    for (int number = 1; number <= LastScreenshotNumber && !bytes.empty(); ++number) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/kajuta-%04d.png", ScreenshotDirectory, number);
        // Refusing to replace lets the write itself find out whether a number is taken: if
        // kajuta-0001.png exists, the status is neither Written nor Failed and 0002 is tried.
        const WriteStatus status = writeHostFile(name, bytes, nullptr, FileReplacing::Refused);
        if (status == WriteStatus::Written) {
            return name;
        }
        if (status == WriteStatus::Failed) {
            return {};
        }
    }
    return {};
}

} // namespace kajuta
