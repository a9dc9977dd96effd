/*
 * Sorts cables by name with a collator fixed to Chinese (China), numeric and case-insensitive,
 * whatever the machine's locale.
 */
#include "CableList.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

std::vector<CableRecord> CablesByName(std::vector<CableRecord> cables) {
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable: names the collator ranks equal keep their incoming order.
    std::stable_sort(cables.begin(), cables.end(), [&](const CableRecord& a, const CableRecord& b) {
        return collator.compare(a[CableField::Name].text(), b[CableField::Name].text()) < 0;
    });
    return cables;
}
