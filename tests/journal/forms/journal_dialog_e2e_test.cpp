// A paid month's journal as a payroll user makes it: the accounts, the GL
// options, the lines with their pay items and the line accounts typed into
// the GL forms the library's form codes open; the journal dialog run on
// the pay-period journal, previewed and exported. The journal balances,
// its accounts hold the pay records' totals to the cent, the exported
// workbook holds its lines, and another user's journal stays as it was.

#include "journal/forms/TFormGLexcel2.h"
#include "journal/forms/TQRJNDia.h"
#include "journal/forms/gl_setup_forms.h"
#include "gl_form_driving.h"
#include "journal_company.h"
#include "module/forms/module_dispatch.h"
#include "module/module_context.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/report/report.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

class JournalDialogEndToEnd : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        createJournalTables(db());
        shell::registerTables();
        for (const char* t : {"OUTGL_D", "PASSTBL"})
            if (!db().tableExists(qs(t)))
                db().createTable(db::Catalogue::instance().get(qs(t)));
        company_ = std::make_unique<PayCompany>(db(), 2026);
        company_->addStandardEmployees(4);
        db::createMissingTables(db());
        payApril();
        showEmployeesTo(db(), qs("U1"));
        // Each paid employee wholly to the cost centre he is shown in.
        db::Query::run(db(), qs("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) SELECT DISTINCT EMPCODE, "
                                "'202604', 'CC1', 100 FROM P_HTRX WHERE PERIOD = '202604'"));
        db::Query i(db(), qs("SELECT DISTINCT ALLW_DED_CODE FROM P_DTRXAW WHERE PERIOD = '202604' ORDER BY 1"));
        for (i.open(); !i.eof(); i.next())
            items_ << i.value(0).asString();
        ASSERT_TRUE(reports_.isValid());
        prompt_.clear();
    }

    void payApril()
    {
        payrun::PayRunOptions o;
        o.period = qs("202604");
        o.runCode = qs("E");
        o.runYear = 2026;
        o.processDescription = qs(" - [Process :  ]");
        o.askBeforeRerun = false;
        db::Query q(db(), qs("SELECT EMP_NO FROM EMPLOYEE ORDER BY EMP_NO"));
        for (q.open(); !q.eof(); q.next())
            o.employeeCodes << q.value(0).asString();
        payrun::PayRunSession s;
        s.userId = qs("PAYROLL");
        s.sessionYear = s.leaveYear = qs("2026");
        ui::CountingProgress progress;
        payrun::ProgramPayRunSteps steps(db(), prompt_);
        payrun::runPayroll(db(), s, o, steps.steps(), prompt_, progress);
    }

    module::ModuleContext& context()
    {
        module::ModuleRequest r;
        r.userId = qs("U1");
        r.year = 2026;
        r.month = 4;
        r.period = 202604;
        r.companyName = qs("ACME PTE LTD");
        ctx_ = std::make_unique<module::ModuleContext>(db(), prompt_, progress_, r);
        ctx_->data.takeGlId(qs("GL1"));
        ctx_->reportFolder = reports_.path();
        return *ctx_;
    }

    template <class Form>
    void open(const char* code, const char* option1, const std::function<void(Form&)>& steps)
    {
        module::ModuleContext& ctx = context();
        ctx.request.option1 = qs(option1);
        bool shown = false;
        module::DispatchFormCode(ctx, qs(code), [&](QDialog& d) {
            auto* f = dynamic_cast<Form*>(&d);
            ASSERT_NE(f, nullptr) << code;
            shown = true;
            f->show();
            steps(*f);
            f->accept();
        });
        ASSERT_TRUE(shown) << code << ": " << prompt_.last().toStdString();
    }

    // The GL set-up of the month, typed into the GL forms.
    void setUpInTheForms()
    {
        open<journal::TFormGLTABLE>("FORMGLTABLE", "X", [&](journal::TFormGLTABLE& f) {
            for (const auto& [code, desc, type] :
                 {std::tuple{"6000", "Salaries", "P"}, std::tuple{"6100", "Employer CPF", "P"},
                  std::tuple{"6200", "SDF", "P"}, std::tuple{"2000", "Nett wages payable", "B"},
                  std::tuple{"2100", "CPF payable", "B"}, std::tuple{"2200", "SDF payable", "B"}})
                addRow(f, 0, {{"GL Code", qs(code)}, {"Description", qs(desc)}, {"Type", qs(type)}}, prompt_);
            f.setShowForm([&](QDialog& d) {
                auto& para = dynamic_cast<journal::TFormGLPARA&>(d);
                para.show();
                addRow(para, 0, {{"Key", qs("ID")}, {"Parameter", qs("STD")}}, prompt_);
                // SDF as paid, without the journal's own rounding of it.
                addRow(para, 0, {{"Key", qs("NSDF")}, {"Parameter", qs("YES")}}, prompt_);
                para.accept();
            });
            press(f.findChild<QPushButton*>(qs("btnGLPARA")));
        });
        QStringList earnings{qs("BASIC"), qs("OTAMT"), qs("SHIFTAMT"), qs("RESTAMT"), qs("TOTAL_NPL")};
        earnings << items_;
        struct Line {
            const char* side;
            const char* line;
            const char* desc;
            const char* account;
            QStringList items;
        };
        const QList<Line> lines{{"D", "SAL", "Salaries", "6000", earnings},
                                {"D", "CPFER", "Employer CPF", "6100", {qs("CPFEMPER")}},
                                {"D", "SDF", "SDF", "6200", {qs("SDF")}},
                                {"C", "NETT", "Nett wages", "2000", {qs("NETT_WAGE"), qs("NETT_CASH"), qs("NETT_CHEQ")}},
                                {"C", "CPF", "CPF payable", "2100", {qs("TOTAL_CPF")}},
                                {"C", "SDF", "SDF payable", "2200", {qs("SDF")}}};
        open<journal::TformGLine>("FORMLINE", "", [&](journal::TformGLine& f) {
            for (const Line& l : lines) {
                addRow(f, 0, {{"Dr/Cr", qs(l.side)}, {"Line", qs(l.line)}, {"Description", qs(l.desc)}}, prompt_);
                for (const QString& item : l.items)
                    addRow(f, 1, {{"Pay Item", item}}, prompt_);
            }
        });
        for (const char* side : {"D", "C"})
            open<journal::TFormGL>("FORMGL", side, [&](journal::TFormGL& f) {
                for (const Line& l : lines)
                    if (qs(l.side) == qs(side))
                        addRow(f, 0, {{"Category", qs("NONE")}, {"Line", qs(l.line)}, {"GL Code", qs(l.account)}},
                               prompt_);
            });
    }

    Money payTotal(const char* sum)
    {
        return db::Query::scalar(db(), qs("SELECT SUM(%1) FROM P_HTRX WHERE PERIOD = '202604' AND CYCLE = 'E'").arg(qs(sum)))
            .asMoney();
    }
    Money itemTotal()
    {
        return db::Query::scalar(db(), qs("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = '202604' AND CYCLE = 'E'"))
            .asMoney();
    }
    static Money net(const journal::JournalResult& r, const char* account)
    {
        Money t;
        for (const journal::JournalLine& l : r.lines)
            if (l.account() == qs(account))
                t += l.debit - l.credit;
        return t;
    }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    std::unique_ptr<PayCompany> company_;
    std::unique_ptr<module::ModuleContext> ctx_;
    QStringList items_;
    QTemporaryDir reports_;
};

