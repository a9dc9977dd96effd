#include "ServerCatalogueTool.h"

#include "ActionError.h"
#include "CableStatements.h"
#include "CableValues.h"
#include "CheckedFloat.h"
#include "DecimalNumber.h"
#include "ReelFields.h"
#include "ReelStatements.h"
#include "ServerCatalogueCheck.h"
#include "ServerConnection.h"
#include "ServerStatements.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A reel of the catalogue file: its values in the order of its fields,
// each as COPY's text format writes it (\N for null).
struct FileReel {
    qint64 key = 0;
    std::vector<QByteArray> values;
    bool figures = false; // whether a calculation run left figures on it
};

// A cable of the catalogue file: its values in the order of its fields, as
// COPY's text format writes them, and its name.
struct FileCable {
    std::vector<QByteArray> values;
    QString name;
};

QByteArray CopyNumber(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<int>(result.ptr - buffer));
}

QByteArray CopyText(const QString& text) {
    QByteArray escaped;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Which decimal separator the file's texts use, where the tool was told.
enum class FileSeparator { Unknown, Point, Comma };

double AsServerNumber(long double value, bool& ok) {
    try {
        ok = true;
        return CheckedFloat::ToDouble(value);
    } catch (const ActionError&) {
        ok = false; // beyond what the server's column holds
        return 0;
    }
}

// How a text the file keeps in a number column reads.
struct TextReading {
    std::optional<double> value;
    // read both as a decimal comma and as a comma between thousands ("1,200")
    bool ambiguous = false;
    double asDecimalComma = 0;
    double asThousands = 0;
};

// A number the catalogue file keeps as text, such as "1200,5", is stored as
// the number the program reads in it: by its decimal-number rule with a
// point or with a comma as the separator. The rule takes no other separator
// than the one it is given, so no text reads as two different numbers that
// way; but a comma followed by exactly three digits after a group of one to
// three ("1,200") may as well be a spreadsheet's comma between thousands.
// Such a text is read only where the tool was told the file's separator: a
// comma, or a point, with commas then between thousands.
TextReading TextNumber(const QString& text, FileSeparator separator) {
    static const QRegularExpression kOneThousandsComma(QStringLiteral("^ *[+-]?[1-9][0-9]{0,2},[0-9]{3} *$"));
    static const QRegularExpression kThousandsCommas(
        QStringLiteral("^ *[+-]?[1-9][0-9]{0,2}(,[0-9]{3})+(\\.[0-9]*)? *$"));
    TextReading reading;
    bool ok = false;
    if (separator == FileSeparator::Point && kThousandsCommas.match(text).hasMatch()) {
        if (const auto value = ParseDecimal(QString(text).remove(u','), u'.')) {
            const double number = AsServerNumber(*value, ok);
            if (ok)
                reading.value = number;
        }
        return reading;
    }
    if (separator == FileSeparator::Unknown && kOneThousandsComma.match(text).hasMatch()) {
        const auto decimal = ParseDecimal(text, u',');
        const auto thousands = ParseDecimal(QString(text).remove(u','), u'.');
        if (decimal && thousands) {
            reading.ambiguous = true;
            reading.asDecimalComma = AsServerNumber(*decimal, ok);
            reading.asThousands = AsServerNumber(*thousands, ok);
            return reading;
        }
    }
    for (const QChar rule : {u'.', u','}) {
        if (const auto value = ParseDecimal(text, rule)) {
            const double number = AsServerNumber(*value, ok);
            if (ok)
                reading.value = number;
            return reading;
        }
    }
    return reading;
}

// A value of the file as COPY's text format writes it (\N for null); none,
// with the reason in `error`, for a text in a number column that no number
// reads in, or that reads as two. `row` says what the row holds ("reel"),
// `key` its key, `column` the column's name; a text read as a number gets a
// line in `texts`.
struct Copier {
    const QString& path;
    FileSeparator separator;
    QStringList& texts;
    QString& error;

    std::optional<QByteArray> operator()(const QVariant& value, FieldKind kind, const char* row, qint64 key,
                                         const char* column) const {
        if (value.isNull())
            return QByteArray("\\N");
        if (kind == FieldKind::Key)
            return QByteArray::number(value.toLongLong());
        if (kind == FieldKind::Text)
            return CopyText(value.toString());
        if (value.typeId() != QMetaType::QString)
            return CopyNumber(value.toDouble());
        const QString text = value.toString();
        const QString where = QStringLiteral("the %1 with the key %2 holds '%3' in %4")
                                  .arg(QLatin1String(row), QString::number(key), text, QLatin1String(column));
        const TextReading reading = TextNumber(text, separator);
        if (reading.ambiguous) {
            error = QStringLiteral("%1: %2, which reads as %3 with a decimal comma and as %4 with a comma between "
                                   "thousands; give --decimal-separator , or --decimal-separator . to say which the "
                                   "file uses")
                        .arg(path, where, QString::fromLatin1(CopyNumber(reading.asDecimalComma)),
                             QString::fromLatin1(CopyNumber(reading.asThousands)));
            return std::nullopt;
        }
        if (!reading.value) {
            error = QStringLiteral("%1: %2, which is no number; correct it in the file first").arg(path, where);
            return std::nullopt;
        }
        const QByteArray copied = CopyNumber(*reading.value);
        texts << QStringLiteral("%1 %2, %3: '%4' read as %5")
                     .arg(QLatin1String(row), QString::number(key), QLatin1String(column), text,
                          QString::fromLatin1(copied));
        return copied;
    }
};

// Every reel and every cable of the catalogue file, and a line for each text
// it turned into a number. False with the reason when the file cannot be read, or holds a
// value the server's columns cannot take.
bool ReadFile(const QString& path, FileSeparator separator, std::vector<FileReel>& reels,
              std::vector<FileCable>& cables, QStringList& texts, QString& error) {
    if (!QFile::exists(path)) {
        error = path + QStringLiteral(": no such file");
        return false;
    }
    const QString name = QStringLiteral("mkcatalogue-copy");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        // a file made before some columns came lacks them: they go as null
        ReelFieldSet kept = ReelFieldSet::All();
        if (db.open() && query.exec(ReelSql::kTableColumns)) {
            QStringList names;
            while (query.next())
                names << query.value(0).toString();
            kept = ReelSql::FieldsKeptIn(names);
        }
        QStringList selected;
        for (const ReelFieldInfo& field : kReelFields)
            selected << (kept.Contains(field.field) ? QString::fromLatin1(field.name) : QStringLiteral("null"));
        const QString columns = selected.join(u',');
        if (!db.isOpen() || !query.exec(QStringLiteral("select %1 from t_ravlen order by FItemID").arg(columns))) {
            error = path + QStringLiteral(": ") + (db.isOpen() ? query.lastError() : db.lastError()).text();
            ok = false;
        }
        const Copier copy{path, separator, texts, error};
        while (ok && query.next()) {
            FileReel reel;
            reel.key = query.value(static_cast<int>(ReelField::Key)).toLongLong();
            for (const ReelFieldInfo& column : kReelFields) {
                const QVariant value = query.value(static_cast<int>(column.field));
                const std::optional<QByteArray> copied = copy(value, column.kind, "reel", reel.key, column.name);
                if (!copied) {
                    ok = false;
                    break;
                }
                if (column.writer == WrittenBy::Calculation && !value.isNull())
                    reel.figures = true;
                reel.values.push_back(*copied);
            }
            if (ok)
                reels.push_back(std::move(reel));
        }
        // the cables, where the file has them (one made before they came has none)
        if (ok && query.exec(CableSql::kTableThere) && query.next() && query.value(0).toInt() > 0 &&
            !query.exec(CableSql::kList + QStringLiteral(" order by FItemID"))) {
            error = path + QStringLiteral(": ") + query.lastError().text();
            ok = false;
        }
        while (ok && query.isSelect() && query.next()) {
            FileCable cable;
            cable.name = query.value(static_cast<int>(CableField::Name)).toString();
            const qint64 key = query.value(static_cast<int>(CableField::Key)).toLongLong();
            for (const CableFieldInfo& column : kCableFields) {
                const std::optional<QByteArray> copied =
                    copy(query.value(static_cast<int>(column.field)), column.kind, "cable", key, column.name);
                if (!copied) {
                    ok = false;
                    break;
                }
                cable.values.push_back(*copied);
            }
            if (ok)
                cables.push_back(std::move(cable));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A row of COPY's text format: the values from `from` on, tab between them.
QByteArray CopyRow(std::vector<QByteArray>::const_iterator from, std::vector<QByteArray>::const_iterator to) {
    QByteArray row;
    for (auto value = from; value != to; ++value) {
        if (value != from)
            row += '\t';
        row += *value;
    }
    return row + '\n';
}

QByteArray CopyRows(const std::vector<FileReel>& reels) {
    QByteArray rows;
    for (const FileReel& reel : reels)
        rows += CopyRow(reel.values.begin(), reel.values.end());
    return rows;
}

// Copies the file's cables into the server's catalogue: with their keys
// into one that has no cables; with --merge into one that has, with the keys
// the server gives, leaving out those whose names it has (the names left out
// are returned). Raises ActionError when the server has cables and no merge
// was asked for.
QStringList CopyCables(ServerConnection& server, const std::vector<FileCable>& cables, bool merge) {
    if (cables.empty())
        return {};
    const qint64 there = server.Exec(CableServerSql::kCountCables).Field(0, 0).integer();
    if (there == 0) {
        QByteArray rows;
        for (const FileCable& cable : cables)
            rows += CopyRow(cable.values.begin(), cable.values.end());
        server.CopyIn(CableServerSql::kCopyCables.constData(), rows);
        server.Exec(CableServerSql::kFollowLargestKey);
        return {};
    }
    if (!merge)
        throw ActionError(QStringLiteral("the catalogue on the server holds %1 cables already; give --merge to add "
                                         "the file's cables to them")
                              .arg(there));
    QSet<QString> names;
    const ServerResult named = server.Exec(CableServerSql::kNames.constData());
    for (int row = 0; row < named.Rows(); ++row)
        names.insert(CableNameKey(named.Field(row, 1).text()));
    QStringList leftOut;
    QByteArray rows;
    for (const FileCable& cable : cables) {
        if (names.contains(CableNameKey(cable.name))) {
            leftOut << cable.name;
            continue;
        }
        // the values without the key, which the server gives
        rows += CopyRow(cable.values.begin() + 1, cable.values.end());
    }
    if (!rows.isEmpty())
        server.CopyIn(CableServerSql::kCopyNewCables.constData(), rows);
    return leftOut;
}

QByteArray KeyArray(const std::vector<FileReel>& reels) {
    QByteArray array = "{";
    for (const FileReel& reel : reels) {
        if (array.size() > 1)
            array += ',';
        array += QByteArray::number(reel.key);
    }
    return array + '}';
}

} // namespace

int MakeServerCatalogue(const QStringList& arguments) {
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QString connection = arguments.value(0);
    QString copyFrom;
    bool merge = false;
    FileSeparator separator = FileSeparator::Unknown;
    QStringList scripts;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--copy") && i + 1 < arguments.size()) {
            copyFrom = arguments[++i];
        } else if (arguments[i] == QLatin1String("--merge")) {
            merge = true;
        } else if (arguments[i] == QLatin1String("--decimal-separator") && i + 1 < arguments.size()) {
            const QString given = arguments[++i];
            if (given != QLatin1String(".") && given != QLatin1String(",")) {
                err << "--decimal-separator takes . or ,\n";
                return 2;
            }
            separator = given == QLatin1String(".") ? FileSeparator::Point : FileSeparator::Comma;
        } else {
            scripts << arguments[i];
        }
    }
    if ((merge || separator != FileSeparator::Unknown) && copyFrom.isEmpty()) {
        err << "--merge and --decimal-separator go with --copy\n";
        return 2;
    }

    ServerSettings settings;
    try {
        // a password on the command line is there for everyone who runs ps
        settings = ServerSettings::FromText(connection, "mkcatalogue");
    } catch (const ActionError& error) {
        err << error.text() << "\n";
        return 2;
    }
    std::vector<FileReel> reels;
    std::vector<FileCable> cables;
    QStringList texts;
    QString error;
    if (!copyFrom.isEmpty() && !ReadFile(copyFrom, separator, reels, cables, texts, error)) {
        err << error << "\n";
        return 1;
    }

    ServerConnection server;
    try {
        server.Open(settings);
    } catch (const ActionError& failure) {
        err << "cannot connect: " << failure.text() << "\n";
        return 1;
    }
    QString doing;
    QStringList leftOut; // the file's cables whose names the server has
    try {
        // the scripts and the copy are one transaction: if anything fails,
        // the connection goes and the server undoes all of it
        server.Exec(ServerSql::kBegin);
        for (const QString& script : scripts) {
            doing = script;
            QFile file(script);
            if (!file.open(QIODevice::ReadOnly))
                throw ActionError(file.errorString());
            server.ExecScript(file.readAll());
        }
        doing = QStringLiteral("the catalogue on the server");
        CheckServerCatalogue(server);
        if (!copyFrom.isEmpty()) {
            doing = copyFrom;
            const qint64 there = server.Exec(ServerSql::kCountReels).Field(0, 0).integer();
            if (there > 0 && !merge)
                throw ActionError(QStringLiteral("the catalogue on the server holds %1 reels already; give --merge "
                                                 "to add the file's reels to them")
                                      .arg(there));
            const ServerResult taken = server.Exec(ServerSql::kTakenKeys, {KeyArray(reels)});
            if (taken.Rows() > 0) {
                QStringList keys;
                for (int row = 0; row < taken.Rows() && row < 20; ++row)
                    keys << QString::number(taken.Field(row, 0).integer());
                throw ActionError(QStringLiteral("%1 of the file's keys are taken on the server already: %2%3")
                                      .arg(taken.Rows())
                                      .arg(keys.join(QStringLiteral(", ")),
                                           taken.Rows() > keys.size() ? QStringLiteral(" ...") : QString()));
            }
            server.CopyIn(ServerSql::kCopyReels.constData(), CopyRows(reels));
            // new reels made on the server get keys after the copied ones,
            // and never one the server gave before
            if (!reels.empty())
                server.Exec(ServerSql::kFollowLargestKey);
            leftOut = CopyCables(server, cables, merge);
        }
        doing.clear();
        server.Exec(ServerSql::kCommit);
    } catch (const ActionError& failure) {
        err << (doing.isEmpty() ? QString() : doing + QStringLiteral(": ")) << failure.text() << "\n";
        return 1;
    }
    if (!copyFrom.isEmpty()) {
        qint64 largest = reels.empty() ? 0 : reels.front().key;
        int withFigures = 0;
        for (const FileReel& reel : reels) {
            largest = std::max(largest, reel.key);
            withFigures += reel.figures;
        }
        out << reels.size() << " reels copied from " << copyFrom << "; largest key " << largest << "; " << withFigures
            << " of them with figures of a calculation run\n";
        if (!cables.empty()) {
            out << (cables.size() - static_cast<std::size_t>(leftOut.size())) << " cables copied";
            if (!leftOut.isEmpty())
                out << "; " << leftOut.size() << " left as the server has them: " << leftOut.join(QStringLiteral(", "));
            out << "\n";
        }
        // a text read as a number is worth a look: the file's own program
        // read it with its user's separator
        if (!texts.isEmpty())
            out << texts.size() << (texts.size() == 1 ? " text read as a number:\n" : " texts read as numbers:\n")
                << texts.join(u'\n') << "\n";
    }
    return 0;
}
