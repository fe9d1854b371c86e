/*
 * Does the database work of a member's clock list and asks a clock on the serial port for its
 * serial number. The list, count, save and delete functions each run statements through TdmZAVR
 * against ZAVR_LoftClocks, keyed by loft number and serial number. discoverClock opens a
 * TPigModuV6 link in its own block and lets askClock connect with the system identity and read the
 * device number. It returns only after the link has been destroyed. saveClock and deleteClock pass
 * the serial number through serialText, so a null text and an empty one reach the same stored key.
 */
#include "LoftClockLogic.h"

#include <QCoreApplication>

#include "ClockLibrary.h"
#include "DataFolder.h"
#include "DeviceCodec.h"
#include "DeviceLibraries.h"
#include "DisplayRules.h"
#include "TPigModuV6.h"
#include "TdmZAVR.h"

#include <cstring>

namespace LoftClocks {

namespace {

const QString Table = QStringLiteral("ZAVR_LoftClocks");
// The composite key for locate and remove, in the same order as the values passed with it: loft
// number first, then serial number.
const QStringList Key = {QStringLiteral("LoftNo"), QStringLiteral("ClockID")};

// A serial number as stored: an empty one is an empty text, never null.
QString serialText(const QString& clockId) { return clockId.isNull() ? QStringLiteral("") : clockId; }

// The dialogue with the clock while the link holds the port.
Discovery askClock(ClockLibrary& library, TPigModuV6& link)
{
    Discovery found;
    // Recorded before any other step, so a caller can tell a closed port from a refused
    // connection; when it is false nothing else was tried.
    found.portActive = link.Opened;
    if (!link.Opened)
        return found;  // no port: the clock cannot accept anything
    std::uint8_t sysId[8];
    std::uint8_t cipher[8];
    // Both identity texts must convert to 8 bytes each before IFD_Connect is tried; a failed
    // conversion or a refused connect leaves connected false and serialNo without a value.
    if (!HexToBin(link.SysIDHex, sysId, 8) || !HexToBin(link.SysIDCipherHex, cipher, 8)
        || !library.IFD_Connect(link.PortHandle, sysId, cipher))
        return found;
    found.connected = true;
    // Zero-filled and longer than the number taken, so the text ends in a zero byte; strnlen then
    // keeps at most the first 9 characters, stopping earlier at the first zero byte.
    char number[12] = {};
    if (link.GetDevNo(number))
        found.serialNo = QString::fromLatin1(number, static_cast<qsizetype>(strnlen(number, 9)));
    return found;
}

}  // namespace

QSqlQuery clockListQuery(const TdmZAVR& dm, const QString& loftNo)
{
    return dm.exec(QStringLiteral("select * from ZAVR_LoftClocks where LoftNo=? order by rowid"), {loftNo});
}

GridColumns clockListColumns()
{
    return {{QStringLiteral("ClockID"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Serial Number"))},
            {QStringLiteral("LastSynchDate"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Date last synchronized ")), DisplayRules::dateTimeText},
            {QStringLiteral("SynchStat"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Sync. required"))}};
}

int clockCount(const TdmZAVR& dm, const QString& loftNo)
{
    return dm.scalar(QStringLiteral("select count(*) from ZAVR_LoftClocks where LoftNo=?"), {loftNo}).toInt();
}

QString clockListTitle(const QString& loftName) { return QCoreApplication::translate("Members", "%1's Clock List").arg(loftName); }

QString clockCountText(int count) { return QCoreApplication::translate("Members", "Number of clocks %1").arg(count); }

Discovery discoverClock(ClockLibrary& library, const QString& iniPath)
{
    Discovery found;
    {
        // The link lives only in this block, so its destructor runs before found is returned.
        TPigModuV6 link(library, iniPath);
        found = askClock(library, link);
    }  // the link closes its port here, whatever the clock answered
    return found;
}

Discovery discoverClock(const DataFolder& folder)
{
    // The libraries stay open only for this call; the clock library is lent to the other overload
    // by reference.
    const std::unique_ptr<DeviceLibraries> devices = DeviceLibraries::open(folder);
    return discoverClock(devices->clock(), folder.iniPath());
}

SaveOutcome saveClock(const TdmZAVR& dm, const QString& loftNo, const QString& loftName, const QString& typedClockId,
                      const QString& memberName)
{
    const QString clockId = serialText(typedClockId);
    // The duplicate check comes before the member-name check, so a duplicate serial number is
    // reported even when the typed name matches no member.
    if (dm.locate(Table, Key, {loftNo, clockId}))
        return {SaveOutcome::Duplicate,
                QCoreApplication::translate("Members", "%1's Clock serial number %2 duplicate !").arg(loftName, clockId)};
    // The typed name only has to exist somewhere in ZAVR_LoftData; the appended row still uses
    // loftNo, not the member that owns that name.
    const QVariant named = dm.scalar(QStringLiteral("select 1 from ZAVR_LoftData where LoftName=? limit 1"), {memberName});
    if (named.isNull())
        return {SaveOutcome::UnknownMember, QCoreApplication::translate("Members", "%1 not find in Member data !").arg(memberName)};
    // Only the two key columns are written here; LastSynchDate and SynchStat are not set.
    dm.append(Table, {{QStringLiteral("LoftNo"), loftNo}, {QStringLiteral("ClockID"), clockId}});
    // A default SaveOutcome is Saved with an empty message.
    return {};
}

void deleteClock(const TdmZAVR& dm, const QString& loftNo, const QString& clockId)
{
    // The same serialText conversion as saveClock, so a clock saved with an empty serial number
    // can be deleted with a null one.
    dm.remove(Table, Key, {loftNo, serialText(clockId)});
}

}  // namespace LoftClocks
