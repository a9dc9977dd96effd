// The text rules: trimmed text, the decimal-number rule, the general number
// format, CutDecimals and the error report's full stop.

#include "ActionError.h"
#include "CutDecimals.h"
#include "DecimalNumber.h"
#include "ErrorReportText.h"
#include "FieldValue.h"
#include "GeneralFormat.h"
#include "ReelValueRules.h"
#include "TableText.h"
#include "TrimmedText.h"

#include <QTest>

#include <cmath>
#include <cstdio>
#include <random>

// Table-driven Qt tests fix the program's text rules: trimming control characters, which strings
// count as decimal numbers under a given separator, the general number format, CutDecimals and its
// printing counterpart, the full stop on error reports, reading a FieldValue as text or number,
// CSV and tab-separated table output, and the checks on reel values. Most test slots have a
// matching _data slot that adds named columns and rows; QtTest runs the test slot once per row,
// and QFETCH reads the row's columns by name and type. These two declarations let long double and
// FieldValue serve as column types.
Q_DECLARE_METATYPE(long double)
Q_DECLARE_METATYPE(FieldValue)

namespace {
// Prints a long double with up to 21 significant digits in %g style, so failure messages show
// values that differ only in their late digits; snprintf cuts the text to the 64-byte buffer
// rather than writing past it.
QString Show(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return QString::fromLatin1(buffer);
}
} // namespace

// QtTest fixture whose private slots QTest runs as test functions, where a slot named X_data
// supplies the rows that slot X then checks one by one.
class TestTextRules : public QObject {
    Q_OBJECT

private slots:
    void trimmedText_data();
    void trimmedText();
    void decimalNumber_data();
    void decimalNumber();
    // The only test without a data table; it checks a thrown error's text directly.
    void conversionErrorKeepsUntrimmedText();
    void generalFormat_data();
    void generalFormat();
    void cutDecimals_data();
    void cutDecimals();
    void cutDecimalsRoutesAgree_data();
    void cutDecimalsRoutesAgree();
    void errorReportText_data();
    void errorReportText();
    void fieldReadAsText_data();
    void fieldReadAsText();
    void fieldReadAsNumber_data();
    void fieldReadAsNumber();
    void tableAsText_data();
    void tableAsText();
    void reelValue_data();
    void reelValue();
};

// The rows require TrimmedText to strip characters with codes up to 32, such as space, tab, CR, LF
// and the other C0 controls, from both ends only, keeping inner blanks and turning a string made
// only of such characters into an empty one.
void TestTextRules::trimmedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("plain") << "1200"
                           << "1200";
    QTest::newRow("spaces") << "  1200 "
                            << "1200";
    QTest::newRow("tab and newline") << "\t12\r\n"
                                     << "12";
    QTest::newRow("all controls") << QString::fromUtf16(u"\u0001\u001f 5 \u0000\u0020") << "5";
    QTest::newRow("inner blanks kept") << " 1 2\t3 "
                                       << "1 2\t3";
    QTest::newRow("only blanks") << " \t "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    // 127 and the ideographic space are above 32 and stay
    QTest::newRow("delete stays") << QString::fromUtf16(u"\u007f1") << QString::fromUtf16(u"\u007f1");
    QTest::newRow("ideographic space stays")
        << QString::fromUtf16(u"\u3000φ\u3000") << QString::fromUtf16(u"\u3000φ\u3000");
}

void TestTextRules::trimmedText() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimmedText(text), trimmed);
}

