#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <vector>

// A status bar of fixed-width panels with centred texts; a text too long
// for its panel is shortened in its middle with "…". A panel may show a
// passing message for a while before its own text comes back. A click
// anywhere on it is reported as Clicked.
class StatusPanels : public QWidget {
    Q_OBJECT

public:
    struct Panel {
        int width;
        QString text;
        bool bevel;
    };

    explicit StatusPanels(QWidget* parent = nullptr);

    // A part of a panel's text, and what may become of it where the whole
    // does not fit the panel.
    struct Part {
        enum class Fit {
            Keep,    // always shown whole
            Shorten, // loses its middle to "…"
            Drop,    // goes, after the parts behind it, and the text ends in "…"
        };
        QString text;
        Fit fit = Fit::Keep;
    };

    void SetPanels(std::vector<Panel> panels);
    const std::vector<Panel>& Panels() const { return m_panels; }
    // A panel's own text; a passing message shown there keeps it until it goes.
    void SetPanelText(int index, const QString& text);
    // The same in parts, the most important first: where the whole does not
    // fit, the parts that may be dropped go, the last first, then those that
    // may be shortened lose their middles, the last first. The whole text is
    // the panel's tooltip then.
    void SetPanelText(int index, const std::vector<Part>& parts);
    // What a panel shows of its text at its width.
    QString DisplayedText(int index) const;
    // Shows a message in a panel for `msecs`, then the panel's own text again.
    void ShowMessage(int index, const QString& message, int msecs);
    // What a panel shows now: a passing message, or else its own text.
    QString ShownText(int index) const;
    // What a panel says when the pointer rests on it; empty: nothing.
    void SetPanelToolTip(int index, const QString& text);
    QString PanelToolTip(int index) const;
    // The panel at a point of the bar; -1 for none.
    int PanelAt(const QPoint& point) const;
    // Where a panel lies, in the bar's coordinates.
    QRect PanelRect(int index) const;

signals:
    void Clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<Panel> m_panels;
    std::vector<std::vector<Part>> m_parts; // by panel: its own text in parts; empty: one part that may be shortened
    int m_messagePanel = -1;                // -1: no message shown
    QString m_message;
    QTimer m_messageTimer;
    std::vector<QString> m_toolTips; // by panel
};
