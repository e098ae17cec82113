#include "bankfile/bank_params.h"
#include "bankfile/bank_format.h"
#include "bankfile/bank_text.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::bankfile;

namespace {

struct NumberCase {
    const char* pattern;
    const char* value;
    const char* expected;
};

TEST(BankText, NumberPatterns)
{
    const NumberCase cases[] = {
        {"0", "1234.5", "1235"},
        {"#,##0.00", "1234.5", "1,234.50"},
        {"#,##0.00", "1234567.891", "1,234,567.89"},
        {"###00.00", "5", "05.00"},
        {"###0,000", "12", "0,012"},
        {"#########0.0000", "7", "7.0000"},
        {"#", "0", ""},
        {"#0", "0", "0"},
        {"##0", "123450", "123450"},
        {"0.00", "-2.345", "-2.35"},
        {"#0.00", "0.005", "0.01"},
        {"0000000.00", "30.5", "0000030.50"},
        {"#0.##", "2.50", "2.5"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(FormatNumber(QString::fromLatin1(c.pattern), Money::parseOrThrow(QString::fromLatin1(c.value))),
                  QString::fromLatin1(c.expected))
            << c.pattern << " of " << c.value;
}

TEST(BankText, DatePictures)
{
    const QDateTime at(QDate(2026, 3, 5), QTime(9, 7, 2));
    const std::pair<const char*, const char*> cases[] = {
        {"DDMMYYYY", "05032026"}, {"YYYYMMDD", "20260305"}, {"yymmdd", "260305"},   {"HHMMSS", "090702"},
        {"hh:mm:ss", "09:07:02"}, {"MMM YYYY", "Mar 2026"}, {"DD/MM/YY", "05/03/26"}, {"MMDDHHNNSS", "0305090702"},
        {"YYYY-MM-DD", "2026-03-05"}, {"ddmm", "0503"},     {"DD.MM.YYYY", "05.03.2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDate(QString::fromLatin1(c.first), at), QString::fromLatin1(c.second)) << c.first;
}

TEST(BankText, FittingAndFilters)
{
    EXPECT_EQ(ApplyTrimFunction(QStringLiteral("AB"), QStringLiteral("R"), 5), QStringLiteral("AB   "));
    EXPECT_EQ(ApplyTrimFunction(QStringLiteral("AB"), QStringLiteral("L"), 5), QStringLiteral("   AB"));
    EXPECT_EQ(ApplyTrimFunction(QStringLiteral("AB"), QString(), 5), QStringLiteral("   AB"));
    EXPECT_EQ(ApplyTrimFunction(QStringLiteral("ABCDEFG"), QStringLiteral("R"), 5), QStringLiteral("ABCDE"));
    EXPECT_EQ(ApplyTrimFunction(QStringLiteral("ABCDEFG"), QStringLiteral("L"), 5), QStringLiteral("ABCDE"));
    EXPECT_EQ(LeftText(QStringLiteral("CITIGDG3"), 7), QStringLiteral("CITIGDG"));
    EXPECT_EQ(fitText(QStringLiteral("AB"), 4), QStringLiteral("AB  "));
    EXPECT_EQ(fitText(QStringLiteral("ABCDEF"), 4), QStringLiteral("ABCD"));

    QString kept;
    KeepBankCharacters(QStringLiteral("O'NEIL & SONS, PTE. LTD.#1"), kept);
    EXPECT_EQ(kept, QStringLiteral("ONEIL & SONS, PTE. LTD.1"));
    EXPECT_EQ(AllowedCharacters(QStringLiteral("ACCT-NO'S")), QStringLiteral("ACCTNOS"));

    EXPECT_EQ(FillReferenceTemplate(QStringLiteral("S<#YYMM><#TRN>"), QStringLiteral("202403"), 12),
              QStringLiteral("S2403000012"));
    const BankFormats& formats = BankFormats::builtIn();
    EXPECT_TRUE(formats.of(QStringLiteral("AUTO")).has(BankFieldRule::FieldFormatColumns));
    EXPECT_FALSE(formats.of(QStringLiteral("CITI")).has(BankFieldRule::FieldFormatColumns));
    EXPECT_EQ(SchemeCodeValue(formats.of(QStringLiteral("CITIGDG3")), QStringLiteral("OPL"), QStringLiteral("X")), QStringLiteral("BBAN"));
    EXPECT_EQ(SchemeCodeValue(formats.of(QStringLiteral("CITIGDG3")), QStringLiteral("PLC"), QStringLiteral("X")), QStringLiteral("X"));
}

TEST(BankText, Windows1252Bytes)
{
    EXPECT_EQ(toWindows1252(QString::fromUtf8("ANZ Transactive \u2013 Global")), QByteArray("ANZ Transactive \x96 Global"));
    EXPECT_EQ(toWindows1252(QString::fromUtf8("\u20ACe\u00E9")), QByteArray("\x80" "e\xE9"));
    EXPECT_EQ(toWindows1252(QString::fromUtf8("\u4E2D")), QByteArray("?"));
}

TEST(BankText, StrictIntegers)
{
    EXPECT_EQ(StrictInt(QStringLiteral("00123")), 123);
    EXPECT_THROW(StrictInt(QStringLiteral("12A")), Error);
    EXPECT_THROW(StrictInt(QString()), Error);
}

TEST(BankSelection, CyclesOfTheChoice)
{
    struct Case {
        const char* item;
        bool firstClaim, bonus, special;
        QList<int> weeks;
        bool allotment;
        QStringList expected;
    };
    const Case cases[] = {
        {"Mid and End Month", true, false, false, {2}, false, {"E", "M", "C", "2"}},
        {"Week3", false, true, false, {}, false, {"3"}},
        {"Special Period", false, true, false, {}, false, {"S", "B"}},
        {"Special Period", false, true, false, {}, true, {"S"}},
        {"End Month", false, true, true, {1, 5}, false, {"E", "B", "S", "1", "5"}},
        {"1st Claim", false, true, false, {}, false, {"C"}},
    };
    for (const Case& c : cases) {
        BankExportParams p;
        p.periodChoice = QString::fromLatin1(c.item);
        p.firstClaim = c.firstClaim;
        p.bonusPeriod = c.bonus;
        p.specialPeriod = c.special;
        p.weeks = c.weeks;
        EXPECT_EQ(SelectedCycles(p, c.allotment), c.expected) << c.item;
    }
}

TEST(BankSelection, BankConditions)
{
    const BankFormats& formats = BankFormats::builtIn();
    EXPECT_EQ(BankCondition(formats.of(QStringLiteral("POSB2")), QStringLiteral("B.BANK_ID")),
              QStringLiteral("B.BANK_ID IN ('POSB', '7171', '9812')"));
    EXPECT_EQ(BankCondition(formats.of(QStringLiteral("CITI")), QStringLiteral("B.BANK_ID")),
              QStringLiteral("B.BANK_ID NOT IN ('POSB', 'CASH', 'CHEQ', 'HOLD', 'RESI')"));
}

TEST(BankHash, Parts)
{
    EXPECT_EQ(BankFieldEvaluator::DayKey(6), 4387);    // 5 January
    EXPECT_EQ(BankFieldEvaluator::DayKey(43), 8743);   // 31 December
    EXPECT_EQ(BankFieldEvaluator::DigitSum(QStringLiteral("012-34567-8")), 36);
    EXPECT_EQ(BankFieldEvaluator::DigitSum(QStringLiteral("001012-34567-8")), 37);
    EXPECT_EQ(BankFieldEvaluator::CharCodeSum(QStringLiteral("SGD")), 222);
    EXPECT_EQ(BankFieldEvaluator::DigitSum(ShortestAmountText(Money::parseOrThrow(QStringLiteral("1000.00")))), 1);
    EXPECT_EQ(BankFieldEvaluator::DigitSum(ShortestAmountText(Money::parseOrThrow(QStringLiteral("1234.56")))), 21);
    EXPECT_EQ(ShortestAmountText(Money::parseOrThrow(QStringLiteral("1234.50"))), QStringLiteral("1234.5"));
    EXPECT_EQ(BankFieldEvaluator::ElevenCharacterAccount(QStringLiteral("1234567")), QStringLiteral("12345670000"));
    EXPECT_EQ(BankFieldEvaluator::ElevenCharacterAccount(QStringLiteral("123456789012")), QStringLiteral("12345678901"));
    // Numeric kind puts zeros in front, text kind blanks after.
    EXPECT_EQ(BankFieldEvaluator::CharWeightSum(QStringLiteral("1"), 2, true), 1 * '0' + 2 * '1');
    EXPECT_EQ(BankFieldEvaluator::CharWeightSum(QStringLiteral("A"), 2, false), 1 * 'A' + 2 * ' ');
}

} // namespace
