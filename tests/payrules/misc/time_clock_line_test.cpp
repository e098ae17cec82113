// Time-clock lines: the comma form turned into the fixed-width form, a
// field's text read as hundredths, and a line cut by the layout widths.

#include "payrules/time_clock_line.h"

#include "support/qt_print.h"

#include "misc_values.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

namespace {

using velto::test::q;

TEST(TimeClockLine, CommaLinesBecomeFixedWidth)
{
    struct Case {
        const char* line;
        const char* fixed;
    } cases[] = {
        // Code padded to 12, hundredths padded to 8, a blank middle field
        // all zeros.
        {"A001,7.5,,2", "A001        000007500000000000000200"},
        {"A123,2.5,,7", "A123        000002500000000000000700"},
        // A comma at the end adds nothing; so does a blank last field.
        {"A001,7.5,", "A001        00000750"},
        {"A001,7.5,  ", "A001        00000750"},
        // A field of blanks between commas is a blank field.
        {"A001, ,1", "A001        0000000000000100"},
        // Hundredths are rounded to a whole number, half away from zero.
        {"B7,0.125,0.124", "B7          0000001300000012"},
        {"B7,1234.56", "B7          00123456"},
        // A code longer than 12 characters is kept whole.
        {"EMPLOYEE00001,1", "EMPLOYEE0000100000100"},
        {"C1", "C1          "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ConvertTimeClockCsvLine(q(c.line)), q(c.fixed));
    }
}

TEST(TimeClockLine, FieldThatIsNotANumberStopsWithTheLine)
{
    try {
        ConvertTimeClockCsvLine(q("A001,7.5,abc,2"));
        FAIL() << "no error";
    } catch (const TimeClockLineError& e) {
        EXPECT_EQ(e.message(), q("'abc' is not a valid floating point value value abc Strings A001,7.5,abc,2"));
    }
}

TEST(TimeClockLine, FieldValuesAreHundredthsToTheCent)
{
    struct Case {
        const char* field;
        const char* value;
    } cases[] = {
        {"00000750", "7.50"}, {"00000000", "0.00"}, {"  00000150 ", "1.50"}, {"", "0.00"},
        {"        ", "0.00"}, {"00000001", "0.01"}, {"123", "1.23"}, {"-150", "-1.50"},
        // A value finer than a hundredth is taken to cents.
        {"12.5", "0.13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(TimeClockFieldValue(q(c.field)).toString(2), q(c.value));
    }
    EXPECT_THROW(TimeClockFieldValue(q("12x")), TimeClockLineError);
}

TEST(TimeClockLine, LayoutWidthsCutTheLine)
{
    const QString line = q("A001        000007500000000000000200");
    EXPECT_EQ(CutTimeClockLine(line, {12, 8, 0, 8, -1, 8}),
              (QStringList{q("A001        "), q("00000750"), QString(), q("00000000"), QString(), q("00000200")}));
    // Past the end of a short line the fields are short or empty.
    EXPECT_EQ(CutTimeClockLine(q("A001    0000"), {4, 6, 8}), (QStringList{q("A001"), q("    00"), q("00")}));
}

} // namespace
