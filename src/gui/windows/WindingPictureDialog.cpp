#include "WindingPictureDialog.h"

#include "GeneralFormat.h"
#include "WindingPicture.h"
#include "WindingSection.h"
#include "WindowFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Figure(const WindingFigure& figure, const QString& unit = QString()) {
    return figure.Failed() ? figure.failure : figure.text + unit;
}

} // namespace

TfrmWindingPicture::TfrmWindingPicture(const WindingView& view, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWindingPicture"));
    setWindowTitle(QStringLiteral("绕线示意图 - ") + view.name);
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
    resize(760, 480);

    if (!view.reel) {
        lbNote->setText(QStringLiteral("请先录入电缆外径并计算装盘长度，再查看绕线示意图。"));
        return;
    }
    const ReelDimensions& reel = *view.reel;
    const QChar sep = view.separator;
    auto mm = [&](double value) { return FormatGeneral(value, sep) + QStringLiteral("mm"); };
    const ReelResult result = WindReel(reel, view.d, sep);
    const WindingSection section = MakeWindingSection(reel.flange, reel.barrel, reel.width, reel.margin, view.d,
                                                      result.layers.number, result.turns.number, view.nested);
    m_picture->SetSection(section);

    const double minimum = MinimumBarrel(view.kind, view.d);
    const bool passes = PassesBendingRule(reel.barrel, minimum);
    const QString rule = QStringLiteral("内胆直径") + mm(reel.barrel) +
                         (passes ? QStringLiteral("大于") : QStringLiteral("不大于")) +
                         QStringLiteral("电缆直径的%1倍(").arg(BendingFactor(view.kind)) + mm(minimum) + u')';
    lbFacts->setText(QStringList{
        QStringLiteral("线盘规格: ") + view.name,
        QStringLiteral("线盘直径: ") + mm(reel.flange),
        QStringLiteral("内胆直径: ") + mm(reel.barrel),
        QStringLiteral("内胆宽度: ") + mm(reel.width),
        QStringLiteral("装盘余量: ") + mm(reel.margin),
        QStringLiteral("宽度系数: ") + FormatGeneral(reel.coefficient, sep),
        QString(),
        QStringLiteral("电缆外径: ") + mm(view.d),
        QStringLiteral("绕法: ") + (view.nested ? QStringLiteral("【嵌入】") : QStringLiteral("【保守】")),
        QStringLiteral("装盘层数: ") + Figure(result.layers),
        QStringLiteral("每层圈数: ") + Figure(result.turns),
        QStringLiteral("装盘长度(保守): ") + Figure(result.conservative, QStringLiteral("m")),
        QStringLiteral("装盘长度(嵌入): ") + Figure(result.nested, QStringLiteral("m")),
        QString(),
        QStringLiteral("弯曲半径: ") + (passes ? QStringLiteral("合格") : QStringLiteral("不合格")),
        rule,
    }
                         .join(u'\n'));
    if (m_picture->DrawsBands())
        lbNote->setText(QStringLiteral("圈数太多，无法逐圈画出：每层画作一条色带。"));
    else if (section.Turns() == 0)
        lbNote->setText(QStringLiteral("此线盘绕不下一整层电缆。"));
}