// Columns hold the text, the decimal separator in force, whether the text must be accepted, and
// the exact long double expected. Accepted texts are outer spaces, an optional sign, digits with
// at most one separator where digits may be missing on either side, and an optional e or E
// exponent whose digits may also be missing.
void TestTextRules::decimalNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<long double>("value");
    const QChar point = u'.';
    const QChar comma = u',';

    QTest::newRow("integer") << "1200" << point << true << 1200.0L;
    QTest::newRow("fraction") << "0.95" << point << true << 0.95L;
    // 0.1 has no exact binary form; the row requires the nearest long double, the same as the 0.1L
    // literal, not a value first rounded through double.
    QTest::newRow("extended nearest") << "0.1" << point << true << 0.1L;
    QTest::newRow("leading and trailing spaces") << "  1200  " << point << true << 1200.0L;
    QTest::newRow("plus") << "+1.5" << point << true << 1.5L;
    QTest::newRow("minus") << "-0.95" << point << true << -0.95L;
    // A lone separator, with or without a sign, is accepted as zero while a lone sign is refused;
    // the signed row also needs -0.0, which the sign-bit check in decimalNumber tells apart from
    // +0.0.
    QTest::newRow("lone separator") << "." << point << true << 0.0L;
    QTest::newRow("signed lone separator") << "-." << point << true << -0.0L;
    QTest::newRow("trailing separator") << "5." << point << true << 5.0L;
    QTest::newRow("leading separator") << ".5" << point << true << 0.5L;
    QTest::newRow("exponent") << "1e3" << point << true << 1000.0L;
    QTest::newRow("capital exponent") << "2.5E-2" << point << true << 0.025L;
    // An exponent marker with no digits, or with only a sign, counts as exponent zero, so 7e-
    // reads as 7.
    QTest::newRow("exponent without digits") << "1e" << point << true << 1.0L;
    QTest::newRow("exponent sign without digits") << "7e-" << point << true << 7.0L;
    QTest::newRow("separator and empty exponent") << "+.e1" << point << true << 0.0L;
    // These rows need parsing in long double: 1e500 and 1e4932 overflow double but fit the
    // extended range, and 1e-4999 becomes zero rather than being refused.
    QTest::newRow("1e500 beyond double, inside extended") << "1e500" << point << true << 1e500L;
    QTest::newRow("leading zero in exponent") << "1e0500" << point << true << 1e500L;
    QTest::newRow("largest power") << "1e4932" << point << true << 1e4932L;
    QTest::newRow("near the top") << "1.18e4932" << point << true << 1.18e4932L;
    QTest::newRow("underflows to zero") << "1e-4999" << point << true << 0.0L;
    QTest::newRow("comma where comma") << "12,5" << comma << true << 12.5L;
    QTest::newRow("many digits") << "000000000000000000000000001" << point << true << 1.0L;

    QTest::newRow("empty") << "" << point << false << 0.0L;
    QTest::newRow("spaces only") << "   " << point << false << 0.0L;
    QTest::newRow("sign only") << "-" << point << false << 0.0L;
    QTest::newRow("exponent only") << "e5" << point << false << 0.0L;
    // Refused rows carry 0 as value only to fill the column; decimalNumber returns before
    // comparing values for them. Exponents past the long double range are refused, 1.2e4932
    // included.
    QTest::newRow("1e5000: digit after 500") << "1e5000" << point << false << 0.0L;
    QTest::newRow("1e4999 has a digit after 499") << "1e49999" << point << false << 0.0L;
    QTest::newRow("1.2e4932 beyond extended") << "1.2e4932" << point << false << 0.0L;
    // The separator must match exactly, in both directions, and no grouping of thousands by comma
    // or blank is accepted.
    QTest::newRow("comma where point") << "12,5" << point << false << 0.0L;
    QTest::newRow("point where comma") << "12.5" << comma << false << 0.0L;
    QTest::newRow("thousands separator") << "1,200.5" << point << false << 0.0L;
    QTest::newRow("blank as thousands separator") << "1 200" << point << false << 0.0L;
    QTest::newRow("leading tab") << "\t1" << point << false << 0.0L;
    QTest::newRow("trailing tab") << "1\t" << point << false << 0.0L;
    QTest::newRow("trailing control") << QString::fromUtf16(u"1\u0001") << point << false << 0.0L;
    // Only ASCII digits count as digits.
    QTest::newRow("full-width digits") << QString::fromUtf16(u"\uff11\uff12") << point << false << 0.0L;
    QTest::newRow("Arabic-Indic digit") << QString::fromUtf16(u"\u0661") << point << false << 0.0L;
    QTest::newRow("double sign") << "--1" << point << false << 0.0L;
    QTest::newRow("two separators") << "1..2" << point << false << 0.0L;
    QTest::newRow("fraction in exponent") << "1e5.5" << point << false << 0.0L;
    QTest::newRow("blank before exponent") << "1 e5" << point << false << 0.0L;
    QTest::newRow("letters after") << "12mm" << point << false << 0.0L;
    // No hexadecimal, inf or nan spellings are accepted, though the C library's strtold takes
    // them.
    QTest::newRow("hexadecimal") << "0x10" << point << false << 0.0L;
    QTest::newRow("inf") << "inf" << point << false << 0.0L;
    QTest::newRow("nan") << "nan" << point << false << 0.0L;
}

