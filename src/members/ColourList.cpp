/*
 * Adds and removes feather colours in ZAVR_FeatherColor, each stored as a colour code (ColorType)
 * with a name (FeathColor).
 */
#include "ColourList.h"

#include <QCoreApplication>

#include "CorvelError.h"
#include "TdmZAVR.h"

void addColour(const TdmZAVR& dm, const QString& code, const QString& name)
{
    // A blank or whitespace-only code or name is refused. The untrimmed texts are what get checked
    // and stored, so " B" and "B" count as different codes.
    if (code.trimmed().isEmpty() || name.trimmed().isEmpty())
        throw CorvelError(QCoreApplication::translate("Members", "Enter both the color code and the color name."));
    // scalar gives an invalid QVariant when no row has this code; a valid one carries the name
    // already using it, which the error quotes.
    const QVariant taken = dm.scalar(QStringLiteral("select FeathColor from ZAVR_FeatherColor where ColorType=?"), {code});
    if (taken.isValid())
        throw CorvelError(QCoreApplication::translate("Members", "The color code %1 is already used by the color %2.").arg(code, taken.toString()));
    dm.exec(QStringLiteral("insert into ZAVR_FeatherColor (ColorType,FeathColor) values(?,?)"), {code, name});
}

int deleteColour(const TdmZAVR& dm, const QString& name)
{
    // Deletes by name, not code, and returns how many rows went: 0 for an unknown name, and more
    // than one if several codes share that name.
    return dm.exec(QStringLiteral("delete from ZAVR_FeatherColor where FeathColor=?"), {name}).numRowsAffected();
}
