#include "common/values/nric.h"

#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::common;

TEST(ValidateNric, CheckLetters)
{
    ui::ScriptedPrompt sp;
    const struct {
        const char* number;
        const char* normalised;
        const char* letter;
        const char* code;
    } cases[] = {
        {"S0000001", "S0000001", ".I", ".9"},   // sum 2, v 9
        {"S0000001X", "S0000001", ".I", ".9"},  // a typed check letter is ignored
        {"s0000001", "s0000001", ".I", ".9"},   // prefix kept as typed
        {"T0000001", "T0000001", ".E", ".5"},   // sum 2 + 4, v 5
        {"S1234567D", "S1234567", ".D", ".4"},
        {"S0000006", "S0000006", ".Z", ".-"},   // v 10
        {"S0000000", "S0000000", ".J", ".0"},   // v 11
    };
    for (const auto& c : cases) {
        QString code, letter, normalised;
        EXPECT_TRUE(ValidateNric(QString::fromLatin1(c.number), code, letter, normalised, sp)) << c.number;
        EXPECT_EQ(normalised, QString::fromLatin1(c.normalised)) << c.number;
        EXPECT_EQ(letter, QString::fromLatin1(c.letter)) << c.number;
        EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.number;
    }
    EXPECT_TRUE(sp.texts().isEmpty());
}

TEST(ValidateNric, Errors)
{
    ui::ScriptedPrompt sp;
    QString code = "keep1", letter = "keep2", normalised = "old";

    EXPECT_FALSE(ValidateNric("", code, letter, normalised, sp));
    EXPECT_TRUE(sp.texts().isEmpty());
    EXPECT_TRUE(normalised.isEmpty());

    normalised = "old";
    EXPECT_FALSE(ValidateNric("S123456", code, letter, normalised, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Invalid IC check digits"});
    EXPECT_TRUE(normalised.isEmpty());
    EXPECT_EQ(code, "keep1");   // only the normalised output is cleared
    EXPECT_EQ(letter, "keep2");

    sp.clear();
    EXPECT_FALSE(ValidateNric("S12A4567", code, letter, normalised, sp));
    EXPECT_EQ(sp.texts(), (QStringList{"Invalid IC Number", "Invalid IC check digits"}));

    sp.clear();
    EXPECT_FALSE(ValidateNric("X1234567", code, letter, normalised, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Invalid IC prefix digit"});

    sp.clear();
    EXPECT_FALSE(ValidateNric("S123/4567", code, letter, normalised, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Invalid IC check digits"});

    sp.clear();
    EXPECT_FALSE(ValidateNric("G1234567", code, letter, normalised, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Invalid IC prefix digit"});
}

TEST(ValidateFin, CheckLetters)
{
    ui::ScriptedPrompt sp;
    const struct {
        const char* number;
        const char* result;
    } cases[] = {
        {"G0000001", "G0000001P"},      // sum 2 + 4, v 5
        {"g0000001", "g0000001P"},      // either case counts
        {"M0000007", "M0000007P"},      // sum 14 + 3, v 5
        {"M0000008", "M0000008J"},      // v 3 with prefix M
        {"F0000004", "F0000004M"},      // v 3 with prefix F
        {"F0000001", "F0000001U"},      // v 9
        {"G0000001Q", "G0000001P"},     // a typed check letter is replaced
        {"8/0 0000001", "8/0 00000019"},
        {"8/0 1234567", "8/0 12345674"},
    };
    for (const auto& c : cases) {
        QString result = "old";
        EXPECT_TRUE(ValidateFin(QString::fromLatin1(c.number), result, sp)) << c.number;
        EXPECT_EQ(result, QString::fromLatin1(c.result)) << c.number;
    }
    EXPECT_TRUE(sp.texts().isEmpty());
}

TEST(ValidateFin, Errors)
{
    ui::ScriptedPrompt sp;
    QString result = "old";
    EXPECT_FALSE(ValidateFin("", result, sp));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(sp.texts().isEmpty());

    EXPECT_FALSE(ValidateFin("S0000001", result, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Invalid FIN prefix digit"});

    sp.clear();
    EXPECT_FALSE(ValidateFin("G000001", result, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Invalid Fin check digits"});

    sp.clear();
    EXPECT_FALSE(ValidateFin("G00A0001", result, sp));
    EXPECT_EQ(sp.texts(), (QStringList{"Invalid Fin Number", "Invalid Fin check digits"}));

    sp.clear();
    EXPECT_FALSE(ValidateFin("8/0 12345", result, sp));
    EXPECT_EQ(sp.texts(), QStringList{"Invalid Fin check digits"});
    EXPECT_TRUE(result.isEmpty());
}

TEST(SubmissionIdNumber, Forms)
{
    const struct {
        const char* account;
        bool strip;
        const char* expected;
    } cases[] = {
        {"S1234567.4", false, "S12345674"},
        {"S1234567.45", false, "S12345674"},
        {"A1234567-", false, "SA1234567Z"},
        {"B1234567-", true, "B1234567Z"},
        {"T1234567X", true, "1234567X"},
        {"T1234567X", false, "T1234567X"},
        {"C1234567-", false, "SC1234567-"},
        {"a1234567-", false, "Sa1234567-"},   // exact upper-case comparisons
        {"12345.", false, "S12345"},
        {"", false, "S"},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubmissionIdNumber(QString::fromLatin1(c.account), c.strip), QString::fromLatin1(c.expected))
            << c.account << " " << c.strip;
}
