-- The reel catalogue: one row per cable reel (drum).
-- Dimensions in mm; FXS is the share of the barrel width usable for turns.
-- FCS, FQS, FQtyBS and FQtyQR hold the figures of the last calculation run
-- (layers, turns per layer, conservative and nested length in m).
-- FPZ is the reel's own weight (tare) and FZZ the load it is rated to carry,
-- both in kg; either may be unknown (null). FKC is how many reels of this type
-- the plant has on hand, a whole number; unknown (null) when not counted.
CREATE TABLE t_ravlen (
    FItemID  INTEGER PRIMARY KEY AUTOINCREMENT CHECK (FItemID <> 0),
    FName    TEXT,
    FWJ      REAL,
    FNJ      REAL,
    FKD      REAL,
    FYL      REAL,
    FXS      REAL,
    FModelID TEXT,
    FCS      REAL,
    FQS      REAL,
    FQtyBS   REAL,
    FQtyQR   REAL,
    FPZ      REAL,
    FZZ      REAL,
    FKC      REAL
);

-- The cables the plant makes, which the main window fills the cable's
-- figures from: the type and size as the plant writes it (unique, whatever
-- its letters' case), the outer diameter in mm, the weight in kg/km (may be
-- unknown), the kind the bending rule goes by (may be unknown) and a note.
CREATE TABLE t_ravlen_cable (
    FItemID INTEGER PRIMARY KEY AUTOINCREMENT CHECK (FItemID <> 0),
    FName TEXT NOT NULL CHECK (FName <> ''),
    FWJ REAL NOT NULL CHECK (FWJ > 0),
    FDZ REAL CHECK (FDZ >= 0),
    FLX TEXT CHECK (FLX IN ('单芯铠装', '单芯非铠装', '多芯铠装', '多芯非铠装')),
    FBZ TEXT
);
CREATE UNIQUE INDEX t_ravlen_cable_name ON t_ravlen_cable (lower(FName));
