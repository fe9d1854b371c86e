#pragma once

#include <QString>

// The program's languages, by the index the club keeps (the Setup page's "Langue :" list):
// 0 English, the texts as written in the program; 1 Nederlands.
namespace Languages {

// "nl" for Nederlands; empty for English and for an index the program does not know.
QString code(int languageIndex);

// Puts the program in a language: its own translation and Qt's (where installed) replace the
// ones put in place before. English needs none.
void apply(int languageIndex);

}  // namespace Languages
