#include "ServerCatalogueTool.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace {

// The columns a copy takes over, as both catalogues name them.
const char* const kColumns = "FItemID,FName,FWJ,FNJ,FKD,FYL,FXS,FModelID,FCS,FQS,FQtyBS,FQtyQR";
constexpr int kColumnCount = 12;

class Server {
public:
    explicit Server(const QString& connectionString)
        : m_conn(PQconnectdb(connectionString.toUtf8().constData()), PQfinish) {
        if (PQstatus(m_conn.get()) != CONNECTION_OK)
            m_error = QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed();
        else
            PQsetClientEncoding(m_conn.get(), "UTF8");
    }

    const QString& Error() const { return m_error; }

    // A statement or a whole script; false with the server's words in Error().
    bool Run(const QByteArray& sql, const std::vector<const char*>& values = {}) {
        PGresult* result = values.empty() ? PQexec(m_conn.get(), sql.constData())
                                          : PQexecParams(m_conn.get(), sql.constData(), int(values.size()), nullptr,
                                                         values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok)
            m_error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
        return ok;
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> m_conn;
    QString m_error;
};

// Every reel of the catalogue file, its values as text for the server (an
// empty optional for null). False with the reason when the file cannot be read.
bool ReadFile(const QString& path, std::vector<std::vector<std::optional<QByteArray>>>& reels, QString& error) {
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
        if (!db.open() || !query.exec(QStringLiteral("select %1 from t_ravlen order by FItemID").arg(kColumns))) {
            error = path + QStringLiteral(": ") + (db.isOpen() ? query.lastError() : db.lastError()).text();
            ok = false;
        }
        while (ok && query.next()) {
            std::vector<std::optional<QByteArray>> reel;
            for (int i = 0; i < kColumnCount; ++i) {
                const QVariant value = query.value(i);
                if (value.isNull())
                    reel.emplace_back();
                else if (value.typeId() == QMetaType::Double)
                    reel.emplace_back(QByteArray::number(value.toDouble(), 'g', 17));
                else
                    reel.emplace_back(value.toString().toUtf8());
            }
            reels.push_back(std::move(reel));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

int MakeServerCatalogue(const QStringList& arguments) {
    QTextStream err(stderr);
    const QString connection = arguments.value(0);
    QString copyFrom;
    QStringList scripts;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--copy") && i + 1 < arguments.size())
            copyFrom = arguments[++i];
        else
            scripts << arguments[i];
    }

    std::vector<std::vector<std::optional<QByteArray>>> reels;
    QString error;
    if (!copyFrom.isEmpty() && !ReadFile(copyFrom, reels, error)) {
        err << error << "\n";
        return 1;
    }
    Server server(connection);
    if (!server.Error().isEmpty()) {
        err << "cannot connect: " << server.Error() << "\n";
        return 1;
    }
    if (!server.Run("begin")) {
        err << server.Error() << "\n";
        return 1;
    }
    for (const QString& script : scripts) {
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly)) {
            err << script << ": " << file.errorString() << "\n";
            return 1;
        }
        if (!server.Run(file.readAll())) {
            err << script << ": " << server.Error() << "\n";
            return 1; // the connection goes, and the server undoes the transaction
        }
    }
    const QByteArray insert = QByteArray("insert into t_ravlen(") + kColumns +
                              ") values($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12)";
    for (const auto& reel : reels) {
        std::vector<const char*> values;
        for (const auto& value : reel)
            values.push_back(value ? value->constData() : nullptr);
        if (!server.Run(insert, values)) {
            err << copyFrom << ": the reel with the key " << reel[0].value_or("?") << ": " << server.Error() << "\n";
            return 1;
        }
    }
    // new reels made on the server get keys after the copied ones
    if (!reels.empty() &&
        !server.Run("select setval(pg_get_serial_sequence('t_ravlen','fitemid'), max(FItemID)) from t_ravlen")) {
        err << server.Error() << "\n";
        return 1;
    }
    if (!server.Run("commit")) {
        err << server.Error() << "\n";
        return 1;
    }
    if (!copyFrom.isEmpty())
        err << reels.size() << " reels copied from " << copyFrom << "\n";
    return 0;
}
