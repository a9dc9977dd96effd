#include "SpreadsheetCsv.h"

#include "TrimmedText.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace {

// ---- the file's bytes as text

struct Decoded {
    QString text;
    QString encoding;
    std::optional<SheetProblem> problem;
};

using MakeDecoder = std::function<QStringDecoder()>;

QStringDecoder Utf8Decoder() {
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
}

QStringDecoder Gb18030Decoder() {
    // Qt reads GB18030 through ICU, which Debian's Qt is built with
    return QStringDecoder("GB18030", QStringConverter::Flag::Stateless);
}

std::optional<QString> DecodedWith(const MakeDecoder& make, QByteArrayView bytes) {
    QStringDecoder decoder = make();
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The line of the first bytes the decoder refuses (neither UTF-8 nor GB18030
// has a line feed inside a character), 0 when it refuses none.
int FirstRefusedLine(const MakeDecoder& make, const QByteArray& bytes) {
    int line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (!DecodedWith(make, QByteArrayView(bytes).sliced(start, end - start)))
            return line;
        start = end + 1;
    }
    return 0;
}

// Whether every surrogate of the text is one of a pair: Qt's UTF-16 decoder
// lets a lone one through, which no catalogue could store.
bool WholeCharacters(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

SheetProblem FileProblem(int line, const QString& reason) {
    return {line, reason};
}

Decoded Decode(const QByteArray& bytes) {
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return {{},
                {},
                FileProblem(0, QStringLiteral("这是表格程序的工作簿文件（.xlsx 或 .xls），不是 CSV 文件：请在表格程序中"
                                              "把它“另存为”CSV 文件，再导入那个文件。"))};
    const bool littleEndian16 = bytes.startsWith("\xFF\xFE");
    if (littleEndian16 || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(littleEndian16 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        if (decoder.hasError() || !WholeCharacters(text))
            return {{}, {}, FileProblem(0, QStringLiteral("文件以 UTF-16 标记开头，但其内容不是有效的 UTF-16 文本。"))};
        return {text, QStringLiteral("UTF-16"), std::nullopt};
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArray rest = bytes.sliced(3);
        if (auto text = DecodedWith(Utf8Decoder, rest))
            return {*text, QStringLiteral("UTF-8"), std::nullopt};
        return {{},
                {},
                FileProblem(FirstRefusedLine(Utf8Decoder, rest),
                            QStringLiteral("文件以 UTF-8 标记开头，但这一行不是有效的 UTF-8 文本。"))};
    }
    if (auto text = DecodedWith(Utf8Decoder, bytes))
        return {*text, QStringLiteral("UTF-8"), std::nullopt};
    if (!Gb18030Decoder().isValid())
        return {
            {},
            {},
            FileProblem(0, QStringLiteral("文件不是 UTF-8 编码，而本机无法读取 GB18030 编码：请在表格程序中把它另存为"
                                          "“CSV UTF-8”文件。"))};
    if (auto text = DecodedWith(Gb18030Decoder, bytes))
        return {*text, QStringLiteral("GB18030"), std::nullopt};
    return {
        {},
        {},
        FileProblem(FirstRefusedLine(Gb18030Decoder, bytes),
                    QStringLiteral("这一行的文字既不是 UTF-8 也不是 GB18030 编码，无法读取：请在表格程序中把文件另存为"
                                   "“CSV UTF-8”文件。"))};
}

// ---- records and fields

bool IsBlank(QStringView text) {
    return TrimmedText(text).isEmpty();
}

bool IsLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

constexpr std::array<char16_t, 3> kSeparators = {u',', u';', u'\t'};

// The separator the first row that is not empty holds most of outside
// quotes (of equal counts the comma, then the semicolon); the comma when
// it holds none.
QChar DetectSeparator(QStringView text) {
    std::array<int, kSeparators.size()> counts{};
    bool quoted = false;
    bool filled = false;
    for (QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            filled = true;
        } else if (quoted) {
            continue;
        } else if (IsLineEnd(c)) {
            if (filled)
                break;
            counts = {}; // a row of separators alone is an empty row
        } else if (const auto* at = std::find(kSeparators.begin(), kSeparators.end(), c.unicode());
                   at != kSeparators.end()) {
            ++counts[static_cast<std::size_t>(at - kSeparators.begin())];
        } else if (c.unicode() > 32) {
            filled = true;
        }
    }
    std::size_t most = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        if (counts[i] > counts[most])
            most = i;
    }
    return counts[most] > 0 ? QChar(kSeparators[most]) : QChar(u',');
}

// A first line "sep=;" names the separator, as spreadsheets write it; its
// length, line end included, or 0 where there is none.
qsizetype SeparatorLine(QStringView text, QChar& separator) {
    if (text.size() < 5 || !text.startsWith(u"sep=", Qt::CaseInsensitive))
        return 0;
    if (text.size() > 5 && !IsLineEnd(text[5]))
        return 0;
    separator = text[4];
    if (IsLineEnd(separator) || separator == u'"')
        return 0;
    qsizetype length = 5;
    if (length < text.size() && text[length] == u'\r')
        ++length;
    if (length < text.size() && text[length] == u'\n')
        ++length;
    return length;
}

struct Record {
    int line = 0;
    QStringList cells;
};

// Splits the text into records, numbered from 1 as a spreadsheet numbers its
// rows. A field is quoted when it starts with a double quote; inside, two
// double quotes are one, and separators and line breaks are its own. What
// follows a closing quote up to the separator is taken as it stands, and so
// is a double quote inside a field that is not quoted, as spreadsheets do.
std::optional<SheetProblem> SplitRecords(QStringView text, QChar separator, QList<Record>& records) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    Record record{1, {}};
    while (true) {
        QString cell;
        if (i < n && text[i] == u'"') {
            ++i;
            while (true) {
                const qsizetype quote = text.indexOf(u'"', i);
                if (quote < 0)
                    return SheetProblem{record.line,
                                        QStringLiteral("这一行的引号（\"）直到文件末尾都没有配对的结束引号。")};
                cell += text.sliced(i, quote - i);
                i = quote + 1;
                if (i < n && text[i] == u'"') {
                    cell += u'"';
                    ++i;
                    continue;
                }
                break;
            }
        }
        const qsizetype start = i;
        while (i < n && text[i] != separator && !IsLineEnd(text[i]))
            ++i;
        cell += text.sliced(start, i - start);
        record.cells << cell;
        if (i < n && text[i] == separator) {
            ++i;
            continue;
        }
        records << record;
        if (i >= n)
            return std::nullopt;
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++i;
        if (i >= n)
            return std::nullopt;
        record = Record{record.line + 1, {}};
    }
}

