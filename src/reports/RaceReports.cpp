/*
 * Builds the Clock Operation page's race entry and race list, and the race rank report, as
 * fixed-layout reports. Each public function first wraps its row set in a RowReader, which checks
 * every needed field up front. It then looks up the race heading by race code and, where needed,
 * the member and the member's ZAVR_RaceClockTime row. Headings are built from labelled lines
 * placed with addLabelled, and rows become cell texts directly through DisplayRules and the name
 * and colour lookups. flyTimeSeconds and differenceText convert h:m:s fly times so the rank report
 * can print each bird's margin behind the winner.
 */
#include "RaceReports.h"

#include "ClubEmblem.h"
#include "CorvelError.h"
#include "DisplayRules.h"
#include "Formats.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <optional>

namespace RaceReports {
namespace {

// The fields a report reads, found once by name.
class RowReader {
public:
    // Resolves each requested field to its column index, in the order given. The first missing
    // field throws CorvelError, so a report never starts on a row set that lacks a field.
    RowReader(const RowSetModel& rows, const QStringList& fields) : rows_(rows), fields_(fields)
    {
        for (const QString& field : fields) {
            const int index = rows.fieldIndex(field);
            if (index < 0)
                throw CorvelError(QCoreApplication::translate("Reports", "The list to print has no field %1.").arg(field));
            indexes_ << index;
        }
    }
    int count() const { return rows_.rowCount(); }
    // field must be one of the names given to the constructor, spelled exactly the same; its
    // position in fields_ picks the resolved index.
    QVariant value(int row, const QString& field) const { return rows_.value(row, indexes_.at(fields_.indexOf(field))); }
    // A null value gives an empty string, as QVariant::toString does.
    QString text(int row, const QString& field) const { return value(row, field).toString(); }

private:
    const RowSetModel& rows_;
    QStringList fields_;
    QList<int> indexes_;
};

// The race's heading fields, taken from its first ZAVR_RaceData row.
struct RaceHeading {
    QString clubId;
    QString liberCode;
    QDate liberDate;
    QString liberSite;
};

std::optional<RaceHeading> findRace(const TdmZAVR& dm, const QString& raceCode)
{
    // Several rows may share a race code; ORDER BY rowid LIMIT 1 takes the earliest one stored.
    // The site comes from a subquery, so a code with no site row still yields the race, with a
    // null site that toString turns into an empty text.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT r.ClubID, r.LiberCode, r.LiberDate, "
                                         "(SELECT s.LiberSite FROM ZAVR_LiberateSite s WHERE s.LiberCode = r.LiberCode) "
                                         "FROM ZAVR_RaceData r WHERE r.RaceCode = ? ORDER BY r.rowid LIMIT 1"),
                          {raceCode});
    // Without a race row, callers print the race fields blank instead of failing.
    if (!q.next())
        return std::nullopt;
    return RaceHeading{q.value(0).toString(), q.value(1).toString(), Formats::fromDbDate(q.value(2)), q.value(3).toString()};
}

// The member's ZAVR_RaceClockTime row of the race: DLMarkedTime, ULMasterTime, ULClockTime.
std::optional<QSqlRecord> raceClockRow(const TdmZAVR& dm, const std::optional<RaceHeading>& race, const QString& loftNo)
{
    // Without a race heading there is no liberation code or date to match, so there is no clock
    // row. Otherwise the row is found by liberation code, stored liberation date and loft number.
    if (!race)
        return std::nullopt;
    // The date is turned back into its stored form so it compares with the column as stored.
    return dm.locate(QStringLiteral("ZAVR_RaceClockTime"),
                     {QStringLiteral("LiberCode"), QStringLiteral("LiberDate"), QStringLiteral("LoftNo")},
                     {race->liberCode, Formats::toDbDate(race->liberDate), loftNo});
}

QString momentText(const QString& pattern, const QVariant& stored)
{
    return Formats::formatDateTime(pattern, Formats::fromDbDateTime(stored));
}