// ParseDecimal and the yes-or-no IsDecimalNumber must both agree with the accepted column. For
// accepted rows the value must compare equal and carry the same sign bit, because == alone treats
// -0.0 and 0.0 as the same.
void TestTextRules::decimalNumber() {
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, accepted);
    QFETCH(long double, value);
    const auto parsed = ParseDecimal(text, separator);
    QCOMPARE(parsed.has_value(), accepted);
    QCOMPARE(IsDecimalNumber(text, separator), accepted);
    if (!accepted)
        return;
    QVERIFY2(*parsed == value && std::signbit(*parsed) == std::signbit(value),
             qPrintable(Show(*parsed) + " != " + Show(value)));
}

// ParseDecimalOrThrow throws an ActionError whose text quotes the input as given, tab included,
// not its trimmed form; the last call shows that outer spaces are still trimmed and 40 comes back
// as long double.
void TestTextRules::conversionErrorKeepsUntrimmedText() {
    const QString text = QStringLiteral("40\t");
    try {
        ParseDecimalOrThrow(text, u'.');
        // Reached only if nothing was thrown; QFAIL ends the test there.
        QFAIL("a tab is not part of a number");
    } catch (const ActionError& error) {
        QCOMPARE(error.text(), QStringLiteral("'40\t' is not a valid floating point value"));
    }
    QCOMPARE(ParseDecimalOrThrow(QStringLiteral(" 40 "), u'.'), 40.0L);
}

// The rows fix the general format: at most 15 significant digits, half rounded away from zero,
// trailing zeros dropped, fixed notation from 0.0001 up to below 1E15 and E notation otherwise,
// the exponent written without plus sign or leading zeros, and the given separator in place of the
// point.
void TestTextRules::generalFormat_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    const QChar point = u'.';
    QTest::newRow("integer") << 1200.0 << point << "1200";
    QTest::newRow("fraction") << 0.95 << point << "0.95";
    QTest::newRow("zero") << 0.0 << point << "0";
    // Negative zero prints without a sign.
    QTest::newRow("negative zero") << -0.0 << point << "0";
    QTest::newRow("negative") << -0.95 << point << "-0.95";
    // In double 0.1 + 0.2 is 0.30000000000000004; rounding to 15 significant digits leaves 0.3.
    QTest::newRow("binary noise dropped") << 0.1 + 0.2 << point << "0.3";
    QTest::newRow("smallest fixed") << 0.0001 << point << "0.0001";
    QTest::newRow("below 0.0001") << 0.00001 << point << "1E-5";
    QTest::newRow("several digits, fixed") << 0.00012345 << point << "0.00012345";
    QTest::newRow("several digits with exponent") << 0.000012345 << point << "1.2345E-5";
    QTest::newRow("largest fixed") << 999999999999999.0 << point << "999999999999999";
    QTest::newRow("1E15") << 1e15 << point << "1E15";
    QTest::newRow("1.5E15") << 1.5e15 << point << "1.5E15";
    // Rounding happens before the notation is chosen: 999999999999999.9 rounds at 15 digits to
    // 1000000000000000, which reaches 1E15 and so switches to E form.
    QTest::newRow("rounds up into exponent form") << 999999999999999.9 << point << "1E15";
    QTest::newRow("15 significant digits") << 123456789012345.6 << point << "123456789012346";
    // 1234567890123.125 is exact in binary, so the 16th significant digit is a true 5 and rounding
    // away from zero gives .13 for either sign; in 1234567890123.1245 that digit is 4 and it
    // rounds down.
    QTest::newRow("half rounds away from zero") << 1234567890123.125 << point << "1234567890123.13";
    QTest::newRow("negative half away from zero") << -1234567890123.125 << point << "-1234567890123.13";
    QTest::newRow("below half") << 1234567890123.1245 << point << "1234567890123.12";
    // The largest double and the smallest denormal keep 15 significant digits in E form; 5e-324 is
    // stored as about 4.9406564584124654E-324, hence the text shown.
    QTest::newRow("large") << 1.7976931348623157e308 << point << "1.79769313486232E308";
    QTest::newRow("smallest denormal") << 5e-324 << point << "4.94065645841247E-324";
    QTest::newRow("comma separator") << 0.95 << QChar(u',') << "0,95";
    QTest::newRow("comma in exponent form") << 1.5e15 << QChar(u',') << "1,5E15";
}

