// A company made by the program's own company creation goes live and runs
// its year in the program: a pay group made in the period form, the leave
// year in "Leave Administration" set up by its administrator, a medical
// claim scheme in the claim set-up (its pay item in the allowance table,
// its scheme and claim codes in their code tables), three employees
// through the employee form's service, annual leave over a public holiday,
// a claim entered in "Claim Record", December 2026 paid through the pay run
// with the claim in it and the levy the company was made with, the
// roll-over into 2027 with the balance carried, and January 2027 paid with
// the 2027 CPF rates.
#include "company_fixture.h"

#include "claims/claim_service.h"
#include "claims/forms/TFormMedical.h"
#include "employee/employee_form_service.h"
#include "employee/employee_rules.h"
#include "employee/pay_group_calendar.h"
#include "leave/allocation_band_editor.h"
#include "leave/forms/leave_year_setup_form.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_rows.h"
#include "leave/leave_entry.h"
#include "leave/leave_record_steps.h"
#include "leave/leave_service.h"
#include "leave/leave_year_setup.h"
#include "module/forms/THClaimSetup.h"
#include "module/forms/module_openers.h"
#include "module/module_context.h"
#include "platform/db/table.h"
#include "platform/ui/data/record_controller.h"
#include "newyear/new_year_rollover.h"
#include "common/session/program_version.h"
#include "payrun/pay_run.h"
#include "payrun/pay_run_start.h"
#include "payengine/program_steps.h"
#include "platform/ui/progress.h"
#include "setup/TFormAllowCode.h"
#include "setup/TFormCoPeriod.h"
#include "setup/TFormCode.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

