#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

// The order a selection walks the reels in by the stored length of a
// winding: a reel without a length first (as a catalogue file puts nulls),
// then the shortest first (a length that is no number after every number, as
// a catalogue server sorts them), and of equal lengths the smallest key
// first, so that the same reel is chosen every time. Both stores' statements
// walk in this order, and a server walks its run's reels by it in memory.
struct SelectionPlace {
    qint64 key;
    std::optional<double> length;
};

inline bool ComesFirst(const SelectionPlace& a, const SelectionPlace& b) {
    if (a.length.has_value() != b.length.has_value())
        return !a.length;
    if (a.length && *a.length != *b.length) {
        if (std::isnan(*a.length) || std::isnan(*b.length))
            return !std::isnan(*a.length);
        return *a.length < *b.length;
    }
    return a.key < b.key;
}
