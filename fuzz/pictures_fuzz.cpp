// The picture-bank loader on any file: a bank of 24 records of 20 x 20 blocks is taken record
// for record and every picture draws and grabs back to its own pixels; anything else stops
// the start-up with a run-time error.
#include "files/pictures.h"
#include "fuzz_support.h"
#include "platform/failure.h"
#include "platform/session.h"
#include "screen/graphics.h"

#include <algorithm>

using namespace kajuta;
using namespace kajuta::fuzz;

namespace {

constexpr std::size_t BankBytes = PictureCount * PictureRecordSize;
constexpr std::size_t SizeWordBytes = 4;

// The bits of a 20 x 20 block that hold pixels: what survives drawing a block of all ones
// and grabbing it back.
PictureBlock pixelBits;

PictureBlock drawnAndGrabbed(const PictureBlock& block) {
    putPicture(0, 0, block, DrawMode::Copy);
    PictureBlock grabbed;
    grabPicture(0, 0, PictureSide - 1, PictureSide - 1, grabbed);
    return grabbed;
}

void findPixelBits() {
    PictureBlock ones(PictureRecordSize, 0xFF);
    ones[0] = PictureSide;
    ones[1] = 0;
    ones[2] = PictureSide;
    ones[3] = 0;
    pixelBits = drawnAndGrabbed(ones);
    check(pixelBits.size() == PictureRecordSize, "a 20 x 20 grab is one record long");
}

int word(const std::uint8_t* data, std::size_t offset) {
    return data[offset] | (data[offset + 1] << 8);
}

bool bankIsSound(const std::uint8_t* data, std::size_t size) {
    if (size < BankBytes) {
        return false;
    }
    for (std::size_t offset = 0; offset < BankBytes; offset += PictureRecordSize) {
        if (word(data, offset) != PictureSide || word(data, offset + 2) != PictureSide) {
            return false;
        }
    }
    return true;
}

void checkPictures(const PictureBank& pictures, const std::uint8_t* data) {
    for (int number = 1; number <= PictureCount; ++number) {
        const std::uint8_t* record = data + (number - 1) * PictureRecordSize;
        const PictureBlock& picture = pictures[number];
        check(picture.size() == PictureRecordSize &&
                  std::equal(picture.begin(), picture.end(), record),
              "each picture is its record");
        const PictureBlock grabbed = drawnAndGrabbed(picture);
        check(std::equal(grabbed.begin(), grabbed.begin() + SizeWordBytes, record),
              "a grabbed picture has the size words of the drawn one");
        for (std::size_t i = SizeWordBytes; i < PictureRecordSize; ++i) {
            check(grabbed[i] == (record[i] & pixelBits[i]),
                  "a picture drawn and grabbed back has its own pixels");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterGameDirectory("pictures");
    resetPlatform();
    openGraphics();
    findPixelBits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    putFile("Rysunki.dat", data, size);
    const bool sound = bankIsSound(data, size);
    PictureBank pictures;
    try {
        pictures = readPictureBank();
    } catch (const RuntimeError& error) {
        check(!sound, "a sound bank loads");
        check(error.code() == ErrorCode::ReadPastEnd || error.code() == ErrorCode::BadPicture,
              "a refused bank is short or holds a block that is not 20 x 20");
        return 0;
    }
    check(sound, "only a sound bank loads");
    checkPictures(pictures, data);
    return 0;
}
