#pragma once

#include "CableFields.h"
#include "CableValues.h"

#include <QString>

// What the user reads of each field of a cable: its caption (the cable
// list's header, the editor's label before its colon, the import's and the
// export's column), its unit, the editor's notices for a value left empty
// and for one refused, and the other names a spreadsheet's column may have.
struct CableFieldTexts {
    CableField field;
    const char16_t* caption;
    const char16_t* unit;
    const char16_t* emptyNotice;
    const char16_t* wrongNotice;
    const char16_t* shortName; // the column's name in a spreadsheet, beside the caption
};

// In the order of the cable's fields (CableFields.h).
inline constexpr CableFieldTexts kCableFieldTexts[] = {
    {CableField::Key, u"FItemID", u"", nullptr, nullptr, u""},
    {CableField::Name, u"型号规格", u"", u"请录入型号规格！", u"型号规格录入错误！", u"型号"},
    {CableField::Diameter, u"电缆外径", u"mm", u"请录入电缆外径！", u"电缆外径录入错误！", u"外径"},
    {CableField::Weight, u"电缆单重", u"kg/km", nullptr, u"电缆单重录入错误！", u"单重"},
    {CableField::Kind, u"电缆类型", u"", nullptr, u"电缆类型录入错误！", u"类型"},
    {CableField::Note, u"备注", u"", nullptr, nullptr, u"说明"},
};
static_assert(EachRowAtItsField(kCableFieldTexts));

constexpr const CableFieldTexts& TextsOf(CableField field) {
    return kCableFieldTexts[static_cast<std::size_t>(field)];
}

inline QString Caption(CableField field) {
    return QString::fromUtf16(TextsOf(field).caption);
}

inline QString Unit(CableField field) {
    return QString::fromUtf16(TextsOf(field).unit);
}

// Why a value was refused, in words that follow the field's caption or its
// notice: "须为数字", "须大于0" ...
QString CableRefusalText(CableField field, CableRefusal refusal);

// The notice for a value the editor refuses: the field's own notice, and
// why on its second line.
QString CableValueNotice(CableField field, CableRefusal refusal);

// The notice for a name another cable has.
QString CableNameTakenNotice(const QString& name);
