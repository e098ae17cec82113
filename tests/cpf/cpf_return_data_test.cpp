// The employer row, the levy-class check and the CPF exclusion mark the
// CPF writers share.

#include "cpf/cpf_return_data.h"
#include "cpf_edi_test_support.h"

#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;

namespace cpf_return_data_test {

QString q(const char* s) { return QString::fromLatin1(s); }

class LevyRow : public db::Record {
public:
    LevyRow(const char* levy, const char* total) : levy_(q(levy)), total_(test::m(total)) {}
    db::Value value(const QString& c) const override
    {
        if (c == QLatin1String("FUND_LEVY"))
            return levy_;
        if (c == QLatin1String("EMPCODE"))
            return q("E9");
        if (c == QLatin1String("TOTAL_CPF"))
            return total_;
        return {};
    }

private:
    QString levy_;
    Money total_;
};

class CpfReturnDataTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        company = std::make_unique<test::CpfEdiCompany>(db());
    }
    std::unique_ptr<test::CpfEdiCompany> company;
    ui::ScriptedPrompt prompt;
};

TEST_P(CpfReturnDataTest, LevyClassDecidesWhetherARowReachesTheFile)
{
    struct Case {
        const char* levy;
        const char* total;
        bool accepted;
        bool notice;
    };
    const Case cases[] = {
        {"NONCLS", "0", false, false},     // no CPF in a class without CPF
        {"NONCLS", "0.01", true, false},
        {"FWLCLS", "0", false, false},
        {"FWLCLS", "-12.00", true, false}, // a negative CPF counts as CPF
        {"CLASS1", "0", true, false},      // any other category takes every row
        {"BOGUS", "100", false, true},
        {"", "100", false, true},
    };
    cpf::CpfReturnData data(db(), prompt);
    for (const Case& c : cases) {
        const int before = int(prompt.texts().size());
        EXPECT_EQ(data.acceptsRecord(LevyRow(c.levy, c.total)), c.accepted) << c.levy << " " << c.total;
        const QStringList texts = prompt.texts();
        if (c.notice) {
            ASSERT_EQ(int(texts.size()), before + 1) << c.levy;
            EXPECT_EQ(texts.last(), q("Invalid Fund Levy ") + q(c.levy) + q(" Employee# E9"));
        } else {
            EXPECT_EQ(int(texts.size()), before) << c.levy;
        }
    }
    // Asked again, the notice comes again.
    EXPECT_FALSE(data.acceptsRecord(LevyRow("BOGUS", "1")));
    EXPECT_EQ(prompt.texts().last(), q("Invalid Fund Levy BOGUS Employee# E9"));
}

TEST_P(CpfReturnDataTest, TheFirstRowOfAClassDecidesItsCategory)
{
    // A later year's row of the same class with another category does not
    // count: the first row of the class does.
    db::Query::run(db(), q("INSERT INTO FW_LEVY (YEAR, CLASS, CATEGORY) VALUES ('2027', 'NONCLS', 'CIT')"));
    cpf::CpfReturnData data(db(), prompt);
    EXPECT_FALSE(data.acceptsRecord(LevyRow("NONCLS", "0")));
}

TEST_P(CpfReturnDataTest, ExclusionMarkComesFromTheMiscellaneousRow)
{
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, BOOLEAN10) VALUES ('X1', 'T')"));
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO, BOOLEAN10) VALUES ('X2', 'F')"));
    cpf::CpfReturnData data(db(), prompt);
    EXPECT_TRUE(data.IsCpfExcludedEmployee(q("X1")));
    EXPECT_FALSE(data.IsCpfExcludedEmployee(q("X2")));
    EXPECT_FALSE(data.IsCpfExcludedEmployee(q("X3")));
}

TEST_P(CpfReturnDataTest, EmployerRowOfTheYear)
{
    cpf::CpfReturnData data(db(), prompt);
    const cpf::CpfEmployer e = data.readEmployer({q("2026")});
    EXPECT_EQ(e.companyName, q("VELTO TRADING PTE LTD"));
    EXPECT_EQ(e.numberOfKind(QString()), q("200012345MAB001"));
    EXPECT_EQ(e.numberOfKind(q("MSO")), q("200012345MSO001"));
    EXPECT_EQ(e.numberOfKind(q("VOL")), q("1234567X"));
    EXPECT_TRUE(prompt.texts().isEmpty());

    const cpf::CpfEmployer none = data.readEmployer({q("2031")});
    EXPECT_TRUE(none.companyName.isEmpty());
    EXPECT_EQ(prompt.texts(), QStringList{q("DATABASE YEAR NOT DEFINED !")});
}

VELTO_DB_TEST_SUITE(CpfReturnDataTest);

} // namespace cpf_return_data_test
