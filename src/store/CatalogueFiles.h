#pragma once

#include <QString>

// The files beside the program that say where its catalogue is.
namespace CatalogueFiles {

// The catalogue file.
inline const QString kCatalogue = QStringLiteral("coil.mdb");
// Where a plant keeps its catalogue on a server: the libpq connection string.
inline const QString kServer = QStringLiteral("coil.server");

} // namespace CatalogueFiles
