#pragma once

#include "CableFields.h"
#include "EditorDialogLayout.h"

#include <iterator>

// The cable editor dialog, laid out as the reel editor is (EditorDialogLayout):
// captions at x 28, fields at x 84 (180 x 21) one under the other 25 px
// apart, the unit beside the fields that have one, a separator and the two
// buttons below.
namespace CableEditorLayout {

using EditorDialogLayout::FieldY;
using EditorDialogLayout::kButtonHeight;
using EditorDialogLayout::kButtonWidth;
using EditorDialogLayout::kCaptionBelowFieldTop;
using EditorDialogLayout::kCaptionX;
using EditorDialogLayout::kClientWidth;
using EditorDialogLayout::kExitX;
using EditorDialogLayout::kFieldHeight;
using EditorDialogLayout::kFieldWidth;
using EditorDialogLayout::kFieldX;
using EditorDialogLayout::kSaveX;
using EditorDialogLayout::kUnitX;

// One value of the cable: its field and the name of its control (the kind's
// is a list to choose from). Caption, unit and notices are the field's
// (CableFieldTexts.h).
struct Field {
    const char* name;
    CableField field;
};

// Top to bottom, which is also the order of Tab.
inline constexpr Field kFields[] = {
    {"edName", CableField::Name}, {"edWJ", CableField::Diameter}, {"edDZ", CableField::Weight},
    {"cbLX", CableField::Kind},   {"edBZ", CableField::Note},
};
constexpr int kFieldCount = static_cast<int>(std::size(kFields));

constexpr int kBevelX = EditorDialogLayout::kBevelX;
constexpr int kBevelY = FieldY(kFieldCount - 1) + 32;
constexpr int kBevelWidth = EditorDialogLayout::kBevelWidth;
constexpr int kBevelHeight = EditorDialogLayout::kBevelHeight;
constexpr int kButtonY = kBevelY + 8;
constexpr int kClientHeight = kButtonY + kButtonHeight + 11;

} // namespace CableEditorLayout
