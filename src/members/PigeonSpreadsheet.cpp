/*
 * Imports pigeons from the first sheet of a spreadsheet into ZAVR_PigData, and exports one
 * member's pigeons to a workbook. importPigeonSheet treats the first row as a header, whose width
 * picks the layout. A width of exactly seven columns is the short layout, with no ring number or
 * eRing; any other width is the full layout. Each later row is turned into texts by pigeonSheetRow
 * and cellText. It is then checked against the member table, eRing carriers and ring owners
 * through prepared RowStatements, and inserted or updated. All rows run in one transaction that
 * commits only after the last row, so a row error or a cancel leaves nothing committed.
 */
#include "PigeonSpreadsheet.h"

#include <QCoreApplication>

#include "CorvelError.h"
#include "Formats.h"
#include "RingLogic.h"
#include "RowSetModel.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "TdmZAVR.h"
#include "TextRules.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace {

// The header width that selects the short layout: member number through colour code, with the ring
// number composed from its parts.
constexpr int ShortLayoutColumns = 7;

// What the columns hold, as the messages name them.
const char* const ColumnMeanings[] = {QT_TRANSLATE_NOOP("Members", "member number"), QT_TRANSLATE_NOOP("Members", "country code"),
                                      QT_TRANSLATE_NOOP("Members", "year"), QT_TRANSLATE_NOOP("Members", "registration letters"),
                                      QT_TRANSLATE_NOOP("Members", "registration number"), QT_TRANSLATE_NOOP("Members", "sex"),
                                      QT_TRANSLATE_NOOP("Members", "colour code"), QT_TRANSLATE_NOOP("Members", "ring number"),
                                      QT_TRANSLATE_NOOP("Members", "eRing number")};

// Used where a message starts with columnName's text, which begins in lower case.
QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// Indexes ColumnMeanings with column - 1, so only columns 1 to 9 are valid. For example, 5 gives
// "the registration number (column 5)".
QString columnName(int column)  // column from 1
{
    return QCoreApplication::translate("Members", "the %1 (column %2)").arg(QCoreApplication::translate("Members", ColumnMeanings[column - 1])).arg(column);
}

// The text of a cell; a whole number zero-filled to `width` digits.
QString cellText(const QVariantList& cells, int column, int width = 0)
{
    // An empty cell is an empty text, stored as such (not null).
    const QString empty(QLatin1String(""));
    // A row shorter than the wanted column gives an empty text, so a seven-column row reads its
    // ring number and eRing as empty.
    if (column > cells.size())
        return empty;
    const QVariant& cell = cells.at(column - 1);
    switch (cell.metaType().id()) {
    // An empty cell carries no type and reads as an empty text.
    case QMetaType::UnknownType:
        return empty;
    case QMetaType::Double: {
        const double value = cell.toDouble();
        // Only whole numbers below 1e15 in size are accepted, which keeps the qint64 cast exact.
        // For example, 7.5 is refused, and so is 1e15.
        if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) >= 1e15) {
            throw CorvelError(capitalised(columnName(column))
                              + QCoreApplication::translate("Members", " holds the number %1, not a whole number.").arg(QString::number(value, 'g', 15)));
        }
        // The width only pads: year 7 at width 2 gives "07", and eRing 1234 at width 8 gives
        // "00001234". rightJustified never cuts, so 123 at width 2 stays "123".
        return QString::number(static_cast<qint64>(value)).rightJustified(width, QLatin1Char('0'));
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: {
        const QString text = cell.toString();
        // Any other type is taken as text. It is refused when TextRules names a forbidden
        // character, and its reason is put into the message.
        if (const QString why = TextRules::forbiddenCharacter(text); !why.isEmpty())
            throw CorvelError(capitalised(columnName(column)) + QCoreApplication::translate("Members", " is not accepted: %1.").arg(why));
        return text.isNull() ? empty : text;
    }
    }
}

bool isERingNumber(const QString& text)
{
    // Only upper-case hexadecimal matches; the caller upper-cases the eRing before this check. The
    // expression is built once, on first use.
    static const QRegularExpression eightHexDigits(QStringLiteral("^[0-9A-F]{8}$"));
    return eightHexDigits.match(text).hasMatch();
}

