#pragma once

#include "ReelFields.h"

// The reel editor dialog, in pixels of a 96 dpi screen: a 307 x 294 client
// area; captions at x 28, fields at x 84 (180 x 21), the unit at x 266 beside
// the four dimensions and the two weights; a separator and the two buttons
// below.
namespace EditorDialogLayout {

constexpr int kClientWidth = 307;
constexpr int kClientHeight = 294;

constexpr int kCaptionX = 28;
constexpr int kCaptionBelowFieldTop = 3;
constexpr int kFieldX = 84;
constexpr int kFieldWidth = 180;
constexpr int kFieldHeight = 21;
constexpr int kUnitX = 266;

// One value of the reel: its field, which value it is, its place, its
// initial text, and how it is checked. Caption, unit and notices are the
// field's (ReelFieldTexts.h).
enum class Check {
    Text,   // must not be empty
    Number, // must be a decimal number
    Weight, // may be empty (unknown); else a decimal number, not negative
};

struct Field {
    const char* name;
    ReelField field;
    int y;
    const char16_t* initialText;
    Check check;
};

inline constexpr Field kFields[] = {
    {"edName", ReelField::Name, 15, u"φ", Check::Text},   {"edWJ", ReelField::Flange, 40, u"", Check::Number},
    {"edNJ", ReelField::Barrel, 65, u"", Check::Number},  {"edKD", ReelField::Width, 90, u"", Check::Number},
    {"edYL", ReelField::Margin, 115, u"", Check::Number}, {"edXS", ReelField::Coefficient, 140, u"0.95", Check::Number},
    {"edPZ", ReelField::Tare, 165, u"", Check::Weight},   {"edZZ", ReelField::RatedLoad, 190, u"", Check::Weight},
};

// The linked-material field: shown, never filled or read.
constexpr int kModelY = 222;

// Separator and buttons.
constexpr int kBevelX = 2;
constexpr int kBevelY = 250;
constexpr int kBevelWidth = 300;
constexpr int kBevelHeight = 2;
constexpr int kButtonY = 258;
constexpr int kButtonWidth = 91;
constexpr int kButtonHeight = 25;
constexpr int kSaveX = 40;
constexpr int kExitX = 192;

} // namespace EditorDialogLayout
