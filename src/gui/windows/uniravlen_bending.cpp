// The main window's bending-radius check: the kind of cable, the barrels too
// small for it marked in the grid, and the check the selection may make.

#include "uniravlen.h"

#include "CellGrid.h"
#include "GeneralFormat.h"
#include "MainWindowLayout.h"
#include "NamedControls.h"
#include "ReelGridColumns.h"
#include "RegionalSettings.h"
#include "WindingTexts.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

struct CableKindItem {
    const char16_t* text;
    CableKind kind;
};

// the strictest rule first: it is the one chosen at start
constexpr CableKindItem kCableKinds[] = {
    {u"单芯铠装 (20倍)", CableKind::SingleCoreArmoured},
    {u"单芯非铠装 (15倍)", CableKind::SingleCoreUnarmoured},
    {u"多芯铠装 (15倍)", CableKind::MultiCoreArmoured},
    {u"多芯非铠装 (12倍)", CableKind::MultiCoreUnarmoured},
};

// A barrel diameter as the window writes it, with its unit.
QString BarrelText(double mm) {
    return FormatGeneral(mm, RegionalSettings::DecimalSeparator()) +
           ReelGridColumns::Unit(ReelGridColumns::BarrelDiameter);
}

} // namespace

void TfrmRavlen::CreateBendingControls() {
    Label8 = MakeLabel(AdvPanel3, "Label8", QStringLiteral("电缆类型:"), QColor(), true);
    cbLX = Named(new QComboBox(AdvPanel3), "cbLX");
    for (const CableKindItem& item : kCableKinds)
        cbLX->addItem(QString::fromUtf16(item.text));
    cbLX->setCurrentIndex(0);
    chkWQ = Named(new QCheckBox(QStringLiteral("选盘时检查弯曲半径"), AdvPanel3), "chkWQ");
    lbMinNJ = MakeLabel(AdvPanel3, "lbMinNJ", QString());
    for (QLabel* label : {Label8, lbMinNJ})
        label->setFocusPolicy(Qt::NoFocus);
    // another kind of cable marks the reels again at once; nothing is
    // calculated or stored. A choice kept to the bending rule no longer
    // holds for another kind, and one made with the check or without it not
    // once the check is switched.
    connect(cbLX, &QComboBox::currentIndexChanged, this, [this] {
        MarkBendingRule();
        if (chkWQ->isChecked())
            ClearChoice();
    });
    connect(chkWQ, &QCheckBox::toggled, this, &TfrmRavlen::ClearChoice);
    AdvGrid->SetHintSource(
        [this](int col, int row) { return col == ReelGridColumns::BarrelDiameter ? BendingHint(row) : QString(); });
}

// As wide as its longest item needs in the font in use, where the layout's
// width falls short; kept inside the panel by moving left when it must.
void TfrmRavlen::FitKindBox() {
    const int width = std::max(cbLX->width(), cbLX->sizeHint().width());
    const int right = MainWindowLayout::kRightPanelWidth - 4;
    cbLX->setGeometry(std::min(cbLX->x(), right - width), cbLX->y(), width, cbLX->height());
}

CableKind TfrmRavlen::ChosenCableKind() const {
    const int index = std::clamp(cbLX->currentIndex(), 0, int(std::size(kCableKinds)) - 1);
    return kCableKinds[index].kind;
}

void TfrmRavlen::MarkBendingRule() {
    using namespace ReelGridColumns;
    CellGrid& grid = *AdvGrid;
    CellGrid::UpdateHold hold(grid);
    const double minimum = m_shownRun ? MinimumBarrel(ChosenCableKind(), m_shownRun->d) : 0;
    if (m_shownRun)
        lbMinNJ->setText(QStringLiteral("最小内胆直径: ") + BarrelText(minimum));
    else
        lbMinNJ->clear();
    // every row in one pass, marked or unmarked; the words come with the pointer
    const QColor tooSmall = TooSmallBarrel();
    const QColor none;
    for (int row = 1; row < grid.RowCount(); ++row)
        grid.SetCellColorTo(BarrelDiameter, row, TooSmallReel(row, minimum) ? tooSmall : none);
}

const WoundReel* TfrmRavlen::TooSmallReel(int row, double minimum) const {
    if (!m_shownRun || row < 1 || row >= int(m_shownRun->reels.size()))
        return nullptr;
    const std::optional<WoundReel>& reel = m_shownRun->reels[static_cast<size_t>(row)];
    return reel && !PassesBendingRule(reel->reel.barrel, minimum) ? &*reel : nullptr;
}

QString TfrmRavlen::BendingHint(int row) const {
    using namespace ReelGridColumns;
    // only on a cell the rule marked
    if (!m_shownRun || AdvGrid->CellColorTo(BarrelDiameter, row) != TooSmallBarrel())
        return {};
    const CableKind kind = ChosenCableKind();
    const double minimum = MinimumBarrel(kind, m_shownRun->d);
    const WoundReel* reel = TooSmallReel(row, minimum);
    return reel ? BarrelRuleText(BarrelText(reel->reel.barrel), false, kind, BarrelText(minimum)) : QString();
}
