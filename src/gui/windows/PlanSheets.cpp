/*
 * Turns a computed drum schedule into plain text tables for the window, the clipboard, CSV and the
 * printer. ScheduleSheet goes through the cables in order: for each one it lists the reels
 * assigned to it, adds a subtotal line if the cable got any reels, and after all cables appends
 * the pieces left unplaced. DrumListSheet lists the drum lines, then one count per reel type, then
 * a grand total. Every number goes through Tenths with the caller's decimal separator. Check signs
 * are kept in `marked`, apart from the cell text, and the legend collects only the signs that
 * occur.
 */
#include "PlanSheets.h"

#include "CableKindText.h"
#include "GeneralFormat.h"
#include "ReelWeight.h"

#include <set>

namespace PlanSheets {

namespace {

// The signs of the reels that fail a check the user did not ask for, each
// after the cell it concerns, as the main window's sheet writes them.
struct MarkSign {
    ScheduleMark mark;
    int column;
    QChar sign;
    const char16_t* legend;
};

// The column order must match the header built in ScheduleSheet, because kSigns uses these values
// as cell columns. ScheduleColumns equals the number of columns, eight.
enum ScheduleColumn { Number, CableColumn, ReelColumn, Pieces, Wound, Capacity, Fill, Gross, ScheduleColumns };

// The legend follows the order of this array, because the legend is built from a std::set of
// indexes in this array. A reel that is both Overloaded and RatingUnknown gets "!?" after its
// gross weight, in that order.
const MarkSign kSigns[] = {
    {ScheduleMark::TooSmallBarrel, ReelColumn, u'*', u"内胆直径不大于电缆直径的规定倍数：弯曲半径不合格"},
    {ScheduleMark::Overloaded, Gross, u'!', u"电缆重量超过额定载重"},
    {ScheduleMark::RatingUnknown, Gross, u'?', u"额定载重未知"},
};

// Lengths to the decimetre and percentages to a tenth: a piece cut into
// three parts is 333.3 m, not 333.333333333333 m.
QString Tenths(double value, QChar separator) {
    // The value is rounded to one decimal before the ".0" is dropped. So 333.333 gives "333.3",
    // 12.0 gives "12", and 2.96 rounds to "3.0" and gives "3". The separator is swapped in
    // afterwards, so with ',' the first example becomes "333,3".
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    text.replace(u'.', separator);
    return text;
}

QString Kilograms(const std::optional<long double>& kg) {
    // A dash stands for an unknown weight, and also for one that WholeKilograms cannot turn into
    // whole kilograms.
    if (!kg)
        return QStringLiteral("—");
    const std::optional<qint64> whole = ReelWeight::WholeKilograms(*kg);
    return whole ? QString::number(*whole) : QStringLiteral("—");
}

QString ReelName(const std::vector<PlanReel>& reels, int reel) {
    // `reel` must be a valid index into `reels`, because there is no bounds check here.
    return reels[static_cast<std::size_t>(reel)].name;
}

QString PiecesText(const ScheduledReel& reel, QChar separator) {
    QStringList pieces;
    for (const PlacedPiece& piece : reel.pieces) {
        // A piece without an order number is named by its plan row instead.
        QString text = (piece.order.isEmpty() ? QStringLiteral("第%1行").arg(piece.row) : piece.order) + u' ' +
                       Tenths(piece.length, separator) + u'm';
        // A piece cut into several parts shows which part this is. For example, part 2 of 3 adds
        // "(2/3段)".
        if (piece.parts > 1)
            text += QStringLiteral("(%1/%2段)").arg(piece.part).arg(piece.parts);
        pieces << text;
    }
    return pieces.join(QStringLiteral("；"));
}

QString ReasonText(const UnplacedPiece& piece, QChar separator) {
    switch (piece.reason) {
    case UnplacedReason::KindUnknown:
        return QStringLiteral("电缆类型未知，无法检查弯曲半径");
    case UnplacedReason::WeightUnknown:
        return QStringLiteral("电缆单重未知，无法检查额定载重");
    case UnplacedReason::NoReel:
        return QStringLiteral("没有能装此电缆且通过检查的线盘");
    case UnplacedReason::TooLong:
        // Only a TooLong piece shows a figure, the longest length the largest reel can take.
        return QStringLiteral("长于最大线盘的装盘长度 %1m，且不可分段").arg(Tenths(piece.largest, separator));
    case UnplacedReason::NoStock:
        return QStringLiteral("能装下的线盘库存已用完");
    }
    // This is reached only by a value outside the listed reasons, which gives an empty reason.
    return {};
}

} // namespace

QString CableText(const PlanCable& cable, QChar separator) {
    // A catalogue name replaces the figures completely. Kg per km and kind are added only when
    // they are known.
    if (!cable.name.isEmpty())
        return cable.name;
    QString text = u'φ' + FormatGeneral(cable.diameter, separator) + QStringLiteral("mm");
    if (cable.kgPerKm)
        text += u' ' + FormatGeneral(*cable.kgPerKm, separator) + QStringLiteral("kg/km");
    if (cable.kind)
        text += u' ' + CableKindName(*cable.kind);
    return text;
}

Sheet ScheduleSheet(const DrumSchedule& schedule, const std::vector<PlanReel>& reels, QChar separator) {
    Sheet sheet;
    sheet.header = {QStringLiteral("盘号"),         QStringLiteral("电缆"),        QStringLiteral("线盘规格"),
                    QStringLiteral("订单号及长度"), QStringLiteral("装盘长度(m)"), QStringLiteral("装盘容量(m)"),
                    QStringLiteral("装满率(%)"),    QStringLiteral("毛重(kg)")};
    sheet.alignRight = {true, false, false, false, true, true, true, true};
    // These are indexes into kSigns that occur in the sheet, so the legend explains only signs
    // actually shown.
    std::set<int> signsUsed;
    // The reels are scanned once per cable, so rows are grouped by cable. The number column still
    // holds the reel's position in schedule.reels plus one, so numbers can jump around.
    // CurrentScheduledReel in the plan window reads this number back.
    for (std::size_t c = 0; c < schedule.cables.size(); ++c) {
        const CablePlan& plan = schedule.cables[c];
        for (std::size_t r = 0; r < schedule.reels.size(); ++r) {
            const ScheduledReel& reel = schedule.reels[r];
            if (reel.cable != int(c))
                continue;
            // This is the index the row is about to get, and it is the row part of the `marked`
            // key.
            const int row = static_cast<int>(sheet.rows.size());
            sheet.rows << QStringList{
                QString::number(r + 1),        CableText(plan.cable, separator),
                ReelName(reels, reel.reel),    PiecesText(reel, separator),
                Tenths(reel.wound, separator), Tenths(reel.capacity, separator),
                Tenths(reel.fill, separator),  Kilograms(reel.gross ? reel.gross : reel.cableWeight)};
            for (int s = 0; s < int(std::size(kSigns)); ++s) {
                if (!reel.Has(kSigns[s].mark))
                    continue;
                sheet.marked[{row, kSigns[s].column}] += kSigns[s].sign;
                signsUsed.insert(s);
            }
        }
        // A cable with no reels gets no subtotal line and no entry in `totals`.
        if (plan.reels == 0)
            continue;
        // The index is taken before the append, so it points at the subtotal row itself.
        sheet.totals << static_cast<int>(sheet.rows.size());
        sheet.rows << QStringList{QStringLiteral("小计"),
                                  CableText(plan.cable, separator),
                                  QStringLiteral("%1盘").arg(plan.reels),
                                  QStringLiteral("最少需 %1 盘%2")
                                      .arg(plan.lowerBound)
                                      .arg(plan.ReachesBound() ? QStringLiteral("（已达最少）") : QString()),
                                  Tenths(plan.wound, separator),
                                  QString(),
                                  QString(),
                                  QString()};
    }
    // Unplaced pieces come after every cable's block. A count above one adds "×N", and the reason
    // comes after the colon.
    for (const UnplacedPiece& piece : schedule.unplaced) {
        sheet.rows << QStringList{QStringLiteral("未装"),
                                  QStringLiteral("第%1行").arg(piece.row),
                                  QString(),
                                  (piece.order.isEmpty() ? QString() : piece.order + u' ') +
                                      Tenths(piece.length, separator) + u'm' +
                                      (piece.count > 1 ? QStringLiteral(" ×%1").arg(piece.count) : QString()) +
                                      QStringLiteral("：") + ReasonText(piece, separator),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QString()};
    }
    for (int s : signsUsed)
        sheet.legend << kSigns[s].sign + u' ' + QString::fromUtf16(kSigns[s].legend);
    return sheet;
}

Sheet DrumListSheet(const DrumSchedule& schedule, const std::vector<PlanReel>& reels, QChar separator) {
    Sheet sheet;
    sheet.header = {QStringLiteral("电缆"), QStringLiteral("线盘规格"), QStringLiteral("盘数"),
                    QStringLiteral("电缆总长(m)"), QStringLiteral("总毛重(kg)")};
    sheet.alignRight = {false, false, true, true, true};
    // line.cable indexes schedule.cables, and line.reel indexes `reels`.
    for (const DrumLine& line : schedule.drums)
        sheet.rows << QStringList{CableText(schedule.cables[static_cast<std::size_t>(line.cable)].cable, separator),
                                  ReelName(reels, line.reel), QString::number(line.count),
                                  Tenths(line.wound, separator), Kilograms(line.gross)};
    int total = 0;
    // Each reel type adds a bold total row, and `total` sums their counts into the closing line.
    for (const ReelTypeCount& type : schedule.types) {
        sheet.totals << static_cast<int>(sheet.rows.size());
        sheet.rows << QStringList{QStringLiteral("全部"), ReelName(reels, type.reel), QString::number(type.count),
                                  QString(), QString()};
        total += type.count;
    }
    sheet.totals << static_cast<int>(sheet.rows.size());
    sheet.rows << QStringList{QStringLiteral("合计"), QString(), QString::number(total), QString(), QString()};
    return sheet;
}

ReelReport Report(const Sheet& sheet, const QString& title, const QStringList& details) {
    ReelReport report;
    report.title = title;
    report.details = details;
    report.header = sheet.header;
    report.alignRight = sheet.alignRight;
    // Text columns, meaning those not right-aligned, may wrap when printed, while number columns
    // stay on one line. value() gives false for a column beyond alignRight, so that column wraps.
    for (int col = 0; col < sheet.header.size(); ++col)
        report.wraps << !sheet.alignRight.value(col);
    report.rows = sheet.rows;
    report.marked = sheet.marked;
    report.legend = sheet.legend;
    return report;
}

} // namespace PlanSheets