// Each row is formatted twice, from the double and from the same value widened to long double, and
// both overloads must give the same text.
void TestTextRules::generalFormat() {
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QCOMPARE(FormatGeneral(value, separator), text);
    QCOMPARE(FormatGeneral(static_cast<long double>(value), separator), text);
}

// The rows require CutDecimals to round to two decimals, half away from zero, and then drop the
// decimals: 12.996 becomes 13.00 and prints 13, 12.994 becomes 12.99 and prints 12. The sign is
// kept only when the two-decimal value is not zero, so -0.4 prints -0 but -0.004 prints 0, and
// values of 1E18 and above fall back to the general format.
void TestTextRules::cutDecimals_data() {
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounds up into next integer") << 12.996L << "13";
    QTest::newRow("stays below") << 12.994L << "12";
    QTest::newRow("below one") << 0.4L << "0";
    QTest::newRow("tiny negative loses its sign") << -0.004L << "0";
    QTest::newRow("negative keeps sign") << -0.4L << "-0";
    QTest::newRow("half a unit is cut") << 1234.5L << "1234";
    QTest::newRow("zero") << 0.0L << "0";
    QTest::newRow("negative zero") << -0.0L << "0";
    QTest::newRow("5.996 layers count as 6") << 5.996L << "6";
    QTest::newRow("5.994 layers count as 5") << 5.994L << "5";
    QTest::newRow("0.995 counts as 1") << 0.995L << "1";
    QTest::newRow("0.994 counts as 0") << 0.994L << "0";
    QTest::newRow("-0.995 counts as -1") << -0.995L << "-1";
    QTest::newRow("third decimal five rounds away") << 0.005L << "0";
    // The literal is first rounded to 18 significant digits, which makes it 2.995, and only then
    // to two decimals, giving 3.00 and the text 3.
    QTest::newRow("18 digits decide before the second decimal") << 2.994999999999999999L << "3";
    QTest::newRow("19th digit below the 18-digit half") << 2.99499999999999994L << "2";
    QTest::newRow("negative length") << -634.26L << "-634";
    QTest::newRow("largest two-decimal figure") << 999999999999999999.25L << "999999999999999999";
    QTest::newRow("1E18 in general format") << 1e18L << "1E18";
    QTest::newRow("beyond 1E18") << 1.5e18L << "1.5E18";
    QTest::newRow("negative beyond 1E18") << -2e20L << "-2E20";
    QTest::newRow("beyond the double range") << 5e599L << "5E599";
}

void TestTextRules::cutDecimals() {
    QFETCH(long double, value);
    QFETCH(QString, text);
    QCOMPARE(CutDecimals(value, u'.'), text);
}

// The fast route of CutDecimals and the printing route give the same text
// for values across the whole range, at and around the rounding boundaries.
void TestTextRules::cutDecimalsRoutesAgree_data() {
    // One row for each power of ten from 1E-4 to 1E19, so values run from below the smallest
    // fixed-format magnitude to past the 1E18 fallback.
    QTest::addColumn<int>("decade");
    for (int decade = -4; decade <= 19; ++decade)
        QTest::newRow(qPrintable(QStringLiteral("1E%1").arg(decade))) << decade;
}

