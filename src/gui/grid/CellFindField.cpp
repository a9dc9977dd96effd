#include "CellFindField.h"

#include "CellGrid.h"

#include <QEvent>
#include <QKeyEvent>

namespace {
constexpr int kWidth = 200;
const QColor kNotFound(0xFF, 0xD6, 0xD6);
} // namespace

CellFindField::CellFindField(CellGrid& grid, int column) : QLineEdit(&grid), m_grid(grid), m_column(column) {
    setFocusPolicy(Qt::ClickFocus);
    setClearButtonEnabled(true);
    hide();
    grid.installEventFilter(this); // to follow the grid's size
    connect(this, &QLineEdit::textEdited, this, [this] { FindNext(true); });
    connect(this, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
}

void CellFindField::Place() {
    const QRect port = m_grid.viewport()->geometry();
    const int width = std::max(0, std::min(kWidth, port.width() - 4));
    setGeometry(port.right() - width - 1, port.top() + 1, width, std::max(sizeHint().height(), m_grid.RowHeight()));
}

void CellFindField::Open() {
    Place();
    show();
    raise();
    selectAll();
    setFocus(Qt::ShortcutFocusReason);
}

bool CellFindField::FindNext(bool fromCurrent) {
    const QString wanted = text();
    if (wanted.isEmpty()) {
        ShowFound(true);
        return true;
    }
    const int first = CellGrid::kFixedRows;
    const int rows = m_grid.RowCount() - first;
    if (rows <= 0)
        return false;
    const int start = m_grid.Row() - first + (fromCurrent ? 0 : 1);
    for (int i = 0; i < rows; ++i) {
        const int row = first + (start + i) % rows;
        if (m_grid.Cell(m_column, row).contains(wanted, Qt::CaseInsensitive)) {
            m_grid.GoToCell(m_column, row);
            ShowFound(true);
            return true;
        }
    }
    ShowFound(false);
    return false;
}

void CellFindField::ShowFound(bool found) {
    QPalette shade = m_grid.palette();
    if (!found)
        shade.setColor(QPalette::Base, kNotFound);
    setPalette(shade);
}

void CellFindField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        m_grid.setFocus(Qt::OtherFocusReason);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool CellFindField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_grid && event->type() == QEvent::Resize && isVisible())
        Place();
    return QLineEdit::eventFilter(watched, event);
}
