#pragma once

#include "ServerTypes.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

// A one-dimensional array in the server's binary form, built an item at a
// time. A run sends its figures this way: the server takes the numbers as
// they are, exactly, without writing thousands of them out as text here and
// reading them back there.
class ServerBinaryArray {
public:
    // The server's types of the items: bigint and double precision.
    enum class Items : quint32 { BigInt = ServerTypes::kInt8, Double = ServerTypes::kFloat8 };

    ServerBinaryArray(Items items, std::size_t expected);

    void Append(qint64 value);
    void Append(double value);
    void AppendNull();

    // The array as a parameter in binary form takes it.
    QByteArray Take();

private:
    void AppendItem(quint64 bits);

    QByteArray m_bytes;
    quint32 m_count = 0;
    bool m_hasNull = false;
};