void TestTextRules::cutDecimalsRoutesAgree() {
    QFETCH(int, decade);
    // Seeding from the decade makes each row draw the same values on every run, so a failure
    // repeats.
    std::mt19937_64 random(static_cast<unsigned>(decade + 100));
    std::uniform_real_distribution<long double> mantissa(1.0L, 10.0L);
    // Each base is a mantissa in [1, 10) times this power, so it lies within the row's decade.
    const long double scale = std::pow(10.0L, decade);
    // both sides of the hundredth boundary must really be tried
    int roundedUp = 0;
    int roundedDown = 0;
    for (int i = 0; i < 4000; ++i) {
        const long double base = mantissa(random) * scale;
        // near a hundredth boundary: the half cent, the cent, and one and
        // two units in the last place on either side of them
        const long double cents = std::floor(base * 100) / 100;
        // cents is base floored to a hundredth and cents + 0.005 is the half point that decides
        // rounding; nextafter toward 0.0 steps one representable value down and toward 1e30 one
        // value up for these positive values.
        const long double candidates[] = {base,
                                          cents + 0.005L,
                                          cents,
                                          std::nextafter(cents + 0.005L, 0.0L),
                                          std::nextafter(cents + 0.005L, 1e30L),
                                          std::nextafter(std::nextafter(cents, 0.0L), 0.0L),
                                          std::nextafter(cents, 1e30L)};
        for (long double value : candidates) {
            // Each candidate is also tried negated, since rounding is away from zero and the sign
            // is printed only in some cases.
            for (long double signedValue : {value, -value}) {
                const QString fast = CutDecimals(signedValue, u'.');
                const QString printed = CutDecimalsByPrinting(signedValue, u'.');
                QVERIFY2(fast == printed, qPrintable(Show(signedValue) + ": " + fast + " vs " + printed));
                // Tallies only positive values in decades 0 to 15: the text is read back with
                // toLongLong and compared with floor(value), and a larger result means rounding
                // carried into the next integer, as 12.996 does to 13.
                if (signedValue > 0 && decade >= 0 && decade <= 15) {
                    const bool up = fast.toLongLong() > static_cast<long long>(std::floor(signedValue));
                    (up ? roundedUp : roundedDown) += 1;
                }
            }
        }
    }
    // the power of ten itself and its neighbours, where the leading digit's place changes
    const long double power = std::pow(10.0L, decade);
    // power - 0.005 rounds up to the power itself in the two-decimal step, while power * 0.995 and
    // power * 9.995 lie just below points where the rounded result gains a digit.
    for (long double value : {power, std::nextafter(power, 0.0L), std::nextafter(power, 1e30L), power - 0.005L,
                              power * 0.995L, power * 9.995L}) {
        for (long double signedValue : {value, -value})
            QCOMPARE(CutDecimals(signedValue, u'.'), CutDecimalsByPrinting(signedValue, u'.'));
    }
    // The tallies are checked only for the decades where they were counted.
    if (decade >= 0 && decade <= 15) {
        QVERIFY2(roundedUp > 0, "no value rounded up into the next integer");
        QVERIFY2(roundedDown > 0, "no value stayed below the next integer");
    }
}

// The rows require ErrorReportText to append a full stop after a final letter or digit, Chinese
// characters included, and to leave as is a text ending in a full stop, quote, closing bracket or
// dash; an empty text stays empty.
void TestTextRules::errorReportText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a full stop") << "Floating point overflow"
                                             << "Floating point overflow.";
    QTest::newRow("quote comes before the point") << "'x'"
                                                  << "'x'";
    QTest::newRow("full stop stays single") << "Done."
                                            << "Done.";
    QTest::newRow("bracket comes before the point") << "no such table (t_ravlen)"
                                                    << "no such table (t_ravlen)";
    QTest::newRow("digit comes after the point") << "error 5"
                                                 << "error 5.";
    QTest::newRow("dash comes before the point") << "a -"
                                                 << "a -";
    QTest::newRow("Chinese text") << QString::fromUtf16(u"错误") << QString::fromUtf16(u"错误.");
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextRules::errorReportText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ErrorReportText(text), shown);
}

