-- Sample cables: common Chinese power and control cables, with outer
-- diameters (mm) and weights (kg/km) rounded from what makers' public
-- datasheets give for such cables. They are examples: replace them with the
-- figures of your own datasheets (see the README).
-- name, outer diameter, weight per km, kind for the bending rule, note
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-0.6/1kV 3×2.5', 11.5, 165, '多芯非铠装', '铜芯交联聚乙烯绝缘聚氯乙烯护套电力电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-0.6/1kV 4×16', 19.5, 820, '多芯非铠装', '铜芯交联聚乙烯绝缘聚氯乙烯护套电力电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-0.6/1kV 3×35+1×16', 24, 1450, '多芯非铠装', '铜芯交联聚乙烯绝缘聚氯乙烯护套电力电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-0.6/1kV 3×70+1×35', 30.5, 2800, '多芯非铠装', '铜芯交联聚乙烯绝缘聚氯乙烯护套电力电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-0.6/1kV 3×120+1×70', 38, 4700, '多芯非铠装', '铜芯交联聚乙烯绝缘聚氯乙烯护套电力电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-0.6/1kV 1×185', 23.5, 1900, '单芯非铠装', '铜芯交联聚乙烯绝缘聚氯乙烯护套电力电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV22-0.6/1kV 4×25', 27, 1700, '多芯铠装', '钢带铠装');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV22-0.6/1kV 3×95+1×50', 40, 4300, '多芯铠装', '钢带铠装');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV22-0.6/1kV 3×240+1×120', 56, 10800, '多芯铠装', '钢带铠装');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJLV-0.6/1kV 3×95+1×50', 38, 1600, '多芯非铠装', '铝芯交联聚乙烯绝缘聚氯乙烯护套电力电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('VV-0.6/1kV 3×50+1×25', 30, 2100, '多芯非铠装', '铜芯聚氯乙烯绝缘聚氯乙烯护套电力电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('VV22-0.6/1kV 3×150+1×70', 48, 6900, '多芯铠装', '钢带铠装');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-8.7/15kV 1×300', 40, 3600, '单芯非铠装', '铜带屏蔽中压电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-8.7/15kV 3×95', 58, 5000, '多芯非铠装', '铜带屏蔽中压电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV22-8.7/15kV 3×240', 78, 11800, '多芯铠装', '铜带屏蔽、钢带铠装中压电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV-26/35kV 1×400', 56, 5500, '单芯非铠装', '铜丝屏蔽高压电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('YJV62-26/35kV 1×630', 70, 9300, '单芯铠装', '非磁性金属带铠装');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('KVV-450/750V 10×1.5', 15, 300, '多芯非铠装', '控制电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('KVVP-450/750V 7×1.5', 14, 280, '多芯非铠装', '铜丝编织屏蔽控制电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('KVV22-450/750V 24×2.5', 25, 1200, '多芯铠装', '钢带铠装控制电缆');
INSERT INTO t_ravlen_cable (FName, FWJ, FDZ, FLX, FBZ) VALUES ('KVVP2-22-450/750V 14×1.5', 21, 650, '多芯铠装', '铜带屏蔽、钢带铠装控制电缆');
