#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A table a spreadsheet program saved as CSV, read the way the plant's
// spreadsheets write it, so that a list kept in one can be taken into the
// catalogue:
//  - UTF-8 with or without a byte-order mark, GB18030 (what a Chinese
//    spreadsheet saves by default) and UTF-16 with a byte-order mark (a
//    spreadsheet's "Unicode text"), told apart without asking: a file that is
//    valid UTF-8 is UTF-8, any other GB18030;
//  - fields separated by commas, semicolons or tabs, whichever the header row
//    holds most of (a first line "sep=;" as spreadsheets write it names it);
//  - fields in double quotes holding separators, doubled quotes and line
//    breaks; records ended by CR LF, LF or CR;
//  - a header row (the first row that is not empty) whose column names say
//    which column is which, in any order, with or without their unit
//    ("外径", "外径(mm)", "外径（mm）", "单重 kg/km", "外径mm"); columns
//    nobody asked for are left out, empty rows skipped.
// What the cells mean is the caller's business: the reader gives their texts.

// A column the caller looks for.
struct SheetColumn {
    // What its header may say; the first is the name the problems give it.
    // Compared without regard to case, full- or half-width forms, spaces, or
    // a '*' marking a column that must be filled in.
    QStringList names;
    // The units its header may name, e.g. {"mm", "毫米"}: a header naming
    // another unit is refused, since its numbers would be read wrongly. No
    // units: whatever the header adds in brackets is a note, and ignored.
    QStringList units;
    // The file must have this column.
    bool required = false;
};

// A row of the table: its number as a spreadsheet shows it (the header's row
// is 1 when nothing stands above it; a line break inside quotes starts no new
// row), and the text of each column asked for, in the order asked, as the
// file has it (not trimmed); empty where the file has no such column.
struct SheetRow {
    int line = 0;
    QStringList cells;
};

// What is wrong with the file: the row it is in (0: the file as a whole) and
// why, in a sentence for the user.
struct SheetProblem {
    int line = 0;
    QString reason;

    bool operator==(const SheetProblem&) const = default;
};

struct SheetTable {
    // The rows below the header that have something in the columns asked for.
    QList<SheetRow> rows;
    // Which of the columns asked for the file has.
    QList<bool> present;
    // Empty when the file was read; else the rows are what could be read.
    QList<SheetProblem> problems;
    // What the file turned out to be written in and separated by.
    QString encoding; // "UTF-8", "GB18030", "UTF-16"
    QChar separator;
};

SheetTable ReadSpreadsheetCsv(const QByteArray& bytes, const QList<SheetColumn>& columns);

// The decimal separator a number in a cell is written with: the comma where
// the cell holds one, else the point. Null where a comma could as well
// separate thousands ("1,200", "12,500"): the program does not guess a
// reel's or a cable's figures.
QChar SheetDecimalSeparator(QStringView cell);

// Why a cell that the decimal-number rule does not take is no number, for
// the problem's sentence: "不是数字", or what to write instead.
QString SheetNumberProblem(QStringView cell);

// The first `shown` problems one a line ("第12行：…"), and how many more there
// are, for the notice that refuses a file.
QString SheetProblemsText(const QList<SheetProblem>& problems, int shown = 10);