// A label and its text, one line of a heading.
struct Labelled {
    QString label;
    QString text;
};

// The height of one heading line. The labelled blocks, the signature footer and the entry summary
// all step by it.
constexpr double LineHeight = 4.8;
const ReportFont HeadingFont{8.5, false, false};
const ReportFont LabelFont{8.5, true, false};

// Lines of labelled texts from (x, top) downwards; returns the bottom.
double addLabelled(ReportBand& band, double x, double top, double labelWidth, double textWidth, const QList<Labelled>& lines)
{
    // Each line puts the bold label at x and its text right after it, at x + labelWidth. The
    // returned bottom lets the caller place what follows; for example, three lines from 2.5 return
    // 2.5 + 3 × 4.8 = 16.9.
    double y = top;
    for (const Labelled& line : lines) {
        band.items << ReportItem::makeText(QRectF(x, y, labelWidth, LineHeight), line.label, LabelFont);
        band.items << ReportItem::makeText(QRectF(x + labelWidth, y, textWidth, LineHeight), line.text, HeadingFont);
        y += LineHeight;
    }
    return y;
}

// A report of the Clock Operation page with its heading at the top of every page.
Report clockPageReport(const QString& name, const QString& caption, const QString& heading)
{
    // The heading goes in the page header, so it repeats on every page. The caller fills the title
    // band with its own labelled blocks.
    Report report;
    report.name = name;
    report.caption = caption;
    ReportBand& band = report.pageHeader;
    band.height = 11.0;
    band.items << ReportItem::makeText(QRectF(0.0, 0.0, Report::ContentWidth, 8.0), heading, {14.0, true, false},
                                       Qt::AlignHCenter | Qt::AlignVCenter);
    band.items << ReportItem::makeLine(0.0, 9.0, Report::ContentWidth, 0.5, EmblemNavy);
    return report;
}

QString liberationDateText(const std::optional<RaceHeading>& race)
{
    // Empty when the race was not found.
    return race ? Formats::formatDate(QStringLiteral("yyyy/mm/dd"), race->liberDate) : QString();
}

