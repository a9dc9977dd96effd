#pragma once

#include "ReelGridColumns.h"

#include <QChar>

// What a row of the reel table means beyond its figures, as a set of marks.
// The window sets them (the bending rule, the weights, the choice); the
// grid's colours, the printed sheet's signs and legends, the hints and the
// tests all read them.
enum class ReelMark : unsigned {
    TooSmallBarrel = 1u << 0, // the barrel is not above the least the bending rule allows for the cable
    Overloaded = 1u << 1,     // the full reel's cable weighs more than the reel is rated to carry
    Chosen = 1u << 2,         // the reel the selection chose
    RatingUnknown = 1u << 3,  // the full reel is weighed, but what the reel is rated to carry is not known
};

class ReelMarks {
public:
    constexpr ReelMarks() = default;
    constexpr ReelMarks(ReelMark mark) : m_bits(static_cast<unsigned>(mark)) {}
    constexpr bool Has(ReelMark mark) const { return (m_bits & static_cast<unsigned>(mark)) != 0; }
    constexpr void Set(ReelMark mark, bool on) {
        if (on)
            m_bits |= static_cast<unsigned>(mark);
        else
            m_bits &= ~static_cast<unsigned>(mark);
    }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr bool operator==(const ReelMarks&) const = default;

private:
    unsigned m_bits = 0;
};

// A mark that points at one cell of its row, and how the printed sheet
// writes it: a sign after the cell's text, explained in the sheet's legend.
struct CellMark {
    ReelMark mark;
    ReelGridColumns::Column column;
    QChar sign;
};

inline constexpr CellMark kCellMarks[] = {
    {ReelMark::TooSmallBarrel, ReelGridColumns::BarrelDiameter, u'*'},
    {ReelMark::Overloaded, ReelGridColumns::GrossWeight, u'!'},
    {ReelMark::RatingUnknown, ReelGridColumns::GrossWeight, u'?'},
};
