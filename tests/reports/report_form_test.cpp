// The report parameter form, offscreen, through its widgets: how it shapes
// itself for a family key, the run codes and key it hands to the report,
// the range checks, and a key whose report this version does not have.

#include "reports/forms/TQRprnForm.h"
#include "reports/run_codes.h"
#include "reports/tables.h"
#include "claims/tables.h"
#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "setup/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QAbstractButton>
#include <QDate>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

class ReportFormTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        leave::registerTables();
        claims::registerTables();
        payengine::registerTables();
        reports::registerTables();
        createTables({"CUSTOM", "CODE", "PAYPARA", "PAYPARA1", "PGRP_TRX", "EMPLOYEE", "EMPSERV", "P_HTRX", "P_HIST3"});
        for (const char* e : {"E1", "E2", "E3"}) {
            db::Query::run(db(), L("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP) VALUES (:E, :E, 'MTH')"), {{L("E"), L(e)}});
            db::Query::run(db(), L("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'U1')"), {{L("E"), L(e)}});
        }
        for (const char* d : {"ADM", "SAL"})
            db::Query::run(db(), L("INSERT INTO CODE (CATEGORY, CODE) VALUES ('DEP', :C)"), {{L("C"), L(d)}});
        db::Query::run(db(), L("INSERT INTO CODE (CATEGORY, CODE) VALUES ('CST', 'C1')"));
        session.Db = &db();
        session.UserId = L("U1");
        session.EditCycle = L("E");
        session.setPeriod(L("202403"));
        registry.add({L("Pay-Detail"), L("Pay-Summary"), L("MTH-Cost-Detail"), L("MTH-Cost-Summary"), L("VAR-BYDEPT")},
                     [this](const ReportParams& p, ReportRunContext& ctx) {
                         ran.push_back(p);
                         EXPECT_EQ(session.ReportKey, p.reportKey);   // the refined key during the run
                         EXPECT_EQ(ctx.session.user.userId, L("U1"));
                     });
    }

    std::unique_ptr<TQRprnForm> open(const char* family)
    {
        ReportFormOptions o;
        o.familyKey = L(family);
        o.registry = &registry;
        session.ReportKey = o.familyKey;
        return std::make_unique<TQRprnForm>(db(), session, prompt, progress, o);
    }
    template <class W>
    static W* child(QWidget* form, const char* name)
    {
        W* w = form->findChild<W*>(L(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void clickItem(QWidget* form, const char* group, int index)
    {
        auto* b = form->findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(L(group)).arg(index));
        ASSERT_NE(b, nullptr) << group << index;
        b->click();
    }
    static void report(QWidget* form) { child<QPushButton>(form, "Preview")->click(); }

    common::Session session;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    ReportRegistry registry;
    std::vector<ReportParams> ran;
};

TEST_P(ReportFormTest, VarianceStartsOnTheMonthBeforeTheLoginPeriod)
{
    session.setPeriod(L("202401"));
    auto f = open("VAR-REPORT");
    EXPECT_EQ(child<QComboBox>(f.get(), "wwDBLookupComboPrd1")->currentText(), L("202312"));
    EXPECT_EQ(child<QComboBox>(f.get(), "wwDBLookupComboPrd2")->currentText(), L("202401"));
    // "Full Month" for the variance reports, "By Department" runs VAR-BYDEPT.
    EXPECT_TRUE(f->findChild<QRadioButton*>(L("RadioGroupCycle_4"))->isChecked());
    clickItem(f.get(), "RadioGroupPrint", 1);
    report(f.get());
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].reportKey, L("VAR-BYDEPT"));
    EXPECT_EQ(ran[0].periodFrom, L("202312"));
    EXPECT_EQ(ran[0].combinedCycleCode, L("F"));
    EXPECT_EQ(session.ReportKey, L("VAR-REPORT"));
}

// A range over two years also offers the employees last paid during the
// year before, and the employee boxes return to the whole list.
TEST_P(ReportFormTest, APeriodRangeOverTwoYearsListsLastYearsLeavers)
{
    db::Query::run(db(), L("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, LAST_PAYMENT_DATE) VALUES ('E0', 'E0', 'MTH', :D)"),
                   {{L("D"), QDate(2023, 6, 30)}});
    db::Query::run(db(), L("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E0', 'U1')"));
    auto f = open("Pay-Detail");
    auto* prd1 = child<QComboBox>(f.get(), "wwDBLookupComboPrd1");
    auto* emp1 = child<QComboBox>(f.get(), "wwDBLookupComboEmp1");
    auto* emp2 = child<QComboBox>(f.get(), "wwDBLookupComboEmp2");
    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items(emp1), (QStringList{L("E1"), L("E2"), L("E3")}));
    emp1->setEditText(L("E2"));
    prd1->setEditText(L("202306"));
    f->wwDBLookupComboPrd1Exit();
    EXPECT_EQ(items(emp1), (QStringList{L("E0"), L("E1"), L("E2"), L("E3")}));
    EXPECT_EQ(items(emp2), (QStringList{L("E0"), L("E1"), L("E2"), L("E3")}));
    EXPECT_EQ(emp1->currentText(), L("E0"));
    EXPECT_EQ(emp2->currentText(), L("E3"));
    // Back within one year the leaver goes again.
    prd1->setEditText(L("202401"));
    f->wwDBLookupComboPrd1Exit();
    EXPECT_EQ(items(emp1), (QStringList{L("E1"), L("E2"), L("E3")}));
}

