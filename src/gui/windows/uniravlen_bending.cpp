// The main window's bending-radius check: the kind of cable, the barrels too
// small for it marked in the reel table, and the check the selection may make.

#include "uniravlen.h"

#include "CableKindText.h"
#include "MainWindowLayout.h"
#include "NamedControls.h"
#include "WindingTexts.h"

#include <QCheckBox>
#include <QComboBox>

void TfrmRavlen::CreateBendingControls() {
    Label8 = MakeLabel(AdvPanel3, "Label8", QStringLiteral("电缆类型:"), QColor(), true);
    cbLX = Named(new QComboBox(AdvPanel3), "cbLX");
    for (const CableKind kind : kCableKinds)
        cbLX->addItem(CableKindCaption(kind));
    cbLX->setCurrentIndex(0); // the strictest rule
    chkWQ = Named(new QCheckBox(QStringLiteral("选盘时检查弯曲半径"), AdvPanel3), "chkWQ");
    lbMinNJ = MakeLabel(AdvPanel3, "lbMinNJ", QString());
    for (QLabel* label : {Label8, lbMinNJ})
        label->setFocusPolicy(Qt::NoFocus);
    // another kind of cable marks the reels again at once; nothing is
    // calculated or stored. A choice kept to the bending rule no longer
    // holds for another kind, and one made with the check or without it not
    // once the check is switched.
    connect(cbLX, &QComboBox::currentIndexChanged, this, [this] {
        m_table.KindChosen(ChosenCableKind());
        m_table.MarkBendingRule(ChosenCableKind());
        if (chkWQ->isChecked())
            m_table.ClearChoice();
        ShowTable();
    });
    connect(chkWQ, &QCheckBox::toggled, this, &TfrmRavlen::ClearChoice);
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
    return kCableKinds[index];
}
