#pragma once

#include <QChar>
#include <QString>

#include <variant>

// A field of the catalogue as the store holds it: nothing (null), an
// integer, a floating-point number or a text.
class FieldValue {
public:
    enum class Type { Null, Integer, Float, Text };

    FieldValue() = default;
    FieldValue(int value) : m_value(qint64(value)) {}
    FieldValue(qint64 value) : m_value(value) {}
    FieldValue(double value) : m_value(value) {}
    FieldValue(QString value) : m_value(std::move(value)) {}

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNull() const { return m_value.index() == 0; }
    // The value of its own type; 0, or the empty text, for any other.
    qint64 integer() const {
        const qint64* value = std::get_if<qint64>(&m_value);
        return value ? *value : 0;
    }
    double number() const {
        const double* value = std::get_if<double>(&m_value);
        return value ? *value : 0;
    }
    const QString& text() const {
        static const QString none;
        const QString* value = std::get_if<QString>(&m_value);
        return value ? *value : none;
    }

    bool operator==(const FieldValue&) const = default;

private:
    // in the order of Type; a reel's record holds a dozen of these, made and
    // copied thousands of times in a run: nothing but the value itself
    std::variant<std::monostate, qint64, double, QString> m_value;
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
