/*
 * Builds the message texts by translating a fixed Polish pattern and then putting one value in
 * place of its %s, so the name is never part of what is looked up for translation.
 * writeRefusalText joins these texts to the name rules of file_names and picks the one to show, if
 * there is one.
 */
#include "files/file_messages.h"

#include "files/file_names.h"
#include "platform/translation.h"

namespace kajuta {

std::string savedGameMissingText(std::string_view name) {
    return fillIn(translate("Plik : \"%s\" nie istnieje."), name);
}

std::string levelSetMissingText(std::string_view name) {
    return fillIn(translate("Plik: \"%s\" nie istnieje"), name);
}

std::string overwriteQuestionText(std::string_view name) {
    return fillIn(translate("Plik : \"%s\" juz istnieje. Czy zapisac ponownie(T/N)?"), name);
}

std::string levelSetDamagedText(std::string_view name) {
    return fillIn(translate("Plik: \"%s\" jest uszkodzony"), name);
}

std::string savedGameDamagedText(std::string_view name) {
    return fillIn(translate("Plik : \"%s\" jest uszkodzony."), name);
}

std::string savedGameSetMissingText(std::string_view setName) {
    // The set's name comes without its extension, so "ABC" is shown as "ABC.gra".
    return fillIn(translate("Plik : \"%s\" z zapisu nie istnieje."), std::string(setName) + ".gra");
}

std::string writeFailedText(std::string_view name) {
    return fillIn(translate("Plik : \"%s\" nie zostal zapisany."), name);
}

std::string nameRefusedText(std::string_view name) {
    return fillIn(translate("Nazwa : \"%s\" nie moze byc uzyta."), name);
}

std::string nameTooLongText() {
    // The number follows ReadableNameLength, so the text and the check in fitsTheMenu cannot drift
    // apart.
    return fillIn(translate("Nazwa moze miec najwyzej %s znakow."),
                  std::to_string(ReadableNameLength));
}

std::string levelSetUnreadableText(std::string_view name) {
    return fillIn(translate("Plik: \"%s\" nie moze byc odczytany"), name);
}

std::string savedGameUnreadableText(std::string_view name) {
    return fillIn(translate("Plik : \"%s\" nie moze byc odczytany."), name);
}

// Length is counted without the extension: ten characters before ".gra" pass, eleven give
// nameTooLongText. Usability is tested first, so a name that breaks both rules is reported as
// refused, not as too long.
std::string writeRefusalText(std::string_view fileName) {
    const std::string typed = withoutExtension(fileName);
    if (!usableFileName(fileName)) {
        return nameRefusedText(typed);
    }
    if (!fitsTheMenu(typed)) {
        return nameTooLongText();
    }
    return "";
}

std::string savedFileText(std::string_view fileName) {
    return fillIn(translate("zapisano DANE/%s"), fileName);
}

} // namespace kajuta