// Why a loft number is refused that names no member of the club, with what the club's loft
// numbers look like, and, for a number cell, that the sheet's leading zeros may be lost.
QString noMemberError(const TdmZAVR& dm, const QString& loftNo, const QVariant& cell)
{
    QString text = capitalised(columnName(1)) + QCoreApplication::translate("Members", " %1 is no member of the club").arg(loftNo);
    // The lowest loft number serves as the example. A null result means ZAVR_LoftData has no rows
    // at all.
    const QVariant example = dm.scalar(QStringLiteral("select LoftNo from ZAVR_LoftData order by LoftNo limit 1"));
    if (example.isNull())
        text += QCoreApplication::translate("Members", ": the club has no members yet. Add the members first.");
    else
        text += QCoreApplication::translate("Members", "; the club's loft numbers look like \"%1\".").arg(example.toString());
    // The leading-zero hint is added only for a cell read as a number. For example, loft "001"
    // stored as the number 1 becomes "1", which matches no member.
    if (cell.metaType().id() == QMetaType::Double)
        text += QCoreApplication::translate("Members", " The sheet holds it as the number %1, and the file does not say that the sheet shows it with "
                               "leading zeros: type the loft numbers as text (for example '001), or give the column a number "
                               "format with as many zeros as the loft numbers have digits (such as 000).")
                    .arg(loftNo);
    return text;
}

bool isBlankRow(const QVariantList& cells)
{
    for (const QVariant& cell : cells)
        if (!cell.isNull() && !cell.toString().trimmed().isEmpty())
            return false;
    return true;
}

// A statement prepared once and run for every row of a sheet.
class RowStatement {
public:
    // Bound to dm's database and forward-only, since each result is read at most once with next.
    RowStatement(const TdmZAVR& dm, const QString& sql) : query_(dm.database())
    {
        query_.setForwardOnly(true);
        // A statement that fails to prepare throws while it is being built, before any sheet row
        // is read.
        if (!query_.prepare(sql))
            fail();
    }
    QSqlQuery& run(const QVariantList& params)
    {
        // Values are bound by position, in the order of the statement's placeholders, and rebound
        // on every run.
        for (qsizetype i = 0; i < params.size(); ++i)
            query_.bindValue(static_cast<int>(i), params.at(i));
        // The same QSqlQuery is returned each time. The caller reads it and calls finish() before
        // the statement runs again.
        if (!query_.exec())
            fail();
        return query_;
    }

private:
    [[noreturn]] void fail() const
    {
        const QSqlError error = query_.lastError();
        const QString text = error.databaseText().trimmed();
        // The database's own text is preferred; the general error text is used when that is empty.
        throw DbError(TdmZAVR::readableError(text.isEmpty() ? error.text().trimmed() : text));
    }
    QSqlQuery query_;
};

CorvelError rowError(int sheetRow, const QString& reason)
{
    // Counts rows as the sheet shows them, with the header as row 1.
    return CorvelError(QCoreApplication::translate("Members", "Import stopped at row %1 of the sheet: %2 Nothing of the file was imported.")
                           .arg(sheetRow)
                           .arg(reason));
}

}  // namespace

PigeonSheetRow pigeonSheetRow(const QVariantList& cells)
{
    PigeonSheetRow row;
    row.loftNo = cellText(cells, 1);
    row.country = cellText(cells, 2);
    // Only the year and the eRing are zero-filled, to 2 and 8 digits.
    row.year = cellText(cells, 3, 2);
    row.letters = cellText(cells, 4);
    row.number = cellText(cells, 5);
    row.sex = cellText(cells, 6);
    row.colourCode = cellText(cells, 7);
    row.ringNo = cellText(cells, 8);
    row.eRing = cellText(cells, 9, 8);
    return row;
}

QString importRingNumber(const PigeonSheetRow& row, bool fullLayout)
{
    // In the full layout a given ring number wins. Otherwise the parts are joined: country "GB",
    // year "07", letters "AB" and number "1234" give "GB07AB1234".
    if (fullLayout && !row.ringNo.isEmpty())
        return row.ringNo;
    return row.country + row.year + row.letters + row.number;
}

