#include "files/file_messages.h"

namespace kajuta {

namespace {

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

} // namespace

std::string savedGameMissingText(std::string_view name) {
    return "Plik : " + quoted(name) + " nie istnieje.";
}

std::string levelSetMissingText(std::string_view name) {
    return "Plik: " + quoted(name) + " nie istnieje";
}

std::string overwriteQuestionText(std::string_view name) {
    return "Plik : " + quoted(name) + " juz istnieje. Czy zapisac ponownie(T/N)?";
}

std::string levelSetDamagedText(std::string_view name) {
    return "Plik: " + quoted(name) + " jest uszkodzony";
}

std::string savedGameDamagedText(std::string_view name) {
    return "Plik : " + quoted(name) + " jest uszkodzony.";
}

std::string savedGameSetMissingText(std::string_view setName) {
    return "Plik : " + quoted(std::string(setName) + ".gra") + " z zapisu nie istnieje.";
}

std::string writeFailedText(std::string_view name) {
    return "Plik : " + quoted(name) + " nie zostal zapisany.";
}

std::string nameRefusedText(std::string_view name) {
    return "Nazwa : " + quoted(name) + " nie moze byc uzyta.";
}

} // namespace kajuta
