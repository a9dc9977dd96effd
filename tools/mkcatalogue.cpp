// Makes a catalogue from SQL scripts, in a file or on a catalogue server,
// and moves a catalogue file onto a server:
//   mkcatalogue <catalogue file> <script.sql>...
//   mkcatalogue --server <connection string> [--copy <catalogue file> [--merge] [--decimal-separator . | ,]]
//               [<script.sql>...]
// A catalogue file is written beside the target and moved into place only
// when every script ran, so a failed run never leaves half a catalogue; a
// catalogue that is replaced is kept as <catalogue file>.bak.
// On a server the scripts (first) and the copy run in one transaction: all
// of it lands, or nothing; the catalogue must then be one the program can
// open. The connection string holds no password (libpq's ~/.pgpass does).
// The copy keeps every reel with its key and its figures, and the server's
// next key follows the largest copied (never going back to one it gave
// before). It goes only into a catalogue without reels, or with --merge into
// one whose keys are not the file's. A number the file keeps as text
// ("1200,5") is stored as the number the program reads in it, and listed; a
// text that is no number stops the copy, and so does one that reads both
// with a decimal comma and with a comma between thousands ("1,200"), unless
// --decimal-separator says which the file uses.

#include "ServerCatalogueTool.h"
#include "SqlScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTextStream>

namespace {

int MakeFileCatalogue(const QStringList& args) {
    QTextStream err(stderr);
    const QString target = args[1];
    const QString scratch = target + QStringLiteral(".new");
    QFile::remove(scratch);

    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mkcatalogue"));
        db.setDatabaseName(scratch);
        if (!db.open()) {
            err << "cannot create " << scratch << "\n";
            ok = false;
        }
        for (int i = 2; ok && i < args.size(); ++i) {
            QString error;
            if (!RunSqlScriptFile(db, args[i], &error)) {
                err << args[i] << ": " << error << "\n";
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("mkcatalogue"));
    if (!ok) {
        QFile::remove(scratch);
        return 1;
    }
    if (QFile::exists(target)) {
        QFile::remove(target + QStringLiteral(".bak"));
        QFile::rename(target, target + QStringLiteral(".bak"));
    }
    if (!QFile::rename(scratch, target)) {
        err << "cannot move " << scratch << " to " << target << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--server"))
        return MakeServerCatalogue(args.mid(2));
    if (args.size() < 3 || args[1].startsWith(QLatin1String("--"))) {
        QTextStream(stderr) << "usage: mkcatalogue <catalogue file> <script.sql>...\n"
                               "       mkcatalogue --server <connection string> [--copy <catalogue file> [--merge] "
                               "[--decimal-separator . | ,]] [<script.sql>...]\n";
        return 2;
    }
    return MakeFileCatalogue(args);
}
