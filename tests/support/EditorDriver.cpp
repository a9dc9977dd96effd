#include "EditorDriver.h"

#include "EditorDialogLayout.h"
#include "RegionalSettings.h"
#include "TypeText.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace EditorDriver {

namespace {
template <typename T> T& Child(QDialog& dialog, const char* name) {
    auto* child = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("the editor has no control named %s", name);
    return *child;
}
} // namespace

QLineEdit& FieldOf(QDialog& dialog, const char* name) {
    return Child<QLineEdit>(dialog, name);
}

QPushButton& ButtonOf(QDialog& dialog, const char* name) {
    return Child<QPushButton>(dialog, name);
}

QStringList FieldTexts(QDialog& dialog) {
    QStringList texts;
    for (const char* name : kFieldNames)
        texts << FieldOf(dialog, name).text();
    return texts;
}

void Type(QDialog& dialog, const QStringList& texts) {
    for (int i = 0; i < 6; ++i) {
        QLineEdit& field = FieldOf(dialog, kFieldNames[i]);
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        TypeText(&field, texts[i]);
    }
}

void Paste(QDialog& dialog, const QStringList& texts) {
    for (int i = 0; i < 6; ++i)
        FieldOf(dialog, kFieldNames[i]).setText(texts[i]);
}

void Paste(QDialog& dialog, const ReelRecord& reel) {
    for (const EditorDialogLayout::Field& field : EditorDialogLayout::kFields)
        FieldOf(dialog, field.name).setText(FieldText(reel[field.field], RegionalSettings::DecimalSeparator()));
}

namespace {

bool SaveOrLeave(QDialog& dialog) {
    QTest::mouseClick(&ButtonOf(dialog, "Button1"), Qt::LeftButton);
    const bool open = dialog.isVisible();
    if (open)
        QTest::mouseClick(&ButtonOf(dialog, "Button2"), Qt::LeftButton);
    return open;
}

} // namespace

bool PasteAndSave(QDialog& dialog, const QStringList& texts) {
    Paste(dialog, texts);
    return SaveOrLeave(dialog);
}

bool PasteAndSave(QDialog& dialog, const ReelRecord& reel) {
    Paste(dialog, reel);
    return SaveOrLeave(dialog);
}

} // namespace EditorDriver
