#include "common/values/text_routines.h"

#include <gtest/gtest.h>

using namespace velto::common;

TEST(TextRoutines, Trimming)
{
    EXPECT_EQ(TrimRightText("   "), " ");
    EXPECT_EQ(TrimBoth("   "), "");
    EXPECT_EQ(TrimLeftText(""), "");
    EXPECT_EQ(TrimRightText(""), "");
    EXPECT_EQ(TrimLeftText("  a b  "), "a b  ");
    EXPECT_EQ(TrimRightText("  a b  "), "  a b");
    EXPECT_EQ(TrimBoth("  a b  "), "a b");
    // Blank routines leave control characters; the standard trim takes them.
    EXPECT_EQ(TrimBoth("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimControl("\t a\r\n"), "a");
}

TEST(TextRoutines, CuttingAndFitting)
{
    EXPECT_EQ(MidText("ABCDE", 2, 3), "BCD");
    EXPECT_EQ(MidText("ABCDE", 6, 3), "");
    EXPECT_EQ(MidText("ABCDE", 0, 2), "AB");
    EXPECT_EQ(MidText("ABCDE", 4, 10), "DE");
    EXPECT_EQ(TextAfter("S1234567A", 1), "1234567A");
    EXPECT_EQ(TextAfter("ABC", 0), "ABC");
    EXPECT_EQ(TextAfter("ABC", 3), "");
    EXPECT_EQ(FitTextToWidth(" 123 ", 5, false, '0', false), "00123");
    EXPECT_EQ(FitTextToWidth(" 123 ", 5, true, '*', false), "123**");
    EXPECT_EQ(FitTextToWidth("123456", 4, false, ' ', true), "3456");
    EXPECT_EQ(FitTextToWidth("123456", 4, true, ' ', false), "1234");
    EXPECT_EQ(FixedWidthField("AB", 5, 'R'), "AB   ");
    EXPECT_EQ(FixedWidthField("AB", 5, 'L'), "   AB");
    EXPECT_EQ(FixedWidthField("AB", 5, 'r'), "   AB"); // only "R" pads on the right
    EXPECT_EQ(FixedWidthField("ABCDEFG", 5, 'R'), "ABCDE");
    EXPECT_EQ(FixedWidthField(" AB ", 4, 'R'), " AB ");
}

TEST(TextRoutines, Filling)
{
    EXPECT_EQ(PadTextLeft("7", 3, '0'), "007");
    EXPECT_EQ(PadTextLeft("1234", 3, '0'), "1234");
    EXPECT_EQ(PadTextRight("7", 3, '.'), "7..");
    EXPECT_EQ(PadLeftToWidth("7", '0', 300).size(), 300);
    EXPECT_EQ(RepeatChar('x', 3), "xxx");
    EXPECT_EQ(RepeatChar('x', -1), "");
    EXPECT_EQ(MakeCharString('-', 2), "--");
    EXPECT_EQ(BlankString(2), "  ");
    EXPECT_EQ(ReplicateChar(3, '='), "===");
    EXPECT_EQ(ReplicateChar(3, QChar(0)), "");
    EXPECT_EQ(RepeatText("ab", 3), "ababab");
    EXPECT_EQ(RepeatText("ab", 0), "");
    EXPECT_EQ(RepeatText("ab", -2), "");
}

TEST(TextRoutines, Replacing)
{
    EXPECT_EQ(ReplaceAllText("1,234,567", ",", ""), "1234567");
    EXPECT_EQ(ReplaceAllText(",", ",", ""), ",");          // one character: unchanged
    EXPECT_EQ(ReplaceAllText("abc", "a", "xy"), "xyb");     // never longer than the input
    EXPECT_EQ(ReplaceAllText("aaa", "aa", "b"), "ba");      // left to right, no overlap
    EXPECT_EQ(ReplaceAllText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceEvery("abc", "b", "xyz"), "axyzc");
    EXPECT_EQ(ReplaceEvery("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceEvery("abc", "", "x"), "abc");
    EXPECT_EQ(DeleteChar("a-b-c", '-'), "abc");
    EXPECT_EQ(DeleteCharsInSet("(65) 6123-4567", "() -"), "6561234567");
    EXPECT_EQ(KeepAllowedChars("A-B;C"), "ABC");
    EXPECT_EQ(KeepAllowedChars("Tan Ah Kow & Co. (Pte) \\ _:/,!@#$%^*|~\"'"), "Tan Ah Kow & Co. (Pte) \\ _:/,!@#$%^*");
    EXPECT_EQ(KeepAllowedChars(QString::fromUtf8("Caf\xC3\xA9")), "Caf");
}

TEST(TextRoutines, MaskingQuotingChoosing)
{
    EXPECT_EQ(MaskExceptLast4("S1234567A", true), "*****567A");
    EXPECT_EQ(MaskExceptLast4("S1234567A", false), "S1234567A");
    EXPECT_EQ(MaskExceptLast4("567A", true), "567A");
    EXPECT_EQ(MaskExceptLast4("12", true), "12");
    EXPECT_EQ(QuotedText("O'Neil", '\''), "'O''Neil'");
    EXPECT_EQ(QuotedText("", '"'), "\"\"");
    EXPECT_EQ(ChooseText(true, "a", "b"), "a");
    EXPECT_EQ(ChooseText(false, "a", "b"), "b");
    EXPECT_EQ(BlankToZero("  "), "0");
    EXPECT_EQ(BlankToZero(""), "0");
    EXPECT_EQ(BlankToZero(" 5 "), " 5 ");
}

TEST(TextRoutines, Tokens)
{
    EXPECT_EQ(ExtractToken("A,,C", ",", 1), "A");
    EXPECT_EQ(ExtractToken("A,,C", ",", 2), "");
    EXPECT_EQ(ExtractToken("A,,C", ",", 3), "C");
    EXPECT_EQ(ExtractToken("A,,C", ",", 4), "");
    EXPECT_EQ(ExtractToken("A,,C", ",", 0), "");
    EXPECT_EQ(ExtractToken("a b;c", " ;", 3), "c");

    const WideArray parts = SplitToWideArray("A,B,,C", ',');
    EXPECT_EQ(parts[0], "A");
    EXPECT_EQ(parts[1], "B");
    EXPECT_EQ(parts[2], "");
    EXPECT_EQ(parts[3], "C");
    EXPECT_EQ(parts[4], "");
    EXPECT_EQ(SplitToWideArray("ABC", ',')[0], "ABC");
    EXPECT_EQ(SplitToWideArray("A,", ',')[1], "");
    EXPECT_EQ(CountNonBlankItems(parts, 0), 3);
    EXPECT_EQ(CountNonBlankItems(parts, 2), 1);
    EXPECT_EQ(CountNonBlankItems(SplitToWideArray("A, ,B", ','), 0), 2);
    EXPECT_EQ(CountNonBlankItems(parts, 0, "A"), 255);
}

TEST(TextRoutines, PickListedValue)
{
    EXPECT_EQ(PickListedValue("", "B"), "");
    EXPECT_EQ(PickListedValue("B", "B"), "B");
    EXPECT_EQ(PickListedValue("A", "B"), "A");
    EXPECT_EQ(PickListedValue("A,B", "B"), "B");
    EXPECT_EQ(PickListedValue("A,B,C", "A"), "A");
    EXPECT_EQ(PickListedValue("A, B", "B"), "A, B"); // entries are compared untrimmed
    EXPECT_EQ(PickListedValue("A,", "A"), "A,");     // fewer than two items
    EXPECT_EQ(PickListedValue("A,B", "C"), "A,B");
}

TEST(TextRoutines, ExtractBetweenTags)
{
    const QString text = "x<a>1</a>y<a>2</a><a>3";
    QStringList out{"old"};
    ExtractBetweenTags(out, text, "<a>", "</a>", 0, false);
    EXPECT_EQ(out, (QStringList{"1", "2"}));
    ExtractBetweenTags(out, text, "<a>", "</a>", 3, true);
    EXPECT_EQ(out, (QStringList{"1", "2", "<a>1</a>", "<a>2</a>"}));
    ExtractBetweenTags(out, text, "<a>", "</a>", 1, false);
    EXPECT_EQ(out, (QStringList{"<a>1", "<a>2"}));
    ExtractBetweenTags(out, text, "<a>", "</a>", 2, false);
    EXPECT_EQ(out, (QStringList{"1</a>", "2</a>"}));
    ExtractBetweenTags(out, text, "<a>", "</a>", 7, false);
    EXPECT_TRUE(out.isEmpty());
    // A start tag without an end tag is skipped.
    ExtractBetweenTags(out, "[[x]]", "[", "]", 0, false);
    EXPECT_EQ(out, (QStringList{"[x", "x"}));
    // An end tag that begins inside the start tag encloses nothing.
    ExtractBetweenTags(out, "abcdef", "ab", "b", 0, false);
    EXPECT_EQ(out, QStringList{""});
    ExtractBetweenTags(out, "abcdef", "ab", "b", 3, false);
    EXPECT_EQ(out, QStringList{"abb"});
}

TEST(TextRoutines, PositionsDigitsAndNames)
{
    EXPECT_EQ(PosFrom("b", "abcb", 1), 2);
    EXPECT_EQ(PosFrom("b", "abcb", 3), 4);
    EXPECT_EQ(PosFrom("b", "abcb", 5), 0);
    EXPECT_EQ(PosFrom("b", "abcb", 0), 0);
    EXPECT_EQ(PosFrom("x", "abcb", 1), 0);
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12A"));
    EXPECT_FALSE(IsAllDigits("-12"));
    EXPECT_EQ(FileBaseName("C:\\REPORTS\\pay.slip.txt"), "pay.slip");
    EXPECT_EQ(FileBaseName("/tmp/bank/DBS.TXT"), "DBS");
    EXPECT_EQ(FileBaseName("README"), "README");
    EXPECT_EQ(FileBaseName("C:payroll.xls"), "payroll");
}

TEST(TextRoutines, ColumnLetters)
{
    const struct {
        int number;
        const char* letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnLetters(c.number), QString::fromLatin1(c.letters));
        EXPECT_EQ(ColumnNumber(QString::fromLatin1(c.letters)), c.number);
    }
    EXPECT_EQ(ColumnNumber("ab"), 28);
    EXPECT_EQ(ShiftColumnLetters("AZ", 1), "BA");
    EXPECT_EQ(ShiftColumnLetters("Z", 1), "AA");
    EXPECT_EQ(ShiftColumnLetters("ZZ", 1), "AAA");
    EXPECT_EQ(ShiftColumnLetters("A", 27), "AB");
    EXPECT_EQ(ShiftColumnLetters("C", 0), "C");
    EXPECT_EQ(ShiftColumnLetters("BA", -1), "AZ");
    EXPECT_EQ(ShiftColumnLetters("AA", -1), "Z");
    EXPECT_EQ(ShiftColumnLetters("A", -1), "");
    EXPECT_EQ(ShiftColumnLetters("B", -2), "");
    EXPECT_EQ(ShiftColumnLetters(" C ", -1), "B");
}
