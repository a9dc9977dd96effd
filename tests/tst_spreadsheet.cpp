// Spreadsheets' CSV files as the plant's spreadsheets save them: the
// encodings told apart, the separators, quotes, the header's names and
// units, and the problems a file is refused for, with their rows.

#include "DecimalNumber.h"
#include "SpreadsheetCsv.h"

#include <QStringEncoder>
#include <QTest>

namespace {

// The columns a cable list has, as a caller asks for them.
QList<SheetColumn> CableColumns() {
    // Each entry gives a column's accepted header names, the units its header may carry, and
    // whether the column is required. The refusal cases show that only the first two columns, both
    // marked true, are reported as missing. The order of this list is the order of every row's
    // cells and of the present flags.
    return {
        {{QStringLiteral("型号规格"), QStringLiteral("型号")}, {}, true},
        {{QStringLiteral("外径"), QStringLiteral("电缆外径")}, {QStringLiteral("mm"), QStringLiteral("毫米")}, true},
        {{QStringLiteral("单重"), QStringLiteral("电缆单重")}, {QStringLiteral("kg/km")}, false},
        {{QStringLiteral("备注")}, {}, false},
    };
}

// Keeps the bytes exactly as written, so escaped bytes such as a byte order mark, or a byte that
// is invalid in UTF-8, reach the reader unchanged.
QByteArray Utf8(const char* text) {
    return QByteArray(text);
}

// Writes the byte order mark FF FE, then each UTF-16 code unit low byte first, so 'A' (0x0041)
// becomes 41 00. A character outside the basic plane is written as its two code units in turn.
QByteArray Utf16Le(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// The table as one text: a line for each row ("3|φ1200|40||"), then
// "present:" with a 1 or 0 for each column, or only its problems
// ("!3|reason"), so that a table of cases states everything it expects.
QString Shown(const SheetTable& table) {
    QStringList lines;
    // Cells come in the caller's column order, padded to its length, so a row holding two of four
    // columns ends in "||", as "2|KVV 4×1.5|11||" shows.
    for (const SheetRow& row : table.rows)
        lines << QString::number(row.line) + u'|' + row.cells.join(u'|');
    QString present;
    for (bool is : table.present)
        present += is ? u'1' : u'0';
    // The present line is written even when there are no rows, so a header-only file still shows
    // which columns it had.
    lines << QStringLiteral("present:") + present;
    // Problems come after the rows, each with the line it was found on; 0 stands for the file as a
    // whole, as in the empty and workbook cases.
    for (const SheetProblem& problem : table.problems)
        lines << u'!' + QString::number(problem.line) + u'|' + problem.reason;
    return lines.join(u'\n');
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner runs once for each row
// that partner adds.
class TestSpreadsheet : public QObject {
    Q_OBJECT

private slots:
    void readsSheet_data();
    void readsSheet();
    void refusesSheet_data();
    void refusesSheet();
    void everyEncodingReadsTheSame();
    void decimalSeparatorOfCell_data();
    void decimalSeparatorOfCell();
    void problemsText();
};

void TestSpreadsheet::readsSheet_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("shown");

    const QString allFour = QStringLiteral("2|YJV 3×240|52.5|9800|铠装\n3|KVV 4×1.5|11|180|\npresent:1111");
    QTest::newRow("UTF-8, comma") << Utf8(
                                         "型号规格,外径,单重,备注\r\nYJV 3×240,52.5,9800,铠装\r\nKVV 4×1.5,11,180,\r\n")
                                  << "UTF-8"
                                  << "," << allFour;
    // The same rows with a UTF-8 byte order mark, bare LF line ends and no line end after the last
    // row read to the same table, so the mark is dropped before the header is matched.
    QTest::newRow("UTF-8 with BOM") << Utf8("\xEF\xBB\xBF型号规格,外径,单重,备注\nYJV 3×240,52.5,9800,铠装\nKVV "
                                            "4×1.5,11,180,")
                                    << "UTF-8"
                                    << "," << allFour;
    // written as a Chinese spreadsheet saves it, byte for byte
    QTest::newRow("GB18030") << QByteArray("\xd0\xcd\xba\xc5\xb9\xe6\xb8\xf1,\xcd\xe2\xbe\xb6\r\nKVV 4\xa1\xc1"
                                           "1.5,11\r\n")
                             << "GB18030"
                             << "," << QStringLiteral("2|KVV 4×1.5|11||\npresent:1100");
    // With semicolons, decimal commas stay inside their cells as text ("52,5", "9800,25"); the
    // reader keeps them as they are.
    QTest::newRow("semicolon, decimal comma") << Utf8("型号规格;外径;单重\nYJV 3×240;52,5;9800,25\n") << "UTF-8"
                                              << ";" << QStringLiteral("2|YJV 3×240|52,5|9800,25|\npresent:1110");
    QTest::newRow("tab") << Utf8("型号规格\t外径\nKVV 4×1,5\t11,2\n") << "UTF-8"
                         << "\t" << QStringLiteral("2|KVV 4×1,5|11,2||\npresent:1100");
    QTest::newRow("sep= line names the separator") << Utf8("sep=;\r\n型号规格;外径\r\nA,B;3\r\n") << "UTF-8"
                                                   << ";" << QStringLiteral("2|A,B|3||\npresent:1100");
    // a name holding the separator, a quote and a line break: the row after
    // it is the spreadsheet's next row, whatever the lines of the file
    QTest::newRow("quoted fields")
        << Utf8("型号规格,外径,备注\n\"YJV, 3×240\",\"52,5\",\"说明\"\"铠装\"\"\n第二行\"\n\"KVV\"\"\"x,11,\"\"\n")
        << "UTF-8"
        << "," << QStringLiteral("2|YJV, 3×240|52,5||说明\"铠装\"\n第二行\n3|KVV\"x|11||\npresent:1101");
    // A quote that does not open a field is kept as an ordinary character.
    QTest::newRow("a quote inside a field that is not quoted") << Utf8("型号规格,外径\n12\" 盘,5\n") << "UTF-8"
                                                               << "," << QStringLiteral("2|12\" 盘|5||\npresent:1100");
    // Headers match in any order, and each row is rearranged into the asked order. The unasked 序号
    // column is dropped, and full-width brackets, full-width capital units and the asterisks
    // around a name still match.
    QTest::newRow("headers in any order, with units and marks")
        << Utf8("备注,单重 kg/km,外径（ＭＭ）,*型号规格*,序号\n铠装,9800,52.5,YJV,1\n") << "UTF-8"
        << "," << QStringLiteral("2|YJV|52.5|9800|铠装\npresent:1111");
    // A space inside a name, a unit given as an accepted alias such as 毫米, and capital units in
    // square brackets are all matched.
    QTest::newRow("units written after a slash, in brackets, or straight after")
        << Utf8("型号 规格,外径/毫米,电缆单重[KG/KM],备注(内部)\nA,1,2,3\n") << "UTF-8"
        << "," << QStringLiteral("2|A|1|2|3\npresent:1111");
    QTest::newRow("a unit written straight after the name") << Utf8("型号规格,外径mm\nA,1\n") << "UTF-8"
                                                            << "," << QStringLiteral("2|A|1||\npresent:1100");
    // A header that only begins with an accepted name is another column: 外径公差 is ignored and its
    // 0.2 is not read.
    QTest::newRow("a longer name is another column") << Utf8("型号规格,外径,外径公差\nA,1,0.2\n") << "UTF-8"
                                                     << "," << QStringLiteral("2|A|1||\npresent:1100");
    QTest::newRow("empty rows skipped, counted") << Utf8("\n,,\n型号规格,外径\n\nA,1\n , \nB,2,,\n") << "UTF-8"
                                                 << "," << QStringLiteral("5|A|1||\n7|B|2||\npresent:1100");
    // The rows 2,, and 3 hold nothing in any asked column, because 序号 is not asked for, so they
    // are skipped like blank lines.
    QTest::newRow("a row with nothing asked for is empty") << Utf8("序号,型号规格,外径\n1,A,2\n2,,\n3\n") << "UTF-8"
                                                           << "," << QStringLiteral("2|A|2||\npresent:1100");
    // A row shorter than the header is padded with empty cells, not refused.
    QTest::newRow("a row with fewer cells") << Utf8("型号规格,外径,单重\nA\n") << "UTF-8"
                                            << "," << QStringLiteral("2|A|||\npresent:1110");
    // A carriage return alone ends a line, and the last line needs no line end.
    QTest::newRow("line ends CR alone") << Utf8("型号规格,外径\rA,1\rB,2") << "UTF-8"
                                        << "," << QStringLiteral("2|A|1||\n3|B|2||\npresent:1100");
    // Leading and trailing spaces stay in the cells.
    QTest::newRow("cells kept as they stand") << Utf8("型号规格,外径\n  A  , 1 \n") << "UTF-8"
                                              << "," << QStringLiteral("2|  A  | 1 ||\npresent:1100");
    QTest::newRow("UTF-16, as a spreadsheet's Unicode text")
        << Utf16Le(QStringLiteral("型号规格\t外径\r\nYJV 3×240\t52.5\r\n")) << "UTF-16"
        << "\t" << QStringLiteral("2|YJV 3×240|52.5||\npresent:1100");
    // A header with no rows is no problem: the table is empty, but its present flags are set.
    QTest::newRow("only the header") << Utf8("型号规格,外径\n") << "UTF-8"
                                     << "," << QStringLiteral("present:1100");
}

void TestSpreadsheet::readsSheet() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, separator);
    QFETCH(QString, shown);
    const SheetTable table = ReadSpreadsheetCsv(bytes, CableColumns());
    QCOMPARE(Shown(table), shown);
    QCOMPARE(table.encoding, encoding);
    QCOMPARE(QString(table.separator), separator);
}

