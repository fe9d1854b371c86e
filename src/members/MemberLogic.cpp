/*
 * Holds the database side of member records, and every function runs its statements through
 * TdmZAVR. saveMember and deleteMember group their statements in a TdmZAVR::Transaction that
 * commits only after the last statement. saveMember chooses between update and insert by the loft
 * number. The form checks memberInputError and existingMemberName before it saves, and saveMember
 * repeats the input check itself.
 */
#include "MemberLogic.h"

#include <QCoreApplication>

#include "CorvelError.h"
#include "Formats.h"
#include "TdmZAVR.h"

#include <QStringList>

QSqlQuery memberListQuery(const TdmZAVR& dm)
{
    // The LEFT JOIN keeps members with no clocks; count(b.ClockID) counts only non-null serial
    // numbers, so such a member shows clockCnt 0.
    return dm.exec(QStringLiteral(
        "select a.AssociationCode,a.LoftNo,a.LoftName,count(b.ClockID)  as clockCnt from ZAVR_LoftData a LEFT Join  "
        "ZAVR_LoftClocks b  on a.LoftNo=b.LoftNo group by a.AssociationCode,a.LoftNo,a.LoftName order by a.LoftNo"));
}

QString countText(int count)
{
    // The precision pads with zeros to at least three digits: 7 gives "007", 42 gives "042", and
    // 1234 stays "1234".
    return QString::asprintf("%.3d", count);
}

QString memberInputError(const MemberInput& input)
{
    // Blanks count as filled.
    if (input.loftNo.isEmpty() || input.loftName.isEmpty())
        return QString::fromLatin1(MemberEntryError);
    return {};
}

std::optional<QString> existingMemberName(const TdmZAVR& dm, const QString& loftNo)
{
    QSqlQuery q = dm.exec(QStringLiteral("select LoftName from ZAVR_LoftData where LoftNo=?"), {loftNo});
    // A member whose LoftName is null still returns a value, an empty text from toString, so the
    // caller still sees the loft number as taken.
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

QString replaceMemberQuestion(const QString& loftNo, const QString& memberName)
{
    return QCoreApplication::translate("Members", "Loft %1 already belongs to %2 . Replace its details?").arg(loftNo, memberName);
}

bool saveMember(const TdmZAVR& dm, const MemberInput& in, const QDateTime& now)
{
    if (const QString error = memberInputError(in); !error.isEmpty())
        throw CorvelError(error);
    // Computed once, before the transaction opens, so an update and an insert carry the same stamp
    // format.
    const QString updateTime = Formats::toDbDateTime(now);
    TdmZAVR::Transaction tx(dm);
    // The existence check runs inside the transaction, together with the write it chooses.
    const bool exists = dm.exec(QStringLiteral("select LoftNo from ZAVR_LoftData where LoftNo=?"), {in.loftNo}).next();
    if (exists) {
        dm.exec(QStringLiteral("update ZAVR_LoftData set AssociationCode=?,LoftName=?,Street=?,City=?,PostCode=?,"
                               "PhoneNo=?,LoftLon=?,LoftLat=?,Notes=?,UpdateTime=? where LoftNo=?"),
                {in.associationCode, in.loftName, in.street, in.city, in.postCode, in.phoneNo, in.loftLon, in.loftLat,
                 in.notes, updateTime, in.loftNo});
    } else {
        dm.exec(QStringLiteral("Insert into ZAVR_LoftData (AssociationCode,LoftNo,LoftName,Street,City,PostCode,"
                               "PhoneNo,LoftLon,LoftLat,Notes,UpdateTime) Values(?,?,?,?,?,?,?,?,?,?,?)"),
                {in.associationCode, in.loftNo, in.loftName, in.street, in.city, in.postCode, in.phoneNo, in.loftLon,
                 in.loftLat, in.notes, updateTime});
        // A new loft gets one zero-distance row per liberation site, in the site table's order. An
        // existing member gets no distance rows here.
        dm.exec(QStringLiteral("insert into ZAVR_LoftLibPointDist (LiberCode,LoftNo,Miles,Yards) "
                               "select LiberCode,?,0,0 from ZAVR_LiberateSite order by rowid"),
                {in.loftNo});
    }
    tx.commit();
    // True only when the member row was inserted.
    return !exists;
}

std::optional<MemberInput> loadMember(const TdmZAVR& dm, const QString& loftNo)
{
    const auto row = dm.locate(QStringLiteral("ZAVR_LoftData"), {QStringLiteral("LoftNo")}, {loftNo});
    if (!row)
        return std::nullopt;
    // toString turns a null column into an empty text, which is how the form is given null fields.
    const auto text = [&row](const char* field) { return row->value(QString::fromLatin1(field)).toString(); };
    MemberInput in;
    in.associationCode = text("AssociationCode");
    in.loftNo = text("LoftNo");
    in.loftName = text("LoftName");
    in.street = text("Street");
    in.city = text("City");
    in.postCode = text("PostCode");
    in.phoneNo = text("PhoneNo");
    in.loftLon = text("LoftLon");
    in.loftLat = text("LoftLat");
    in.notes = text("Notes");
    return in;
}

int memberPigeonCount(const TdmZAVR& dm, const QString& loftNo)
{
    return dm.scalar(QStringLiteral("select count(*) from ZAVR_PigData where LoftNo=?"), {loftNo}).toInt();
}

void deleteMember(const TdmZAVR& dm, const QString& loftNo)
{
    TdmZAVR::Transaction tx(dm);
    // Pigeons, member row and distance rows are deleted in one transaction; ZAVR_LoftClocks is not
    // touched.
    dm.exec(QStringLiteral("Delete from ZAVR_PigData where LoftNo=?"), {loftNo});
    dm.exec(QStringLiteral("delete from ZAVR_LoftData where LoftNo=?"), {loftNo});
    dm.exec(QStringLiteral("delete from ZAVR_LoftLibPointDist where LoftNo=?"), {loftNo});
    tx.commit();
}

QStringList memberNames(const TdmZAVR& dm)
{
    // Every member's name is listed, duplicates included, in the order of the rows.
    return dm.texts(QStringLiteral("select LoftName from ZAVR_LoftData order by rowid"));
}
