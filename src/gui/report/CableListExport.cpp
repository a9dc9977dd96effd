#include "CableListExport.h"

#include "CableFieldTexts.h"
#include "GeneralFormat.h"
#include "TableText.h"

QList<QStringList> CableCsvRecords(const std::vector<CableRecord>& cables) {
    QList<QStringList> records;
    QStringList header;
    for (const CableField field : kCableValueFields)
        header << Caption(field) + (Unit(field).isEmpty() ? QString() : u'[' + Unit(field) + u']');
    records << header;
    for (const CableRecord& cable : cables) {
        QStringList fields;
        for (const CableField field : kCableValueFields) {
            const FieldValue& value = cable[field];
            const bool number = value.type() == FieldValue::Type::Float || value.type() == FieldValue::Type::Integer;
            fields << (number ? FieldText(value, u'.') : FormulaGuarded(FieldText(value, u'.')));
        }
        records << fields;
    }
    return records;
}
