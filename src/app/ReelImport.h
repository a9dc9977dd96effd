#pragma once

#include "CatalogueStore.h"
#include "SpreadsheetCsv.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A column of a reel list kept in a spreadsheet: the field it fills, and the
// names and units its header may give (the first name is the field's
// caption, which the problems use). Whether the file must have it follows
// from the field's rule: the values the editor will not leave empty.
struct ReelSheetColumn {
    ReelField field;
    QStringList names;
    QStringList units;
};

// A plant's reel list, saved by a spreadsheet as CSV, taken into the
// catalogue all or nothing. Every row is checked as the reel editor checks
// its values, by the same rules; a file with any row at fault changes
// nothing. A reel whose name (trimmed, without regard to case) the catalogue
// has already is either updated with the file's values or left as it is, as
// the user chooses; a column the file does not have leaves that value of a
// reel it updates as it was.
class ReelImport {
public:
    ReelImport(CatalogueStore& store, QList<ReelSheetColumn> columns);

    // Reads the file, checks every row and looks the names up in the
    // catalogue; nothing is stored. False when the file may not be taken:
    // Problems() says why, row by row.
    bool Read(const QByteArray& bytes);
    const QList<SheetProblem>& Problems() const { return m_problems; }

    // Of the file read: the names of the reels the catalogue has already, as
    // the file writes them, in the file's order; and how many are new.
    QStringList KnownNames() const;
    int NewCount() const;

    // What storing did.
    struct Outcome {
        int added = 0;
        int updated = 0;
        int skipped = 0; // in the catalogue already, left as they were
        int gone = 0;    // to be updated, but deleted by another user meanwhile
    };
    // Adds the file's new reels and, with `updateKnown`, updates the reels
    // the catalogue has already (every reel of that name), all in one
    // transaction. A failure stores nothing and raises ActionError.
    Outcome Store(bool updateKnown);

private:
    // A row of the file as the catalogue would keep it.
    struct Row {
        int line = 0;
        ReelRecord reel;   // the values the file gives
        QString folded;    // the name as names are compared
        QStringList known; // keys of the catalogue's reels of that name
    };

    // Checks a row's values, the editor's order; the problem, or none.
    std::optional<SheetProblem> CheckRow(const SheetRow& sheetRow, Row& row) const;
    QString Caption(ReelField field) const;

    CatalogueStore& m_store;
    QList<ReelSheetColumn> m_columns;
    QList<SheetProblem> m_problems;
    QList<Row> m_rows;
    ReelFieldSet m_given;                 // the fields the file has columns for
    QHash<qint64, ReelRecord> m_existing; // the catalogue's reels that the file names, by key
};
