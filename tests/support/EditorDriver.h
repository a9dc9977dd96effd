#pragma once

#include "ReelRecord.h"

#include <QStringList>

class QDialog;
class QLineEdit;
class QPushButton;

// Plays the user in the reel editor dialog: its six value fields, top to
// bottom, and its two buttons.
namespace EditorDriver {

inline constexpr const char* kFieldNames[] = {"edName", "edWJ", "edNJ", "edKD", "edYL", "edXS"};

QLineEdit& FieldOf(QDialog& dialog, const char* name);
QPushButton& ButtonOf(QDialog& dialog, const char* name);

// The texts of the six fields.
QStringList FieldTexts(QDialog& dialog);

// Types the texts into the six fields key by key, as a user does: select
// all, delete, type.
void Type(QDialog& dialog, const QStringList& texts);

// Puts the texts into the six fields at once, as if pasted.
void Paste(QDialog& dialog, const QStringList& texts);

// Pastes the texts and presses save; a dialog that stays open (the save was
// refused) is left with its exit button. True when it stayed open.
bool PasteAndSave(QDialog& dialog, const QStringList& texts);

// Puts a reel's values into every field of the editor, each in its text
// form with the decimal separator in force (a null value as an empty field).
void Paste(QDialog& dialog, const ReelRecord& reel);
bool PasteAndSave(QDialog& dialog, const ReelRecord& reel);

} // namespace EditorDriver
