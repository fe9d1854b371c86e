/*
 * Builds UTF-8 comma-separated text: a header line, then one line per row, with each row written
 * with as many fields as it has.
 */
#include "CsvText.h"

namespace {

QString csvField(const QString& text)
{
    // Only a comma, a quote, a CR or a LF forces quoting.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Quotes are doubled inside the field: a"b becomes "a""b", and x,y becomes "x,y".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void appendLine(QString& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += csvField(fields.at(i));
    }
    out += QLatin1Char('\n');
}

}  // namespace

QByteArray csvText(const QStringList& header, const QList<QStringList>& rows)
{
    QString out;
    appendLine(out, header);
    for (const QStringList& row : rows)
        appendLine(out, row);
    return out.toUtf8();
}
