#pragma once

#include "ReelFields.h"

// The reel editor dialog, in pixels of a 96 dpi screen: a 307 x 244 client
// area; captions at x 28, fields at x 84 (180 x 21), "mm" at x 266 beside the
// four dimensions; a separator and the two buttons below.
namespace EditorDialogLayout {

constexpr int kClientWidth = 307;
constexpr int kClientHeight = 244;

constexpr int kCaptionX = 28;
constexpr int kCaptionBelowFieldTop = 3;
constexpr int kFieldX = 84;
constexpr int kFieldWidth = 180;
constexpr int kFieldHeight = 21;
constexpr int kUnitX = 266;

// One value of the reel: its field, which value it is, its place, and its
// initial text. Caption, unit and notices are the field's (ReelFieldTexts.h).
struct Field {
    const char* name;
    ReelField field;
    int y;
    const char16_t* initialText;
};

inline constexpr Field kFields[] = {
    {"edName", ReelField::Name, 15, u"φ"}, {"edWJ", ReelField::Flange, 40, u""},
    {"edNJ", ReelField::Barrel, 65, u""},  {"edKD", ReelField::Width, 90, u""},
    {"edYL", ReelField::Margin, 115, u""}, {"edXS", ReelField::Coefficient, 140, u"0.95"},
};

// The linked-material field: shown, never filled or read.
constexpr int kModelY = 172;

// Separator and buttons.
constexpr int kBevelX = 2;
constexpr int kBevelY = 200;
constexpr int kBevelWidth = 300;
constexpr int kBevelHeight = 2;
constexpr int kButtonY = 208;
constexpr int kButtonWidth = 91;
constexpr int kButtonHeight = 25;
constexpr int kSaveX = 40;
constexpr int kExitX = 192;

} // namespace EditorDialogLayout
