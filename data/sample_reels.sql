-- Sample reels: common steel and wooden cable drum sizes.
-- name, flange diameter, barrel diameter, barrel width, winding margin, width coefficient,
-- and for wooden drums of these sizes an estimated tare and rated load in kg (see the README)
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ630',  630,  315,  355, 30, 0.95, '0', 15, 200);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ800',  800,  400,  500, 40, 0.95, '0', 30, 450);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ1000', 1000, 500,  600, 50, 0.95, '0', 55, 800);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ1200', 1200, 600,  700, 50, 0.95, '0', 85, 1300);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ1400', 1400, 710,  750, 60, 0.95, '0', 125, 1900);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ1600', 1600, 800,  900, 60, 0.95, '0', 185, 2800);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ1800', 1800, 900,  1000, 70, 0.92, '0', 255, 3800);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ2000', 2000, 1000, 1120, 80, 0.92, '0', 350, 5250);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ2200', 2200, 1200, 1180, 80, 0.9,  '0', 460, 6900);
INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID, FPZ, FZZ) VALUES ('φ2500', 2500, 1400, 1400, 100, 0.9, '0', 675, 10100);
