#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Comma-separated text as the program writes it: UTF-8 without a byte order mark, one line per
// row ended by a line feed, fields separated by commas. A field holding a comma, a quote or a line
// break is put in quotes, its quotes doubled; every other field is written as it stands.
QByteArray csvText(const QStringList& header, const QList<QStringList>& rows);
