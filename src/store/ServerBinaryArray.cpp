/*
 * Lays out a one-dimensional array in the server's binary form: a 20-byte header, then each item
 * as a big-endian length and its bytes. The header's null flag and item count stay unwritten until
 * Take fills them from what Append and AppendNull counted.
 */
#include "ServerBinaryArray.h"

#include <QtEndian>

#include <bit>

namespace {

// dimensions, the null flag, the item type, the length, the lower bound
constexpr qsizetype kHeaderBytes = 5 * 4;
constexpr qsizetype kItemBytes = 4 + 8;

void Put32(char* at, quint32 value) {
    qToBigEndian(value, at);
}

} // namespace

ServerBinaryArray::ServerBinaryArray(Items items, std::size_t expected) {
    m_bytes.reserve(kHeaderBytes + static_cast<qsizetype>(expected) * kItemBytes);
    // Only the header for now; the reservation counts 12 bytes an item, more than a null's 4.
    m_bytes.resize(kHeaderBytes);
    char* header = m_bytes.data();
    Put32(header, 1);                               // one dimension
    Put32(header + 8, static_cast<quint32>(items)); // the item type
    Put32(header + 16, 1);                          // counted from 1
}

void ServerBinaryArray::AppendItem(quint64 bits) {
    char item[kItemBytes];
    Put32(item, 8);
    qToBigEndian(bits, item + 4);
    m_bytes.append(item, kItemBytes);
    ++m_count;
}

void ServerBinaryArray::Append(qint64 value) {
    AppendItem(static_cast<quint64>(value));
}

void ServerBinaryArray::Append(double value) {
    // The double's bits go unchanged, so the server gets the exact value.
    AppendItem(std::bit_cast<quint64>(value));
}

void ServerBinaryArray::AppendNull() {
    char item[4];
    Put32(item, 0xFFFFFFFFu); // length -1: null
    m_bytes.append(item, 4);
    ++m_count;
    m_hasNull = true;
}

QByteArray ServerBinaryArray::Take() {
    Put32(m_bytes.data() + 4, m_hasNull ? 1 : 0);
    Put32(m_bytes.data() + 12, m_count);
    return std::move(m_bytes);
}
