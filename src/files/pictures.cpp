/*
 * Loads the picture bank into memory and hands out its pictures by number, counted from 1. Loading
 * checks the size words of every record first and only then cuts the file into blocks, so a bad
 * record stops it before any block is copied. Lookup and replacement go through the same number
 * check.
 */
#include "files/pictures.h"

#include "platform/failure.h"
#include "platform/files.h"

#include <string>
#include <utility>

namespace kajuta {

namespace {

constexpr const char* PictureBankFile = "Rysunki.dat";

// Low byte first: the bytes 20, 0 give 20. Two bytes must exist from offset on.
int readWord(const Bytes& bytes, std::size_t offset) {
    return bytes[offset] | (bytes[offset + 1] << 8);
}

// Records lie back to back with no header: picture 3 starts at (3 - 1) * 246 = 492.
std::size_t recordOffset(int number) {
    return static_cast<std::size_t>(number - 1) * PictureRecordSize;
}

// A record whose size words do not say 20 x 20 would draw garbage, or stop the game in the
// middle of play; the bank is refused at start-up instead.
void checkRecord(const Bytes& bank, std::size_t offset, int number, const std::string& file) {
    if (readWord(bank, offset) == PictureSide && readWord(bank, offset + 2) == PictureSide) {
        return;
    }
    runtimeError(ErrorCode::BadPicture,
                 file + ": picture " + std::to_string(number) + " is not a 20 x 20 picture block");
}

std::size_t pictureIndex(int number) {
    // Must come before the subtraction, since number 0 would turn into a huge index once cast to
    // std::size_t.
    if (number < 1 || number > PictureCount) {
        runtimeError(ErrorCode::RangeCheck, "there is no picture " + std::to_string(number));
    }
    return static_cast<std::size_t>(number - 1);
}

} // namespace

const PictureBlock& PictureBank::operator[](int number) const {
    return blocks_[pictureIndex(number)];
}

void PictureBank::set(int number, PictureBlock block) {
    blocks_[pictureIndex(number)] = std::move(block);
}

PictureBank readPictureBank(std::string_view gamePath) {
    const std::size_t bankSize = std::size_t{PictureCount} * PictureRecordSize;
    const Bytes bank = readFileBytes(gamePath, bankSize);
    for (int number = 1; number <= PictureCount; ++number) {
        checkRecord(bank, recordOffset(number), number, hostPath(gamePath));
    }
    PictureBank pictures;
    for (int number = 1; number <= PictureCount; ++number) {
        const auto record = bank.begin() + static_cast<std::ptrdiff_t>(recordOffset(number));
        pictures.set(number, PictureBlock(record, record + PictureRecordSize));
    }
    return pictures;
}

PictureBank readPictureBank() {
    return readPictureBank(PictureBankFile);
}

} // namespace kajuta
