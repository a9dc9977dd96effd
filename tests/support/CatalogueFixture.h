#pragma once

#include "CableFields.h"
#include "ReelRecord.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <utility>

class ServerSchema;
class TfrmData;

// A catalogue of one's own for a test, with reels added as the test needs
// them, read and checked through a connection of the fixture's own. It is
// kept where the test run says (RAVLEN_TEST_BACKEND):
//   file    coil.mdb in a temporary folder, made from the program's schema;
//   server  a schema of its own on the test server (RAVLEN_TEST_SERVER, a
//           libpq connection string), with coil.server in the temporary
//           folder naming it, so the program started there uses the server.
class CatalogueFixture {
public:
    // A reel's values as another program may have stored them: numbers, or
    // texts where a number belongs.
    struct Reel {
        QVariant name;
        QVariant wj; // flange diameter
        QVariant nj; // barrel diameter
        QVariant kd; // barrel width
        QVariant yl; // margin
        QVariant xs; // width coefficient
    };

    // With `withSchema` false the folder stays empty (no catalogue at all).
    explicit CatalogueFixture(bool withSchema = true);
    ~CatalogueFixture();

    // Whether this run's catalogues are on the server, and why a server run
    // cannot be made here (empty when it can, or when the run is on files).
    static bool OnServer();
    static QString ServerUnavailable();
    // For a test about the catalogue server alone: why it cannot run here
    // (not run against a server, or the server is unavailable); empty when
    // it can.
    static QString WhyNoServer();

    QString Dir() const { return m_dir.path(); }
    // Opens the catalogue through the program's data container, where this
    // run keeps it.
    void Open(TfrmData& data) const;
    QString DbPath() const;
    // Where the user's own settings (QSettings, user scope) are kept for the
    // program started on this catalogue: two programs started on the same
    // fixture, one after the other, are one user starting it twice.
    QString UserSettingsDir() const;

    // Adds a reel and returns its key: every value the user keeps that the
    // record holds (a null one stays null, as the table gives a new row).
    qint64 AddReel(const ReelRecord& reel);
    qint64 AddReel(const Reel& reel);
    qint64 AddReel(const QString& name, double wj, double nj, double kd, double yl, double xs);
    // Adds many reels in one transaction, in order.
    void AddReels(const QList<Reel>& reels);
    // Runs a statement; fails the test run on error.
    void Exec(const QString& sql);
    // One reel's stored row, column name to value; empty when there is none.
    QVariantMap ReadReel(qint64 key);
    QList<qint64> Keys();
    int ReelCount();

    // Adds a cable with every value the record holds; its key.
    qint64 AddCable(const CableRecord& cable);
    // Every cable's stored row in key order, column name (upper and lower
    // case as the table names it) to value.
    QList<QVariantMap> CableRows();
    // The rows a query returns, through the fixture's own connection.
    QList<QVariantMap> Rows(const QString& sql);

    // The catalogue file as one made before the reels' weights came: its
    // table without the columns FPZ and FZZ (nor FKC, which came after them),
    // and no reels.
    void UseTableWithoutWeights();
    // The catalogue file as one made after the weights, before the stock
    // came: its table without the column FKC, and no reels.
    void UseTableWithoutStock();
    // The lower-case names of the catalogue table's columns.
    QStringList Columns();

    // Writes arbitrary bytes as coil.mdb (a damaged catalogue).
    void WriteRawFile(const QByteArray& bytes);

    // The store's words for a statement on a table that is not there.
    QString MissingTableText() const;
    // On the server: the connection string of the fixture's catalogue, with
    // more of the server's settings as "-c name=value" options; its schema.
    QString ServerConnectionString(const QString& settings = {}) const;
    QString ServerSchemaName() const;
    // On the server: writes coil.server anew, saying `text`.
    void WriteServerFile(const QString& text);

    static QString SchemaPath();
    static QString ServerSchemaPath();
    static QString SampleReelsPath();

private:
    QSqlDatabase Db();
    // A row of the table with the values given (a null one left out) after
    // the columns given with their texts; its key.
    qint64 InsertRow(const QString& table, const QList<std::pair<const char*, FieldValue>>& values,
                     QStringList columns = {}, QStringList markers = {});
    QTemporaryDir m_dir;
    QString m_connection;
    std::unique_ptr<ServerSchema> m_server;
};
