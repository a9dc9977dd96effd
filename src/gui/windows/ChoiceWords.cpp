/*
 * Turns choice results into display texts with the user's decimal separator: the spare percentage,
 * the split note for the status panel, and a candidate's column texts for the candidates' window.
 */
#include "ChoiceWords.h"

#include "CellGrid.h"
#include "GeneralFormat.h"
#include "ReelFieldTexts.h"
#include "ReelGridColumns.h"
#include "RegionalSettings.h"
#include "WindingTexts.h"

#include <cmath>

QString SpareText(double percent) {
    // For example, 2.5 with a comma separator gives "余量2,5%".
    return QStringLiteral("余量") + FormatGeneral(percent, RegionalSettings::DecimalSeparator()) + u'%';
}

std::vector<StatusPanels::Part> SplitNoteParts(const ReelTable& table, const CellGrid& grid) {
    using Fit = StatusPanels::Part::Fit;
    const std::optional<ReelTable::Choice>& choice = table.ShownChoice();
    // With no shown choice, or a choice that names no split, there is no note.
    if (!choice || !choice->split)
        return {};
    const LengthSplit& split = *choice->split;
    // The split names its reel by key; if that reel has no row in the table, the note is dropped.
    const int row = table.RowOfKey(split.key);
    if (!table.HasRow(row))
        return {};
    const QChar separator = RegionalSettings::DecimalSeparator();
    // The reel's name may be shortened and the spare part dropped when the panel is narrow; the
    // count and per-reel length are always shown.
    std::vector<StatusPanels::Part> parts{
        {QStringLiteral("可分%1盘装载: ").arg(split.parts)},
        {grid.Cell(ReelGridColumns::Name, row), Fit::Shorten},
        {QStringLiteral(" ×%1（每盘").arg(split.parts) + FormatGeneral(split.partLength, separator) +
         Unit(ReelField::LengthNested) + QStringLiteral("）")},
    };
    if (choice->sparePercent > 0)
        parts.push_back({u' ' + SpareText(choice->sparePercent), Fit::Drop});
    return parts;
}

QStringList CandidateTexts(const ReelTable::Candidate& candidate, const QString& name) {
    const QChar separator = RegionalSettings::DecimalSeparator();
    const ReelCandidate& reel = candidate.reel;
    QString gross = QStringLiteral("—");
    if (reel.weighing) {
        // When the tare is unknown, only the cable's weight is shown, followed by the unknown-tare
        // text.
        gross = reel.weighing->tareKnown
                    ? Kilograms(reel.weighing->gross, separator)
                    : Kilograms(reel.weighing->cable, separator) + QStringLiteral(" (") + UnknownTareText() + u')';
    }
    // The fill is rounded to one decimal first, e.g. 87.46 becomes 87.5%.
    return {name, FormatGeneral(reel.length, separator) + Unit(ReelField::LengthNested),
            FormatGeneral(std::round(reel.fill * 10) / 10, separator) + u'%',
            FormatGeneral(reel.flange, separator) + Unit(ReelField::Flange), gross};
}
