#pragma once
// The interface languages the programs know, the file names that follow from them, and
// the code-page helpers for 8-bit text in other languages than the programs' own.
//
// Language 0 is Russian, built into every program. Language 1 is English: a language
// pack (a compiled Qt translation file) named after the program, "Kelmo.Eng" for Kelmo;
// that name is also the language suffix that help files and the user function library
// of the language carry ("FuncKelmo.Eng.mb").
#include "Folders.h"

#include <QLocale>
#include <QString>
#include <string>
#include <string_view>

namespace ql {

// For 1: "English", or with asFileName the language pack's name without extension
// ("Kelmo.Eng"). Empty for every other number, the built-in Russian included.
QString LanguageName(int number, bool asFileName);

// Empty for Russian; for English the language pack's name. Stands before the extension
// in the names of help files and of the user function library.
inline QString LanguageSuffix(int number)
{
    return LanguageName(number, true);
}

// Extension of a language pack file.
inline constexpr const char* LanguagePackExtension = ".qm";

// The default 8-bit code page of the locale's language (1251 for Russian, 1252 for
// English); the system's code page, 1251, when the language has none.
int CodePageFromLocale(const QLocale& locale);

// The font character set number of that code page (204 for 1251, 0 for 1252), as font
// descriptions of bases store it.
int CharSetFromLocale(const QLocale& locale);
int CharSetFromCodePage(int codePage);

// 8-bit text in a code page to Unicode and back. An empty input gives an empty result;
// a character the code page cannot hold becomes '?', an unknown code page is taken as
// 1251.
QString AnsiToWideCP(std::string_view text, int codePage);
std::string WideToAnsiCP(const QString& text, int codePage);

} // namespace ql
