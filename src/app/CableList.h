#pragma once

#include "CableFields.h"

#include <vector>

// The catalogue's cables in the order the user reads them listed and
// offered: by name, letters whatever their case, the numbers in a name by
// their value (3×25 before 3×120), Chinese by its reading; the same
// whatever the machine's language.
std::vector<CableRecord> CablesByName(std::vector<CableRecord> cables);
