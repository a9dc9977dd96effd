#pragma once

#include "ActionError.h"
#include "CatalogueStore.h"
#include "ReelResult.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// A reel of the grid a run winds: its grid row and its key text.
struct ListedReel {
    int row;
    QString key;
};

// A figure the run stored: the grid row of its reel, which figure, its text,
// and the value the catalogue keeps of it.
struct RunFigure {
    int row;
    ReelField figure;
    QString text;
    FieldValue stored;
};

// A reel the run wound whole: its grid row, its key, the values it was
// wound from, its weights as the run read them (empty: unknown), and the
// lengths it stored.
struct WoundReel {
    int row;
    qint64 key;
    ReelDimensions reel;
    std::optional<double> tare;      // kg
    std::optional<double> ratedLoad; // kg
    double conservative = 0;         // m
    double nested = 0;               // m
};

// A calculation run: for the cable diameter typed, every reel listed in the
// grid is read afresh from the catalogue, wound, and its four figures stored,
// all in one transaction, reel by reel and figure by figure in the order the
// program has always sent its statements (CalcLayers, CalcTurns,
// CalcLengthConservative, CalcLengthNested).
//
// A run that fails stops at the failing reel: the reels before it keep their
// new figures, and the failing one what it stored before the failure, when
// the store keeps them; the reels after it keep what they had. Figures() is
// what the catalogue then holds of the run.
class CalculationRun {
public:
    // `diameter` is the text typed, untrimmed, which has passed the diameter
    // check; `separator` the decimal separator it was typed with.
    CalculationRun(CatalogueStore& store, QString diameter, QChar separator);

    // One reel's figures: each reads the reel afresh, stores its figure and
    // returns its text. A floating-point failure, or a value that is no
    // number, raises ActionError before the figure is stored.
    QString CalcLayers(const QString& key);
    QString CalcTurns(const QString& key);
    QString CalcLengthConservative(const QString& key);
    // Stores the layer count and conservative length again first, and works
    // from their texts.
    QString CalcLengthNested(const QString& key);

    // Winds the listed reels, top to bottom. The transaction stays open for
    // a selection to choose in; Finish() ends it. Nothing listed: no
    // statement at all. On a failure the run keeps what it may (see above)
    // and raises the failure; when keeping fails too, TwofoldError.
    void Wind(const std::vector<ListedReel>& reels);
    // Makes the figures stay. False when the store had undone the run
    // itself: then nothing of it is anywhere.
    bool Finish();

    // The figures the store holds of the run (after Finish, or after a
    // failure), in the order they were worked out.
    const std::vector<RunFigure>& Figures() const { return m_figures; }
    // The reels wound whole, top to bottom.
    const std::vector<WoundReel>& Wound() const { return m_wound; }
    // Whether every listed reel was wound and the store keeps it all.
    bool Complete() const { return m_complete; }
    // The diameter the reels were wound with; none when it is no number
    // the reels can be wound with (beyond the double range).
    std::optional<double> Diameter() const;
    // The same, read as the routines read it: raises ActionError as they do.
    double CableDiameter();
    QChar Separator() const { return m_separator; }

private:
    // Reads the reel afresh (the fields asked for) and works out one figure of it.
    template <typename Work> QString Figure(ReelField field, const QString& key, ReelFieldSet read, Work work);
    void KeepAfterFailure(const ActionError& error);

    // A figure as last worked out, the value stored of it, and the values it
    // was worked out from.
    struct KnownFigure {
        bool known = false;
        ReelDimensions reel;
        WindingFigure figure;
        FieldValue stored;
        QString key; // the reel it was stored for last
    };
    // Whether the layer count and conservative length the run stored last
    // are the reel's, inside a run on a store that holds the run's reels:
    // read and stored again they would be the same.
    bool HeldFiguresOf(const QString& key) const;
    // Stores a figure worked out for the reel; raises its failure instead.
    void Store(ReelField field, const KnownFigure& known, const QString& key);
    // The figure of a field as the routine for it stored it last.
    const KnownFigure& Known(ReelField field) const { return m_known[static_cast<std::size_t>(field)]; }

    CatalogueStore& m_store;
    QString m_diameterText;
    QChar m_separator;
    std::optional<long double> m_diameter; // read from the text when first needed
    std::vector<RunFigure> m_figures;
    std::vector<WoundReel> m_wound;
    // the reel as last read: its values, and its weights as the catalogue keeps them
    struct LastRead {
        ReelDimensions reel;
        FieldValue tare;
        FieldValue ratedLoad;
    } m_lastRead;
    // The nested length reads the reel again for its layers and conservative
    // length: read back with the same values, a figure is not worked out
    // twice. By field.
    std::array<KnownFigure, kReelFieldCount> m_known;
    bool m_began = false;
    bool m_complete = false;
};
