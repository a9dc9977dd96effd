#include "FileCatalogue.h"

#include "PlainInteger.h"
#include "ReelStatements.h"

namespace {

// A reel key text as the store compares it with FItemID: keys are plain
// decimal integers; anything else goes to the store as text.
FieldValue KeyValue(const QString& key) {
    if (const auto number = PlainInteger(key))
        return *number;
    return key;
}

const QString& FigureStatement(ReelFigure figure) {
    switch (figure) {
    case ReelFigure::Layers:
        return ReelSql::kStoreLayers;
    case ReelFigure::Turns:
        return ReelSql::kStoreTurns;
    case ReelFigure::LengthConservative:
        return ReelSql::kStoreLengthConservative;
    case ReelFigure::LengthNested:
        break;
    }
    return ReelSql::kStoreLengthNested;
}

} // namespace

FileCatalogue::FileCatalogue(CatalogueConnection& connection, CatalogueQuery& query) : CONN(connection), Q1(query) {}

void FileCatalogue::Use(const QString& statement) {
    Q1.Close();
    Q1.Clear();
    Q1.Add(statement);
}

void FileCatalogue::ListReels(const std::function<void(const ReelRecord& reel)>& each) {
    Use(ReelSql::kSelectAllReels);
    Q1.Open();
    for (; !Q1.Eof(); Q1.Next()) {
        each({Q1.Field("FItemID"), Q1.Field("FName"), Q1.Field("FWJ"), Q1.Field("FNJ"), Q1.Field("FKD"),
              Q1.Field("FYL"), Q1.Field("FXS")});
    }
    Q1.Close();
}

ReelRecord FileCatalogue::ReadReel(const QString& key) {
    Use(ReelSql::kSelectReel);
    Q1.Bind(":key", KeyValue(key));
    Q1.Open();
    ReelRecord reel{Q1.Field("FItemID"), Q1.Field("FName"), Q1.Field("FWJ"), Q1.Field("FNJ"),
                    Q1.Field("FKD"),     Q1.Field("FYL"),   Q1.Field("FXS")};
    Q1.Close();
    return reel;
}

StoredDimensions FileCatalogue::ReadDimensions(const QString& key) {
    Use(ReelSql::kSelectReel);
    Q1.Bind(":key", KeyValue(key));
    Q1.Open();
    StoredDimensions reel{Q1.Field("FWJ"), Q1.Field("FNJ"), Q1.Field("FKD"), Q1.Field("FYL"), Q1.Field("FXS")};
    Q1.Close();
    return reel;
}

void FileCatalogue::StoreFigure(ReelFigure figure, const FieldValue& value, const QString& key) {
    Use(FigureStatement(figure));
    Q1.Bind(":value", value);
    Q1.Bind(":key", KeyValue(key));
    Q1.ExecSQL();
    Q1.Close();
}

qint64 FileCatalogue::SelectByLength(WindingKind winding, const ReelTaker& takes) {
    const bool conservative = winding == WindingKind::Conservative;
    Use(conservative ? ReelSql::kSelectByLengthConservative : ReelSql::kSelectByLengthNested);
    Q1.Open();
    for (; !Q1.Eof(); Q1.Next()) {
        if (takes(Q1.Field("FItemID"), Q1.Field(conservative ? "FQtyBS" : "FQtyQR"))) {
            const qint64 key = FieldInteger(Q1.Field("FItemID"));
            Q1.Close();
            return key;
        }
    }
    Q1.Close();
    return 0;
}

void FileCatalogue::BindReel(const ReelValues& reel) {
    Q1.Bind(":name", reel.name);
    Q1.Bind(":wj", reel.flange);
    Q1.Bind(":nj", reel.barrel);
    Q1.Bind(":kd", reel.width);
    Q1.Bind(":yl", reel.margin);
    Q1.Bind(":xs", reel.coefficient);
}

void FileCatalogue::InsertReel(const ReelValues& reel) {
    Use(ReelSql::kInsertReel);
    BindReel(reel);
    Q1.ExecSQL();
    Q1.Close();
}

bool FileCatalogue::UpdateReel(const QString& key, const ReelValues& reel) {
    Use(ReelSql::kUpdateReel);
    BindReel(reel);
    Q1.Bind(":key", KeyValue(key));
    const int changed = Q1.ExecSQL();
    Q1.Close();
    return changed > 0;
}

void FileCatalogue::DeleteReel(const QString& key) {
    Use(ReelSql::kDeleteReel);
    Q1.Bind(":key", KeyValue(key));
    Q1.ExecSQL();
    Q1.Close();
}

void FileCatalogue::BeginRun(const QStringList&) {
    CONN.BeginTransaction();
}

bool FileCatalogue::CommitRun() {
    return CONN.Commit();
}

bool FileCatalogue::InRun() const {
    return CONN.InTransaction();
}
