#include "common/values/format.h"

#include "platform/error.h"

#include "support/money_literal.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velto;
using namespace velto::common;
using velto::test::money;

namespace {

struct FloatCase {
    const char* pattern;
    double value;
    const char* expected;
};

} // namespace

TEST(FormatFloat, Patterns)
{
    const FloatCase cases[] = {
        {"0.00", 1234.5, "1234.50"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", 999.995, "1,000.00"},      // carry into a new group
        {"#,##0.00", 0.001, "0.00"},
        {"#,##0", 1234567, "1,234,567"},
        {"##,##0.00", 12.3, "12.30"},
        {"0", 1234.5, "1235"},
        {"0", -2.5, "-3"},
        {"##0", 2.5, "3"},
        {"#0", 0.4, "0"},
        {"#0", 0.5, "1"},
        {"###00.00", 5, "05.00"},
        {"###0,000", 12, "0,012"},
        {"#########0.0000", 7, "7.0000"},
        {"#", 0, ""},
        {"#", 12, "12"},
        {"0000", 7, "0007"},
        {"00000000", 123, "00000123"},
        {"000-0000", 1234567, "123-4567"},
        {"0.0000", 1.23456, "1.2346"},
        {"0.000000", 1.5, "1.500000"},
        {"#.00", 0.5, ".50"},
        {"#0.00", 0.5, "0.50"},
        {"#.##", 0.005, ".01"},
        {"0.00", 0.05, "0.05"},
        {"0.##", 1, "1"},
        {"#,##0.##", 1234.5, "1,234.5"},
        {"0.00%", 12.5, "12.50%"},     // literal, not scaled
        {"'$'#,##0.00", 5, "$5.00"},
        {"\"Total: \"0", 42, "Total: 42"},
        {"", 1.5, "1.5"},              // general form
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(formatFloat(QString::fromLatin1(c.pattern), c.value), QString::fromLatin1(c.expected))
            << c.pattern << " of " << c.value;
}

TEST(FormatFloat, ShownDigitsRoundHalfAwayFromTheDecimalValue)
{
    // Binary forms of these lie just below the half; they show as the
    // decimal amount they stand for.
    EXPECT_EQ(formatFloat("0.00", 2.675), "2.68");
    EXPECT_EQ(formatFloat("0.00", 1.005), "1.01");
    EXPECT_EQ(formatFloat("0.00", -1.005), "-1.01");
    EXPECT_EQ(formatFloat("0.00", 0.125), "0.13");
    EXPECT_EQ(formatFloat("0.00", 0.1 + 0.2), "0.30");
    EXPECT_EQ(formatFloat("0.00", 2.674999), "2.67");
}

TEST(FormatFloat, SectionsAndNegativeZero)
{
    EXPECT_EQ(formatFloat("0.00;-0.00", -3.5), "-3.50");
    EXPECT_EQ(formatFloat("#,##0.00;(#,##0.00)", -1234.5), "(1,234.50)");
    EXPECT_EQ(formatFloat("#,##0.00;(#,##0.00)", 1234.5), "1,234.50");
    EXPECT_EQ(formatFloat("0.00;(0.00);'nil'", 0), "nil");
    EXPECT_EQ(formatFloat("0.00;;'nil'", -2), "-2.00");       // empty negative section
    EXPECT_EQ(formatFloat("##0.00;-##0.00;0.00", 0), "0.00");
    EXPECT_EQ(formatFloat("'a;b' 0", 1), "a;b 1");           // quoted ";" is text
    // What rounds to zero is shown as zero: no "-0.00" in a file.
    EXPECT_EQ(formatFloat("0.00", -0.001), "0.00");
    EXPECT_EQ(formatFloat("0.00;(0.00)", -0.001), "0.00");
    EXPECT_EQ(formatFloat("0.00;(0.00);'nil'", -0.001), "nil");
    EXPECT_EQ(formatFloat("0", -0.4), "0");
}

TEST(FormatFloat, LimitsAndErrors)
{
    EXPECT_EQ(formatFloat("0.00", 1e20), "1E20");
    EXPECT_THROW(formatFloat("0.00E+00", 1.5), Error);
}

TEST(FormatMoney, ExactAmounts)
{
    EXPECT_EQ(formatMoney("0.00", money("2.675")), "2.68");
    EXPECT_EQ(formatMoney("0.00", money("-2.675")), "-2.68");
    EXPECT_EQ(formatMoney("0.00", money("2.6749")), "2.67");
    EXPECT_EQ(formatMoney("#,##0.00", money("-1234.5")), "-1,234.50");
    EXPECT_EQ(formatMoney("#,##0.00", Money::fromRaw(std::numeric_limits<qint64>::max())), "922,337,203,685,477.58");
    EXPECT_EQ(formatMoney("#,##0.00", Money::fromRaw(std::numeric_limits<qint64>::min())), "-922,337,203,685,477.58");
    EXPECT_EQ(formatMoney("0.0000", money("1.2345")), "1.2345");
    EXPECT_EQ(formatMoney("0.00", money("-0.0049")), "0.00");
    EXPECT_EQ(formatMoney("0", money("0.5")), "1");
    EXPECT_EQ(formatMoney("#", Money()), "");
    EXPECT_EQ(formatInt("0000", 42), "0042");
    EXPECT_EQ(formatInt("#,##0", -1234567), "-1,234,567");
}

TEST(FloatToStr, ShortestText)
{
    EXPECT_EQ(floatToStr(2.5), "2.5");
    EXPECT_EQ(floatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(floatToStr(100.0), "100");
    EXPECT_EQ(floatToStr(-3.0), "-3");
    EXPECT_EQ(floatToStr(0.0), "0");
    EXPECT_EQ(floatToStr(-0.0), "0");
    EXPECT_EQ(floatToStr(0.00001), "0.00001");
    EXPECT_EQ(floatToStr(0.0000015), "1.5E-6");
    EXPECT_EQ(floatToStr(1e20), "1E20");
    EXPECT_EQ(floatToStr(money("2.5000")), "2.5");
    EXPECT_EQ(floatToStr(money("-0.0001")), "-0.0001");
}

TEST(FormatText, PrintfStyle)
{
    EXPECT_EQ(formatNumber("%6.2f", 6.0), "  6.00");
    EXPECT_EQ(formatNumber("%6.2f", 123.456), "123.46");
    EXPECT_EQ(formatNumber("%6.2f", 1234.5), "1234.50");
    EXPECT_EQ(formatNumber("%6.2f", -1.5), " -1.50");
    EXPECT_EQ(formatNumber("%6.2f", 1.005), "  1.01");
    EXPECT_EQ(formatNumber("%6.2f", -0.001), "  0.00");
    EXPECT_EQ(formatNumber("%6.2f", money("6")), "  6.00");
    EXPECT_EQ(formatNumber("%-6.2f|", 6.0), "6.00  |");
    EXPECT_EQ(formatNumber("%.0f", 2.5), "3");
    EXPECT_EQ(formatNumber("%f", 12.5), "12.50");
    EXPECT_EQ(formatNumber("%n", 1234567.5), "1,234,567.50");
    EXPECT_EQ(formatNumber("%g", 0.5), "0.5");
    EXPECT_EQ(formatText("%d years, %d months", {3, 4}), "3 years, 4 months");
    EXPECT_EQ(formatText("%5d|%.3d|%x|%%", {42, 7, 255}), "   42|007|FF|%");
    EXPECT_EQ(formatText("Employee# %s Period : %S Cycle : %s CPF Additional Wages :%f",
                         {"E001", "202403", "E", money("1500")}),
              "Employee# E001 Period : 202403 Cycle : E CPF Additional Wages :1500.00");
    EXPECT_EQ(formatText("%0:s-%0:s %.2s", {"ab", "xyz"}), "ab-ab xy");
    EXPECT_EQ(formatText("Min %s Digits", {8}), "Min 8 Digits");
}

TEST(FormatText, MisuseRaises)
{
    EXPECT_THROW(formatText("%s and %s", {"one"}), Error);
    EXPECT_THROW(formatText("%d", {1.5}), Error);
    EXPECT_THROW(formatText("%f", {"text"}), Error);
    EXPECT_THROW(formatText("%q", {1}), Error);
    EXPECT_THROW(formatText("50%", {}), Error);
}

TEST(FormatDate, Patterns)
{
    const QDate d(2024, 3, 5); // a Tuesday
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"DD/MM/YYYY", "05/03/2024"},
        {"dd/mm/yyyy", "05/03/2024"},
        {"DD/MMM/YYYY", "05/Mar/2024"},
        {"DDMMMyyyy", "05Mar2024"},
        {"YYYYMM", "202403"},
        {"MMYYYY", "032024"},
        {"YYYY-MM-DD", "2024-03-05"},
        {"dd-mm-yyyy", "05-03-2024"},
        {"d/m/yy", "5/3/24"},
        {"dddd, mmmm d", "Tuesday, March 5"},
        {"ddd", "Tue"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "05 March 2024"},
        {"'Date:' dd", "Date: 05"},
        {"c", "05/03/2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(QString::fromLatin1(c.pattern), d), QString::fromLatin1(c.expected)) << c.pattern;
    // A blank date is day 0.
    EXPECT_EQ(formatDate("DD/MM/YYYY", QDate()), "30/12/1899");
}

TEST(FormatDate, TimesAndTwelveHourClock)
{
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    EXPECT_EQ(formatDateTime("hh:nn", afternoon), "14:07");
    EXPECT_EQ(formatDateTime("hh:mm", afternoon), "14:07");          // m after h: minutes
    EXPECT_EQ(formatDateTime("hh:mm:ssam/pm", afternoon), "02:07:09pm");
    EXPECT_EQ(formatDateTime("h:nn AM/PM", afternoon), "2:07 PM");
    EXPECT_EQ(formatDateTime("h:nn a/p", afternoon), "2:07 p");
    EXPECT_EQ(formatDateTime("hh:nn ampm", afternoon), "02:07 PM");
    EXPECT_EQ(formatDateTime("zzz", afternoon), "045");
    EXPECT_EQ(formatDateTime("yyyymmddhhnnss", afternoon), "20240305140709");
    EXPECT_EQ(formatDateTime("t|tt", afternoon), "14:07|14:07:09");
    EXPECT_EQ(formatDateTime("c", afternoon), "05/03/2024 14:07:09");
    EXPECT_EQ(formatTime("h:nn am/pm", QTime(0, 30)), "12:30 am");
    EXPECT_EQ(formatTime("h am/pm", QTime(12, 0)), "12 pm");
}

TEST(StrToFloat, ReadsPlainNumbers)
{
    EXPECT_DOUBLE_EQ(strToFloat(" 12.5 "), 12.5);
    EXPECT_DOUBLE_EQ(strToFloat("-3"), -3.0);
    EXPECT_DOUBLE_EQ(strToFloat("1E3"), 1000.0);
    EXPECT_DOUBLE_EQ(strToFloat(".5"), 0.5);
    for (const char* bad : {"", "  ", "abc", "1,234.5", "inf", "nan", "1.2.3", "12a", "0x10"}) {
        EXPECT_THROW(strToFloat(QString::fromLatin1(bad)), InputError) << bad;
        EXPECT_FALSE(tryStrToFloat(QString::fromLatin1(bad)).has_value()) << bad;
    }
    try {
        strToFloat("abc");
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), "'abc' is not a valid floating point value");
    }
    EXPECT_EQ(strToInt("2024"), 2024);
    EXPECT_EQ(strToInt("-0"), 0);
    EXPECT_THROW(strToInt("20a4"), InputError);
    EXPECT_THROW(strToInt(""), InputError);
}
