/*
 * Converts a cable plan between the plan window's rows, a headed CSV file and pasted spreadsheet
 * text, and checks its rows into pieces for the schedule. WordsOf holds each column's caption,
 * unit and other header names. Columns turns these into the SheetColumn list that
 * ReadSpreadsheetCsv matches headers against, and Header writes each caption with its unit in
 * parentheses. Check resolves each row's cable against the catalogue or the values typed, refuses
 * bad lengths, counts and 可分段 texts, and collects the problems row by row. ReadReels reads every
 * catalogue reel into the figures a plan needs.
 */
#include "DrumPlan.h"

#include "CableKindText.h"
#include "CableValues.h"
#include "DecimalNumber.h"
#include "KnownNumber.h"
#include "PlainInteger.h"
#include "TableText.h"
#include "TrimmedText.h"

#include <QHash>

#include <cmath>

namespace DrumPlan {

namespace {

// A piece longer than this is a slip of the keyboard: no reel holds 1,000 km.
constexpr double kLongest = 1000000; // m
// More pieces of one length than a plant makes in a year.
constexpr qint64 kMostPieces = 10000;

// One entry per Column; an empty unit means the column has none.
struct ColumnWords {
    const char16_t* caption;
    const char16_t* unit;
    QStringList others; // other names a header may give it
};

const ColumnWords& WordsOf(int column) {
    // Indexed by Column, so the entries must stay in the enum's order.
    static const ColumnWords words[ColumnCount] = {
        {u"订单号", u"", {QStringLiteral("订单"), QStringLiteral("合同号")}},
        {u"电缆型号", u"", {QStringLiteral("型号规格"), QStringLiteral("电缆"), QStringLiteral("型号")}},
        {u"电缆外径", u"mm", {QStringLiteral("外径")}},
        {u"电缆单重", u"kg/km", {QStringLiteral("单重")}},
        {u"电缆类型", u"", {QStringLiteral("类型")}},
        {u"长度", u"m", {QStringLiteral("长度m"), QStringLiteral("段长")}},
        {u"段数", u"", {QStringLiteral("根数"), QStringLiteral("数量")}},
        {u"可分段", u"", {}},
        {u"备注", u"", {}},
    };
    return words[column];
}

QString Caption(int column) {
    return QString::fromUtf16(WordsOf(column).caption);
}

QList<SheetColumn> Columns() {
    QList<SheetColumn> columns;
    for (int column = 0; column < ColumnCount; ++column) {
        const ColumnWords& words = WordsOf(column);
        SheetColumn sheet;
        sheet.names = QStringList{Caption(column)} + words.others;
        const QString unit = QString::fromUtf16(words.unit);
        // Only columns with a unit get units; the metre column also accepts 米.
        if (!unit.isEmpty())
            sheet.units = {unit, unit == u"m" ? QStringLiteral("米") : unit};
        // Only the length column must be present; any other may be missing from a header.
        sheet.required = column == Length;
        columns << sheet;
    }
    return columns;
}

QString Quoted(const QString& text) {
    return QStringLiteral("「") + text + QStringLiteral("」");
}

// Empty when the comma is ambiguous (SheetDecimalSeparator gives no separator), when the text is
// no decimal number, or when the value overflows double and so is not finite.
std::optional<double> Number(const QString& cell) {
    const QChar separator = SheetDecimalSeparator(cell);
    if (separator.isNull())
        return std::nullopt;
    const auto value = ParseDecimal(cell, separator);
    if (!value || !std::isfinite(static_cast<double>(*value)))
        return std::nullopt;
    return static_cast<double>(*value);
}

std::optional<bool> MayCutOf(const QString& text) {
    // Compared case-folded, so YES and Yes match yes; Check has already trimmed the cell.
    const QString folded = text.toCaseFolded();
    for (const char16_t* yes : {u"是", u"1", u"y", u"yes", u"true", u"可", u"√", u"✓"}) {
        if (folded == QString::fromUtf16(yes))
            return true;
    }
    // An empty cell reads as no; text in neither list gives no answer, and Check refuses it.
    for (const char16_t* no : {u"", u"否", u"0", u"n", u"no", u"false", u"不可", u"×"}) {
        if (folded == QString::fromUtf16(no))
            return false;
    }
    return std::nullopt;
}

// The wording for each refusal CheckCableValue can give; None yields an empty text.
QString CableRefusalText(CableRefusal refusal) {
    switch (refusal) {
    case CableRefusal::None:
        break;
    case CableRefusal::Empty:
        return QStringLiteral("为空");
    case CableRefusal::NotANumber:
        return QStringLiteral("不是数字");
    case CableRefusal::NotPositive:
        return QStringLiteral("必须大于 0");
    case CableRefusal::Negative:
        return QStringLiteral("不能小于 0");
    case CableRefusal::TooLarge:
        return QStringLiteral("太大");
    case CableRefusal::UnknownKind:
        return QStringLiteral("不是单芯铠装、单芯非铠装、多芯铠装或多芯非铠装");
    }
    return {};
}

// The rows of a sheet read whole, or its problems.
Sheet FromTable(const SheetTable& table) {
    Sheet sheet;
    sheet.problems = table.problems;
    if (sheet.problems.isEmpty())
        sheet.rows = table.rows;
    return sheet;
}

} // namespace

QStringList Header() {
    QStringList header;
    for (int column = 0; column < ColumnCount; ++column) {
        const QString unit = QString::fromUtf16(WordsOf(column).unit);
        // For example 电缆外径(mm); a column without a unit keeps its bare caption.
        header << (unit.isEmpty() ? Caption(column) : Caption(column) + u'(' + unit + u')');
    }
    return header;
}

Sheet ReadCsv(const QByteArray& bytes) {
    return FromTable(ReadSpreadsheetCsv(bytes, Columns()));
}

Sheet ReadPasted(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const SheetTable withHeader = ReadSpreadsheetCsv(bytes, Columns());
    // The paste is first read as if it had its own header; that reading stands, problems and all,
    // when it succeeded or its header did name the length.
    if (withHeader.problems.isEmpty() || withHeader.present.value(Length))
        return FromTable(withHeader);
    // no header naming the length: the rows are in the window's order, under
    // a header the program puts above them; their lines are the paste's
    const QByteArray headed = Header().join(u'\t').toUtf8() + "\n" + bytes;
    Sheet sheet = FromTable(ReadSpreadsheetCsv(headed, Columns()));
    for (SheetRow& row : sheet.rows)
        row.line -= 1;
    for (SheetProblem& problem : sheet.problems)
        problem.line = std::max(0, problem.line - 1);
    return sheet;
}

QByteArray WriteCsv(const QList<QStringList>& rows) {
    QList<QStringList> records{Header()};
    for (const QStringList& row : rows) {
        QStringList guarded;
        // Each cell is guarded against spreadsheet formulas; Check undoes this with
        // FormulaUnguarded when the file is read back.
        for (const QString& cell : row)
            guarded << FormulaGuarded(cell);
        records << guarded;
    }
    return CsvFile(records);
}

QString MayCutText(bool mayCut) {
    return mayCut ? QStringLiteral("是") : QStringLiteral("否");
}

Checked Check(const QList<SheetRow>& rows, const std::vector<CableRecord>& cables) {
    QHash<QString, const CableRecord*> byName;
    // Catalogue names are keyed by CableNameKey, the same matching a cable import uses.
    for (const CableRecord& cable : cables)
        byName.insert(CableNameKey(cable[CableField::Name].text()), &cable);
    Checked checked;
    for (const SheetRow& row : rows) {
        QStringList cells;
        bool empty = true;
        for (int column = 0; column < ColumnCount; ++column) {
            // Missing cells read as empty; every cell is trimmed and unguarded before any check.
            cells << FormulaUnguarded(TrimmedText(row.cells.value(column)));
            empty = empty && cells.back().isEmpty();
        }
        // A row blank in every column is skipped without a problem.
        if (empty)
            continue;
        QStringList problems;
        // Each problem starts with its column's caption, and all of a row's problems are gathered
        // before the row is judged.
        auto refuse = [&](int column, const QString& why) { problems << Caption(column) + why; };
        PlanPiece piece;
        piece.row = row.line;
        piece.order = cells[Order];
        piece.note = cells[Note];

        const QString& name = cells[Cable];
        // A named cable takes its diameter, weight and kind from the catalogue, and the typed
        // columns for these are ignored.
        if (!name.isEmpty()) {
            const CableRecord* cable = byName.value(CableNameKey(name));
            if (!cable) {
                refuse(Cable, Quoted(name) + QStringLiteral("不在电缆库中"));
            } else {
                piece.cable.name = (*cable)[CableField::Name].text();
                // as the store holds them: an integer, a floating-point number
                piece.cable.diameter = KnownNumber((*cable)[CableField::Diameter], u'.').value_or(0);
                piece.cable.kgPerKm = KnownNumber((*cable)[CableField::Weight], u'.');
                piece.cable.kind = CableKindNamed((*cable)[CableField::Kind].text());
            }
        } else {
            // Without a name, the typed diameter, weight and kind stand in, each checked with
            // CheckCableValue.
            for (const auto& [column, field] :
                 {std::pair{Diameter, CableField::Diameter}, std::pair{Weight, CableField::Weight},
                  std::pair{Kind, CableField::Kind}}) {
                const QString& cell = cells[column];
                const QChar separator = SheetDecimalSeparator(cell);
                const CheckedCableValue value =
                    CheckCableValue(field, cell, separator.isNull() ? QChar(u'.') : separator);
                // A number cell with an ambiguous comma is passed '.' for the check, but is still
                // refused as no number; the kind text needs no separator.
                if (value.Refused() || (field != CableField::Kind && !cell.isEmpty() && separator.isNull())) {
                    // An empty value is worded as missing, with the note that it is required when
                    // no cable name is given.
                    const bool missing = value.refusal == CableRefusal::Empty;
                    refuse(column, missing
                                       ? QStringLiteral("为空（没有电缆型号时必须录入）")
                                       : Quoted(cell) + CableRefusalText(value.Refused() ? value.refusal
                                                                                         : CableRefusal::NotANumber));
                    continue;
                }
                // An empty optional value leaves the piece's default in place.
                if (value.value.isNull())
                    continue;
                if (field == CableField::Diameter)
                    piece.cable.diameter = value.value.number();
                else if (field == CableField::Weight)
                    piece.cable.kgPerKm = value.value.number();
                else
                    piece.cable.kind = CableKindNamed(value.value.text());
            }
        }

        const QString& length = cells[Length];
        const std::optional<double> metres = Number(length);
        // The empty case is tested first so it is not reported as no number; for example 0 is
        // refused as not above zero, and 1000001 as too large.
        if (length.isEmpty())
            refuse(Length, QStringLiteral("为空"));
        else if (!metres)
            refuse(Length, Quoted(length) + SheetNumberProblem(length));
        else if (*metres <= 0)
            refuse(Length, Quoted(length) + QStringLiteral("必须大于 0"));
        else if (*metres > kLongest)
            refuse(Length, Quoted(length) + QStringLiteral("太大"));
        else
            piece.length = *metres;

        const QString& count = cells[Count];
        // An empty count means one piece.
        const std::optional<qint64> pieces = count.isEmpty() ? std::optional<qint64>(1) : PlainInteger(count);
        if (!pieces)
            refuse(Count, Quoted(count) + QStringLiteral("不是整数"));
        else if (*pieces < 1)
            refuse(Count, Quoted(count) + QStringLiteral("必须至少为 1"));
        else if (*pieces > kMostPieces)
            refuse(Count, Quoted(count) + QStringLiteral("太大"));
        else
            piece.count = static_cast<int>(*pieces);

        const std::optional<bool> mayCut = MayCutOf(cells[MayCut]);
        if (!mayCut)
            refuse(MayCut, Quoted(cells[MayCut]) + QStringLiteral("应为“是”或“否”"));
        else
            piece.mayCut = *mayCut;

        // One problem per row, its column messages joined with a full-width semicolon.
        if (!problems.isEmpty())
            checked.problems << SheetProblem{row.line, problems.join(QStringLiteral("；")) + u'。'};
        else
            checked.pieces.push_back(piece);
    }
    // All or nothing: a single faulty row leaves no pieces.
    if (!checked.problems.isEmpty())
        checked.pieces.clear();
    return checked;
}

std::vector<PlanReel> ReadReels(CatalogueStore& store, QChar separator) {
    auto known = [&](const FieldValue& value) { return KnownNumber(value, separator); };
    std::vector<PlanReel> reels;
    store.ListReels([&](const ReelRecord& reel) {
        PlanReel plan;
        plan.key = FieldInteger(reel[ReelField::Key]);
        plan.name = FieldText(reel[ReelField::Name], separator);
        // a reel whose values are no numbers winds nothing
        plan.dimensions = {known(reel[ReelField::Flange]).value_or(0), known(reel[ReelField::Barrel]).value_or(0),
                           known(reel[ReelField::Width]).value_or(0), known(reel[ReelField::Margin]).value_or(0),
                           known(reel[ReelField::Coefficient]).value_or(0)};
        // Weights and stock that are not known stay empty rather than becoming zero, unlike the
        // dimensions.
        plan.tare = known(reel[ReelField::Tare]);
        plan.ratedLoad = known(reel[ReelField::RatedLoad]);
        plan.stock = known(reel[ReelField::Stock]);
        reels.push_back(plan);
    });
    return reels;
}

} // namespace DrumPlan
