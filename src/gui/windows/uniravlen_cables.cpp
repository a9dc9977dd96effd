// The main window's cables: the cable chosen from the catalogue in the top
// bar, which fills the cable's figures, and the cable list that keeps them.

#include "uniravlen.h"

#include "AccessWords.h"
#include "ActionError.h"
#include "ActionWait.h"
#include "CableCatalogue.h"
#include "CableListDialog.h"
#include "NamedControls.h"
#include "Notices.h"
#include "ReelChanges.h"
#include "ShadedPanel.h"
#include "TopBarCable.h"
#include "uniData.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Why the cables cannot be used with a catalogue file made before they came.
const QString kCablesNotKept = QStringLiteral("线盘数据库文件中没有电缆库，且此文件不能写入，因此无法使用电缆库。");

} // namespace

void TfrmRavlen::CreateCableControls() {
    Label11 = MakeLabel(AdvPanel1, "Label11", QStringLiteral("电缆型号:"),
                        Label9->palette().color(QPalette::WindowText), true);
    Label11->setFocusPolicy(Qt::NoFocus);
    edXH = Unlimited(Named(new QLineEdit(AdvPanel1), "edXH"));
    QFont bold = edXH->font();
    bold.setBold(true);
    edXH->setFont(bold);
    edXH->setPlaceholderText(QStringLiteral("输入型号查找"));
    btnCables = MakeFlatButton(AdvPanel1, "btnCables", QStringLiteral("电缆库"));
    btnCables->setToolTip(QStringLiteral("电缆库 (Ctrl+L)"));
    connect(btnCables, &QToolButton::clicked, this, &TfrmRavlen::ShowCableList);
    m_cable = new TopBarCable(
        {*edXH, *edWJ, *edDZ, *cbLX}, [this] { return m_data.Cables(); }, this);
}

void TfrmRavlen::EnableCableControls() {
    const bool kept = m_data.Cables() != nullptr;
    auto* action = findChild<QAction*>(QStringLiteral("actCables"));
    for (QWidget* control : {static_cast<QWidget*>(edXH), static_cast<QWidget*>(btnCables)}) {
        control->setEnabled(kept);
        control->setToolTip(kept ? control->toolTip() : kCablesNotKept);
    }
    action->setEnabled(kept);
    if (kept)
        Notices::RunAction([this] { m_cable->Reload(); });
}

QString TfrmRavlen::ReloadCablesForColleagues() {
    CableCatalogue* cables = m_data.Cables();
    if (!cables)
        return {};
    if (m_wait)
        m_wait->SetAction(QStringLiteral("读取同事修改的电缆"));
    std::vector<CableRecord> now;
    try {
        now = cables->ListCables();
    } catch (const ActionError&) {
        return {}; // the next action the user starts says what is wrong
    }
    const ColleagueChanges changes = CompareCables(m_cable->Offered(), now);
    if (changes.IsEmpty())
        return {};
    // the cable chosen, where it changed, is read again: what fails says so
    Notices::RunAction([&] { m_cable->TakeChanged(now); });
    return ColleaguesNote(changes, QStringLiteral("电缆"), QStringLiteral("种"));
}

void TfrmRavlen::ShowCableList() {
    CableCatalogue* cables = m_data.Cables();
    if (!cables)
        return;
    TfrmCableList list(*cables, this);
    if (const CatalogueAccess access = m_data.Store().Access(); !access.keepsCables)
        list.KeepOnlyRead(DescribeAccess(access).why);
    bool read = false;
    Notices::RunAction([&] {
        list.Reload();
        read = true;
    });
    if (read)
        list.exec();
    // what the list changed: the names offered, and the cable chosen
    Notices::RunAction([this] { m_cable->Refresh(); });
}