void TestSpreadsheet::refusesSheet_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << QByteArray() << QStringLiteral("present:0000\n!0|文件是空的，没有表头。");
    QTest::newRow("only blanks") << Utf8(" \r\n,,\r\n") << QStringLiteral("present:0000\n!0|文件是空的，没有表头。");
    QTest::newRow("a workbook") << QByteArray("PK\x03\x04\x14\x00", 6)
                                << QStringLiteral(
                                       "present:0000\n!0|这是表格程序的工作簿文件（.xlsx 或 .xls），不是 CSV "
                                       "文件：请在表格程序中把它“另存为”CSV 文件，再导入那个文件。");
    QTest::newRow("neither UTF-8 nor GB18030")
        << Utf8("型号规格,外径\nA,1\nB\xff,2\n")
        << QStringLiteral("present:0000\n!3|这一行的文字既不是 UTF-8 也不是 GB18030 编码，无法读取：请在表格程序中把文"
                          "件另存为“CSV UTF-8”文件。");
    // With a UTF-8 mark at the start, the reader does not try GB18030 for a bad line; it reports
    // that line, 2, instead.
    QTest::newRow("a BOM before what is not UTF-8")
        << Utf8("\xEF\xBB\xBF型号规格,外径\n\xcd\xe2,1\n")
        << QStringLiteral("present:0000\n!2|文件以 UTF-8 标记开头，但这一行不是有效的 UTF-8 文本。");
    QTest::newRow("UTF-16 with half a character")
        << QByteArray("\xFF\xFE\x41\x00\x41\xD8\x2C\x00", 8)
        << QStringLiteral("present:0000\n!0|文件以 UTF-16 标记开头，但其内容不是有效的 UTF-16 文本。");
    QTest::newRow("a NUL character") << QByteArray("a,b\nc\0d\n", 8)
                                     << QStringLiteral(
                                            "present:0000\n!2|这一行有代码为 0 的字符：这不是 CSV 文本文件。");
    QTest::newRow("required columns missing") << Utf8("线盘规格,单重\nA,1\n")
                                              << QStringLiteral("present:0000\n!1|表头中没有“型号规格”、“外径”列（表头"
                                                                "是文件中第一个非空的行）。");
    QTest::newRow("a title above the header") << Utf8("电缆目录\n型号规格,外径\nA,1\n")
                                              << QStringLiteral("present:0000\n!1|表头中没有“型号规格”、“外径”列（表头"
                                                                "是文件中第一个非空的行）。");
    QTest::newRow("another unit") << Utf8("\n型号规格,外径(cm),单重（t/km）\nA,1,2\n")
                                  << QStringLiteral(
                                         "present:0000\n!2|B列“外径(cm)”：外径的单位应为 mm，不是“cm”。\n!2|C列"
                                         "“单重（t/km）”：单重的单位应为 kg/km，不是“t/km”。");
    // 电缆外径 is an accepted name of the same column as 外径, so column C is refused as a duplicate of
    // B on the header's line.
    QTest::newRow("a column twice") << Utf8("型号规格,外径,电缆外径(mm)\nA,1,2\n")
                                    << QStringLiteral(
                                           "present:0000\n!1|C列“电缆外径(mm)”：与B列“外径”重复，都是外径。");
    // the good rows are read all the same, for the caller to check as well
    QTest::newRow("a decimal comma not quoted in a comma file")
        << Utf8("型号规格,外径,单重\nA,52,5,9800\nB,11,180\n\n\nC,1,2,3,4\n")
        << QStringLiteral(
               "3|B|11|180|\npresent:1110\n!2|这一行有 4 个单元格，而表头只有 3 列：用逗号分隔的文件中，含逗号"
               "的内容（如小数逗号 12,5）要放在引号里。\n!6|这一行有 5 个单元格，而表头只有 3 列：用逗号分隔的"
               "文件中，含逗号的内容（如小数逗号 12,5）要放在引号里。");
    QTest::newRow("more cells in a semicolon file")
        << Utf8("型号规格;外径\nA;1;2\n")
        << QStringLiteral("present:1100\n!2|这一行有 3 个单元格，而表头只有 2 "
                          "列。");
    QTest::newRow("a quote never closed") << Utf8("型号规格,外径\nA,1\n\"B,2\nC,3\n")
                                          << QStringLiteral("2|A|1||\npresent:1100\n!3|这一行的引号（\"）直到文件末尾都"
                                                            "没有配对的结束引号。");
}