// A field as the windows show it: numbers in the general format with the
// user's separator, texts as they are, null as nothing.
void TestTextRules::fieldReadAsText_data() {
    // The rows require FieldText to show an integer in plain digits, a double in the general
    // format with the given separator, a string unchanged even when it looks like a number, and a
    // default-constructed null as an empty string.
    QTest::addColumn<FieldValue>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    const QChar point = u'.';
    QTest::newRow("key") << FieldValue(qint64(42)) << point << "42";
    QTest::newRow("name") << FieldValue(QStringLiteral("φ1200")) << point << "φ1200";
    QTest::newRow("whole number") << FieldValue(1200.0) << point << "1200";
    QTest::newRow("coefficient") << FieldValue(0.95) << point << "0.95";
    QTest::newRow("material kept as text") << FieldValue(QStringLiteral("0")) << point << "0";
    QTest::newRow("below 0.0001") << FieldValue(0.00001) << point << "1E-5";
    QTest::newRow("from 1E15") << FieldValue(1.5e15) << point << "1.5E15";
    QTest::newRow("negative zero") << FieldValue(-0.0) << point << "0";
    QTest::newRow("null") << FieldValue() << point << "";
    QTest::newRow("comma separator") << FieldValue(1200.5) << QChar(u',') << "1200,5";
    QTest::newRow("comma in the coefficient") << FieldValue(0.95) << QChar(u',') << "0,95";
}

void TestTextRules::fieldReadAsText() {
    QFETCH(FieldValue, value);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QCOMPARE(FieldText(value, separator), text);
}

// A field as the calculation and the selection read it: as a floating-point
// number (null as 0, a number kept as text by the decimal-number rule), or
// as an integer; a text that is no number is the general error report's.
void TestTextRules::fieldReadAsNumber_data() {
    // Each row holds the expected outcome of FieldFloat and of FieldInteger as text: either the
    // result converted through QVariant to a string, or the thrown ActionError's text.
    QTest::addColumn<FieldValue>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("asFloat");   // the number, or the error report's text
    QTest::addColumn<QString>("asInteger"); // the same
    const QChar point = u'.';
    QTest::newRow("null") << FieldValue() << point << "0"
                          << "0";
    QTest::newRow("integer") << FieldValue(qint64(7)) << point << "7"
                             << "7";
    // FieldInteger rounds 0.95 to 1 rather than cutting it to 0.
    QTest::newRow("number") << FieldValue(0.95) << point << "0.95"
                            << "1";
    // A string passing the decimal-number rule under the given separator becomes a number for
    // FieldFloat, so 12,5 with a comma reads as 12.5, but FieldInteger refuses any string that is
    // not whole; the whole number with outer spaces passes both.
    QTest::newRow("number kept as text") << FieldValue(QStringLiteral("12.5")) << point << "12.5"
                                         << "'12.5' is not a valid integer value";
    QTest::newRow("kept as text with a comma") << FieldValue(QStringLiteral("12,5")) << QChar(u',') << "12.5"
                                               << "'12,5' is not a valid integer value";
    QTest::newRow("whole number kept as text") << FieldValue(QStringLiteral(" 12 ")) << point << "12"
                                               << "12";
    QTest::newRow("text that is no number")
        << FieldValue(QStringLiteral("abc")) << point << "'abc' is not a valid floating point value"
        << "'abc' is not a valid integer value";
    // 1e400 passes the decimal-number rule but exceeds double, so FieldFloat reports an overflow
    // instead of the invalid-value text.
    QTest::newRow("text beyond the double range")
        << FieldValue(QStringLiteral("1e400")) << point << "Floating point overflow"
        << "'1e400' is not a valid integer value";
}