// Places to sign at the foot of every page, with the page number.
ReportBand signatureFooter(const QString& clockCheck)
{
    // The width after the 20-wide "Signed :" label is split into three equal places. Each place
    // gets a signing line that starts 2 in and ends 4 short of the next place, with its name
    // centred under it at 8.5; the page number takes the line at 11.5.
    ReportBand band;
    band.height = 16.0;
    const double w = Report::ContentWidth;
    band.items << ReportItem::makeText(QRectF(0.0, 0.0, 20.0, LineHeight), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Signed :")), LabelFont);
    // The third place's name comes from the caller: Clock Checked for race entries and Clock Check
    // for race lists.
    const QStringList places = {QStringLiteral("Flyer"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Club")), clockCheck};
    const double place = (w - 20.0) / 3.0;
    for (int i = 0; i < places.size(); ++i) {
        const double x = 20.0 + i * place;
        band.items << ReportItem::makeLine(x + 2.0, 8.0, place - 6.0, 0.3);
        band.items << ReportItem::makeText(QRectF(x + 2.0, 8.5, place - 6.0, LineHeight), places.at(i), HeadingFont,
                                           Qt::AlignHCenter | Qt::AlignVCenter);
    }
    band.items << ReportItem::makePageNumber(QRectF(0.0, 11.5, w, LineHeight), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Page %1 of %2")), HeadingFont);
    return band;
}

QString fourDigits(const QVariant& value)
{
    // Null or invalid values print empty. Otherwise the integer is padded with zeros to at least
    // four digits: 42 prints 0042 and 12345 stays 12345.
    if (value.isNull() || !value.isValid())
        return {};
    return QStringLiteral("%1").arg(value.toLongLong(), 4, 10, QLatin1Char('0'));
}

// The ring's parts separated by single blanks, or the stored ring number of a pigeon that is not
// (or no longer) in the register.
QString ringText(const RowReader& rows, int row)
{
    const QVariant country = rows.value(row, QStringLiteral("RCountry"));
    const QVariant year = rows.value(row, QStringLiteral("RYear"));
    const QVariant letters = rows.value(row, QStringLiteral("RRegLetter"));
    const QVariant number = rows.value(row, QStringLiteral("RRegNumber"));
    // Falls back to PRingNo only when all four parts are null; if any one part is present, the
    // ring prints through ringPartsText. The reader must hold all five fields, and raceList and
    // rankReport request them.
    if (country.isNull() && year.isNull() && letters.isNull() && number.isNull())
        return rows.text(row, QStringLiteral("PRingNo"));
    return DisplayRules::ringPartsText(country, year, letters, number);
}

QString wholeNumberPart(const QString& part)
{
    // The pattern is anchored, so the whole part must be an optional sign followed by 1 to 12
    // digits. "05" and "-3" pass, while "", "4a" and " 5" throw CorvelError.
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?\\d{1,12}")));
    if (!whole.match(part).hasMatch())
        throw CorvelError(QCoreApplication::translate("Reports", "'%1' is not a valid integer value").arg(part));
    return part;
}

}  // namespace

// Splits at the first two colons: hours before the first, minutes between them, and only the two
// characters after the second as seconds. "01:23:45.600" gives 1×3600 + 23×60 + 45 = 5025,
// dropping the fraction. Text with fewer than two colons, including empty text, leaves a part
// empty, and that part throws.
qint64 flyTimeSeconds(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(':'), first + 1);
    const QString hours = first < 0 ? QString() : text.left(first);
    const QString minutes = second < 0 ? QString() : text.mid(first + 1, second - first - 1);
    const QString seconds = second < 0 ? QString() : text.mid(second + 1, 2);
    return wholeNumberPart(hours).toLongLong() * 3600 + wholeNumberPart(minutes).toLongLong() * 60 +
           wholeNumberPart(seconds).toLongLong();
}

QString differenceText(qint64 seconds)
{
    // Plain h:m:s without zero padding: 65 prints 0:1:5 and 3725 prints 1:2:5.
    return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

Report raceEntry(const TdmZAVR& dm, const QString& raceCode, const QString& memberName, const QString& clockIdText,
                 const RowSetModel& entries)
{
    // MarkedTime feeds the Last Marked line and RYear feeds the yearling count. ringText is not
    // used here, so the ring parts are not requested.
    const RowReader rows(entries, {QStringLiteral("PRingNo"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex")), QStringLiteral("ColorType"),
                                   QStringLiteral("E_Ring"), QStringLiteral("MarkedTime"), QStringLiteral("RYear")});
    const std::optional<RaceHeading> race = findRace(dm, raceCode);
    // The member is found by name, and the first row by rowid wins when names repeat. Its columns
    // are read by position below: 1 Street, 2 PostCode, 3 AssociationCode, 4 City, 5 PhoneNo.
    QSqlQuery member = dm.exec(QStringLiteral("SELECT LoftNo, Street, PostCode, AssociationCode, City, PhoneNo "
                                              "FROM ZAVR_LoftData WHERE LoftName = ? ORDER BY rowid LIMIT 1"),
                               {memberName});
    const bool memberFound = member.next();
    const QString loftNo = memberFound ? member.value(0).toString() : QString();
    // The clock row needs both the member's loft number and the race; without either, Set Time and
    // Flyer's Clock print empty.
    const std::optional<QSqlRecord> clock = memberFound ? raceClockRow(dm, race, loftNo) : std::nullopt;
    const QString setTime = clock ? momentText(QStringLiteral("yyyy/mm/dd hh:nn:ss"), clock->value(QStringLiteral("DLMarkedTime")))
                                  : QString();
    const int count = rows.count();
    // The last row, in the entry list's current order, gives Last Marked; with no rows it is
    // empty.
    const QString lastMarked =
        count > 0 ? momentText(QStringLiteral("yyyy/mm/dd hh:nn:ss"), rows.value(count - 1, QStringLiteral("MarkedTime"))) : QString();

    Report report = clockPageReport(QStringLiteral("TfrmDLRaceRpt"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Race Entry")),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Corvel   -   Official   Race   Entry")));
    ReportBand& title = report.title;
    // The left block has seven lines from 1 and ends at 1 + 7 × 4.8 = 34.6, where the Print on
    // line goes.
    const double left = addLabelled(
        title, 0.0, 1.0, 30.0, 62.0,
        {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Club :")), race ? race->clubId : QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Lib Date :")), liberationDateText(race)},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Lib Site          :")), race ? race->liberSite : QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Flight             :")), raceCode},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Marker :")), raceCode},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Marked  :")), QString::number(count)},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Last Marked  :")), lastMarked}});
    title.items << ReportItem::makeText(QRectF(0.0, left, 30.0, LineHeight), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Print on         :")), LabelFont);
    // The print time comes from the item itself, given the heading's date-time format.
    title.items << ReportItem::makePrintedAt(QRectF(30.0, left, 62.0, LineHeight), QStringLiteral("%1"),
                                             QStringLiteral("yyyy/mm/dd hh:nn:ss"), HeadingFont);
    // Reads the found member's column by position, or gives a blank when no member matched.
    const auto memberText = [&](int column) { return memberFound ? member.value(column).toString() : QString(); };
    // The Loft Number line joins AssociationCode and LoftNo with a blank.
    const double right = addLabelled(
        title, 96.0, 1.0, 30.0, 64.0,
        {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Flyer's Name :")), memberFound ? memberName : QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Flyer's Street :")), memberText(1)},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Town  /  City  :")), memberText(4)},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Post Code     :")), memberText(2)},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Telephone No.:")), memberText(5)},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Loft Number  :")), memberFound ? memberText(3) + QLatin1Char(' ') + loftNo : QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Set Time        :")), setTime},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Flyer's Clock : ")), setTime},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Clock  Details :")), clockIdText},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Key Code      :")), QString()}});
    // The left block ends one line below 34.6, at 39.4, and the right block's ten lines end at 49,
    // so the band is 49 + 3 = 52 high.
    title.height = std::max(left + LineHeight, right) + 3.0;

    report.columns = {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "NO.")), 6, Qt::AlignRight},       {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Bird")), 26, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex")), 8, Qt::AlignLeft},        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Color")), 14, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "e-Ring")), 13, Qt::AlignLeft},    {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Marked Day / Time")), 22, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Pools")), 11, Qt::AlignLeft}};
    const ColourNameLookup colours(dm, QString());
    // Yearlings carry the ring year before the printing year, as two digits.
    const QString lastYear = QStringLiteral("%1").arg((ReportClock::now().date().year() + 99) % 100, 2, 10, QLatin1Char('0'));
    int hens = 0;
    int yearlings = 0;
    for (int r = 0; r < count; ++r) {
        const QVariant sex = rows.value(r, QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex")));
        // Only "H" counts as a hen. Every other value, null included, counts as a cock through
        // count − hens below.
        hens += sex.toString() == QLatin1String("H") ? 1 : 0;
        yearlings += rows.text(r, QStringLiteral("RYear")) == lastYear ? 1 : 0;
        // The Pools column is printed blank.
        report.rows << QStringList{QString::number(r + 1),
                                   rows.text(r, QStringLiteral("PRingNo")),
                                   DisplayRules::raceSexText(sex),
                                   colours.name(rows.value(r, QStringLiteral("ColorType"))),
                                   rows.text(r, QStringLiteral("E_Ring")),
                                   DisplayRules::dateTimeText(rows.value(r, QStringLiteral("MarkedTime"))),
                                   QString()};
    }

    // Three summary lines from 2.5 end at 16.9, and the band height of 3 × 4.8 + 4 = 18.4 leaves
    // room under them.
    report.summary.height = 3 * LineHeight + 4.0;
    report.summary.items << ReportItem::makeLine(0.0, 1.0, Report::ContentWidth, 0.3);
    addLabelled(report.summary, 0.0, 2.5, 30.0, 30.0,
                {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Total hens  :")), QString::number(hens)},
                 {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Total cocks :")), QString::number(count - hens)},
                 {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Yearlings   :")), QString::number(yearlings)}});
    report.pageFooter = signatureFooter(QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Clock Checked")));
    return report;
}

Report raceList(const TdmZAVR& dm, const QString& raceCode, const QString& clockSiteText, const QString& clockIdText,
                const RowSetModel& arrivals)
{
    const RowReader rows(arrivals, {QStringLiteral("Rank"), QStringLiteral("PRingNo"), QStringLiteral("RCountry"),
                                    QStringLiteral("RYear"), QStringLiteral("RRegLetter"), QStringLiteral("RRegNumber"),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex")), QStringLiteral("ColorType"), QStringLiteral("BackTime"),
                                    QStringLiteral("RandomCode"), QStringLiteral("RealRandom"), QStringLiteral("chk")});
    const std::optional<RaceHeading> race = findRace(dm, raceCode);
    // The member is the loft whose LoftNo equals clockSiteText; the same text also keys the clock
    // row.
    const std::optional<QSqlRecord> member =
        dm.locate(QStringLiteral("ZAVR_LoftData"), {QStringLiteral("LoftNo")}, {clockSiteText});
    const auto memberText = [&](const char* column) {
        return member ? member->value(QString::fromLatin1(column)).toString() : QString();
    };
    // As in raceEntry, the clock row needs both the member and the race, and each clockTime line
    // is blank without it.
    const std::optional<QSqlRecord> clock = member ? raceClockRow(dm, race, clockSiteText) : std::nullopt;
    const auto clockTime = [&](const char* column) {
        return clock ? momentText(QStringLiteral("mm/dd hh:nn:ss"), clock->value(QString::fromLatin1(column))) : QString();
    };

    Report report = clockPageReport(QStringLiteral("TfrmULRaceRpt"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Race List")),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Corvel   -   Official   Race list")));
    ReportBand& title = report.title;
    // RaceCode prints only when the race was found, whereas raceEntry always prints the code it
    // was given.
    const double left = addLabelled(
        title, 0.0, 1.0, 36.0, 56.0,
        {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Club :")), race ? race->clubId : QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Lib Date :")), liberationDateText(race)},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "RaceCode : ")), race ? raceCode : QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Lib Site         :")), race ? race->liberSite : QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Clock  Details  :")), clockIdText},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Authorization Key          :")), QString()}});
    const double right = addLabelled(
        title, 96.0, 1.0, 46.0, 48.0,
        {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Fancier          :")), memberText("LoftName")},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Loft Number       :")), member ? memberText("AssociationCode") + QLatin1Char(' ') + memberText("LoftNo") : QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Loft Latitude  :")), memberText("LoftLat")},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Loft Longitude    :")), memberText("LoftLon")},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "GPS Latitude :")), QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "GPS Longitude   :")), QString()},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Clock set by radio clock :")), clockTime("DLMarkedTime")},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Radio Clock       :")), clockTime("ULMasterTime")},
         {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Time at evalution :")), clockTime("ULClockTime")}});
    // The left block ends at 1 + 6 × 4.8 = 29.8 and the right at 1 + 9 × 4.8 = 44.2, so the band
    // is 47.2 high.
    title.height = std::max(left, right) + 3.0;

    report.columns = {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Pos.")), 6, Qt::AlignRight},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Ring-Nr.")), 26, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex")), 6, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Color")), 8, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Clocking\nDate      Time")), 24, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "SecretNumber\nGiv./Read/Checked")), 20, Qt::AlignLeft}};
    for (int r = 0; r < rows.count(); ++r) {
        const QVariant backTime = rows.value(r, QStringLiteral("BackTime"));
        QString clocking;
        // Cuts the stored text by position. For a value stored as yyyy-MM-dd hh:mm:ss.zzz,
        // characters 5–9 give MM-dd and the 12 characters from 11 give hh:mm:ss.zzz, joined by
        // three blanks. A null value prints empty.
        if (!backTime.isNull()) {
            const QString text = backTime.toString();
            clocking = text.left(10).mid(5) + QStringLiteral("   ") + text.mid(11, 12);
        }
        // The last cell is the given and read secret numbers, padded to four digits, then chk, all
        // separated by slashes: a RandomCode and RealRandom of 42 print 0042/0042/ followed by
        // chk's text.
        report.rows << QStringList{rows.text(r, QStringLiteral("Rank")),
                                   ringText(rows, r),
                                   rows.text(r, QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex"))),
                                   rows.text(r, QStringLiteral("ColorType")),
                                   clocking,
                                   fourDigits(rows.value(r, QStringLiteral("RandomCode"))) + QLatin1Char('/') +
                                       fourDigits(rows.value(r, QStringLiteral("RealRandom"))) + QLatin1Char('/') +
                                       rows.text(r, QStringLiteral("chk"))};
    }
    report.pageFooter = signatureFooter(QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Clock Check")));
    return report;
}

Report rankReport(const TdmZAVR& dm, const QString& raceChoice, const QString& liberCode, const RowSetModel& ranks,
                  const RowSetModel& results)
{
    // The ranks supply the printed rows; results is read only for its first two fly times.
    const RowReader rows(ranks, {QStringLiteral("Rank"), QStringLiteral("LoftNo"), QStringLiteral("PRingNo"),
                                 QStringLiteral("RCountry"), QStringLiteral("RYear"), QStringLiteral("RRegLetter"),
                                 QStringLiteral("RRegNumber"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex")), QStringLiteral("ColorType"),
                                 QStringLiteral("BackTime"), QStringLiteral("FlyTime"), QStringLiteral("FlySpeed"),
                                 QStringLiteral("Dist"), QStringLiteral("TimeVari")});
    const RowReader result(results, {QStringLiteral("FlyTime")});
    // The winner and the runner-up (the winner again when it arrived alone) of the result list.
    const QString winnerTime = result.count() > 0 ? result.text(0, QStringLiteral("FlyTime")) : QString();
    const QString secondTime = result.count() > 1 ? result.text(1, QStringLiteral("FlyTime")) : winnerTime;
    // An empty winnerTime, from a results list with no rows, reaches flyTimeSeconds, which throws
    // CorvelError for it.
    const qint64 winner = flyTimeSeconds(winnerTime);
    // Winner and runner-up times of 01:23:45 and 01:24:50 give 5090 − 5025 = 65 seconds, printed
    // 0:1:5. A lone winner is compared with itself and gives 0:0:0.
    const QString margin = differenceText(flyTimeSeconds(secondTime) - winner);
    const ClubSettings club = dm.clubSettings();
    // A liberation code without a site row gives an empty site.
    const QString site =
        dm.scalar(QStringLiteral("SELECT LiberSite FROM ZAVR_LiberateSite WHERE LiberCode = ?"), {liberCode}).toString();

    Report report;
    report.name = QStringLiteral("TfrmRaceRankRpt");
    report.caption = QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Rank Report"));
    ReportBand& title = report.title;
    const double w = Report::ContentWidth;
    title.items << ReportItem::makeText(QRectF(0.0, 0.0, w, 8.0), QStringLiteral("NAM-") + club.ClubName, {14.0, true, false},
                                        Qt::AlignHCenter | Qt::AlignVCenter);
    title.items << ReportItem::makeText(QRectF(0.0, 10.0, 20.0, LineHeight), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Date :")), LabelFont);
    title.items << ReportItem::makePrintedAt(QRectF(20.0, 10.0, 60.0, LineHeight), QStringLiteral("%1"),
                                             QStringLiteral("yyyy/mm/dd hh:nn:ss"), HeadingFont);
    // Liberate sits one line under the Date line on the left, and the right block starts level
    // with Date.
    addLabelled(title, 0.0, 10.0 + LineHeight, 20.0, 76.0, {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Liberate :")), site}});
    // The number of rank rows is padded to three digits, so 7 prints 007.
    addLabelled(title, 100.0, 10.0, 20.0, 70.0,
                {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "RaceCode :")), raceChoice},
                 {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Total :")), QStringLiteral("%1").arg(rows.count(), 3, 10, QLatin1Char('0'))}});
    // Two heading lines from 10, plus a gap: 10 + 9.6 + 3 = 22.6.
    title.height = 10.0 + 2 * LineHeight + 3.0;

    // 7.5 points fits the ten columns.
    report.detailFont.pointSize = 7.5;
    report.columnHeaderFont.pointSize = 7.5;
    report.columns = {{QStringLiteral("Pos"), 5, Qt::AlignRight},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Name")), 18, Qt::AlignLeft},
                      {club.yards() ? QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Yds/min")) : QStringLiteral("MPM"), 11, Qt::AlignRight},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Ring Particulars ")), 22, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Color ")), 9, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex")), 6, Qt::AlignLeft},
                      {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Clock /    day")), 16, Qt::AlignLeft},
                      {QStringLiteral("Var"), 5, Qt::AlignRight},
                      {QStringLiteral("Distance"), 10, Qt::AlignRight},
                      {QStringLiteral("Margin"), 9, Qt::AlignRight}};
    const LoftNameLookup names(dm);
    const ColourNameLookup colours(dm, QString());
    for (int r = 0; r < rows.count(); ++r) {
        const QVariant flyTime = rows.value(r, QStringLiteral("FlyTime"));
        const QVariant variation = rows.value(r, QStringLiteral("TimeVari"));
        // The speed is trimmed so any padding in flySpeedText's output does not shift the
        // right-aligned value. A bird's margin is its fly time less the winner's: 01:25:00 against
        // 01:23:45 gives 75 seconds, printed 0:1:15. A null fly time prints empty, and a non-null
        // one that does not parse throws.
        report.rows << QStringList{rows.text(r, QStringLiteral("Rank")),
                                   names.name(rows.value(r, QStringLiteral("LoftNo"))),
                                   DisplayRules::flySpeedText(rows.value(r, QStringLiteral("FlySpeed"))).trimmed(),
                                   ringText(rows, r),
                                   colours.name(rows.value(r, QStringLiteral("ColorType"))),
                                   DisplayRules::raceSexText(rows.value(r, QStringLiteral("Sex"))),
                                   DisplayRules::backTimeDayText(rows.value(r, QStringLiteral("BackTime"))),
                                   variation.isNull() ? QString() : QString::number(variation.toLongLong()),
                                   DisplayRules::distanceText(rows.value(r, QStringLiteral("Dist"))),
                                   flyTime.isNull() ? QString() : differenceText(flyTimeSeconds(flyTime.toString()) - winner)};
    }

    // The footer repeats the net flying time and the winning margin on every page, with the page
    // number on the same line at 2.
    report.pageFooter.height = 11.0;
    report.pageFooter.items << ReportItem::makeLine(0.0, 1.0, w, 0.3);
    addLabelled(report.pageFooter, 0.0, 2.0, 30.0, 30.0, {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Net Flying Time :")), winnerTime}});
    addLabelled(report.pageFooter, 70.0, 2.0, 30.0, 30.0, {{QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Winning Margin :")), margin}});
    report.pageFooter.items << ReportItem::makePageNumber(QRectF(0.0, 2.0, w, LineHeight), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Page %1 of %2")),
                                                          HeadingFont);
    return report;
}

}  // namespace RaceReports