void TestSpreadsheet::refusesSheet() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(Shown(ReadSpreadsheetCsv(bytes, CableColumns())), shown);
}

// The same list saved every way a spreadsheet saves it reads as the same rows.
void TestSpreadsheet::everyEncodingReadsTheSame() {
    // Builds the same list with a chosen separator. The note holding a comma is quoted in every
    // version, so it stays one cell whatever the separator.
    auto list = [](QChar separator) {
        return QStringLiteral("型号规格{s}外径(mm){s}单重 kg/km{s}备注\n\"YJV22-0.6/1kV 3×240+1×120\"{s}52.5{s}9800{s}"
                              "\"铠装, 多芯\"\nKVV 4×1.5{s}11{s}180{s}\n")
            .replace(QStringLiteral("{s}"), separator);
    };
    const QString expected = QStringLiteral("2|YJV22-0.6/1kV 3×240+1×120|52.5|9800|铠装, 多芯\n3|KVV 4×1.5|11|180|\n"
                                            "present:1111");
    // isValid is false when this Qt build cannot encode GB18030; checking it stops the test before
    // empty bytes are compared.
    QStringEncoder gb18030("GB18030");
    QVERIFY(gb18030.isValid());
    // Three separators times four encodings give twelve reads, and each must produce the same
    // table and report its separator.
    for (QChar separator : {u',', u';', u'\t'}) {
        const QString text = list(separator);
        for (const QByteArray& bytes : {text.toUtf8(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
                                        QByteArray(gb18030.encode(text)), Utf16Le(text)}) {
            const SheetTable table = ReadSpreadsheetCsv(bytes, CableColumns());
            QCOMPARE(Shown(table), expected);
            QCOMPARE(table.separator, separator);
        }
    }
}

// Each row gives a cell, the decimal separator SheetDecimalSeparator should find, and either the
// number read with it or SheetNumberProblem's text.
void TestSpreadsheet::decimalSeparatorOfCell_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("separator"); // empty: the reader will not guess
    QTest::addColumn<QString>("number");    // the number the program's rule reads with it, or the problem

    QTest::newRow("point") << "52.5"
                           << "." << QStringLiteral("52.5");
    QTest::newRow("comma") << "52,5"
                           << "," << QStringLiteral("52.5");
    QTest::newRow("comma with spaces") << " 0,95 "
                                       << "," << QStringLiteral("0.95");
    // A leading 0 before the comma rules out a thousands group, so 0,950 reads as 0.95.
    QTest::newRow("leading zero is no thousands") << "0,950"
                                                  << "," << QStringLiteral("0.95");
    // Four digits after the comma cannot be a thousands group, so 1,2000 reads as 1.2.
    QTest::newRow("four digits after the comma") << "1,2000"
                                                 << "," << QStringLiteral("1.2");
    QTest::newRow("comma and exponent") << "1,5e3"
                                        << "," << QStringLiteral("1500");
    QTest::newRow("whole") << "1200"
                           << "." << QStringLiteral("1200");
    // A non-zero digit followed by exactly three digits fits either reading, so no separator is
    // chosen and the message offers both, 1200 or 1.2.
    QTest::newRow("could be thousands") << "1,200"
                                        << ""
                                        << QStringLiteral(
                                               "中的逗号可能是小数点，也可能是千位分隔符：请写成 1200 或 1.2");
    QTest::newRow("could be thousands, negative")
        << "-12,500"
        << "" << QStringLiteral("中的逗号可能是小数点，也可能是千位分隔符：请写成 -12500 或 -12.5");
    // A separator is found here, the point, yet the number is refused for the comma before it.
    QTest::newRow("thousands and point") << "1,200.5"
                                         << "." << QStringLiteral("不是数字：数字中不能有千位分隔符");
    QTest::newRow("two commas") << "1,200,000"
                                << "," << QStringLiteral("不是数字：数字中不能有千位分隔符");
    QTest::newRow("letters") << "abc"
                             << "." << QStringLiteral("不是数字");
    QTest::newRow("unit") << "1200mm"
                          << "." << QStringLiteral("不是数字");
}

