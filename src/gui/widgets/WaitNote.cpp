#include "WaitNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kMargin = 12;    // from the window's edges
constexpr int kMaxWidth = 460; // a note, not a panel

} // namespace

WaitNote::WaitNote(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("WaitNote"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, look.color(QPalette::ToolTipBase));
    look.setColor(QPalette::WindowText, look.color(QPalette::ToolTipText));
    setPalette(look);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbWait"));
    m_label->setWordWrap(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelWait"));
    m_cancel->setToolTip(QStringLiteral("放弃等待（Esc）：这次操作的修改全部撤销，什么都不保存。"));
    // the keyboard stays where the user types
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QPushButton::clicked, this, &WaitNote::CancelClicked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 6, 6);
    row->addWidget(m_label, 1);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
}

void WaitNote::SetText(const QString& text) {
    m_label->setText(text);
    Place();
}

QString WaitNote::Text() const {
    return m_label->text();
}

void WaitNote::SetCancelling(const QString& text) {
    m_cancel->setEnabled(false);
    SetText(text);
}

void WaitNote::Place() {
    const QWidget* window = parentWidget();
    if (!window)
        return;
    const int width = std::min(kMaxWidth, window->width() - 2 * kMargin);
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - height - kMargin - 20, width, height);
}
