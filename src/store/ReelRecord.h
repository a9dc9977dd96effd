#pragma once

#include "FieldValue.h"

#include <QString>

#include <functional>

// One reel's row as the store holds it: its key and the six values the user
// keeps (name, flange and barrel diameter, barrel width, margin, coefficient).
// A key that matches no row reads as a record whose every field is null.
struct ReelRecord {
    FieldValue key;
    FieldValue name;
    FieldValue flange;
    FieldValue barrel;
    FieldValue width;
    FieldValue margin;
    FieldValue coefficient;
};

// The five values of a reel its winding is worked out from, as the store
// holds them.
struct StoredDimensions {
    FieldValue flange;
    FieldValue barrel;
    FieldValue width;
    FieldValue margin;
    FieldValue coefficient;
};

// The six values of a reel as the editor stores them.
struct ReelValues {
    QString name;
    double flange = 0;
    double barrel = 0;
    double width = 0;
    double margin = 0;
    double coefficient = 0;
};

// The figures a calculation run stores for a reel.
enum class ReelFigure { Layers, Turns, LengthConservative, LengthNested };

// The two ways of winding a reel, each with its own stored length.
enum class WindingKind { Conservative, Nested };

// Decides, for a reel's key and its stored length, whether a selection takes it.
using ReelTaker = std::function<bool(const FieldValue& key, const FieldValue& length)>;
