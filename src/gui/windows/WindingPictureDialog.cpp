#include "WindingPictureDialog.h"

#include "GeneralFormat.h"
#include "ReelFieldTexts.h"
#include "ReelTable.h"
#include "ReelWeighing.h"
#include "ToolTipText.h"
#include "WindingPicture.h"
#include "WindingSection.h"
#include "WindingTexts.h"
#include "WindowFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The full reel's weight for the winding shown, with the cable's weight the
// calculation had: the reel's own and the cable's, or the cable's alone
// where the reel's is unknown.
QString FullReel(const WindingView& view, QChar separator) {
    if (!view.cableWeight || !view.weighing)
        return QStringLiteral("未录入电缆单重");
    const ReelWeighing& weighing = *view.weighing;
    QString text = Kilograms(weighing.gross, separator);
    if (!weighing.tareKnown)
        text += QStringLiteral(" (") + UnknownTareText() + u')';
    if (weighing.overloaded)
        text += QStringLiteral(" (超过") + Caption(ReelField::RatedLoad) + u')';
    return text;
}

// The widest a line of the facts gets, and the most of a name the caption
// shows: a long name is cut short with "…" (the facts' tooltip gives it
// whole), so the dialog always fits the screen.
constexpr int kFactsWidth = 300;
// where the cable's lines begin among the facts: after the reel's six and a blank line
constexpr int kCableFactsAt = 7;
constexpr int kCaptionNameLength = 60;

QString Shortened(const QString& text, int length) {
    return text.size() <= length ? text : text.left(length - 1) + u'…';
}

} // namespace

WindingView WindingViewOf(const ReelTable& table, int row, const QString& name, WindingKind winding, CableKind kind,
                          QChar separator) {
    WindingView view;
    view.name = name;
    const std::optional<ReelTable::Run>& run = table.ShownRun();
    if (run && table.HasRow(row)) {
        view.wound = table.Row(row).wound;
        view.weighing = table.Row(row).weighing;
    }
    view.cableWeight = run ? run->cableWeight : std::nullopt;
    view.cable = run ? run->cable : QString();
    view.d = run ? run->d : 0;
    view.winding = winding;
    view.kind = kind;
    view.separator = separator;
    return view;
}

TfrmWindingPicture::TfrmWindingPicture(const WindingView& view, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWindingPicture"));
    setWindowTitle(QStringLiteral("绕线示意图 - ") + Shortened(view.name, kCaptionNameLength));
    setFont(WindowFont());
    setSizeGripEnabled(true);

    m_picture = new WindingPicture(this);
    m_picture->setObjectName(QStringLiteral("WindingPicture"));
    lbFacts = new QLabel(this);
    lbFacts->setObjectName(QStringLiteral("lbFacts"));
    lbFacts->setTextFormat(Qt::PlainText);
    lbFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbNote = new QLabel(this);
    lbNote->setObjectName(QStringLiteral("lbNote"));
    lbNote->setTextFormat(Qt::PlainText);
    lbNote->setWordWrap(true);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* side = new QVBoxLayout;
    side->addWidget(lbFacts);
    side->addWidget(lbNote);
    side->addStretch();
    side->addWidget(close, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_picture, 1);
    layout->addLayout(side);
    lbNote->setMaximumWidth(kFactsWidth);
    FitScreen();

    if (!view.wound) {
        lbNote->setText(QStringLiteral("请先录入电缆外径并计算装盘长度，再查看绕线示意图。"));
        return;
    }
    const ReelDimensions& reel = view.wound->reel;
    const QChar sep = view.separator;
    auto mm = [&](double value) { return FormatGeneral(value, sep) + Unit(ReelField::Flange); };
    // a fact of the reel: its caption, its value and the value's unit
    auto fact = [&](ReelField field, const QString& value) {
        return Caption(field) + QStringLiteral(": ") + value + Unit(field);
    };
    auto number = [&](ReelField field, double value) { return fact(field, FormatGeneral(value, sep)); };
    auto weight = [&](ReelField field, const std::optional<double>& value) {
        return value ? number(field, *value) : Caption(field) + QStringLiteral(": 未知");
    };
    auto figure = [&](ReelField field, const WindingFigure& figure) {
        return figure.Failed() ? Caption(field) + QStringLiteral(": ") + figure.failure : fact(field, figure.text);
    };
    const ReelResult result = WindReel(reel, view.d, sep);
    const WindingSection section =
        MakeWindingSection(reel.flange, reel.barrel, reel.width, reel.margin, view.d, result.layers.number,
                           result.turns.number, view.winding == WindingKind::Nested);
    m_picture->SetSection(section);

    const double minimum = MinimumBarrel(view.kind, view.d);
    const bool passes = PassesBendingRule(reel.barrel, minimum);
    // a long name, of the reel or of the cable, cut short; the tooltip gives it whole
    QStringList whole;
    auto named = [&](const QString& caption, const QString& text) {
        const QString line = caption + QStringLiteral(": ");
        const QString shown =
            fontMetrics().elidedText(text, Qt::ElideRight, kFactsWidth - fontMetrics().horizontalAdvance(line));
        if (shown != text)
            whole << line + text;
        return line + shown;
    };
    QStringList facts{
        named(Caption(ReelField::Name), view.name),
        number(ReelField::Flange, reel.flange),
        number(ReelField::Barrel, reel.barrel),
        number(ReelField::Width, reel.width),
        number(ReelField::Margin, reel.margin),
        number(ReelField::Coefficient, reel.coefficient),
        QString(),
        QStringLiteral("电缆外径: ") + mm(view.d),
        QStringLiteral("绕法: ") + WindingCaption(view.winding),
        figure(ReelField::Layers, result.layers),
        figure(ReelField::Turns, result.turns),
        figure(ReelField::LengthConservative, result.conservative),
        figure(ReelField::LengthNested, result.nested),
        QString(),
        weight(ReelField::Tare, view.wound->tare),
        weight(ReelField::RatedLoad, view.wound->ratedLoad),
        QStringLiteral("满盘重量: ") + FullReel(view, sep),
        QString(),
        QStringLiteral("弯曲半径: ") + (passes ? QStringLiteral("合格") : QStringLiteral("不合格")),
        BarrelRuleText(mm(reel.barrel), passes, view.kind, mm(minimum)),
    };
    // the catalogue's cable, above its figures
    if (!view.cable.isEmpty())
        facts.insert(kCableFactsAt, named(QStringLiteral("电缆型号"), view.cable));
    lbFacts->setText(facts.join(u'\n'));
    if (!whole.isEmpty())
        lbFacts->setToolTip(ToolTipText(whole.join(u'\n'), QToolTip::font()));
    if (m_picture->DrawsBands())
        lbNote->setText(QStringLiteral("圈数太多，无法逐圈画出：每层画作一条色带。"));
    else if (section.Turns() == 0)
        lbNote->setText(QStringLiteral("此线盘绕不下一整层电缆。"));
}

// 760 x 480 where the screen has room, else the screen's room.
void TfrmWindingPicture::FitScreen() {
    QSize size(760, 480);
    if (const QScreen* where = parentWidget() ? parentWidget()->screen() : screen())
        size = size.boundedTo(where->availableGeometry().size());
    resize(size);
}