void TestTextRules::fieldReadAsNumber() {
    QFETCH(FieldValue, value);
    QFETCH(QChar, separator);
    QFETCH(QString, asFloat);
    QFETCH(QString, asInteger);
    // read runs a reading lambda and turns either its result or a caught ActionError into text, so
    // one column can hold a value or an error; the QVariant text always uses a point.
    auto read = [](auto reading) {
        try {
            return QVariant(reading()).toString();
        } catch (const ActionError& error) {
            return error.text();
        }
    };
    QCOMPARE(read([&] { return FieldFloat(value, separator); }), asFloat);
    QCOMPARE(read([&] { return FieldInteger(value); }), asInteger);
}

// Tables for other programs: CSV (with its byte-order mark and CR LF) and
// the clipboard's tab-separated text, quoting only what needs it.
void TestTextRules::tableAsText_data() {
    // CsvFile must quote a field holding a comma, quote, CR or LF, double its quotes, end every
    // row with CR LF and write UTF-8; TabSeparatedText quotes a field holding a tab, quote, CR or
    // LF, separates rows with a single LF and adds none after the last.
    QTest::addColumn<QList<QStringList>>("table");
    QTest::addColumn<QByteArray>("csv"); // after the byte-order mark
    QTest::addColumn<QString>("tabs");
    QTest::newRow("plain") << QList<QStringList>{{"a", "1"}, {"b", "2"}} << QByteArray("a,1\r\nb,2\r\n")
                           << "a\t1\nb\t2";
    QTest::newRow("comma") << QList<QStringList>{{"1,5", "x"}} << QByteArray("\"1,5\",x\r\n") << "1,5\tx";
    QTest::newRow("quotes doubled") << QList<QStringList>{{"φ\"12\""}} << QByteArray("\"\xCF\x86\"\"12\"\"\"\r\n")
                                    << "\"φ\"\"12\"\"\"";
    QTest::newRow("line breaks") << QList<QStringList>{{"a\nb", "c\rd"}} << QByteArray("\"a\nb\",\"c\rd\"\r\n")
                                 << "\"a\nb\"\t\"c\rd\"";
    QTest::newRow("tab") << QList<QStringList>{{"a\tb"}} << QByteArray("a\tb\r\n") << "\"a\tb\"";
    QTest::newRow("empty fields kept") << QList<QStringList>{{"", "x", ""}} << QByteArray(",x,\r\n") << "\tx\t";
    QTest::newRow("Chinese as UTF-8") << QList<QStringList>{{"线盘"}} << QByteArray("\xE7\xBA\xBF\xE7\x9B\x98\r\n")
                                      << "线盘";
    // An empty table gives an empty body, yet the CSV still starts with the byte-order mark that
    // tableAsText puts before every expected body.
    QTest::newRow("nothing") << QList<QStringList>{} << QByteArray() << "";
}

void TestTextRules::tableAsText() {
    QFETCH(QList<QStringList>, table);
    QFETCH(QByteArray, csv);
    QFETCH(QString, tabs);
    QCOMPARE(CsvFile(table), QByteArray("\xEF\xBB\xBF") + csv);
    QCOMPARE(TabSeparatedText(table), tabs);
}