PigeonImportResult importPigeonSheet(const TdmZAVR& dm, const QList<QVariantList>& sheet, const QDateTime& now,
                                     const ImportProgress& progress)
{
    PigeonImportResult result;
    // An empty sheet counts as full layout; with no data rows the loop does not run.
    const bool fullLayout = sheet.isEmpty() || sheet.first().size() != ShortLayoutColumns;
    // The header row is not counted: a sheet of 11 rows gives 10, and an empty sheet gives 0
    // rather than -1.
    const int total = static_cast<int>(std::max<qsizetype>(sheet.size() - 1, 0));
    const QString today = Formats::toDbMidnight(now.date());
    const QString stamp = Formats::toDbDateTime(now);
    // With no progress callback nothing can cancel. When the callback returns false, the counts
    // are reset, cancelled is set, and the caller returns before tx.commit().
    const auto cancelled = [&](int done) {
        if (!progress || progress(done, total))
            return false;
        result = PigeonImportResult{};
        result.cancelled = true;
        return true;
    };

    // Opened before the statements are prepared. Every return or throw before tx.commit() below
    // leaves the rows of this import uncommitted.
    TdmZAVR::Transaction tx(dm);
    RowStatement findOwner(dm, QStringLiteral("select a.LoftNo, b.LoftName from ZAVR_PigData a "
                                              "left join ZAVR_LoftData b on b.LoftNo = a.LoftNo where a.PRingNo=?"));
    RowStatement isMemberStatement(dm, QStringLiteral("select 1 from ZAVR_LoftData where LoftNo=?"));
    RowStatement eRingCarrier(dm, QStringLiteral("select a.PRingNo, a.LoftNo, b.LoftName from ZAVR_PigData a "
                                                 "left join ZAVR_LoftData b on b.LoftNo = a.LoftNo where a.E_Ring=? and a.PRingNo<>? "
                                                 "order by a.rowid limit 1"));
    RowStatement insert(dm, QStringLiteral("Insert into ZAVR_PigData (LoftNo,PRingNo,RCountry,RYear,RRegLetter,"
                                           "RRegNumber,Sex,ColorType,Comment,SynchFlag,CreateDate,Updatetime,E_Ring) "
                                           "Values(?,?,?,?,?,?,?,?,NULL,1,?,?,?)"));
    // The short-layout update leaves a stored eRing as it is.
    RowStatement update(dm, fullLayout ? QStringLiteral("update ZAVR_PigData set sex=?,ColorType=?,E_Ring=?,Updatetime=? "
                                                        "where PRingNo=?")
                                       : QStringLiteral("update ZAVR_PigData set sex=?,ColorType=?,Updatetime=? "
                                                        "where PRingNo=?"));
    // i counts data rows: data row i is sheet entry i + 1, which the sheet shows as row i + 2.
    for (int i = 0; i < total; ++i) {
        // Progress is reported before each row, with the rows done so far, and once more with the
        // total after the loop.
        if (cancelled(i))
            return result;
        const QVariantList& cells = sheet.at(i + 1);
        const int sheetRow = i + 2;
        if (isBlankRow(cells))
            continue;
        try {
            const PigeonSheetRow row = pigeonSheetRow(cells);
            const QString ringNo = importRingNumber(row, fullLayout);
            // A composed ring number needs the registration number, because it is the only part
            // checked for being empty.
            const bool composed = !fullLayout || row.ringNo.isEmpty();
            if (row.loftNo.isEmpty())
                throw CorvelError(capitalised(columnName(1)) + QCoreApplication::translate("Members", " is empty."));
            if (composed && row.number.isEmpty())
                throw CorvelError(capitalised(columnName(5)) + QCoreApplication::translate("Members", " is empty."));
            QSqlQuery& isMember = isMemberStatement.run({row.loftNo});
            const bool member = isMember.next();
            // finish releases the result, so the prepared statement can run again for the next
            // row.
            isMember.finish();
            if (!member)
                throw CorvelError(noMemberError(dm, row.loftNo, cells.value(0)));
            const QString sex = sexCode(row.sex);
            // Upper-cased first, so lower-case hexadecimal passes the check and is stored in upper
            // case.
            const QString eRingNumber = row.eRing.toUpper();
            if (fullLayout && !eRingNumber.isEmpty()) {
                if (!isERingNumber(eRingNumber))
                    throw CorvelError(capitalised(columnName(9))
                                      + QCoreApplication::translate("Members", " %1 is not accepted: an eRing number is 8 hexadecimal digits (0 to 9 and A to F).")
                                            .arg(row.eRing));
                // Looks for a different pigeon with this eRing. The same ring number imported
                // again with its own eRing passes.
                QSqlQuery& carrier = eRingCarrier.run({eRingNumber, ringNo});
                if (carrier.next()) {
                    const QString other = carrier.value(0).toString();
                    // The owner is named with the loft name when the loft has a member row;
                    // otherwise the left join gives no name and only the loft number is shown.
                    const QString owner = carrier.value(2).toString().isEmpty()
                                              ? QCoreApplication::translate("Members", "loft %1").arg(carrier.value(1).toString())
                                              : QCoreApplication::translate("Members", "%1 (loft %2)").arg(carrier.value(2).toString(), carrier.value(1).toString());
                    carrier.finish();
                    throw CorvelError(capitalised(columnName(9))
                                      + QCoreApplication::translate("Members", " %1 is the eRing of the pigeon %2 of %3: an eRing belongs to one pigeon.")
                                            .arg(eRingNumber, other, owner));
                }
                carrier.finish();
            }
            // An empty eRing is stored as null, not as an empty text.
            const QVariant eRing = eRingNumber.isEmpty() ? QVariant() : QVariant(eRingNumber);
            QSqlQuery& found = findOwner.run({ringNo});
            const bool known = found.next();
            const QVariant owner = known ? found.value(0) : QVariant();
            const QString ownerName = known ? found.value(1).toString() : QString();
            found.finish();
            // An unknown ring is inserted. A ring already held by the same loft is updated. Any
            // other owner, including a null loft number, stops the import.
            if (!known) {
                // today fills CreateDate and stamp fills Updatetime; the short layout always
                // stores a null eRing.
                insert.run({row.loftNo, ringNo, row.country, row.year, row.letters, row.number, sex, row.colourCode, today,
                            stamp, fullLayout ? eRing : QVariant()});
                ++result.inserted;
            } else if (!owner.isNull() && owner.toString() == row.loftNo) {
                if (fullLayout)
                    update.run({sex, row.colourCode, eRing, stamp, ringNo});
                else
                    update.run({sex, row.colourCode, stamp, ringNo});
                ++result.updated;
            } else {
                throw CorvelError(ringOwnerError(ringNo, owner, ownerName));
            }
        } catch (const CorvelError& e) {
            // Each CorvelError raised for a row is thrown again with the sheet row number added.
            throw rowError(sheetRow, e.text());
        }
    }
    // The final progress call can still cancel after every row was processed, before the commit.
    if (cancelled(total))
        return result;
    tx.commit();
    return result;
}

PigeonImportResult importPigeonFile(const TdmZAVR& dm, const QString& path, const QDateTime& now,
                                    const ImportProgress& progress)
{
    // The whole first sheet is read before any row is imported.
    return importPigeonSheet(dm, readFirstSheet(path), now, progress);
}

void exportPigeons(const TdmZAVR& dm, const QString& loftNo, const QString& path)
{
    QSqlQuery q = dm.exec(QStringLiteral("select a.LoftNo,a.RCountry, a.RYear,a.RRegLetter,a.RRegNumber,"
                                         "iif(a.Sex='C','Cock','Hen') as Sex,a.ColorType ,a.PRingNo,a.E_Ring "
                                         "from ZAVR_PigData a where a.LoftNo=? order by a.PRingNo"),
                          {loftNo});
    RowSetModel rows;
    // The query's rows are loaded into a model that the workbook writer reads.
    rows.setQueryResult(q);
    // Year and registration number as text, so that 07 and 0098 keep their zeros.
    const SheetColumn text{0, "@"};
    // The formats are matched to the query's columns by position: the third and fifth entries are
    // year and registration number.
    writeWorkbook(path, rows, {{}, {}, text, {}, text});
}
