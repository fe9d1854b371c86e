/*
 * Walks each text one UTF-16 unit at a time and treats a high surrogate followed by a low
 * surrogate as a single character, so that checks and counts follow code points.
 */
#include "TextRules.h"

#include <QStringDecoder>

namespace TextRules {

QString forbiddenCharacter(const QString& text, Kind kind)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is skipped whole, so only an unpaired surrogate reaches the next test.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("it holds a broken character (a lone UTF-16 surrogate)");
        if (c.category() != QChar::Other_Control)
            continue;
        if (kind == Kind::Memo && (c == u'\t' || c == u'\n' || c == u'\r'))
            continue;
        if (c.unicode() == 0)
            return QStringLiteral("it holds a NUL character");
        // For example, escape (0x1b) reads "U+001B": hexadecimal, padded to four digits, upper
        // case.
        return QStringLiteral("it holds the control character U+%1")
            .arg(QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper());
    }
    return {};
}

qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    // A pair advances i twice but counts once: "a😀" is three units and counts 2.
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return count;
}

std::optional<QString> fromStrictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Any invalid byte sequence sets the error, so nothing is returned rather than a text with
    // replacement characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

}  // namespace TextRules