TEST_P(ReportFormTest, ThirteenMonthsAreRefused)
{
    auto f = open("Pay-Detail");
    child<QComboBox>(f.get(), "wwDBComboBox1")->setCurrentIndex(0);
    child<QComboBox>(f.get(), "wwDBLookupComboPrd1")->setEditText(L("202302"));
    report(f.get());
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(prompt.wasShown(L("Sorry,Period Selected cannot greater than 12 month !")));
    EXPECT_EQ(session.ReportKey, L("Pay-Detail"));
    EXPECT_TRUE(child<QPushButton>(f.get(), "Preview")->isEnabled());
    // Twelve months pass.
    child<QComboBox>(f.get(), "wwDBLookupComboPrd1")->setEditText(L("202304"));
    report(f.get());
    EXPECT_EQ(ran.size(), 1u);
}

TEST_P(ReportFormTest, LandscapeCostCentreRegisterRunsTheDetailKey)
{
    auto f = open("MTH-Cost");
    auto* format = child<QComboBox>(f.get(), "wwDBComboBox1");
    EXPECT_EQ(format->currentText(), L("Landscape Details Format"));
    EXPECT_FALSE(child<QGroupBox>(f.get(), "RadioGroupPrint")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(f.get(), "CheckBoxCostBrk")->isVisibleTo(f.get()));
    report(f.get());
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].reportKey, L("MTH-Cost-Detail"));
    EXPECT_EQ(ran[0].layout, ReportLayout::Landscape);
    EXPECT_FALSE(ran[0].departmentRangeVisible);
    EXPECT_EQ(ran[0].costCentres.from, L("C1"));
}

TEST_P(ReportFormTest, SummaryWithSectionAndTheRunsOfMidMonthWithBothRuns)
{
    session.EditCycle = L("M");
    auto f = open("Pay-Detail");
    child<QComboBox>(f.get(), "wwDBComboBox1")->setCurrentIndex(0);
    EXPECT_TRUE(child<QGroupBox>(f.get(), "RadioGroupPrint")->isEnabled());
    clickItem(f.get(), "RadioGroupPrint", 4);
    EXPECT_TRUE(f->findChild<QRadioButton*>(L("RadioGroupCycle_0"))->isChecked());
    child<QCheckBox>(f.get(), "SpecBox")->click();
    child<QCheckBox>(f.get(), "BonusBox")->click();
    report(f.get());
    ASSERT_EQ(ran.size(), 1u);
    const ReportParams& p = ran[0];
    EXPECT_EQ(p.reportKey, L("Pay-Summary"));
    EXPECT_EQ(p.familyKey, L("Pay-Detail"));
    EXPECT_EQ(JoinRunCodes(p.cycleCodes), L("MBSS"));
    EXPECT_EQ(p.combinedCycleCode, L("MSB"));
    EXPECT_EQ(p.cycleCaption, L("Month : Mid Month(include Special & bonus Run)"));
    EXPECT_EQ(p.employees.from, L("E1"));
    EXPECT_EQ(p.employees.to, L("E3"));
    EXPECT_EQ(p.departments.from, L("ADM"));
    EXPECT_EQ(p.departments.to, L("SAL"));
    EXPECT_EQ(p.periodFrom, L("202403"));
    EXPECT_EQ(p.layout, ReportLayout::Portrait);
    EXPECT_EQ(session.ReportKey, L("Pay-Detail"));
}

TEST_P(ReportFormTest, BonusWithBothRunsAndFirstClaimWithSpecial)
{
    session.ClaimLinkEnabled = true;
    auto f = open("Pay-Detail");
    child<QComboBox>(f.get(), "wwDBComboBox1")->setCurrentIndex(0);
    clickItem(f.get(), "RadioGroupCycle", 3);
    child<QCheckBox>(f.get(), "SpecBox")->setChecked(true);
    child<QCheckBox>(f.get(), "BonusBox")->setChecked(true);
    report(f.get());
    clickItem(f.get(), "RadioGroupCycle", 6);
    child<QCheckBox>(f.get(), "BonusBox")->setChecked(false);
    report(f.get());
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(JoinRunCodes(ran[0].cycleCodes), L("BBBS"));
    EXPECT_EQ(ran[0].combinedCycleCode, L("BS"));
    EXPECT_EQ(ran[1].cycle.itemText, L("1st Claim"));
    EXPECT_EQ(JoinRunCodes(ran[1].cycleCodes), L(""));
    EXPECT_EQ(ran[1].combinedCycleCode, L("CS"));
}

