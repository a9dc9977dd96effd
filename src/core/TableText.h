#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A table written out for other programs: spreadsheets, order systems.

// A CSV file (RFC 4180): fields separated by commas, records ended by CR LF,
// a field holding a comma, a double quote, a CR or an LF put in double quotes
// with its quotes doubled. UTF-8 with a byte-order mark, so that spreadsheet
// programs read the Chinese texts as such.
QByteArray CsvFile(const QList<QStringList>& records);

// A text a spreadsheet would run as a formula (one beginning with =, +, -,
// @, a tab or a carriage return) with an apostrophe before it, which
// spreadsheets take as "this is text" and do not show; any other as it is.
QString FormulaGuarded(const QString& text);
// The same text again: without the apostrophe FormulaGuarded put before it.
QString FormulaUnguarded(const QString& text);

// Text for the clipboard as spreadsheets paste it into cells: cells separated
// by tabs, rows by line feeds; a cell holding a tab, a line break or a double
// quote is put in double quotes with its quotes doubled.
QString TabSeparatedText(const QList<QStringList>& rows);
