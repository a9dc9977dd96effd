#include "StatusPanels.h"

#include "ToolTipText.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    m_messageTimer.setSingleShot(true);
    connect(&m_messageTimer, &QTimer::timeout, this, [this] {
        m_messagePanel = -1;
        m_message.clear();
        update();
    });
}

void StatusPanels::SetPanels(std::vector<Panel> panels) {
    m_panels = std::move(panels);
    m_toolTips.assign(m_panels.size(), QString());
    m_parts.assign(m_panels.size(), {});
    update();
}

void StatusPanels::SetPanelText(int index, const QString& text) {
    if (index < 0 || index >= static_cast<int>(m_panels.size()))
        return;
    if (!m_parts[static_cast<size_t>(index)].empty())
        m_toolTips[static_cast<size_t>(index)].clear(); // the whole of the parts it said
    m_parts[static_cast<size_t>(index)].clear();
    m_panels[static_cast<size_t>(index)].text = text;
    update();
}

void StatusPanels::SetPanelText(int index, const std::vector<Part>& parts) {
    if (index < 0 || index >= static_cast<int>(m_panels.size()))
        return;
    QString whole;
    for (const Part& part : parts)
        whole += part.text;
    m_panels[static_cast<size_t>(index)].text = whole;
    m_parts[static_cast<size_t>(index)] = parts;
    m_toolTips[static_cast<size_t>(index)] = whole;
    update();
}

QString StatusPanels::DisplayedText(int index) const {
    const QFontMetrics metrics = fontMetrics();
    const int room = PanelRect(index).width() - 6;
    const QString shown = ShownText(index);
    const std::vector<Part>& parts = m_parts[static_cast<size_t>(index)];
    if (metrics.horizontalAdvance(shown) <= room)
        return shown;
    if (index == m_messagePanel || parts.empty())
        return metrics.elidedText(shown, Qt::ElideMiddle, room);
    // the parts that may go, from the last, while the rest does not fit
    std::vector<Part> kept = parts;
    bool dropped = false;
    auto join = [&](const std::vector<Part>& from) {
        QString text;
        for (const Part& part : from)
            text += part.text;
        return dropped ? text + u'…' : text;
    };
    for (auto at = kept.end(); at != kept.begin() && metrics.horizontalAdvance(join(kept)) > room;) {
        --at;
        if (at->fit == Part::Fit::Drop) {
            at = kept.erase(at);
            dropped = true;
        }
    }
    if (metrics.horizontalAdvance(join(kept)) <= room)
        return join(kept);
    // then the parts that may be shortened give up their middles, the last first
    for (auto part = kept.rbegin(); part != kept.rend(); ++part) {
        if (part->fit != Part::Fit::Shorten)
            continue;
        const QString full = part->text;
        part->text.clear();
        const int left = room - metrics.horizontalAdvance(join(kept));
        part->text = metrics.elidedText(full, Qt::ElideMiddle, std::max(left, 0));
        if (metrics.horizontalAdvance(join(kept)) <= room)
            break;
    }
    return metrics.elidedText(join(kept), Qt::ElideRight, room);
}

void StatusPanels::ShowMessage(int index, const QString& message, int msecs) {
    if (index < 0 || index >= static_cast<int>(m_panels.size()))
        return;
    m_messagePanel = index;
    m_message = message;
    m_messageTimer.start(msecs);
    update();
}

QString StatusPanels::ShownText(int index) const {
    if (index == m_messagePanel)
        return m_message;
    return index >= 0 && index < static_cast<int>(m_panels.size()) ? m_panels[static_cast<size_t>(index)].text
                                                                   : QString();
}

void StatusPanels::SetPanelToolTip(int index, const QString& text) {
    m_toolTips.at(static_cast<size_t>(index)) = text;
}

QString StatusPanels::PanelToolTip(int index) const {
    return m_toolTips.at(static_cast<size_t>(index));
}

int StatusPanels::PanelAt(const QPoint& point) const {
    for (int i = 0; i < static_cast<int>(m_panels.size()); ++i) {
        if (PanelRect(i).contains(point))
            return i;
    }
    return -1;
}

bool StatusPanels::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int panel = PanelAt(help->pos());
    if (panel < 0 || PanelToolTip(panel).isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), ToolTipText(PanelToolTip(panel), QToolTip::font()), this,
                           PanelRect(panel));
    }
    return true;
}

QRect StatusPanels::PanelRect(int index) const {
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += m_panels[static_cast<size_t>(i)].width;
    return QRect(x, 0, m_panels[static_cast<size_t>(index)].width, height());
}

void StatusPanels::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (int i = 0; i < static_cast<int>(m_panels.size()); ++i) {
        const QRect area = PanelRect(i).adjusted(0, 1, -2, -1);
        const Panel& panel = m_panels[static_cast<size_t>(i)];
        if (panel.bevel) {
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(area.topLeft(), area.topRight());
            painter.drawLine(area.topLeft(), area.bottomLeft());
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(area.bottomLeft(), area.bottomRight());
            painter.drawLine(area.topRight(), area.bottomRight());
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, DisplayedText(i));
    }
}

void StatusPanels::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}
