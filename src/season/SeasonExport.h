#pragma once

#include "Report.h"
#include "SeasonTables.h"

#include <QString>
#include <optional>

struct ClubSettings;

// A season's table printed, saved as PDF, written as a workbook or as CSV.
namespace SeasonExport {

enum class Format { Csv, Xlsx, Pdf };
// "csv", "xlsx", "pdf".
std::optional<Format> formatFromKey(const QString& key);

// The printed title of a table: "<heading>: <table's title>".
QString reportTitle(const QString& heading, Season::Table which);
// The table under the club's letterhead, titled reportTitle.
Report tableReport(const ClubSettings& club, const QString& heading, const Season::Tables& tables, Season::Table which);

// Writes the table to `path` in `format`, whole or not at all (an existing file is replaced only
// by a complete one). The workbook holds the CSV's header row and cells, numbers as numbers with
// three decimals. Throws CorvelError with the reason.
void writeTable(const ClubSettings& club, const QString& heading, const Season::Tables& tables, Season::Table which,
                Format format, const QString& path);

}  // namespace SeasonExport
