/*
 * Helpers that both the programming and the upload of a clock use. The race is looked up in
 * ZAVR_RaceData and copied into the page values. A clock dialogue starts with clockOnLink, which
 * yields the library and link or throws. connectClock then turns the link's hex texts into
 * identity blocks and connects. raceAuthBlock encrypts the 8-character race number under the
 * identity's cipher block, and requireClock turns any false device call into a CorvelError, so a
 * failed step ends the whole dialogue.
 */
#include "ClockDialogue.h"

#include "ClockLibrary.h"
#include "ClockOpLogic.h"
#include "ClockOpState.h"
#include "CorvelError.h"
#include "DeviceSession.h"
#include "FlightTime.h"
#include "Formats.h"
#include "TPigModuV6.h"
#include "TdmZAVR.h"

#include <cstring>

std::optional<ClockRace> findClockRace(const TdmZAVR& dm, const QString& raceCode)
{
    // When several rows share the RaceCode, ORDER BY rowid LIMIT 1 takes the one stored first; no
    // row gives nullopt.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ClubID, LiberCode, LiberDate, LiberTime FROM ZAVR_RaceData "
                                         "WHERE RaceCode = ? ORDER BY rowid LIMIT 1"),
                          {raceCode});
    if (!q.next())
        return std::nullopt;
    ClockRace race;
    race.raceCode = raceCode;
    race.clubId = q.value(0).toString();
    race.liberCode = q.value(1).toString();
    race.liberDate = Formats::fromDbDate(q.value(2));
    // The liberation moment joins the date column with the time column; the header says it stays
    // invalid when nothing is stored.
    race.liberation = FlightTime::liberationMoment(q.value(2), q.value(3));
    return race;
}

ClockRace chooseClockRace(const TdmZAVR& dm, ClockOpValues& values, const QString& choice)
{
    values.raceCode = ClockOp::raceCodeOfChoice(choice);
    if (const std::optional<ClockRace> race = findClockRace(dm, values.raceCode)) {
        values.raceLiberCode = race->liberCode;
        values.raceLiberDate = Formats::shortDate(race->liberDate);
        values.raceClubId = race->clubId;
    }
    // The result is built again from the values rather than from the row found, so the liberation
    // moment comes from the row that matches LiberCode and date.
    return chosenClockRace(dm, values);
}

ClockRace chosenClockRace(const TdmZAVR& dm, const ClockOpValues& values)
{
    ClockRace race;
    race.raceCode = values.raceCode;
    race.clubId = values.raceClubId;
    race.liberCode = values.raceLiberCode;
    race.liberDate = Formats::readShortDate(values.raceLiberDate);
    // date() compares only the day part of LiberDate. ORDER BY ClubID = ? DESC puts a row of the
    // chosen club first among rows sharing code and date, with rowid breaking ties; with no row,
    // liberation stays a default QDateTime.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT LiberDate, LiberTime FROM ZAVR_RaceData "
                                         "WHERE LiberCode = ? AND date(LiberDate) = ? ORDER BY ClubID = ? DESC, rowid LIMIT 1"),
                          {race.liberCode, Formats::toDbDate(race.liberDate), race.clubId});
    if (q.next())
        race.liberation = FlightTime::liberationMoment(q.value(0), q.value(1));
    return race;
}

QString raceNumber(const QString& raceCode)
{
    // Codes of 8 or more characters come back whole, since leftJustified does not truncate; a
    // 10-character code stays 10 long, and raceAuthBlock later uses only its first 8.
    return raceCode.leftJustified(8, QLatin1Char('0'));
}

QByteArray ClockIdentity::sysIdText() const
{
    // Exactly 8 bytes are copied, zero bytes included, so the text never stops early at a NUL.
    return QByteArray(reinterpret_cast<const char*>(sysIdBlock.data()), 8);
}

namespace {
// The macro only marks the text for translation; fromLatin1 below throws the untranslated text.
const char* const ConnectFailed = QT_TRANSLATE_NOOP("Messages", "IFD_Connect NOT OK !");
}

ClockOnLink clockOnLink(const ClockOpState& state)
{
    if (state.clockLibrary() == nullptr || state.clockLink() == nullptr)
        throw CorvelError(QString::fromLatin1(ConnectFailed));
    return {*state.clockLibrary(), *state.clockLink()};
}

ClockOnLink clockOnLink(const DeviceSession& session)
{
    if (session.clockLibrary() == nullptr || session.clockLink() == nullptr)
        throw CorvelError(QString::fromLatin1(ConnectFailed));
    return {*session.clockLibrary(), *session.clockLink()};
}

ClockIdentity connectClock(ClockLibrary& library, const TPigModuV6& link)
{
    ClockIdentity id;
    // Both blocks must be filled before IFD_Connect, which takes them by pointer; the returned
    // identity lets the later steps reuse them without converting again.
    library.HexToBin(link.SysIDHex.toLatin1().constData(), id.sysIdBlock.data(), 8);
    library.HexToBin(link.SysIDCipherHex.toLatin1().constData(), id.sysIdCipherBlock.data(), 8);
    if (!library.IFD_Connect(link.PortHandle, id.sysIdBlock.data(), id.sysIdCipherBlock.data()))
        throw CorvelError(QString::fromLatin1(ConnectFailed));
    return id;
}

DesBlock raceAuthBlock(ClockLibrary& library, const QByteArray& raceNo, const ClockIdentity& identity)
{
    // Cutting to 8 and padding with NUL means DesEncrypt always reads exactly 8 bytes: "1234"
    // becomes "1234" followed by four zero bytes, and "F0000001" is unchanged.
    QByteArray number = raceNo.left(8);
    number.resize(8, '\0');
    DesBlock auth{};
    // A weak key leaves the block empty; the clock then refuses the race's confirmation.
    library.DesEncrypt(auth.data(), reinterpret_cast<const std::uint8_t*>(number.constData()), identity.sysIdCipherBlock.data());
    return auth;
}

void requireClock(bool done, const char* failText)
{
    if (!done)
        throw CorvelError(QString::fromUtf8(failText));
}

QString readClockNumber(TPigModuV6& link, const char* failText)
{
    // The buffer is zeroed, so strnlen stops at the first NUL that GetDevNo leaves; with no NUL in
    // the first 9 bytes, the number is cut to 9 characters.
    char buffer[12] = {};
    requireClock(link.GetDevNo(buffer), failText);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(strnlen(buffer, 9)));
}

double clockDays(const QDateTime& moment)
{
    // A moment that toDays cannot convert gives 0.0 days instead of an error.
    return ClockDateTime::toDays(moment).value_or(0.0);
}

QVariantList raceKeyValues(const ClockRace& race)
{
    // The order matches the "LiberCode = ? AND date(LiberDate) = ?" placeholders of the statements
    // that bind this list.
    return {race.liberCode, Formats::toDbDate(race.liberDate)};
}