// ---- the header

// "A" for the first column, "AA" after "Z", as spreadsheets name them.
QString ColumnLetters(qsizetype index) {
    QString letters;
    for (qsizetype number = index + 1; number > 0; number = (number - 1) / 26)
        letters.prepend(QChar(u'A' + static_cast<char16_t>((number - 1) % 26)));
    return letters;
}

// A header or unit as it is compared: compatibility forms folded (full-width
// letters and brackets to their plain forms), case folded, without spaces,
// without '*' at either end.
QString Folded(QStringView text) {
    const QString normal = text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    QString folded;
    folded.reserve(normal.size());
    for (QChar c : normal) {
        if (!c.isSpace() && c.unicode() > 32)
            folded += c;
    }
    while (folded.startsWith(u'*'))
        folded.remove(0, 1);
    while (folded.endsWith(u'*'))
        folded.chop(1);
    return folded;
}

constexpr std::array<std::pair<char16_t, char16_t>, 4> kBrackets = {
    {{u'(', u')'}, {u'[', u']'}, {u'【', u'】'}, {u'〔', u'〕'}}};
constexpr std::u16string_view kUnitLeads = u"/,:_-|";

// What a header cell says about a column asked for.
struct HeaderMatch {
    bool matches = false;
    qsizetype nameLength = 0;
    QString wrongUnit; // the unit it names, where the column has other units
};

