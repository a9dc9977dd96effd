#pragma once

#include "CatalogueStore.h"
#include "FieldValue.h"
#include "ReelFields.h"
#include "SelectionOrder.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

// The figures of a run where the catalogue may not store them (one that may
// only be read): kept here, by reel, for as long as the run lasts, and walked
// by length as the catalogue's own statement walks the stored ones.
class MemoryFigures {
public:
    void Clear() { m_reels.clear(); }

    void Store(qint64 key, ReelField figure, const FieldValue& value) {
        if (kFigureFields.Contains(figure))
            m_reels[key][PlaceIn(kFigureFields, figure)] = value;
    }

    // The first reel `takes` accepts, in the selection's order of the
    // winding's length (SelectionOrder.h); 0 when none.
    qint64 Select(WindingKind winding, const ReelTaker& takes) const {
        const std::size_t slot = PlaceIn(kFigureFields, LengthField(winding));
        std::vector<SelectionPlace> order;
        order.reserve(m_reels.size());
        for (const auto& [key, figures] : m_reels) {
            const FieldValue& length = figures[slot];
            order.push_back({key, length.isNull() ? std::nullopt : std::optional<double>(Number(length))});
        }
        std::sort(order.begin(), order.end(), ComesFirst);
        for (const SelectionPlace& place : order) {
            if (takes(place.key, m_reels.at(place.key)[slot]))
                return place.key;
        }
        return 0;
    }

private:
    static double Number(const FieldValue& value) {
        return value.type() == FieldValue::Type::Integer ? static_cast<double>(value.integer()) : value.number();
    }

    std::map<qint64, std::array<FieldValue, PlaceIn(kFigureFields, ReelField::Count)>> m_reels;
};
