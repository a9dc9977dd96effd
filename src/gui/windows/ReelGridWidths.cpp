#include "ReelGridWidths.h"

#include "AppIdentity.h"
#include "CellGrid.h"
#include "ReelGridColumns.h"

#include <QSettings>

namespace {

using namespace ReelGridColumns;

// The settings key of a column the user may size.
QString KeyOf(int col) {
    const char* name = col > Key ? SettingsName(col) : nullptr;
    return name ? QStringLiteral("AdvGrid/") + QString::fromLatin1(name) : QString();
}

} // namespace

namespace ReelGridWidths {

void Restore(CellGrid& grid) {
    const QSettings settings = AppIdentity::UserSettings();
    for (int col = Key + 1; col < Count; ++col) {
        bool ok = false;
        const int width = settings.value(KeyOf(col)).toInt(&ok);
        if (ok && width > 0)
            grid.SetColWidth(col, width);
    }
}

void Remember(int col, int width) {
    const QString key = KeyOf(col);
    if (key.isEmpty())
        return;
    QSettings settings = AppIdentity::UserSettings();
    settings.setValue(key, width);
}

} // namespace ReelGridWidths
