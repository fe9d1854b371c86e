/*
 * Ties a form's line edits to the widths of the columns they are saved in, as the Schema describes
 * them. limitToColumns caps typing and columnTextError checks the texts before saving.
 * setStoredText loads a stored value that is longer than the cap without cutting it. Only Text
 * columns have a width; any other column gives 0, which means no limit.
 */
#include "FieldLimits.h"

#include "Schema.h"
#include "TextRules.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The width of the field's column; 0 for a column that is not text of a limited width.
int columnWidth(const ColumnField& field)
{
    const Schema::Table* table = Schema::table(field.table);
    const Schema::Column* column = table ? table->column(field.column) : nullptr;
    // The assert stops only debug builds; in a release build a field without a column gets width 0
    // and no limit.
    Q_ASSERT_X(column, "columnWidth", "a form field names a column the schema does not have");
    return column && column->type == Schema::ColumnType::Text ? column->width : 0;
}

}  // namespace

void limitToColumns(const ColumnFields& fields)
{
    for (const ColumnField& f : fields)
        if (const int width = columnWidth(f); width > 0)
            f.edit->setMaxLength(width);
}

QString columnTextError(const ColumnFields& fields)
{
    // Control characters in any field are reported before any width problem, so the text checks
    // run as a separate first pass.
    for (const ColumnField& f : fields)
        if (const QString error = typedTextError(f.caption, f.edit->text()); !error.isEmpty())
            return error;
    for (const ColumnField& f : fields) {
        const int width = columnWidth(f);
        // The database counts characters, not UTF-16 units.
        if (width > 0 && TextRules::characterCount(f.edit->text()) > width)
            return QStringLiteral("The value of %1 is not accepted: at most %2 characters.").arg(f.caption).arg(width);
    }
    return {};
}

QString typedTextError(const QString& caption, const QString& text, bool memo)
{
    const QString why = TextRules::forbiddenCharacter(text, memo ? TextRules::Kind::Memo : TextRules::Kind::Line);
    return why.isEmpty() ? QString() : QStringLiteral("The value of %1 is not accepted: %2.").arg(caption, why);
}

QString fieldCaption(const QLabel* label)
{
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    // Repeats so that several closing colons and blanks go, e.g. "Telephone Number :" gives
    // "Telephone Number".
    while (!text.isEmpty() && (text.back() == QLatin1Char(':') || text.back().isSpace()))
        text.chop(1);
    return text.trimmed();
}

void setStoredText(QLineEdit* edit, const QString& text)
{
    // text.size() counts UTF-16 units, the same unit as maxLength, so the limit grows exactly to
    // the text.
    if (text.size() > edit->maxLength())
        edit->setMaxLength(static_cast<int>(text.size()));
    edit->setText(text);
}
