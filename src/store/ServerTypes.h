#pragma once

#include <QtGlobal>

// The server's identifiers of the column types the catalogue uses (pg_type):
// how a value the server sends is read, and the items of an array sent in
// the server's binary form.
namespace ServerTypes {

constexpr quint32 kInt2 = 21;
constexpr quint32 kInt4 = 23;
constexpr quint32 kInt8 = 20;
constexpr quint32 kFloat4 = 700;
constexpr quint32 kFloat8 = 701;
constexpr quint32 kNumeric = 1700;

} // namespace ServerTypes
