#pragma once

#include "ReelFields.h"

#include <QString>

// What the user reads of each field of a reel: its caption (the grid's
// header, the editor's label before its colon, the picture's facts), its
// unit, and the editor's notices for a value left empty (none: it may be
// left empty, and is then unknown) and for one that is no number, or a
// negative weight or count (none for a field the editor does not check so).
struct ReelFieldTexts {
    ReelField field;
    const char16_t* caption;
    const char16_t* unit;
    const char16_t* emptyNotice;
    const char16_t* notANumberNotice;
};

// In the order of the reel's fields (ReelFields.h).
inline constexpr ReelFieldTexts kReelFieldTexts[] = {
    {ReelField::Key, u"FItemID", u"", nullptr, nullptr},
    {ReelField::Name, u"线盘规格", u"", u"请录入线盘规格！", nullptr},
    {ReelField::Flange, u"线盘直径", u"mm", u"请录入线盘直径！", u"线盘直径录入错误！"},
    {ReelField::Barrel, u"内胆直径", u"mm", u"请录入内胆直径！", u"内胆直径录入错误！"},
    {ReelField::Width, u"内胆宽度", u"mm", u"请录入内胆宽度！", u"内胆宽度录入错误！"},
    {ReelField::Margin, u"装盘余量", u"mm", u"请录入装盘余量！", u"装盘余量录入错误！"},
    {ReelField::Coefficient, u"宽度系数", u"", u"请录入宽度系数！", u"宽度系数录入错误！"},
    {ReelField::Model, u"对应物料", u"", nullptr, nullptr},
    {ReelField::Layers, u"装盘层数", u"", nullptr, nullptr},
    {ReelField::Turns, u"每层圈数", u"", nullptr, nullptr},
    {ReelField::LengthConservative, u"装盘长度(保守)", u"m", nullptr, nullptr},
    {ReelField::LengthNested, u"装盘长度(嵌入)", u"m", nullptr, nullptr},
    {ReelField::Tare, u"线盘皮重", u"kg", nullptr, u"线盘皮重录入错误！"},
    {ReelField::RatedLoad, u"额定载重", u"kg", nullptr, u"额定载重录入错误！"},
    {ReelField::Stock, u"库存", u"", nullptr, u"库存录入错误！"},
};
static_assert(EachRowAtItsField(kReelFieldTexts));

constexpr const ReelFieldTexts& TextsOf(ReelField field) {
    return kReelFieldTexts[static_cast<std::size_t>(field)];
}

inline QString Caption(ReelField field) {
    return QString::fromUtf16(TextsOf(field).caption);
}

inline QString Unit(ReelField field) {
    return QString::fromUtf16(TextsOf(field).unit);
}