// When no separator is found, ParseDecimal is not called and only the problem text is compared.
// When one is found but parsing fails, the problem text is compared as well. Values print with 15
// significant digits, so 1,5e3 shows as 1500.
void TestSpreadsheet::decimalSeparatorOfCell() {
    QFETCH(QString, cell);
    QFETCH(QString, separator);
    QFETCH(QString, number);
    const QChar found = SheetDecimalSeparator(cell);
    QCOMPARE(found.isNull() ? QString() : QString(found), separator);
    const auto value = found.isNull() ? std::nullopt : ParseDecimal(cell, found);
    QCOMPARE(value ? QString::number(static_cast<double>(*value), 'g', 15) : SheetNumberProblem(cell), number);
}

void TestSpreadsheet::problemsText() {
    QList<SheetProblem> problems;
    for (int line = 2; line <= 13; ++line)
        problems << SheetProblem{line, QStringLiteral("外径“x%1”不是数字").arg(line)};
    QCOMPARE(SheetProblemsText(problems.mid(0, 2)), QStringLiteral("第2行：外径“x2”不是数字\n第3行：外径“x3”不是数字"));
    const QStringList lines = SheetProblemsText(problems, 10).split(u'\n');
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[9], QStringLiteral("第11行：外径“x11”不是数字"));
    QCOMPARE(lines[10], QStringLiteral("……另有 2 处错误。"));
    QCOMPARE(SheetProblemsText({{0, QStringLiteral("文件是空的，没有表头。")}}),
             QStringLiteral("文件是空的，没有表头。"));
}

QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
