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
// wound from, its weights and stock as the run read them (empty: unknown),
// and the figures it stored: the layers and the two lengths.
struct WoundReel {
    int row;
    qint64 key;
    ReelDimensions reel;
    std::optional<double> tare;      // kg
    std::optional<double> ratedLoad; // kg
    double conservative = 0;         // m
    double nested = 0;               // m
    double layers = 0;
    std::optional<double> stock{}; // reels on hand

    double Length(WindingKind winding) const { return winding == WindingKind::Conservative ? conservative : nested; }
};

// A calculation run: for the cable diameter typed, every reel listed in the
// grid is read afresh from the catalogue, wound, and its four figures stored,
// all in one transaction, reel by reel and figure by figure (CalcLayers,
// CalcTurns, CalcLengthConservative, CalcLengthNested).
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
    // Works out the layer count and conservative length again (which read
    // the reel and store their figures again), and builds on their texts.
    QString CalcLengthNested(const QString& key);

    // Winds the listed reels, top to bottom. The transaction stays open for
    // a selection to choose in; Finish() ends it. Nothing listed: no
    // statement at all. On a failure the run keeps what it may (see above)
    // and raises the failure; when keeping fails too, TwofoldError.
    void Wind(const std::vector<ListedReel>& reels);
    // Makes the figures stay. False when the store had undone the run
    // itself: then nothing of it is anywhere. When keeping them fails (a
    // lock not granted in time, the user giving up the wait), nothing of the
    // run is anywhere either, Figures() is empty, and the failure is raised.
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
    // The diameter's text as it was typed for this run.
    const QString& DiameterText() const { return m_diameterText; }

private:
    // Reads the reel afresh (the fields asked for), works out one figure of
    // it, stores it and returns its text.
    template <typename Work> QString Figure(ReelField field, const QString& key, ReelFieldSet read, Work work);
    // Stores a figure worked out for the reel and keeps it as the routine's
    // last; raises its failure instead.
    QString Store(ReelField field, const WindingFigure& figure, const QString& key);
    void KeepAfterFailure(const ActionError& error);
    // The figure a routine stored last, and the value stored of it.
    struct Stored {
        WindingFigure figure;
        FieldValue value;
    };
    const Stored& Last(ReelField field) const { return m_last[static_cast<std::size_t>(field)]; }

    CatalogueStore& m_store;
    QString m_diameterText;
    QChar m_separator;
    std::optional<long double> m_diameter; // read from the text when first needed
    std::vector<RunFigure> m_figures;
    std::vector<WoundReel> m_wound;
    // the reel as last read: its values, and its weights and stock as the catalogue keeps them
    ReelDimensions m_lastReel;
    FieldValue m_lastTare;
    FieldValue m_lastRatedLoad;
    FieldValue m_lastStock;
    std::array<Stored, kReelFieldCount> m_last;
    bool m_began = false;
    bool m_complete = false;
};
