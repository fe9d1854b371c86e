#pragma once

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;

// The text fields of a form and the columns of the club database they are stored in: a field takes
// at most its column's width as it is typed, and a value that does not fit is named by the field's
// caption, as the form shows it, not by its column.

struct ColumnField {
    QLineEdit* edit;
    QString table;    // "ZAVR_LoftData"
    QString column;   // "PhoneNo"
    QString caption;  // "Telephone Number"
};
using ColumnFields = QList<ColumnField>;

// Each field takes at most its column's width (schema) as typed.
void limitToColumns(const ColumnFields& fields);

// The message for the first field whose text the database would not take as typed (or pasted): a
// text holding a NUL or another control character ("The value of Telephone Number is not
// accepted: it holds the control character U+0007."), or one longer than its column takes, for a
// field whose form allows more than the column ("The value of Loft Number is not accepted: at
// most 10 characters."). Empty when every text fits.
QString columnTextError(const ColumnFields& fields);

// The same for one typed text of a field outside such a list (a memo, a combo box's text): empty
// when the text holds no control character (a memo may hold tabs and line breaks).
QString typedTextError(const QString& caption, const QString& text, bool memo = false);

// A field's caption from its label: the label's text without the accelerator "&" and without a
// closing ":" and blanks ("Telephone Number:" -> "Telephone Number").
QString fieldCaption(const QLabel* label);

// Puts a stored text into a field whose limit it exceeds (a limit counts UTF-16 units, a column
// characters) without cutting it: the field's limit grows to the text.
void setStoredText(QLineEdit* edit, const QString& text);
