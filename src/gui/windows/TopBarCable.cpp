#include "TopBarCable.h"

#include "CableCatalogue.h"
#include "CableKindText.h"
#include "CableList.h"
#include "CableValues.h"
#include "Notices.h"
#include "RegionalSettings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimer>

namespace {
// How wide the list of cables offered is at least, in pixels.
constexpr int kOfferedWidth = 300;
} // namespace

TopBarCable::TopBarCable(const Controls& controls, std::function<CableCatalogue*()> cables, QObject* parent)
    : QObject(parent), m_controls(controls), m_cables(std::move(cables)) {
    m_names = new QStringListModel(this);
    m_completer = new QCompleter(m_names, this);
    m_completer->setObjectName(QStringLiteral("cableCompleter"));
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(12);
    // the names whole, though the field is narrow
    m_completer->popup()->setMinimumWidth(kOfferedWidth);
    m_controls.name.setCompleter(m_completer);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) { Notices::RunAction([&] { Choose(name); }); });

    // a cable whose whole name is typed is chosen as well, when the user
    // leaves the field or presses Enter
    connect(&m_controls.name, &QLineEdit::editingFinished, this, [this] {
        const QString typed = CableNameKey(m_controls.name.text());
        if (typed.isEmpty() || (m_chosen && CableNameKey(m_chosen->name) == typed))
            return;
        for (const QString& name : m_names->stringList()) {
            if (CableNameKey(name) == typed) {
                Notices::RunAction([&] { Choose(name); });
                return;
            }
        }
    });
    // a name typed on is no longer the cable's; the figures stay as they are
    connect(&m_controls.name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_chosen && text != m_chosen->name)
            m_chosen.reset();
    });
    connect(&m_controls.diameter, &QLineEdit::textEdited, this, &TopBarCable::Forget);
    connect(&m_controls.weight, &QLineEdit::textEdited, this, &TopBarCable::Forget);
    // another kind than the cable's, chosen by hand (with the mouse, the keys or the wheel)
    connect(&m_controls.kind, &QComboBox::activated, this, [this](int index) {
        if (m_chosen && m_chosen->kind &&
            (index < 0 || index >= int(std::size(kCableKinds)) || kCableKinds[index] != *m_chosen->kind))
            Forget();
    });
    // the names of cables other users added since are offered too
    m_controls.name.installEventFilter(this);
}

bool TopBarCable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_controls.name && event->type() == QEvent::FocusIn)
        Notices::RunAction([this] { Reload(); });
    return QObject::eventFilter(watched, event);
}

void TopBarCable::Reload() {
    CableCatalogue* cables = m_cables();
    Offer(cables ? cables->ListCables() : std::vector<CableRecord>());
}

void TopBarCable::Offer(const std::vector<CableRecord>& cables) {
    QStringList names;
    for (const CableRecord& cable : CablesByName(cables))
        names << cable[CableField::Name].text();
    if (names != m_names->stringList())
        m_names->setStringList(names);
    m_offered = cables;
}

void TopBarCable::TakeChanged(const std::vector<CableRecord>& cables) {
    // the cable chosen, as one of the cables listed has it
    const auto chosen = [this](const std::vector<CableRecord>& list) -> std::optional<CableRecord> {
        for (const CableRecord& cable : list) {
            if (m_chosen && FieldInteger(cable[CableField::Key]) == m_chosen->key)
                return cable;
        }
        return std::nullopt;
    };
    const std::optional<CableRecord> before = chosen(m_offered);
    const std::optional<CableRecord> now = chosen(cables);
    Offer(cables);
    if (!m_chosen || (now && now == before))
        return;
    if (now)
        Choose((*now)[CableField::Name].text());
    else
        Forget();
}

void TopBarCable::Refresh() {
    Reload();
    if (!m_chosen)
        return;
    CableCatalogue* cables = m_cables();
    const CableRecord cable = cables ? cables->ReadCable(m_chosen->key) : CableRecord();
    if (cable[CableField::Key].isNull())
        Forget();
    else
        Choose(cable[CableField::Name].text());
}

bool TopBarCable::Choose(const QString& name) {
    CableCatalogue* cables = m_cables();
    if (!cables)
        return false;
    // the cable's figures as the catalogue has them now
    const QString wanted = CableNameKey(name);
    std::optional<CableRecord> found;
    for (const CableRecord& cable : cables->ListCables()) {
        if (CableNameKey(cable[CableField::Name].text()) == wanted)
            found = cable;
    }
    if (!found) {
        Reload();
        Notices::MessageNotice(QStringLiteral("电缆库中没有型号规格为【%1】的电缆！").arg(name));
        return false;
    }
    const CableRecord& cable = *found;
    const QChar separator = RegionalSettings::DecimalSeparator();
    Chosen chosen;
    chosen.key = FieldInteger(cable[CableField::Key]);
    chosen.name = cable[CableField::Name].text();
    chosen.kind = CableKindNamed(cable[CableField::Kind].text());
    m_controls.name.setText(chosen.name);
    // the name's beginning in sight, also once the completer has put its text in
    QTimer::singleShot(0, &m_controls.name, [field = &m_controls.name] { field->setCursorPosition(0); });
    m_controls.diameter.setText(FieldText(cable[CableField::Diameter], separator));
    m_controls.weight.setText(FieldText(cable[CableField::Weight], separator));
    if (chosen.kind) {
        for (int i = 0; i < int(std::size(kCableKinds)); ++i) {
            if (kCableKinds[i] == *chosen.kind)
                m_controls.kind.setCurrentIndex(i);
        }
    }
    m_chosen = chosen;
    return true;
}

void TopBarCable::Forget() {
    if (!m_chosen)
        return;
    m_chosen.reset();
    m_controls.name.clear();
}
