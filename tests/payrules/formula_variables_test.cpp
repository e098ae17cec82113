// The formula variables of the user's FORTRX row, on both engines.

#include "common/tables.h"
#include "payrules/formula_caps.h"
#include "payrules/formula_runner.h"
#include "payrules/formula_variables.h"
#include "payrules/tables.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

class FormulaVariablesTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerTables();
        createTables({"FORMULA", "FORTRX"});
    }

    QString eval(FormulaScriptRunner& runner, const QString& expr)
    {
        QString result;
        if (!runner.RunScript(QStringLiteral("function GetValue:String; begin Result := %1; end;").arg(expr), result, {}))
            return runner.scriptError();
        return result;
    }
};

TEST_P(FormulaVariablesTest, TablesHaveEveryColumn)
{
    const auto& fortrx = db::Catalogue::instance().get(QStringLiteral("FORTRX"));
    EXPECT_EQ(fortrx.columns().size(), 1 + 1 + 70 + 2 + 8 + 2 + 1 + 2 + 10);   // USERID, RUNID, the variables
    const QStringList names = formulaVariableNames();
    EXPECT_EQ(names.size(), 95);
    EXPECT_EQ(names.first(), QStringLiteral("A01"));
    EXPECT_TRUE(names.contains(QStringLiteral("A80")));
    EXPECT_TRUE(names.contains(QStringLiteral("B12")));
    EXPECT_TRUE(names.contains(QStringLiteral("DAILY_RATE")));
    EXPECT_TRUE(names.contains(QStringLiteral("HOURLY_RATE")));
    EXPECT_TRUE(names.contains(QStringLiteral("OTRATE")));

    // A FORMULA row as the formula set-up writes it; ID numbers itself.
    db::Table formula(db(), QStringLiteral("FORMULA"));
    formula.setIndex(QStringLiteral("FIELD"));
    formula.open();
    for (const char* field : {"@B10", "@A01"}) {
        formula.append();
        formula.setValue(QStringLiteral("FIELD"), QString::fromLatin1(field));
        formula.setValue(QStringLiteral("DESC"), QStringLiteral("Frequency of the item being computed"));
        formula.setValue(QStringLiteral("FIELDTABLE"), QStringLiteral("FREQUENCY"));
        formula.setValue(QStringLiteral("TABLE"), QStringLiteral("OTH"));
        formula.post();
    }
    ASSERT_TRUE(formula.findKey({QStringLiteral("@B10")}));
    EXPECT_EQ(formula.value(QStringLiteral("DESC")).asString(), QStringLiteral("Frequency of the item bei"));
    const qint64 idB10 = formula.value(QStringLiteral("ID")).asInt();
    ASSERT_TRUE(formula.findKey({QStringLiteral("@A01")}));
    EXPECT_GT(formula.value(QStringLiteral("ID")).asInt(), 0);
    EXPECT_NE(formula.value(QStringLiteral("ID")).asInt(), idB10);
}

