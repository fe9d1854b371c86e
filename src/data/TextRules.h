#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a text that the program stores may hold, wherever it enters (typed into a form, read from a
// spreadsheet or from the bench file): no NUL and no other control character. A memo (notes, a
// comment) keeps its tabs and line breaks. Widths are counted in characters, as the database
// counts them, not in UTF-16 units.
namespace TextRules {

enum class Kind {
    Line,  // one line of text: every control character is refused
    Memo   // several lines: tab, line feed and carriage return are allowed
};

// Why the text cannot be stored, naming its first character that is not allowed ("it holds a NUL
// character", "it holds the control character U+001B", "it holds a broken character (a lone
// UTF-16 surrogate)"); empty when every character is allowed.
QString forbiddenCharacter(const QString& text, Kind kind = Kind::Line);

// The number of characters (code points) of the text.
qsizetype characterCount(const QString& text);

// The text of `bytes` when they are valid UTF-8; nothing when they are not.
std::optional<QString> fromStrictUtf8(const QByteArray& bytes);

}  // namespace TextRules