// A value the user keeps, by its field's rule, with a flange of 1200 mm and
// a barrel of 600 mm checked before it.
void TestTextRules::reelValue_data() {
    using Outcome = CheckedReelValue::Outcome;
    // Field and outcome are held as ints, so no metatype is needed for the enums. value is what
    // CheckReelValue must hand back: null for every refused row, and also for an accepted empty
    // Tare or Stock.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<FieldValue>("value");
    const int name = int(ReelField::Name);
    const int flange = int(ReelField::Flange);
    const int barrel = int(ReelField::Barrel);
    const int margin = int(ReelField::Margin);
    const int share = int(ReelField::Coefficient);
    const int tare = int(ReelField::Tare);
    const int stock = int(ReelField::Stock);
    const int accepted = int(Outcome::Accepted);
    const FieldValue none;
    // Name is trimmed and kept as a string; a text of blanks only is Empty.
    QTest::newRow("name trimmed") << name << " φ1200\t" << QChar(u'.') << accepted
                                  << FieldValue(QStringLiteral("φ1200"));
    QTest::newRow("name empty") << name << "  " << QChar(u'.') << int(Outcome::Empty) << none;
    QTest::newRow("flange") << flange << "1200" << QChar(u'.') << accepted << FieldValue(1200.0);
    QTest::newRow("flange, decimal comma") << flange << "1200,5" << QChar(u',') << accepted << FieldValue(1200.5);
    QTest::newRow("flange empty") << flange << "" << QChar(u'.') << int(Outcome::Empty) << none;
    QTest::newRow("flange letters") << flange << "abc" << QChar(u'.') << int(Outcome::NotANumber) << none;
    // Flange must be positive; 1e400 passes the decimal-number rule but exceeds double and gives
    // TooLarge.
    QTest::newRow("flange zero") << flange << "0" << QChar(u'.') << int(Outcome::NotPositive) << none;
    QTest::newRow("flange beyond a double") << flange << "1e400" << QChar(u'.') << int(Outcome::TooLarge) << none;
    // Barrel is checked against the 1200 mm flange in the record before it; a barrel equal to the
    // flange is not inside it.
    QTest::newRow("barrel at the flange") << barrel << "1200" << QChar(u'.') << int(Outcome::NotInsideFlange) << none;
    QTest::newRow("barrel negative") << barrel << "-1" << QChar(u'.') << int(Outcome::Negative) << none;
    // (1200 - 600) / 2 = 300 mm between barrel and flange rim
    QTest::newRow("margin leaves room") << margin << "299.5" << QChar(u'.') << accepted << FieldValue(299.5);
    // 300 equals the available room exactly and is refused, so the margin must stay strictly below
    // it.
    QTest::newRow("margin leaves none") << margin << "300" << QChar(u'.') << int(Outcome::NoRoom) << none;
    QTest::newRow("coefficient one") << share << "1" << QChar(u'.') << accepted << FieldValue(1.0);
    // The coefficient may be 1 but not above it.
    QTest::newRow("coefficient above one") << share << "1.01" << QChar(u'.') << int(Outcome::NotAShare) << none;
    // Tare and Stock accept empty text as a null value, unlike Name and Flange, which report
    // Empty.
    QTest::newRow("tare unknown") << tare << "" << QChar(u'.') << accepted << none;
    QTest::newRow("tare negative") << tare << "-0.5" << QChar(u'.') << int(Outcome::Negative) << none;
    QTest::newRow("stock") << stock << " 12 " << QChar(u'.') << accepted << FieldValue(12.0);
    QTest::newRow("stock not counted") << stock << "" << QChar(u'.') << accepted << none;
    QTest::newRow("stock zero") << stock << "0" << QChar(u'.') << accepted << FieldValue(0.0);
    // Stock must be a whole, non-negative number; 1e16 lies past 2^53, beyond which a double
    // cannot hold every integer, and gives TooLarge.
    QTest::newRow("stock a fraction") << stock << "2,5" << QChar(u',') << int(Outcome::NotWhole) << none;
    QTest::newRow("stock negative") << stock << "-3" << QChar(u'.') << int(Outcome::Negative) << none;
    QTest::newRow("stock past exact") << stock << "1e16" << QChar(u'.') << int(Outcome::TooLarge) << none;
}

void TestTextRules::reelValue() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(int, outcome);
    QFETCH(FieldValue, value);
    // before is the record the new value is checked against, with only flange and barrel set; the
    // barrel and margin rows rely on those two values.
    ReelRecord before;
    before[ReelField::Flange] = 1200.0;
    before[ReelField::Barrel] = 600.0;
    const CheckedReelValue checked = CheckReelValue(ReelField(field), text, separator, before);
    QCOMPARE(int(checked.outcome), outcome);
    QCOMPARE(checked.value, value);
}

// QTEST_GUILESS_MAIN provides main with a QCoreApplication, and the moc include supplies the
// meta-object for the Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