TEST_P(FormulaVariablesTest, SetVariableValueWritesTheUsersRow)
{
    SetVariableValue(db(), QStringLiteral("ALICE"), QStringLiteral("A01"), Money::fromCents(123456));
    SetVariableValue(db(), QStringLiteral("ALICE"), QStringLiteral("b10"), Money::fromCents(300));
    SetVariableValue(db(), QStringLiteral("ALICE"), QStringLiteral("A80"), Money::fromRaw(5));   // 0.0005
    SetVariableValue(db(), QStringLiteral("ALICE"), QStringLiteral("HOURLY_RATE"), Money::fromCents(1250));
    SetVariableValue(db(), QStringLiteral("BOB"), QStringLiteral("A01"), Money::fromCents(-700));
    SetVariableValue(db(), QStringLiteral("BOB"), QStringLiteral("B02"), Money::fromCents(1250));

    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM FORTRX")).asInt(), 2);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT A01 FROM FORTRX WHERE USERID = :U"),
                                {{QStringLiteral("U"), QStringLiteral("ALICE")}})
                  .asMoney(),
              Money::fromCents(123456));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT A80 FROM FORTRX WHERE USERID = :U"),
                                {{QStringLiteral("U"), QStringLiteral("ALICE")}})
                  .asMoney(),
              Money::fromRaw(5));

    EXPECT_THROW(SetVariableValue(db(), QStringLiteral("ALICE"), QStringLiteral("USERID"), Money()), InputError);
    EXPECT_THROW(SetVariableValue(db(), QStringLiteral("ALICE"), QStringLiteral("A01; DROP TABLE FORTRX"), Money()),
                 InputError);
    EXPECT_THROW(SetVariableValue(db(), QStringLiteral("ALICE"), QStringLiteral("A81"), Money()), InputError);

    // Each user's formulas read that user's row.
    FormulaScriptRunner runner;
    runner.variables().load(db(), QStringLiteral("ALICE"));
    EXPECT_EQ(eval(runner, QStringLiteral("A01.Value * B10.Value")), QStringLiteral("3703.68"));
    EXPECT_EQ(eval(runner, QStringLiteral("A80")), QStringLiteral("0.0005"));
    EXPECT_EQ(eval(runner, QStringLiteral("HOURLY_RATE.Value")), QStringLiteral("12.5"));
    EXPECT_EQ(eval(runner, QStringLiteral("A02.Value")), QStringLiteral("0"));
    EXPECT_EQ(eval(runner, QStringLiteral("'[' + B02.Value + ']'")), QStringLiteral("[]"));

    runner.variables().load(db(), QStringLiteral("BOB"));
    EXPECT_EQ(eval(runner, QStringLiteral("A01.Value")), QStringLiteral("-7"));
    EXPECT_EQ(eval(runner, QStringLiteral("B10.Value")), QStringLiteral("0"));
    EXPECT_EQ(eval(runner, QStringLiteral("'[' + B02.Value + ']'")), QStringLiteral("[12.5]"));

    // Set through the engine's variables: stored and seen at once.
    runner.variables().SetVariableValue(db(), QStringLiteral("BOB"), QStringLiteral("A01"), Money::fromCents(99999));
    EXPECT_EQ(eval(runner, QStringLiteral("A01.Value")), QStringLiteral("999.99"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT A01 FROM FORTRX WHERE USERID = :U"),
                                {{QStringLiteral("U"), QStringLiteral("BOB")}})
                  .asMoney(),
              Money::fromCents(99999));
    EXPECT_THROW(runner.variables().SetVariableValue(db(), QStringLiteral("BOB"), QStringLiteral("X1"), Money()), InputError);

    // A user without a row reads zeros, whatever was loaded before.
    runner.variables().load(db(), QStringLiteral("CAROL"));
    EXPECT_EQ(eval(runner, QStringLiteral("A01.Value + HOURLY_RATE")), QStringLiteral("0"));
}

TEST_P(FormulaVariablesTest, TextVariablesAndDirectValues)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO FORTRX (USERID, B01, B02, A05) VALUES (:U, 'Y', '202405', 10.5)"),
                   {{QStringLiteral("U"), QStringLiteral("ALICE")}});
    FormulaScriptRunner runner;
    runner.variables().load(db(), QStringLiteral("ALICE"));
    EXPECT_EQ(eval(runner, QStringLiteral("B01.Value + '/' + B02")), QStringLiteral("Y/202405"));
    EXPECT_EQ(eval(runner, QStringLiteral("Copy(B02, 5, 2)")), QStringLiteral("05"));
    EXPECT_EQ(eval(runner, QStringLiteral("A05.Value * 2")), QStringLiteral("21"));

    runner.variables().set(QStringLiteral("b11"), script::Value::fromReal(4));
    EXPECT_EQ(eval(runner, QStringLiteral("B11.Value + 1")), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(runner.variables().get(QStringLiteral("B11")).toReal(), 4.0);
    EXPECT_THROW(runner.variables().set(QStringLiteral("NOPE"), script::Value()), InputError);
}

VELTO_DB_TEST_SUITE(FormulaVariablesTest);

// The limit as the run reads the company's PAYROLL/CAPPING setting at its
// start.
TEST(BenefitLimitTest, CappingLimitFromTheCompanySetting)
{
    EXPECT_EQ(BenefitCappingLimit(QString()), Money());   // not set
    const std::pair<const char*, qint64> cases[] = {{"1200", 12000000}, {" 1200.50 ", 12005000}, {"0.00005", 1},
                                                     {"", 0}};
    for (auto [text, raw] : cases)
        EXPECT_EQ(BenefitCappingLimit(QString::fromLatin1(text)), Money::fromRaw(raw)) << text;
    EXPECT_THROW(BenefitCappingLimit(QStringLiteral("twelve hundred")), InputError);
    // With the limit read, 1000 paid this year and 300 from the formula: 200.
    EXPECT_EQ(InsurancePlan(QStringLiteral("300"), BenefitCappingLimit(QStringLiteral("1200")), Money::fromUnits(1000)),
              QStringLiteral("200.00"));
}
