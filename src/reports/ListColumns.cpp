/*
 * Describes, for each list page's grid, which stored fields it shows, under which titles, and how
 * each raw value becomes text and is aligned. Each function returns a fresh GridColumns list whose
 * entries give a field name and, optionally, a title, a display rule and an alignment. Lists whose
 * rules need database lookups take the data module and capture a lookup built once per call, so
 * the rule keeps working after the function returns. The distance and speed titles follow the
 * club's yards setting.
 */
#include "ListColumns.h"

#include "DisplayRules.h"
#include "TdmZAVR.h"

#include <memory>

namespace {

// Right-aligned and vertically centred. The count, distance and speed columns use it so their
// values line up on the right.
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Builds one LoftNameLookup from dm and returns a rule that maps a loft number to its member name.
// The lookup is held by a shared pointer that is captured by value, so every copy of the rule
// shares it and it lives as long as the last copy.
GridColumn::DisplayRule memberNames(const TdmZAVR& dm)
{
    auto names = std::make_shared<const LoftNameLookup>(dm);
    return [names](const QVariant& loftNo) { return names->name(loftNo); };
}

}  // namespace

namespace ListColumns {

GridColumns memberList()
{
    return {{QStringLiteral("LoftNo")}, {QStringLiteral("LoftName")}, {QStringLiteral("clockCnt")}};
}

GridColumns ringList(const TdmZAVR& dm)
{
    // The colour lookup is built once for the whole list. The Color rule shares it in the same way
    // as memberNames' rule does.
    auto colours = std::make_shared<const ColourNameLookup>(dm);
    return {
        {QStringLiteral("PRingNo"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Life Ring Number"))},
        {QStringLiteral("ColorType"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Color")), [colours](const QVariant& code) { return colours->name(code); }},
        {QStringLiteral("Sex"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Sex of bird")), DisplayRules::sexText},
        {QStringLiteral("E_Ring"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "E_Ring Assignment"))},
        {QStringLiteral("CreateDate"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Create Date")), DisplayRules::dateTimeText},
        {QStringLiteral("AssignDate"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Assign Date")), DisplayRules::dateTimeText},
        {QStringLiteral("Updatetime"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Last Update")), DisplayRules::ringUpdateTimeText},
    };
}

GridColumns raceList()
{
    return {
        {QStringLiteral("ClubID"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Club"))},
        {QStringLiteral("LiberCode"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Code"))},
        {QStringLiteral("LiberSiteAbbr"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "LibSite Abbre."))},
        {QStringLiteral("LiberSite"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Liberation Site"))},
        {QStringLiteral("LiberDate"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Lib. Date")), DisplayRules::dateTimeText},
        {QStringLiteral("LiberTime"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Lib. Time")), DisplayRules::timeOfDayText},
    };
}

GridColumns memberDistances(const ClubSettings& club)
{
    // distanceTitles returns two titles in both modes: index 0 titles the Miles field and index 1
    // the Yards field, so both at() calls stay in range.
    const QStringList units = distanceTitles(club.yards());
    return {
        {QStringLiteral("LoftName"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Member"))},
        {QStringLiteral("LoftNo")},
        {QStringLiteral("Miles"), units.at(0), DisplayRules::distanceText, Right},
        {QStringLiteral("Yards"), units.at(1), DisplayRules::distanceText, Right},
    };
}

GridColumns raceStatus(const TdmZAVR& dm)
{
    return {
        {QStringLiteral("LoftNo"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Member")), memberNames(dm)},
        {QStringLiteral("ClockID"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Clock"))},
        {QStringLiteral("MarkedCnt"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Birds marked")), {}, Right},
        {QStringLiteral("ArriveCnt"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Birds arrived")), {}, Right},
    };
}

// memberName and ringParts come from the caller rather than from a lookup made here. The speed
// title follows the club's unit through resultSpeedTitle.
GridColumns raceResult(const ClubSettings& club, const GridColumn::DisplayRule& memberName,
                       const GridColumn::DisplayRule& ringParts)
{
    return {
        {QStringLiteral("Pos"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Pos."))},
        {QStringLiteral("LoftNo"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Member")), memberName},
        {QStringLiteral("PRingNo"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Pigeon")), ringParts},
        {QStringLiteral("BackTime"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Clock")), DisplayRules::backTimeDayText},
        {QStringLiteral("FlyTime"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Flying Time"))},
        {QStringLiteral("FlySpeed"), resultSpeedTitle(club), DisplayRules::flySpeedText, Right},
        {QStringLiteral("Dist"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Dist.")), DisplayRules::distanceText, Right},
    };
}

}  // namespace ListColumns

// yardsMode picks Miles and Yards; otherwise the titles are KM and M. Only the second title of
// each pair is marked for translation.
QStringList distanceTitles(bool yardsMode)
{
    return yardsMode ? QStringList{QStringLiteral("Miles"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Yards"))}
                     : QStringList{QStringLiteral("KM"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "M"))};
}

QString resultSpeedTitle(const ClubSettings& club)
{
    // Titles the FlySpeed column: Yds/Min in yards mode, MPM otherwise.
    return club.yards() ? QStringLiteral("Yds/Min") : QStringLiteral("MPM");
}
