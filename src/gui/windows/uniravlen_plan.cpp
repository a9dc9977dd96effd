// The main window's way to the plan window (装盘计划).

#include "uniravlen.h"

#include "PlanWindow.h"
#include "uniData.h"

void TfrmRavlen::ShowPlan() {
    auto* plan = findChild<TfrmPlan*>(QStringLiteral("frmPlan"), Qt::FindDirectChildrenOnly);
    if (!plan)
        plan = new TfrmPlan(
            m_data.Store(), [this] { return m_data.Cables(); }, this);
    plan->show();
    plan->raise();
    plan->activateWindow();
}
