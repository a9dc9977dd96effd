/*
 * A fixed-size dialog for one reel of the catalogue: a line edit for each field of
 * EditorDialogLayout::kFields, a greyed model field, and save and exit buttons. ItemKey "0" (set
 * on construction) means a new reel; another key, set before the dialog is shown, names the reel
 * to edit. On first showing, FormShow reads that reel into the fields and disables saving where
 * the catalogue refuses it. Save checks the fields top to bottom, stops at the first refused, then
 * inserts or updates the reel and accepts, keeping the saved name in m_savedName. Fields the
 * catalogue file does not keep are disabled, with the reason as their tooltip.
 */
#include "uniravlen_edit.h"

#include "AccessWords.h"
#include "BgrColor.h"
#include "DecimalNumber.h"
#include "EditorDialogLayout.h"
#include "GeneralFormat.h"
#include "NamedControls.h"
#include "Notices.h"
#include "ReelFieldTexts.h"
#include "ReelValueRules.h"
#include "RegionalSettings.h"
#include "WindowFont.h"
#include "uniData.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace {

// The field tables hold UTF-16 literals; this turns one into a QString.
QString Text(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Why a value a catalogue file made before its column came cannot be typed
// in, where the file may not be written.
QString NotKeptText(ReelField field) {
    // All weight fields share the one word 重量, so the notice names weight rather than each field's
    // own caption.
    const QString what = kWeightFields.Contains(field) ? QStringLiteral("重量") : Caption(field);
    return QStringLiteral("线盘数据库文件中没有%1字段，且此文件不能写入，因此无法录入%1。").arg(what);
}

// The editor's label of a field: its caption and a colon.
QString Label(ReelField field) {
    return Caption(field) + u':';
}

// A field's initial text as the user reads and types it: a number with the
// user's decimal separator (0,95 where the separator is a comma).
QString InitialText(const EditorDialogLayout::Field& field) {
    // Initial texts are written with '.' as separator. Here they are parsed and rewritten with the
    // user's separator: "0.95" shows as "0,95" where it is a comma. Text fields, empty texts and
    // texts that do not parse are kept as written.
    const QString text = Text(field.initialText);
    if (ValueRuleOf(field.field).check == ValueCheck::Text || text.isEmpty())
        return text;
    const auto value = ParseDecimal(text, u'.');
    return value ? FormatGeneral(static_cast<double>(*value), RegionalSettings::DecimalSeparator()) : text;
}

} // namespace

// FormCreate runs after the controls exist and sets ItemKey to "0", so a dialog given no key adds
// a new reel.
Tfrmravlen_edit::Tfrmravlen_edit(TfrmData& data, QWidget* parent) : TEditorDialog(parent), m_data(data) {
    setObjectName(QStringLiteral("frmravlen_edit"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setFixedSize(EditorDialogLayout::kClientWidth, EditorDialogLayout::kClientHeight);
    CreateControls();
    FormCreate();
}

void Tfrmravlen_edit::FormCreate() {
    ItemKey = QStringLiteral("0");
}

void Tfrmravlen_edit::CreateControls() {
    using namespace EditorDialogLayout;
    // Labels are named Label1, Label2 and so on, in the order they are made: field captions, then
    // the model's caption, then the units.
    int labelNumber = 1;
    auto addLabel = [&](const QString& text, int x, int y) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("Label%1").arg(labelNumber++));
        label->adjustSize();
        label->move(x, y);
    };
    for (int i = 0; i < kFieldCount; ++i) {
        const Field& field = kFields[i];
        auto* edit = Unlimited(new QLineEdit(InitialText(field), this));
        edit->setObjectName(QString::fromLatin1(field.name));
        edit->setGeometry(kFieldX, FieldY(i), kFieldWidth, kFieldHeight);
        // m_edits shares its index with kFields; FormShow and Save rely on that.
        m_edits[static_cast<size_t>(i)] = edit;
        addLabel(Label(field.field), kCaptionX, FieldY(i) + kCaptionBelowFieldTop);
    }
    // Disabled, and greyed through the palette's disabled background. Save reads only the kFields
    // edits, never this one.
    edModel = Unlimited(new QLineEdit(this));
    edModel->setObjectName(QStringLiteral("edModel"));
    edModel->setGeometry(kFieldX, kModelY, kFieldWidth, kFieldHeight);
    edModel->setEnabled(false);
    QPalette silver = edModel->palette();
    silver.setColor(QPalette::Disabled, QPalette::Base, BgrColor(0xC0C0C0));
    edModel->setPalette(silver);
    addLabel(Label(ReelField::Model), kCaptionX, kModelY + kCaptionBelowFieldTop);
    for (int i = 0; i < kFieldCount; ++i) {
        if (!Unit(kFields[i].field).isEmpty())
            addLabel(Unit(kFields[i].field), kUnitX, FieldY(i) + kCaptionBelowFieldTop);
    }

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(kBevelX, kBevelY, kBevelWidth, kBevelHeight);

    Button1 = MakeButton("Button1", QStringLiteral("保存"), kSaveX, kButtonY);
    Button2 = MakeButton("Button2", QStringLiteral("退出"), kExitX, kButtonY);
    connect(Button1, &QPushButton::clicked, this, &Tfrmravlen_edit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tfrmravlen_edit::Button2Click);

    // the values top to bottom, then the two buttons
    std::vector<QWidget*> order(m_edits.begin(), m_edits.end());
    order.insert(order.end(), {Button1, Button2});
    ChainControls(order);
    m_edits.front()->setFocus();

    // a catalogue file made before the weights or the stock came, which
    // may not be written, keeps none: they cannot be typed in, and say why
    for (int i = 0; i < kFieldCount; ++i) {
        // Store().Fields() lists the fields the opened catalogue keeps.
        if (!m_data.Store().Fields().Contains(kFields[i].field)) {
            m_edits[static_cast<size_t>(i)]->setEnabled(false);
            m_edits[static_cast<size_t>(i)]->setToolTip(NotKeptText(kFields[i].field));
        }
    }
}

