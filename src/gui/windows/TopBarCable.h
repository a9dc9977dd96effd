#pragma once

#include "BendingRule.h"
#include "CableFields.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CableCatalogue;
class QComboBox;
class QCompleter;
class QLineEdit;
class QStringListModel;

// The cable chosen in the main window's top bar: the field 电缆型号 offers
// the catalogue's cables as the user types (any part of the name, upper or
// lower case alike, sorted by name), and a cable chosen from it, or whose
// whole name is typed, fills the cable's outer diameter, its weight and its
// kind from the catalogue (an unknown weight empties that field; an unknown
// kind leaves the kind as it was). A diameter, weight or kind changed by
// hand afterwards is the user's own: the name goes, so that nothing ever
// names a cable whose figures were not used. Without cables, nothing of the
// window changes.
class TopBarCable : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QLineEdit& name;
        QLineEdit& diameter;
        QLineEdit& weight;
        QComboBox& kind; // the kinds in the order of kCableKinds
    };
    // `cables` gives the catalogue's cables; none where it keeps none.
    TopBarCable(const Controls& controls, std::function<CableCatalogue*()> cables, QObject* parent);

    // Reads the names offered from the catalogue again.
    void Reload();
    // Reads the names again, and the cable chosen: its figures as the
    // catalogue has them now, or, where it is gone, the name goes.
    void Refresh();
    // Takes the cables as the catalogue holds them now, which others
    // changed: the names offered, and the cable chosen, as Refresh does.
    void TakeChanged(const std::vector<CableRecord>& cables);
    // The cables offered, as last read.
    const std::vector<CableRecord>& Offered() const { return m_offered; }

    // The cable whose figures the inputs hold: its name, and the kind it
    // set; none when the figures are the user's own.
    struct Chosen {
        qint64 key = 0;
        QString name;
        std::optional<CableKind> kind;
    };
    const std::optional<Chosen>& Current() const { return m_chosen; }

    // Chooses the catalogue's cable of that name (as the completer does);
    // false when the catalogue has none of that name (any more: the names
    // offered are read again).
    bool Choose(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The figures are the user's own now: the name goes.
    void Forget();
    // Offers the names of `cables`.
    void Offer(const std::vector<CableRecord>& cables);

    Controls m_controls;
    std::function<CableCatalogue*()> m_cables;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_names = nullptr;
    std::optional<Chosen> m_chosen;
    std::vector<CableRecord> m_offered;
};