namespace velto::test {
namespace {

QString q(const char* t) { return QString::fromLatin1(t); }
Money m(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

template <class T>
T* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Runs the action on the dialog of type T once it shows (a modal exec).
template <class T>
void whenShown(std::function<void(T&)> action, int triesLeft = 500)
{
    QTimer::singleShot(10, [action, triesLeft] {
        if (T* t = shownWindow<T>())
            action(*t);
        else if (triesLeft > 0)
            whenShown<T>(action, triesLeft - 1);
    });
}

// The form's pages as the save sees them when only the record was typed.
class RecordOnly : public employee::EmployeeSaveTargets {
public:
    bool modified(employee::PaySetupStep) const override { return false; }
    void store(employee::PaySetupStep, const QString&) override {}
};

class GoLiveTest : public CompanyDbTest {
protected:
    void TearDown() override
    {
        // The company's database can go only once nothing holds it open.
        session_.reset();
        company_.reset();
        CompanyDbTest::TearDown();
    }
    qint64 count(const QString& sql) { return db::Query::scalar(*company_, sql).asInt(); }

    void session(const QString& period)
    {
        session_ = std::make_unique<common::Session>();
        session_->Db = company_.get();
        session_->UserId = q("MASTER");
        session_->EditCycle = q("E");
        session_->QueryCode = q("ALL");
        session_->setPeriod(period);
    }

    common::UserContext user() const
    {
        common::UserContext u;
        u.userId = q("MASTER");
        u.hideWage = q("N");
        return u;
    }
    common::PeriodContext period(const char* p) const
    {
        common::PeriodContext c;
        c.companyCode = q("GOLIVE");
        c.editPeriod = q(p);
        c.periodYear = c.editPeriod.left(4);
        c.periodMonth = c.editPeriod.mid(4, 2).toInt();
        c.editCycle = q("E");
        return c;
    }

    // The month's pay run through the program's run, as the pay-run form
    // hands it over: every employee of the session, the ordinary cycle.
    payrun::PayRunResult payMonth(const QString& p, ui::Prompt& prompt)
    {
        session(p);
        payrun::PayRunOptions options;
        options.period = p;
        options.runCode = q("E");
        options.runYear = p.left(4).toInt();
        options.processDescription = q(" - [Process :  ]");
        options.employeeCodes = payrun::SelectRunEmployees(*session_, QString());
        options.askBeforeRerun = false;
        payrun::PayRunSession run;
        run.userId = q("MASTER");
        run.sessionYear = p.left(4);
        run.leaveYear = run.sessionYear;
        run.programVersion = common::ProgramDatabaseVersion();
        run.shortDateFormat = q("dd/MM/yyyy");
        ui::CountingProgress progress;
        payrun::ProgramPayRunSteps steps(*company_, prompt);
        return payrun::runPayroll(*company_, run, options, steps.steps(), prompt, progress);
    }
    struct PayLine {
        const char* emp;
        const char* gross;
        const char* cpfEmployee;
        const char* cpfEmployer;
        const char* sdf;
        const char* nett;
        const char* claim = "0.00";   // the medical claim's pay item
    };
    void expectPay(const char* p, const PayLine& e)
    {
        SCOPED_TRACE(std::string(p) + " " + e.emp);
        db::Query h(*company_, q("SELECT GROSS_WAGE, CPF_WAGE, CPFEMPEE, CPFEMPER, SDF, NETT_WAGE FROM P_HTRX "
                                 "WHERE PERIOD = :P AND CYCLE = 'E' AND EMPCODE = :E"));
        h.bind(q("P"), q(p)).bind(q("E"), q(e.emp));
        h.open();
        ASSERT_FALSE(h.eof());
        EXPECT_EQ(h.money(q("GROSS_WAGE")).toString(2), q(e.gross));
        // All ordinary wage, below the ceiling; the claim is no wage for CPF.
        EXPECT_EQ(h.money(q("CPF_WAGE")).toString(2), q("4000.00"));
        EXPECT_EQ(h.money(q("CPFEMPEE")).abs().toString(2), q(e.cpfEmployee));
        EXPECT_EQ(h.money(q("CPFEMPER")).abs().toString(2), q(e.cpfEmployer));
        EXPECT_EQ(h.money(q("SDF")).toString(2), q(e.sdf));
        EXPECT_EQ(h.money(q("NETT_WAGE")).toString(2), q(e.nett));
        h.close();
        EXPECT_EQ(db::Query::scalar(*company_, q("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = 'E' "
                                                 "AND EMPCODE = :E AND ALLW_DED_CODE = 'MEDCLM'"),
                                    {{q("P"), q(p)}, {q("E"), q(e.emp)}})
                      .asMoney()
                      .toString(2),
                  q(e.claim));
    }

    std::unique_ptr<db::Database> company_;
    std::unique_ptr<common::Session> session_;
};

TEST_P(GoLiveTest, CreatedCompanySetsUpItsLeaveYearTakesLeaveAndRollsIntoTheNewYear)
{
    ui::ScriptedPrompt prompt;
    createCompany(q("GOLIVE"), q("GO LIVE PTE LTD"), prompt);
    company_ = openCompany(q("GOLIVE"));
    db::Database& db = *company_;
    session("202611");
    // What a new user met: no leave year, so Leave Record had none either.
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET")), 0);
    // The 2026 holidays come with the company (Deepavali on Monday 9 November).
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM PUBLIC WHERE FINPERIOD = '2026' AND [DATE] = '2026-11-09'")), 1);

    // ---- the pay group, in "Payroll Period Maintenance" -------------------
    {
        setup::TFormCoPeriod form(*session_, prompt, ui::RecordRights());
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>(q("BtnNew")), Qt::LeftButton);
        auto* code = form.findChild<QLineEdit*>(q("EditPayGroup"));
        code->clear();
        QTest::keyClicks(code, q("MTH"));
        form.findChild<QDateEdit*>(q("DateStart"))->setDate(QDate(2026, 1, 1));
        QTest::mouseClick(form.findChild<QPushButton*>(q("BtnSave")), Qt::LeftButton);
        form.close();
    }
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'MTH' AND [YEAR] = 2026")), 12)
        << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(db::Query::scalar(db, q("SELECT END_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'MTH' AND PERIOD = '202611'")).asDate(),
              QDate(2026, 11, 30));

    // ---- the annual leave code comes with the company ---------------------------------
    // The statutory 7 days of the first year of service; the company's own
    // 14 days come from its allocation bands below.
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'LEA' AND CODE = 'ANNU' AND [DAY] = 7 AND METHOD = 'W'")), 1);

    // ---- the leave year, in "Leave Administration" ---------------------------
    {
        leave::LeaveContext lc = leave::LeaveContext::make(db, user(), period("202611"), common::CustomerProfile());
        // MASTER, the company's administrator, types the first leave year's
        // start date: the year has no leave yet.
        leave::LeaveYearSetupService service(lc, {});
        ui::CountingProgress progress;
        leave::LeaveYearFormOptions o;
        o.loginPeriod = q("202611");
        leave::TFormlvSETUP form(service, prompt, progress, o);
        auto* periodBox = form.findChild<QComboBox*>(q("cboPeriod"));
        ASSERT_TRUE(periodBox->isEnabled());
        periodBox->setEditText(q("2026"));
        auto* start = form.findChild<QDateEdit*>(q("dtpStart"));
        ASSERT_TRUE(start->isEnabled());
        start->setDate(QDate(2026, 1, 1));
        emit start->editingFinished();
        auto* prorate = form.findChild<QComboBox*>(q("cboProrate"));
        prorate->setCurrentIndex(prorate->findData(q("F")));   // "Full Entitlement"
        auto* current = form.findChild<QComboBox*>(q("cboCurrent"));
        current->setCurrentIndex(current->findData(q("F")));
        EXPECT_EQ(form.findChild<QLineEdit*>(q("edtEnd"))->text(), "31/12/2026");
        prompt.answerNo(q("recalculate"));
        form.findChild<QPushButton*>(q("BitBtnSave"))->click();
        form.reject();
    }
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2026' AND START_DATE = '2026-01-01' AND "
                      "END_DATE = '2026-12-31'")),
              1)
        << prompt.texts().join(q("|")).toStdString();

    // ---- the medical claim scheme, in the claim set-up ------------------------------
    // First its pay item, in the "Allowance/Deduction Table": a new code is
    // no wage for CPF (IS_FUND "N"), which a reimbursed medical bill is not.
    whenShown<setup::TFormAllowCode>([&](setup::TFormAllowCode& d) {
        d.table().setValue(q("DESC"), q("MEDICAL CLAIM"));
        EXPECT_TRUE(d.controller().post()) << prompt.texts().join(q("|")).toStdString();
        d.close();
    });
    ASSERT_TRUE(setup::ShowAllowanceCodeSetup(*session_, prompt, q("MEDCLM"))) << prompt.texts().join(q("|")).toStdString();
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR] = '2026' AND ALLOW_CODE = 'MEDCLM' AND IS_FUND = 'N'")), 1);
    // Then the scheme STDMED: the claim code GP, paid into that item; the
    // employee bears 20 % of an out-patient bill, and the year's claims are
    // paid up to 500.00 whatever the service. The two codes the company
    // lacks are added in their code maintenance as they are typed.
    {
        ui::CountingProgress progress;
        module::ModuleRequest request;
        request.formCode = q("CLAIMSETUP");
        request.userId = q("MASTER");
        request.year = 2026;
        request.month = 11;
        request.period = 202611;
        module::ModuleContext ctx(db, prompt, progress, request);
        QStringList codeForms;
        module::OpenClaimSchemeSetup(ctx, [&](QDialog& d) {
            auto& form = dynamic_cast<module::THClaimSetup&>(d);
            form.show();
            form.setCodeFormShow([&](QDialog& codeDialog) {
                auto& code = dynamic_cast<setup::TFormCode&>(codeDialog);
                codeForms << code.category();
                if (code.category() == q("BEN")) {
                    code.table().setValue(q("DESC"), q("STANDARD MEDICAL"));
                } else {
                    code.table().setValue(q("DESC"), q("GP VISIT"));
                    code.table().setValue(q("MAPFIELD"), q("MEDCLM"));   // "Allow Code"
                }
                prompt.answerYes(q("Save record ?"));
                code.accept();
            });
            auto type = [](QComboBox* box, const char* text) {
                box->setEditText(q(text));
                emit box->lineEdit()->editingFinished();
            };
            form.cbProrate->setCurrentIndex(form.cbProrate->findText(q("None")));
            emit form.cbProrate->activated(form.cbProrate->currentIndex());
            form.btnNew->click();
            type(form.cbScheme, "STDMED");
            type(form.cbClaimCode, "GP");
            form.spOutEe->setValue(20);
            form.edLimitPte->setText(q("300.00"));
            form.PageControl1->setCurrentWidget(form.TabAllocation);
            ASSERT_EQ(form.gridAllocation->rowCount(), 20);
            form.gridAllocation->setCurrentCell(0, 0);
            form.gridAllocation->item(0, 0)->setText(q("500.00"));
            form.btnSave->click();
            ASSERT_EQ(form.mode(), module::THClaimSetup::Mode::Browse) << prompt.texts().join(q(" | ")).toStdString();
            form.btnClose->click();
        });
        EXPECT_EQ(codeForms, (QStringList{q("BEN"), q("MED")}));
    }
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM MEDSCH WHERE SCHEME_CODE = 'STDMED' AND CLAIM_CODE = 'GP' AND OUT_EE = 20")), 1);
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'MED' AND CODE = 'GP' AND MAPFIELD = 'MEDCLM'")), 1);

    // ---- the staff category and its annual leave, in "Leave Allocation" -------------
    whenShown<setup::TFormCode>([&](setup::TFormCode& d) {
        d.table().setValue(q("DESC"), q("STAFF"));
        prompt.answerYes(q("Save record ?"));
        d.close();
    });
    ASSERT_TRUE(setup::OpenCodeSetup(*session_, prompt, q("CAT"), q("Category"), q("STAFF")))
        << prompt.texts().join(q("|")).toStdString();
    {
        leave::AllocationBandEditor bands(db, q("202611"));
        ASSERT_EQ(bands.keyKind().keyColumn, "CATEGORY_CODE");
        ASSERT_TRUE(bands.hasKey(q("STAFF")));
        bands.load(q("STAFF"));
        leave::AllocationBand& b = bands.bands(leave::AllocationBandEditor::Side::Current)[0];
        b.from = 0;
        b.to = 99;
        b.entitlement = 14;
        bands.save(leave::AllocationBandEditor::Side::Current);
    }
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM ALLOCATE WHERE CODE = 'STAFF'")), 1);

    // ---- three employees, through the employee form's save ----------------------
    employee::EmployeeFormContext ec;
    ec.user = user();
    ec.period = period("202611");
    {
        leave::LeaveContext lc = leave::LeaveContext::make(db, user(), period("202611"), common::CustomerProfile());
        ui::CountingProgress progress;
        leave::LeaveEntitlementEngine engine(lc, prompt, progress);
        engine.options.period = engine.state.period = q("202611");
        employee::SetupPayGroupCalendar calendar(db);
        db::Query group(db, q("SELECT * FROM PGRP_HDR WHERE PAY_GROUP = 'MTH' AND [YEAR] = 2026"));
        group.open();
        ASSERT_FALSE(group.eof());
        const struct {
            const char* no;
            const char* name;
            const char* nric;
            QDate dob, hired;
        } people[] = {
            {"E001", "ALICE TAN", "S8012345J", QDate(1980, 3, 1), QDate(2020, 1, 6)},
            {"E002", "BENJAMIN LIM", "S9054321J", QDate(1990, 7, 15), QDate(2023, 5, 2)},
            {"E003", "CHERYL ONG", "S7512340Z", QDate(1969, 6, 20), QDate(2018, 9, 3)},
        };
        for (const auto& p : people) {
            employee::EmployeeFormService service(db, ec);
            RecordOnly pages;
            employee::EmployeeSaveRequest r;
            r.created = true;
            r.editing = true;
            r.recordEdited = true;
            r.record = employee::newEmployeeDefaults(service.newEmployeeContext(QDate(2026, 11, 2)));
            r.record[q("EMP_NO")] = q(p.no);
            r.record[q("EMP_NAME")] = q(p.name);
            r.record[q("NEW_IC")] = q(p.nric);
            r.record[q("SEX")] = q("F");
            r.record[q("DOB")] = p.dob;
            r.record[q("PAY_GROUP")] = q("MTH");
            r.record[q("CATEGORY_CODE")] = q("STAFF");
            if (QLatin1String(p.no) == QLatin1String("E002"))
                r.record[q("BENEFIT_SCHEME")] = q("STDMED");
            r.record[q("HIRED_DATE")] = p.hired;
            r.record[q("BANK_ID")] = q("CASH");
            // The form takes its formulas from a pay group "STD" only; this
            // company's group is MTH, so the user types them.
            r.record[q("DAYRATE_FMLR_CODE")] = q("3");
            r.record[q("NPLRATE_FMLR_CODE")] = q("3");
            r.record[q("DAY_WORK_PERWEEK")] = group.dbl(q("DAY_WORKPERWEEK"));
            r.record[q("HRS_WORK_PERYEAR")] = 2288.0;
            r.newEmployee.fields = r.record;
            r.newEmployee.oldSalary = m("4000.00");
            r.periodEnd = QDate(2026, 11, 30);
            const employee::EmployeeSaveResult saved = service.saveEmployee(r, pages, &calendar, &engine, prompt);
            ASSERT_EQ(saved.empNo, q(p.no)) << prompt.texts().join(q("|")).toStdString();
        }
    }
    ASSERT_EQ(count(q("SELECT COUNT(*) FROM EMPLOYEE")), 3);
    // The new employees' annual leave of the year: the full 14 days.
    for (const char* no : {"E001", "E002", "E003"}) {
        const auto annu = leave::ReadEntitlementRow(db, q(no), q("2026"), q("ANNU"));
        ASSERT_TRUE(annu) << no;
        EXPECT_EQ(annu->full, m("14")) << no;
    }

    // ---- two days of annual leave over Deepavali: one day taken ------------------
    {
        leave::LeaveRights rights;
        leave::LeaveContext lc = leave::LeaveContext::make(db, user(), period("202611"), common::CustomerProfile(), rights);
        ui::CountingProgress progress;
        leave::LeaveEntitlementEngine engine(lc, prompt, progress);
        engine.options.period = engine.state.period = q("202611");
        leave::LeaveCoreSteps steps(lc, prompt);
        leave::LeaveService leaveService(lc, steps, prompt, &engine);
        leave::LeaveApplication app = leaveService.newApplication(q("E001"), q("ANNU"), QDate(2026, 11, 2));
        // As the record window types them: the start, then the end date,
        // which counts the working days of her calendar between them.
        leave::LeaveYears years(lc);
        leave::LeaveEntry entry(lc, steps, prompt, years);
        entry.setEmployee(leave::LeaveEmployee::load(lc, q("E001")));
        app.startDate = QDate(2026, 11, 9);
        app.endDate = QDate(2026, 11, 9);
        entry.endDateTyped(app, QDate(2026, 11, 10));
        EXPECT_EQ(app.day, m("1"));
        app.approved = q("Y");
        const leave::LeaveEditStart edit = leaveService.startNew();
        ASSERT_EQ(leaveService.save(app, edit), leave::LeaveSaveResult::Saved) << prompt.texts().join(q("|")).toStdString();
        EXPECT_EQ(app.day, m("1"));
    }
    EXPECT_EQ(db::Query::scalar(db, q("SELECT [DAY] FROM EMPLEAVE WHERE EMPCODE = 'E001' AND LEAVE_CODE = 'ANNU'")).asMoney(),
              m("1"));
    const auto taken = leave::ReadLedgerMonth(db, q("2026"), q("E001"), q("ANNU"), q("12"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->txTake, m("1"));
    EXPECT_EQ(taken->txBalance, m("13"));

    // ---- E002's clinic bill, in "Claim Record" ----------------------------------------
    // A bill of 150.00 on 3 December: the scheme pays 80 %, 120.00, well
    // within the year's 500.00 and the visit limit, and she bears 30.00.
    // Entered in the December session, it is to be paid with December's pay.
    {
        claims::ClaimService service(
            claims::ClaimContext::make(db, user(), period("202612"), common::FilterContext(), common::CustomerProfile()), prompt);
        claims::ClaimFormOptions o;
        o.lastEmployee = q("E002");
        claims::TFormMedical form(service, prompt, o);
        form.show();
        ASSERT_EQ(form.currentEmployee(), q("E002"));
        QTest::mouseClick(form.findChild<QPushButton*>(q("btnNew")), Qt::LeftButton);
        ASSERT_TRUE(form.editing());
        form.findChild<QLineEdit*>(q("edClaimAmount"))->setText(q("150.00"));
        auto* code = form.findChild<QComboBox*>(q("cbMedicalCode"));
        code->setCurrentIndex(code->findData(q("GP")));
        emit code->activated(code->currentIndex());
        EXPECT_EQ(form.findChild<QLabel*>(q("lblBalance"))->text(), q("500.00"));
        EXPECT_EQ(form.findChild<QLineEdit*>(q("edEmployerAmount"))->text(), q("120.00"));
        EXPECT_EQ(form.findChild<QLineEdit*>(q("edEmployeeAmount"))->text(), q("30.00"));
        form.findChild<QLineEdit*>(q("edClaimDate"))->setText(q("03/12/2026"));
        form.findChild<QLineEdit*>(q("edVisitDate"))->setText(q("03/12/2026"));
        QTest::mouseClick(form.findChild<QPushButton*>(q("btnSave")), Qt::LeftButton);
        EXPECT_FALSE(form.editing()) << prompt.texts().join(q("|")).toStdString();
        EXPECT_EQ(form.findChild<QLabel*>(q("lblBalance"))->text(), q("380.00"));
        form.close();
    }
    {
        db::Query c(db, q("SELECT CLAIM_AMOUNT, EMPLOYER_AMOUNT, EMPLOYEE_AMOUNT, ALLW_DED_CODE, PERIOD_TO_TRANSFER, CYCLE "
                          "FROM MEDICAL WHERE EMPCODE = 'E002'"));
        c.open();
        ASSERT_FALSE(c.eof()) << prompt.texts().join(q("|")).toStdString();
        EXPECT_EQ(c.money(q("CLAIM_AMOUNT")).toString(2), q("150.00"));
        EXPECT_EQ(c.money(q("EMPLOYER_AMOUNT")).toString(2), q("120.00"));
        EXPECT_EQ(c.money(q("EMPLOYEE_AMOUNT")).toString(2), q("30.00"));
        EXPECT_EQ(c.text(q("ALLW_DED_CODE")), q("MEDCLM"));
        EXPECT_EQ(c.text(q("PERIOD_TO_TRANSFER")), q("202612"));
        EXPECT_EQ(c.text(q("CYCLE")), q("E"));
    }

    // ---- the skills development levy comes with the company ------------------------
    // 0.25 % of the wage up to 4,500.00, at least 2.00: the first run pays it
    // without the user typing it.
    EXPECT_EQ(db::Query::scalar(db, q("SELECT SDF FROM PAYPARA1 WHERE [YEAR] = '2026'")).asMoney(), m("0.25"));
    EXPECT_EQ(db::Query::scalar(db, q("SELECT SDF_MAX FROM PAYPARA1 WHERE [YEAR] = '2026'")).asMoney(), m("4500"));
    EXPECT_EQ(db::Query::scalar(db, q("SELECT SDF_MIN FROM PAYPARA1 WHERE [YEAR] = '2026'")).asMoney(), m("2"));

    // ---- December 2026 paid through the pay run ------------------------------------
    {
        const payrun::PayRunResult paid = payMonth(q("202612"), prompt);
        EXPECT_EQ(paid.processed, 3) << prompt.texts().join(q("|")).toStdString();
        EXPECT_TRUE(paid.succeeded()) << paid.windowLines.join(q("|")).toStdString();
    }
    // Each is paid his salary of 4,000.00, below the 8,000.00 ceiling of
    // 2026; the CPF total is rounded to the dollar, the employee's share
    // cut down to the dollar and the employer's the rest. The levy is 0.25 %
    // of the wage (below its 4,500.00 cap): 4,000.00 x 0.25 % = 10.00, paid
    // by the employer, so the nett is the gross less the employee's CPF.
    // E001 (46) and E002 (36), under 55: 17 % and 20 %.
    //   total 4,000.00 x 37 % = 1,480.00; employee 4,000.00 x 20 % = 800.00;
    //   employer 1,480.00 - 800.00 = 680.00; nett 4,000.00 - 800.00 = 3,200.00.
    // E003 (57, born June 1969), 55 to 60 in 2026: 16 % and 18 %.
    //   total 4,000.00 x 34 % = 1,360.00; employee 4,000.00 x 18 % = 720.00;
    //   employer 1,360.00 - 720.00 = 640.00; nett 4,000.00 - 720.00 = 3,280.00.
    // E002's claim comes in as the pay item MEDCLM of 120.00, the scheme's
    // share of her bill. The company's gross rule (none chosen) adds every
    // positive item, so her gross is 4,000.00 + 120.00 = 4,120.00; the item
    // is no CPF wage, so her CPF wage stays 4,000.00 with the CPF and the
    // levy as E001's (the levy is taken on the CPF wage); her nett is
    // 4,120.00 - 800.00 = 3,320.00, December's 3,200.00 and the 120.00 paid
    // back.
    expectPay("202612", {"E001", "4000.00", "800.00", "680.00", "10.00", "3200.00"});
    expectPay("202612", {"E002", "4120.00", "800.00", "680.00", "10.00", "3320.00", "120.00"});
    expectPay("202612", {"E003", "4000.00", "720.00", "640.00", "10.00", "3280.00"});
    // The claim is marked as taken into payroll, so no later run pays it
    // again (January below pays E002 no claim).
    EXPECT_TRUE(db::Query::scalar(db, q("SELECT TRANSFER_TO_PAYROLL FROM MEDICAL WHERE EMPCODE = 'E002'")).asBool());

    // ---- the roll-over into 2027 ---------------------------------------------------
    {
        newyear::NewYearContext nc;
        nc.db = &db;
        nc.user = user();
        nc.period = period("202612");
        nc.period.companyName = q("GO LIVE PTE LTD");
        ui::CountingProgress progress;
        newyear::NewYearRollover rollover(nc, prompt, progress);
        newyear::NewYearOptions options = rollover.defaultOptions();
        options.carryMethod = 0;   // "All (Balance Leave)"
        // No 2027 holidays are held yet: the roll-over warns and goes on.
        prompt.answerYes(q("No public holidays are held for the year 2027."));
        const newyear::NewYearResult done = rollover.run(options);
        EXPECT_TRUE(done.completed) << newyear::NewYearSummaryText(done).toStdString() << " / "
                                    << prompt.texts().join(q("|")).toStdString();
    }
    // The leave year of 2027, its holidays' year, the pay group's periods
    // and the 2027 CPF rates.
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027' AND START_DATE = '2027-01-01' AND "
                      "END_DATE = '2027-12-31'")),
              1);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'MTH' AND [YEAR] = 2027")), 12);
    EXPECT_GT(count(q("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2027'")), 0);
    // The balances carried whole: 13 days for the one who took leave, 14
    // for the others, beside the new year's 14.
    const struct {
        const char* no;
        const char* bf;
    } carried[] = {{"E001", "13"}, {"E002", "14"}, {"E003", "14"}};
    for (const auto& c : carried) {
        const auto next = leave::ReadEntitlementRow(db, q(c.no), q("2027"), q("ANNU"));
        ASSERT_TRUE(next) << c.no;
        EXPECT_EQ(next->bf, m(c.bf)) << c.no;
        EXPECT_EQ(next->full, m("14")) << c.no;
    }

    // ---- January 2027 paid through the pay run, with the 2027 rates ------------------
    {
        const payrun::PayRunResult paid = payMonth(q("202701"), prompt);
        EXPECT_EQ(paid.processed, 3) << prompt.texts().join(q("|")).toStdString();
        EXPECT_TRUE(paid.succeeded()) << paid.windowLines.join(q("|")).toStdString();
    }
    // The roll-over carried the levy rate into the year's parameters.
    EXPECT_EQ(db::Query::scalar(db, q("SELECT SDF FROM PAYPARA1 WHERE [YEAR] = '2027'")).asMoney(), m("0.25"));
    // The 2027 ceiling stays 8,000.00 and the levy 10.00. Under 55 the rates
    // stay 17 % and 20 %, so E001 and E002 are paid as in December. E003,
    // still 57, pays 2027's 16.5 % and 19 %:
    //   total 4,000.00 x 35.5 % = 1,420.00; employee 4,000.00 x 19 % = 760.00;
    //   employer 1,420.00 - 760.00 = 660.00; nett 4,000.00 - 760.00 = 3,240.00
    //   (with 2026's rates she would have had 720.00, 640.00 and 3,280.00).
    expectPay("202701", {"E001", "4000.00", "800.00", "680.00", "10.00", "3200.00"});
    expectPay("202701", {"E002", "4000.00", "800.00", "680.00", "10.00", "3200.00"});
    expectPay("202701", {"E003", "4000.00", "760.00", "660.00", "10.00", "3240.00"});
}

VELTO_DB_TEST_SUITE(GoLiveTest);

} // namespace
} // namespace velto::test
