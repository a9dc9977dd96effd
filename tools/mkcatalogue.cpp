// Makes a catalogue from SQL scripts, in a file or on a catalogue server,
// and moves a catalogue file onto a server:
//   mkcatalogue <catalogue file> <script.sql>...
//   mkcatalogue --server <connection string> [--copy <catalogue file> [--merge] [--decimal-separator . | ,]]
//               [<script.sql>...]
//   mkcatalogue --check-server-file <file>
// A catalogue file is written beside the target and moved into place only
// when every script ran, so a failed run never leaves half a catalogue, nor
// anything else; a catalogue that is replaced is kept as <catalogue
// file>.bak (with its journal, which belongs to it), and the new one gets
// its owner, group and mode: a shared catalogue stays the group's to
// change. Where the folder will not let this user replace the catalogue (a
// sticky folder and a catalogue of another user's), it says so before it
// makes anything.
// --check-server-file reads a file as the program reads coil.server and says
// whether the program would take it (no password in it, in any form); the
// DEB's scripts check the administrator's answer with it.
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

#include "ActionError.h"
#include "uniData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString UserName(uid_t uid) {
    if (const passwd* user = getpwuid(uid))
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(uid);
}

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why this user cannot put a new catalogue in place of `target` (and keep
// the old one beside it) in its folder; empty when nothing stands in the way.
QString WhyNotReplace(const QString& target, const QString& scratch) {
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    struct stat folderStat {};
    if (::stat(folder.constData(), &folderStat) != 0)
        return QStringLiteral("%1: %2").arg(QFile::decodeName(folder), SystemError());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("you may not make files in %1; run mkcatalogue as a user who may (sudo)")
            .arg(QFile::decodeName(folder));
    // in a sticky folder only a file's owner (and root) may replace or delete it
    if (!(folderStat.st_mode & S_ISVTX) || geteuid() == 0)
        return {};
    for (const QString& path : {target, target + QStringLiteral(".bak"), scratch}) {
        struct stat file {};
        if (::lstat(QFile::encodeName(path).constData(), &file) == 0 && file.st_uid != geteuid() &&
            folderStat.st_uid != geteuid())
            return QStringLiteral("%1 belongs to %2, and its folder %3 is sticky: only %4 may replace or delete "
                                  "it; run mkcatalogue as root (sudo), which keeps the catalogue's owner, group "
                                  "and mode")
                .arg(path, UserName(file.st_uid), QFile::decodeName(folder),
                     file.st_uid == 0 ? QStringLiteral("root") : UserName(file.st_uid) + QStringLiteral(" or root"));
    }
    return {};
}

// The new catalogue file gets the owner, group and mode of the one it
// replaces. False (with `error`) when it cannot.
bool TakeOver(const QString& from, const QString& to, QString* error) {
    struct stat old {};
    if (::stat(QFile::encodeName(from).constData(), &old) != 0) {
        *error = from + QStringLiteral(": ") + SystemError();
        return false;
    }
    const QByteArray path = QFile::encodeName(to);
    struct stat made {};
    if (::stat(path.constData(), &made) != 0 ||
        ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
         ::chown(path.constData(), old.st_uid, old.st_gid) != 0) ||
        ::chmod(path.constData(), old.st_mode & 07777) != 0) {
        *error =
            QStringLiteral("cannot give %1 the owner %2, group and mode of %3 (%4); run mkcatalogue as root (sudo)")
                .arg(to, UserName(old.st_uid), from, SystemError());
        return false;
    }
    return true;
}

// Moves a catalogue with the journal SQLite may keep beside it.
bool MoveWithJournal(const QString& from, const QString& to) {
    const QString journal = QStringLiteral("-journal");
    if (QFileInfo::exists(from + journal) &&
        ::rename(QFile::encodeName(from + journal).constData(), QFile::encodeName(to + journal).constData()) != 0)
        return false;
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

int MakeFileCatalogue(const QStringList& args) {
    QTextStream err(stderr);
    const QString target = args[1];
    const QString scratch = target + QStringLiteral(".new");
    const QString backup = target + QStringLiteral(".bak");
    const bool replacing = QFileInfo::exists(target);
    if (const QString why = WhyNotReplace(target, scratch); !why.isEmpty()) {
        err << "cannot replace " << target << ": " << why << "\n";
        return 1;
    }
    QFile::remove(scratch);
    QFile::remove(scratch + QStringLiteral("-journal"));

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
    QString error;
    if (ok && replacing && !TakeOver(target, scratch, &error)) {
        err << error << "\n";
        ok = false;
    }
    if (!ok) {
        QFile::remove(scratch);
        return 1;
    }
    if (replacing) {
        QFile::remove(backup);
        QFile::remove(backup + QStringLiteral("-journal"));
        if (!MoveWithJournal(target, backup)) {
            err << "cannot move " << target << " to " << backup << ": " << SystemError() << "\n";
            QFile::remove(scratch);
            return 1;
        }
    }
    if (::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData()) != 0) {
        err << "cannot move " << scratch << " to " << target << ": " << SystemError() << "\n";
        QFile::remove(scratch);
        if (replacing)
            MoveWithJournal(backup, target); // the catalogue as it was
        return 1;
    }
    return 0;
}

// Whether the program would take the file as its coil.server.
int CheckServerFile(const QString& path) {
    try {
        TfrmData::ReadServerFile(path);
    } catch (const ActionError& error) {
        QTextStream(stderr) << error.text() << "\n";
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
    if (args.size() == 3 && args[1] == QLatin1String("--check-server-file"))
        return CheckServerFile(args[2]);
    if (args.size() < 3 || args[1].startsWith(QLatin1String("--"))) {
        QTextStream(stderr) << "usage: mkcatalogue <catalogue file> <script.sql>...\n"
                               "       mkcatalogue --server <connection string> [--copy <catalogue file> [--merge] "
                               "[--decimal-separator . | ,]] [<script.sql>...]\n"
                               "       mkcatalogue --check-server-file <file>\n";
        return 2;
    }
    return MakeFileCatalogue(args);
}
