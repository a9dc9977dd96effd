#pragma once

#include <QChar>
#include <QString>

// A field of the catalogue as the store holds it: nothing (null), an
// integer, a floating-point number or a text.
class FieldValue {
public:
    enum class Type { Null, Integer, Float, Text };

    FieldValue() = default;
    FieldValue(int value) : m_type(Type::Integer), m_integer(value) {}
    FieldValue(qint64 value) : m_type(Type::Integer), m_integer(value) {}
    FieldValue(double value) : m_type(Type::Float), m_float(value) {}
    FieldValue(QString value) : m_type(Type::Text), m_text(std::move(value)) {}

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    qint64 integer() const { return m_integer; }
    double number() const { return m_float; }
    const QString& text() const { return m_text; }

    bool operator==(const FieldValue&) const = default;

private:
    Type m_type = Type::Null;
    qint64 m_integer = 0;
    double m_float = 0;
    QString m_text;
};

// The three ways the program reads a field.

// As text: a number in the general format with the given decimal separator
// (1200, 0.95, 1.5E15), a text as it is, null as the empty text.
QString FieldText(const FieldValue& value, QChar separator);

// As a floating-point number: null as 0; a text (a number another program
// kept as text) by the decimal-number rule, raising ActionError when it is none.
double FieldFloat(const FieldValue& value, QChar separator);

// As an integer: null as 0, a floating-point number rounded, a text read as a
// whole number (ActionError when it is none).
qint64 FieldInteger(const FieldValue& value);