void Tfrmravlen_edit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_shown makes this run on the first showing only. m_filled skips reading a reel that has
    // already been filled in.
    if (m_shown)
        return;
    m_shown = true;
    if (!m_filled)
        Notices::RunAction([this] { FormShow(); });
    m_edits.front()->setFocus();
}

bool Tfrmravlen_edit::FormShow() {
    // a catalogue that may not take this reel: it is shown, not saved
    const CatalogueAccess access = m_data.Store().Access();
    // A new reel needs the right to add reels, an existing one the right to change them. Without
    // it the reel is still shown, but Save is disabled with the reason as its tooltip.
    if (!(ItemKey == QLatin1String("0") ? access.addsReels : access.changesReels)) {
        Button1->setEnabled(false);
        Button1->setToolTip(DescribeAccess(access).why);
    }
    if (ItemKey == QLatin1String("0") || m_filled)
        return true;
    // The key is read along with the editor's fields: a null key means no row matched, so the reel
    // is gone.
    const ReelRecord reel = m_data.Store().ReadReel(ItemKey, kEditorFields.With(ReelField::Key));
    if (reel[ReelField::Key].isNull()) {
        // deleted by another user since the grid was loaded: nothing to edit
        Notices::MessageNotice(QStringLiteral("该线盘已不存在！"));
        return false;
    }
    m_filled = true;
    const QChar separator = RegionalSettings::DecimalSeparator();
    for (int i = 0; i < EditorDialogLayout::kFieldCount; ++i)
        m_edits[static_cast<size_t>(i)]->setText(FieldText(reel[EditorDialogLayout::kFields[i].field], separator));
    return true;
}

// `before` holds the fields already accepted above this one, so the check of a value can depend on
// them. A refused value gives the empty or not-a-number notice and puts the focus on the field.
std::optional<FieldValue> Tfrmravlen_edit::CheckedValue(int index, const ReelRecord& before) {
    const EditorDialogLayout::Field& field = EditorDialogLayout::kFields[index];
    QLineEdit* edit = m_edits[static_cast<size_t>(index)];
    const CheckedReelValue checked =
        CheckReelValue(field.field, edit->text(), RegionalSettings::DecimalSeparator(), before);
    if (checked.Accepted())
        return checked.value;
    const ReelFieldTexts& texts = TextsOf(field.field);
    const bool empty = checked.outcome == CheckedReelValue::Outcome::Empty;
    Notices::MessageNotice(Text(empty ? texts.emptyNotice : texts.notANumberNotice));
    edit->setFocus();
    return std::nullopt;
}

void Tfrmravlen_edit::Button1Click() {
    Notices::RunAction([this] { Save(); });
}

// The record is built field by field in kFields order. The first refusal returns with nothing
// stored, so a save is all or nothing.
void Tfrmravlen_edit::Save() {
    ReelRecord reel;
    for (int i = 0; i < EditorDialogLayout::kFieldCount; ++i) {
        const auto value = CheckedValue(i, reel);
        if (!value)
            return;
        reel[EditorDialogLayout::kFields[i].field] = *value;
    }

    CatalogueStore& store = m_data.Store();
    if (ItemKey == QLatin1String("0")) {
        store.InsertReel(reel);
    } else if (!store.UpdateReel(ItemKey, reel)) {
        // deleted by other means since the grid was loaded: saving changed nothing
        Notices::MessageNotice(QStringLiteral("该线盘已不存在！"));
        return;
    }
    // The name saved stays readable after accept, so the caller can find the reel again once the
    // grid is reloaded.
    m_savedName = reel[ReelField::Name].text();
    accept();
}

// Closes without storing anything typed.
void Tfrmravlen_edit::Button2Click() {
    reject();
}
