#pragma once

#include "FieldValue.h"

#include <QChar>

#include <optional>

// A weight or count the catalogue keeps, as a number, or none where it is
// unknown: null, or a text another program put there that is no number.
std::optional<double> KnownNumber(const FieldValue& value, QChar separator);
