#pragma once
// The texts the game shows in its message boxes about files.

#include <string>
#include <string_view>

namespace kajuta {

// The game's texts about files; `name` is the name as typed, without its extension.
// "Plik : "name" nie istnieje."  (main menu, Kontynuuj)
std::string savedGameMissingText(std::string_view name);
// "Plik: "name" nie istnieje"  (main menu, Odczytaj; editor F5)
std::string levelSetMissingText(std::string_view name);
// "Plik : "name" juz istnieje. Czy zapisac ponownie(T/N)?"  (play F9; editor F4, F6)
std::string overwriteQuestionText(std::string_view name);
// "Plik: "name" jest uszkodzony"  (a level set shorter than its count says)
std::string levelSetDamagedText(std::string_view name);
// "Plik : "name" jest uszkodzony."  (a saved game that does not fit)
std::string savedGameDamagedText(std::string_view name);
// "Plik : "set.gra" z zapisu nie istnieje."  (a saved game whose level set is gone)
std::string savedGameSetMissingText(std::string_view setName);
// "Plik : "name" nie zostal zapisany."  (a write that failed)
std::string writeFailedText(std::string_view name);
// "Nazwa : "name" nie moze byc uzyta."  (a typed name that is not a safe file name)
std::string nameRefusedText(std::string_view name);
// "Nazwa moze miec najwyzej 10 znakow."  (a name to write under that the menu could not
// read back)
std::string nameTooLongText();
// "Plik: "name" nie moze byc odczytany"  (a level set that exists but cannot be read)
std::string levelSetUnreadableText(std::string_view name);
// "Plik : "name" nie moze byc odczytany."  (a saved game that exists but cannot be read)
std::string savedGameUnreadableText(std::string_view name);
// Why nothing may be written under the file name (with its extension): the text for the
// message box, or empty when the name may be written. The name must be usable and fit the
// menu's prompts.
std::string writeRefusalText(std::string_view fileName);

// What the window's title or the page's status line says once F9, F4 or F6 wrote `fileName`
// (name and extension) into DANE.
std::string savedFileText(std::string_view fileName);

} // namespace kajuta
