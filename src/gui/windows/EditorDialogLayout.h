#pragma once

#include "ReelFields.h"

#include <iterator>

// The reel editor dialog, in pixels of a 96 dpi screen: captions at x 28,
// fields at x 84 (180 x 21), one under the other 25 px apart from y 15, the
// unit at x 266 beside the fields that have one; the linked-material field,
// a separator and the two buttons below. Each value's place follows from its
// row in the table, and the dialog's height from the number of rows.
namespace EditorDialogLayout {

constexpr int kClientWidth = 307;

constexpr int kCaptionX = 28;
constexpr int kCaptionBelowFieldTop = 3;
constexpr int kFieldX = 84;
constexpr int kFieldWidth = 180;
constexpr int kFieldHeight = 21;
constexpr int kUnitX = 266;
constexpr int kFirstFieldY = 15;
constexpr int kFieldPitch = 25;

// One value of the reel: its field, the name of its edit, and its initial
// text (a number written with a point, shown with the user's separator).
// Caption, unit and notices are the field's (ReelFieldTexts.h), and so is
// its check (ReelValueRules.h): a value the check refuses gets the field's
// not-a-number notice.
struct Field {
    const char* name;
    ReelField field;
    const char16_t* initialText;
};

// Top to bottom, which is also the order of Tab.
// clang-format off
inline constexpr Field kFields[] = {
    {"edName", ReelField::Name,        u"φ"},
    {"edWJ",   ReelField::Flange,      u""},
    {"edNJ",   ReelField::Barrel,      u""},
    {"edKD",   ReelField::Width,       u""},
    {"edYL",   ReelField::Margin,      u""},
    {"edXS",   ReelField::Coefficient, u"0.95"},
    {"edPZ",   ReelField::Tare,        u""},
    {"edZZ",   ReelField::RatedLoad,   u""},
    {"edKC",   ReelField::Stock,       u""},
};
// clang-format on
constexpr int kFieldCount = static_cast<int>(std::size(kFields));

constexpr int FieldY(int index) {
    return kFirstFieldY + index * kFieldPitch;
}

// The linked-material field: shown, never filled or read; a little apart
// from the values above it.
constexpr int kModelY = FieldY(kFieldCount - 1) + 32;

// Separator and buttons.
constexpr int kBevelX = 2;
constexpr int kBevelY = kModelY + 28;
constexpr int kBevelWidth = 300;
constexpr int kBevelHeight = 2;
constexpr int kButtonY = kBevelY + 8;
constexpr int kButtonWidth = 91;
constexpr int kButtonHeight = 25;
constexpr int kSaveX = 40;
constexpr int kExitX = 192;

constexpr int kClientHeight = kButtonY + kButtonHeight + 11;

} // namespace EditorDialogLayout
