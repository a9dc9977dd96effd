#include "CableEditorDialog.h"

#include "CableCatalogue.h"
#include "CableFieldTexts.h"
#include "CableKindText.h"
#include "CableValues.h"
#include "NamedControls.h"
#include "Notices.h"
#include "RegionalSettings.h"
#include "WindingTexts.h"
#include "WindowFont.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace {

// The kind list's first item: no kind known.
constexpr int kNoKind = 0;

int KindIndex(const FieldValue& stored) {
    if (const auto kind = CableKindNamed(stored.text())) {
        for (int i = 0; i < int(std::size(kCableKinds)); ++i) {
            if (kCableKinds[i] == *kind)
                return i + 1;
        }
    }
    return kNoKind;
}

} // namespace

TfrmCableEdit::TfrmCableEdit(CableCatalogue& cables, QWidget* parent) : TEditorDialog(parent), m_cables(cables) {
    setObjectName(QStringLiteral("frmCableEdit"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setFixedSize(CableEditorLayout::kClientWidth, CableEditorLayout::kClientHeight);
    CreateControls();
}

void TfrmCableEdit::CreateControls() {
    using namespace CableEditorLayout;
    int labelNumber = 1;
    auto addLabel = [&](const QString& text, int x, int y) {
        const QByteArray name = "Label" + QByteArray::number(labelNumber++);
        QLabel* label = MakeLabel(this, name.constData(), text);
        label->adjustSize();
        label->move(x, y);
    };
    for (int i = 0; i < kFieldCount; ++i) {
        const Field& field = kFields[i];
        QWidget* control = nullptr;
        if (field.field == CableField::Kind) {
            cbLX = new QComboBox(this);
            cbLX->addItem(QString());
            for (const CableKind kind : kCableKinds)
                cbLX->addItem(CableKindCaption(kind));
            control = cbLX;
        } else {
            control = Unlimited(new QLineEdit(this));
        }
        control->setObjectName(QString::fromLatin1(field.name));
        control->setGeometry(kFieldX, FieldY(i), kFieldWidth, kFieldHeight);
        m_controls[static_cast<size_t>(i)] = control;
        addLabel(Caption(field.field) + u':', kCaptionX, FieldY(i) + kCaptionBelowFieldTop);
        if (!Unit(field.field).isEmpty())
            addLabel(Unit(field.field), kUnitX, FieldY(i) + kCaptionBelowFieldTop);
    }
    MakeBevel(this, "Bevel1")->setGeometry(kBevelX, kBevelY, kBevelWidth, kBevelHeight);

    Button1 = MakeButton("Button1", QStringLiteral("保存"), kSaveX, kButtonY);
    Button2 = MakeButton("Button2", QStringLiteral("退出"), kExitX, kButtonY);
    connect(Button1, &QPushButton::clicked, this, &TfrmCableEdit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmCableEdit::Button2Click);

    // the values top to bottom, then the two buttons
    std::vector<QWidget*> order(m_controls.begin(), m_controls.end());
    order.insert(order.end(), {Button1, Button2});
    ChainControls(order);
    m_controls.front()->setFocus();
}

void TfrmCableEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_controls.front()->setFocus();
}

bool TfrmCableEdit::FormShow() {
    if (ItemKey == 0)
        return true;
    const CableRecord cable = m_cables.ReadCable(ItemKey);
    if (cable[CableField::Key].isNull()) {
        // deleted by another user since the list was read: nothing to edit
        Notices::MessageNotice(QStringLiteral("该电缆已不存在！"));
        return false;
    }
    const QChar separator = RegionalSettings::DecimalSeparator();
    for (int i = 0; i < CableEditorLayout::kFieldCount; ++i) {
        const CableField field = CableEditorLayout::kFields[i].field;
        if (field == CableField::Kind)
            cbLX->setCurrentIndex(KindIndex(cable[field]));
        else
            static_cast<QLineEdit*>(m_controls[static_cast<size_t>(i)])->setText(FieldText(cable[field], separator));
    }
    return true;
}

std::optional<FieldValue> TfrmCableEdit::CheckedValue(int index) {
    const CableField field = CableEditorLayout::kFields[index].field;
    QWidget* control = m_controls[static_cast<size_t>(index)];
    if (field == CableField::Kind) {
        const int kind = cbLX->currentIndex();
        return kind == kNoKind ? FieldValue() : FieldValue(CableKindName(kCableKinds[kind - 1]));
    }
    const CheckedCableValue checked =
        CheckCableValue(field, static_cast<QLineEdit*>(control)->text(), RegionalSettings::DecimalSeparator());
    if (checked.Refused()) {
        Notices::MessageNotice(CableValueNotice(field, checked.refusal));
        control->setFocus();
        return std::nullopt;
    }
    return checked.value;
}

void TfrmCableEdit::Button1Click() {
    Notices::RunAction([this] { Save(); });
}

void TfrmCableEdit::Save() {
    CableRecord cable;
    for (int i = 0; i < CableEditorLayout::kFieldCount; ++i) {
        const auto value = CheckedValue(i);
        if (!value)
            return;
        cable[CableEditorLayout::kFields[i].field] = *value;
    }
    const CableCatalogue::Saved saved =
        ItemKey == 0 ? m_cables.InsertCable(cable) : m_cables.UpdateCable(ItemKey, cable);
    switch (saved) {
    case CableCatalogue::Saved::Done:
        m_savedName = cable[CableField::Name].text();
        accept();
        return;
    case CableCatalogue::Saved::NameTaken:
        Notices::MessageNotice(CableNameTakenNotice(cable[CableField::Name].text()));
        m_controls.front()->setFocus();
        return;
    case CableCatalogue::Saved::Gone:
        // deleted by another user while the dialog was open: saving changed nothing
        Notices::MessageNotice(QStringLiteral("该电缆已不存在！"));
        return;
    }
}

void TfrmCableEdit::Button2Click() {
    reject();
}