HeaderMatch MatchHeader(const QString& header, const QStringList& names, const QStringList& units) {
    HeaderMatch best;
    for (const QString& name : names) {
        if (name.isEmpty() || !header.startsWith(name) || name.size() < best.nameLength)
            continue;
        const QStringView rest = QStringView(header).sliced(name.size());
        std::optional<QString> unit; // what the header says after the name: a unit or a note
        if (rest.isEmpty()) {
            best = {true, name.size(), {}};
            continue;
        }
        for (const auto& [open, close] : kBrackets) {
            if (rest.size() >= 2 && rest.front() == QChar(open) && rest.back() == QChar(close))
                unit = rest.sliced(1, rest.size() - 2).toString();
        }
        if (!unit && kUnitLeads.find(rest.front().unicode()) != std::u16string_view::npos)
            unit = rest.sliced(1).toString();
        if (!unit) {
            // a unit written straight after the name; anything else makes
            // another column ("外径公差" is not "外径")
            if (units.contains(rest.toString()))
                best = {true, name.size(), {}};
            continue;
        }
        const bool right = units.isEmpty() || units.contains(*unit);
        best = {true, name.size(), right ? QString() : *unit};
    }
    return best;
}

QStringList FoldedAll(const QStringList& texts) {
    QStringList folded;
    for (const QString& text : texts)
        folded << Folded(text);
    return folded;
}

QString Quoted(QStringView text) {
    return u'“' + text.toString() + u'”';
}

// Which column of the file each column asked for is (-1: none), or what is
// wrong with the header.
QList<SheetProblem> ReadHeader(const Record& header, const QList<SheetColumn>& columns, QList<qsizetype>& placeOf) {
    QList<SheetProblem> problems;
    QList<QStringList> names;
    QList<QStringList> units;
    for (const SheetColumn& column : columns) {
        names << FoldedAll(column.names);
        units << FoldedAll(column.units);
    }
    placeOf = QList<qsizetype>(columns.size(), -1);
    QList<bool> named(columns.size(), false); // a column refused for its unit is not missing as well
    auto problem = [&](const QString& reason) { problems << SheetProblem{header.line, reason}; };
    for (qsizetype cell = 0; cell < header.cells.size(); ++cell) {
        const QString folded = Folded(header.cells[cell]);
        if (folded.isEmpty())
            continue;
        const QString where = ColumnLetters(cell) + u'列' + Quoted(TrimmedText(header.cells[cell]));
        qsizetype found = -1;
        HeaderMatch match;
        bool ambiguous = false;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const HeaderMatch candidate = MatchHeader(folded, names[c], units[c]);
            if (!candidate.matches || candidate.nameLength < match.nameLength)
                continue;
            ambiguous = found >= 0 && candidate.nameLength == match.nameLength;
            found = c;
            match = candidate;
        }
        if (found < 0)
            continue; // a column nobody asked for
        const QString& name = columns[found].names.front();
        named[found] = true;
        if (ambiguous) {
            problem(where + QStringLiteral("：列名可以指不同的列，请写明是哪一列。"));
        } else if (!match.wrongUnit.isNull()) {
            problem(where + QStringLiteral("：%1的单位应为 %2，不是%3。")
                                .arg(name, columns[found].units.front(), Quoted(match.wrongUnit)));
        } else if (placeOf[found] >= 0) {
            problem(where +
                    QStringLiteral("：与%1列%2重复，都是%3。")
                        .arg(ColumnLetters(placeOf[found]), Quoted(TrimmedText(header.cells[placeOf[found]])), name));
        } else {
            placeOf[found] = cell;
        }
    }
    QStringList missing;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (columns[c].required && !named[c])
            missing << Quoted(columns[c].names.front());
    }
    if (!missing.isEmpty())
        problem(QStringLiteral("表头中没有%1列（表头是文件中第一个非空的行）。").arg(missing.join(u'、')));
    return problems;
}

} // namespace

