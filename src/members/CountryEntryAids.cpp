/*
 * Maps a ring's country code to the letter rule, field lengths and hint the ring form applies, and
 * answers the per-key and on-leaving checks for that rule. countryEntryAid is called first, and
 * its result feeds letterKeyAllowed, lettersRequired and lettersAcceptedOnLeaving.
 */
#include "CountryEntryAids.h"

#include <QCoreApplication>

CountryEntryAid countryEntryAid(const QString& country)
{
    using L = CountryEntryAid::Letters;
    const QString dashHint = QCoreApplication::translate("Members", "Field value : '-' ");
    const QString aToZHint = QCoreApplication::translate("Members", "Field value : 'A' ~ 'Z'");
    // Codes match exactly and case-sensitively. For example, "GB" gives A–Z letters of length 1
    // and 5-digit numbers, while "gb" or an unknown code falls to the default: free letters,
    // lengths 0 (the form's limits) and no hint.
    if (country == QLatin1String("BELG") || country == QLatin1String("NL"))
        return {L::Dash, 0, 7, dashHint};
    if (country == QLatin1String("FR"))
        return {L::Dash, 0, 6, dashHint};
    if (country == QLatin1String("IHU"))
        return {L::NorthSouth, 1, 6, QCoreApplication::translate("Members", "Field value : 'N' Or 'S'")};
    if (country == QLatin1String("GB") || country == QLatin1String("NWHU") || country == QLatin1String("WHU"))
        return {L::AToZ, 1, 5, aToZHint};
    if (country == QLatin1String("SU"))
        return {L::AToZOrDash, 1, 5, aToZHint};
    if (country == QLatin1String("NEHU"))
        return {L::NehuCode, 4, 5, QCoreApplication::translate("Members", "Field value : AP,BOR... ")};
    if (country == QLatin1String("DV"))
        return {L::Dash, 0, 5, dashHint};
    return {};
}

bool letterKeyAllowed(const CountryEntryAid& aid, QChar key)
{
    using L = CountryEntryAid::Letters;
    // The key must already be upper-case: under AToZ, 'a' is refused while 'A' passes.
    const bool aToZ = key >= QLatin1Char('A') && key <= QLatin1Char('Z');
    switch (aid.letters) {
    case L::Free:
        return true;
    case L::Dash:
        return key == QLatin1Char('-');
    case L::NorthSouth:
        return key == QLatin1Char('N') || key == QLatin1Char('S');
    case L::AToZ:
    case L::NehuCode:
        return aToZ;
    case L::AToZOrDash:
        return aToZ || key == QLatin1Char('-');
    }
    // Reached only for a value outside the enum, which is then treated like Free.
    return true;
}

const QStringList& nehuCodes()
{
    // Built once on the first call and kept for the program's life, so the returned reference
    // stays valid.
    static const QStringList codes{
        QStringLiteral("AP"),  QStringLiteral("BOR"), QStringLiteral("BV"),  QStringLiteral("CD"),   QStringLiteral("CF"),
        QStringLiteral("CLS"), QStringLiteral("CON"), QStringLiteral("CR"),  QStringLiteral("DAR"),  QStringLiteral("DC"),
        QStringLiteral("EC"),  QStringLiteral("FUT"), QStringLiteral("GF"),  QStringLiteral("HAR"),  QStringLiteral("HET"),
        QStringLiteral("HOU"), QStringLiteral("MDS"), QStringLiteral("MT"),  QStringLiteral("N"),    QStringLiteral("NEC"),
        QStringLiteral("NOR"), QStringLiteral("NP"),  QStringLiteral("NW"),  QStringLiteral("NY"),   QStringLiteral("SAC"),
        QStringLiteral("SED"), QStringLiteral("SHOT"), QStringLiteral("SP"), QStringLiteral("SS"),   QStringLiteral("SUN"),
        QStringLiteral("TD"),  QStringLiteral("TEE"), QStringLiteral("TN"),  QStringLiteral("TR"),   QStringLiteral("TV"),
        QStringLiteral("WAN"), QStringLiteral("WD"),  QStringLiteral("X"),   QStringLiteral("Z")};
    return codes;
}

bool lettersRequired(const CountryEntryAid& aid)
{
    using L = CountryEntryAid::Letters;
    // True for NorthSouth, AToZ, AToZOrDash and NehuCode.
    return aid.letters != L::Free && aid.letters != L::Dash;
}

bool lettersAcceptedOnLeaving(const CountryEntryAid& aid, const QString& letters)
{
    // contains is an exact, case-sensitive match, so "AP" passes while "ap" or "A" does not. Every
    // other layout accepts any text, including an empty one.
    return aid.letters != CountryEntryAid::Letters::NehuCode || nehuCodes().contains(letters);
}
