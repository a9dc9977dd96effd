#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

// A small note laid over the bottom of a window while an action waits for
// the catalogue server: what it waits for and how long it has, and 取消 to
// give up waiting. It is no dialog: the window behind it stays in use.
class WaitNote : public QFrame {
    Q_OBJECT

public:
    explicit WaitNote(QWidget* parent);

    void SetText(const QString& text);
    QString Text() const;
    // The cancel was asked for: the button has done its part.
    void SetCancelling(const QString& text);
    // Where it goes over its window: centred near the bottom.
    void Place();

signals:
    void CancelClicked();

private:
    QLabel* m_label = nullptr;
    QPushButton* m_cancel = nullptr;
};