SheetTable ReadSpreadsheetCsv(const QByteArray& bytes, const QList<SheetColumn>& columns) {
    SheetTable table;
    table.present = QList<bool>(columns.size(), false);
    const Decoded decoded = Decode(bytes);
    if (decoded.problem) {
        table.problems << *decoded.problem;
        return table;
    }
    table.encoding = decoded.encoding;
    if (const qsizetype nul = decoded.text.indexOf(QChar(0)); nul >= 0) {
        const int line = static_cast<int>(QStringView(decoded.text).first(nul).count(u'\n')) + 1;
        table.problems << SheetProblem{line, QStringLiteral("这一行有代码为 0 的字符：这不是 CSV 文本文件。")};
        return table;
    }

    QStringView text = decoded.text;
    QChar separator;
    if (const qsizetype skip = SeparatorLine(text, separator))
        text = text.sliced(skip);
    else
        separator = DetectSeparator(text);
    table.separator = separator;

    QList<Record> records;
    const std::optional<SheetProblem> unpaired = SplitRecords(text, separator, records);

    qsizetype first = 0;
    while (first < records.size() && std::all_of(records[first].cells.begin(), records[first].cells.end(),
                                                 [](const QString& cell) { return IsBlank(cell); }))
        ++first;
    if (first == records.size()) {
        table.problems << (unpaired ? *unpaired : SheetProblem{0, QStringLiteral("文件是空的，没有表头。")});
        return table;
    }
    const Record& header = records[first];
    QList<qsizetype> placeOf;
    table.problems = ReadHeader(header, columns, placeOf);
    if (!table.problems.isEmpty())
        return table;
    for (qsizetype c = 0; c < columns.size(); ++c)
        table.present[c] = placeOf[c] >= 0;

    // the header's width: up to its last column with a name
    qsizetype width = header.cells.size();
    while (width > 0 && IsBlank(header.cells[width - 1]))
        --width;
    for (qsizetype r = first + 1; r < records.size(); ++r) {
        const Record& record = records[r];
        qsizetype used = record.cells.size();
        while (used > 0 && IsBlank(record.cells[used - 1]))
            --used;
        if (used == 0)
            continue;
        if (used > width) {
            QString reason = QStringLiteral("这一行有 %1 个单元格，而表头只有 %2 列").arg(used).arg(width);
            if (separator == u',')
                reason += QStringLiteral("：用逗号分隔的文件中，含逗号的内容（如小数逗号 12,5）要放在引号里");
            table.problems << SheetProblem{record.line, reason + u'。'};
            continue;
        }
        SheetRow row{record.line, {}};
        bool filled = false;
        for (qsizetype place : placeOf) {
            row.cells << (place >= 0 && place < record.cells.size() ? record.cells[place] : QString());
            filled = filled || !IsBlank(row.cells.back());
        }
        if (filled) // a row with nothing in the columns asked for (a row number alone) is an empty row
            table.rows << row;
    }
    if (unpaired)
        table.problems << *unpaired;
    return table;
}

QChar SheetDecimalSeparator(QStringView cell) {
    const QString text = TrimmedText(cell);
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0 || text.contains(u'.'))
        return u'.';
    if (text.indexOf(u',', comma + 1) >= 0)
        return u','; // two commas: no number either way
    const qsizetype start = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    const QStringView whole = QStringView(text).sliced(start, comma - start);
    const QStringView after = QStringView(text).sliced(comma + 1);
    auto digits = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // "1,200": as a thousands separator writes it; "0,950" never is
    if (whole.size() >= 1 && whole.size() <= 3 && whole.front() != u'0' && digits(whole) && after.size() == 3 &&
        digits(after))
        return QChar();
    return u',';
}

QString SheetNumberProblem(QStringView cell) {
    const QString text = TrimmedText(cell);
    if (SheetDecimalSeparator(text).isNull()) {
        QString joined = text;
        joined.remove(u',');
        QString point = text;
        point.replace(u',', u'.');
        while (point.endsWith(u'0'))
            point.chop(1);
        if (point.endsWith(u'.'))
            point.chop(1);
        return QStringLiteral("中的逗号可能是小数点，也可能是千位分隔符：请写成 %1 或 %2").arg(joined, point);
    }
    if (text.count(u',') > 1 || (text.contains(u',') && text.contains(u'.')))
        return QStringLiteral("不是数字：数字中不能有千位分隔符");
    return QStringLiteral("不是数字");
}

QString SheetProblemsText(const QList<SheetProblem>& problems, int shown) {
    QStringList lines;
    for (qsizetype i = 0; i < problems.size() && i < shown; ++i) {
        const SheetProblem& problem = problems[i];
        lines << (problem.line > 0 ? QStringLiteral("第%1行：%2").arg(problem.line).arg(problem.reason)
                                   : problem.reason);
    }
    if (problems.size() > shown)
        lines << QStringLiteral("……另有 %1 处错误。").arg(problems.size() - shown);
    return lines.join(u'\n');
}