TEST_P(ReportFormTest, AReportOfALaterVersionIsToldNotAvailable)
{
    auto f = open("HISTORY");
    EXPECT_EQ(child<QComboBox>(f.get(), "wwDBLookupComboPrd1")->currentText(), L("202401"));
    report(f.get());
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(prompt.wasShown(ReportNotAvailableMessage(L("Pay-History-ByEmp"))));
    EXPECT_EQ(session.ReportKey, L("HISTORY"));
}

TEST_P(ReportFormTest, TheRegisterFormatIsRememberedInTheCompanyParameters)
{
    db::Query::run(db(), L("INSERT INTO PAYPARA (NUMERIC4) VALUES (1)"));
    {
        auto f = open("Pay-Detail");
        auto* format = child<QComboBox>(f.get(), "wwDBComboBox1");
        EXPECT_EQ(format->currentText(), L("2 Lines Details Format"));
        EXPECT_TRUE(child<QGroupBox>(f.get(), "RadioGroupPrint")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(f.get(), "CheckBoxCostBrk")->isVisibleTo(f.get()));
        format->setCurrentIndex(2);
        EXPECT_FALSE(child<QGroupBox>(f.get(), "RadioGroupPrint")->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(f.get(), "CheckBoxCostBrk")->isVisibleTo(f.get()));
        f->close();
    }
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT NUMERIC4 FROM PAYPARA")).asInt(), 2);
}

TEST_P(ReportFormTest, CycleItemsWithAndWithoutClaimCycles)
{
    {
        auto f = open("Pay-Detail");
        EXPECT_EQ(f->findChild<QGroupBox*>(L("RadioGroupCycle"))->findChildren<QRadioButton*>().size(), 11);
        EXPECT_EQ(f->findChild<QRadioButton*>(L("RadioGroupCycle_6"))->text(), L("Week1"));
    }
    session.ClaimLinkEnabled = true;
    auto f = open("Pay-Detail");
    EXPECT_EQ(f->findChild<QGroupBox*>(L("RadioGroupCycle"))->findChildren<QRadioButton*>().size(), 13);
    EXPECT_EQ(f->findChild<QRadioButton*>(L("RadioGroupCycle_6"))->text(), L("1st Claim"));
    EXPECT_EQ(f->findChild<QRadioButton*>(L("RadioGroupCycle_8"))->text(), L("Week1"));
}

TEST_P(ReportFormTest, TheCurrencyOfTheHeadingWhileTheFormIsOpen)
{
    session.CompanyName = L("VELTO PTE LTD");
    session.customer = common::CustomerProfile({.customId2 = L("ISCURRENCY"), .customId2Value = L("USD")});
    {
        auto f = open("Pay-Detail");
        EXPECT_EQ(session.CompanyName, L("VELTO PTE LTD (USD)"));
    }
    EXPECT_EQ(session.CompanyName, L("VELTO PTE LTD"));
}

TEST_P(ReportFormTest, PrintByChoosesTheEnabledRanges)
{
    auto f = open("Paid-Out");
    clickItem(f.get(), "RadioGroupPrint", 1);
    EXPECT_FALSE(child<QComboBox>(f.get(), "wwDBLookupComboEmp1")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(f.get(), "wwDBLookupComboDept1")->isEnabled());
    // A disabled range returns to the whole list.
    EXPECT_EQ(child<QComboBox>(f.get(), "wwDBLookupComboEmp1")->currentText(), L("E1"));
    EXPECT_EQ(child<QComboBox>(f.get(), "wwDBLookupComboEmp2")->currentText(), L("E3"));
    child<QComboBox>(f.get(), "wwDBLookupComboDept1")->setEditText(L("SAL"));
    child<QComboBox>(f.get(), "wwDBLookupComboDept2")->setEditText(L("ADM"));
    report(f.get());
    EXPECT_TRUE(prompt.wasShown(L("Invalid Department Code Range !")));
}

TEST_P(ReportFormTest, TheEmployeeListButtonsOnlyWithAnEmployeeQuery)
{
    {
        auto f = open("Pay-Detail");
        EXPECT_FALSE(child<QPushButton>(f.get(), "wwDBLookupComboEmp1UserButton1")->isVisibleTo(f.get()));
    }
    session.EmployeeFilter = common::SqlFilter::constant(L("AND EMPLOYEE.EMP_NO <> 'E2' "));
    auto f = open("Pay-Detail");
    EXPECT_TRUE(child<QPushButton>(f.get(), "wwDBLookupComboEmp1UserButton2")->isVisibleTo(f.get()));
    child<QPushButton>(f.get(), "wwDBLookupComboEmp1UserButton2")->click();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(L("|")).toStdString();
}

VELTO_DB_TEST_SUITE(ReportFormTest);

} // namespace