TEST_P(JournalDialogEndToEnd, PaidMonthSetUpInTheFormsPreviewedAndExported)
{
    setUpInTheForms();
    EXPECT_EQ(db::Query::scalar(db(), qs("SELECT COUNT(*) FROM GLBODY")).asInt(), 12 + items_.size());
    db::Query::run(db(), qs("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, FORMULA_CODE) VALUES ('STD', 'D10', 'A', 'ACT#')"));
    db::Query::run(db(), qs("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, FORMULA_CODE) VALUES ('STD', 'D11', 'B', 'DR')"));
    db::Query::run(db(), qs("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, FORMULA_CODE) VALUES ('STD', 'D12', 'C', 'CR')"));
    // Another user's journal of the month.
    db::Query::run(db(), qs("INSERT INTO GLCOST (USERID, DEBIT_CREDIT, GLCODE, AMOUNT, DEBIT) VALUES ('OTHER', 'D', '6000', 1, 1)"));
    db::Query::run(db(), qs("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('OTHER', 'his own log')"));

    journal::JournalResult journal;
    open<journal::TQRJNDia>("GLREPORT", "STD", [&](journal::TQRJNDia& d) {
        d.EditPeriod->setText(qs("202604"));
        QList<report::Document> shown;
        d.setReportViewer([&](const report::Document& doc) { shown << doc; });
        press(d.btnPreview);
        ASSERT_EQ(shown.size(), 1) << "an error report came too: " << prompt_.texts().join(qs(" | ")).toStdString();
        journal = d.result();
        EXPECT_EQ(shown[0].textsOf(qs("totalDebit")), shown[0].textsOf(qs("totalCredit")));

        d.setShowForm([&](QDialog& form) {
            auto& x = dynamic_cast<journal::TFormGLexcel2&>(form);
            x.show();
            x.Edit1->setText(qs("C:\\BREVANIX\\GL_APR.XLS"));
            press(x.Button1);
            x.accept();
        });
        press(d.btnExport);
    });
    ASSERT_FALSE(journal.lines.empty()) << journal.employeeCount << " employees; " << prompt_.texts().join(qs(" | ")).toStdString()
                                        << "; " << journal.errors.join(qs(" | ")).toStdString();
    EXPECT_TRUE(journal.errors.isEmpty()) << journal.errors.join(qs(" | ")).toStdString();
    EXPECT_EQ(journal.debit, journal.credit);
    EXPECT_EQ(net(journal, "6000"), payTotal("BASIC + OTAMT + SHIFTAMT + RESTAMT + TOTAL_NPL") + itemTotal());
    EXPECT_EQ(net(journal, "6100"), payTotal("CPFEMPER"));
    EXPECT_EQ(net(journal, "2100"), -payTotal("TOTAL_CPF"));
    EXPECT_EQ(net(journal, "2000"), -payTotal("NETT_WAGE"));
    EXPECT_EQ(net(journal, "6200"), payTotal("SDF"));
    EXPECT_EQ(net(journal, "2200"), -payTotal("SDF"));

    // The workbook: one row per line, its debits and credits to the cent.
    const QString path = QDir(reports_.path()).filePath(qs("ACME PTE LTD/202604/BREVANIX/GL_APR.XLS"));
    ASSERT_TRUE(QFile::exists(path)) << prompt_.texts().join(qs(" | ")).toStdString();
    const sheet::Workbook book = sheet::read(path);
    const sheet::Sheet& s = book.sheets().at(0);
    Money debit, credit;
    int rows = 0;
    for (int r = 1; !s.value(r, 0).isEmpty(); ++r) {
        ++rows;
        if (!s.value(r, 1).isEmpty())
            debit += Money::parseOrThrow(s.value(r, 1).text);
        if (!s.value(r, 2).isEmpty())
            credit += Money::parseOrThrow(s.value(r, 2).text);
    }
    EXPECT_EQ(rows, int(journal.lines.size()));
    EXPECT_EQ(debit, journal.debit);
    EXPECT_EQ(credit, journal.credit);

    EXPECT_EQ(db::Query::scalar(db(), qs("SELECT COUNT(*) FROM GLCOST WHERE USERID = 'OTHER'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), qs("SELECT SUM(AMOUNT) FROM GLCOST WHERE USERID = 'OTHER'")).asMoney(), Money::fromUnits(1));
    EXPECT_EQ(db::Query::scalar(db(), qs("SELECT COUNT(*) FROM ERRORLOG WHERE USERID = 'OTHER'")).asInt(), 1);
}

VELTO_DB_TEST_SUITE(JournalDialogEndToEnd);

} // namespace
} // namespace velto::test
