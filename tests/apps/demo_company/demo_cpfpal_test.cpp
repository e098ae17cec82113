// "CPF PAL - Internet" on the demo company after the monthly run: the
// command's dialog is answered as the user would ("&Generate" with its
// defaults), and the .DTL file it writes is checked line by line against
// the demo's pay records.

#include "demo_company.h"
#include "demo_cpfpal.h"
#include "program_start.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "cpf/forms/TCPFPAL_DIALOG.h"
#include "cpf/forms/cpf_pal_command.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_cpfpal_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoCpfPalTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }
};

TEST_P(DemoCpfPalTest, CpfPalInternetWritesTheMonthsFile)
{
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    app::SeedDemoCpfPal(db(), months);
    app::SeedDemoCpfPal(db(), months); // a second call adds no rows
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM CPFRET WHERE CODE = 'CPFPALN'")).asInt(), 49);
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.CompanyCode = q("DEMO");
    session.WorkFolder = work.path();
    session.setPeriod(q("202603"));

    cpf::CpfPalCommandHooks hooks;
    QString shown;
    hooks.showFile = [&](const QString& path) { shown = path; };
    hooks.execDialog = [](cpf::TCPFPAL_DIALOG& dialog) {
        // The new format is the only one for 2026, and the list says so.
        auto* format = dialog.findChild<QComboBox*>(q("wwDBComboBoxFORMAT"));
        EXPECT_TRUE(format && format->currentIndex() == 1 && !format->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), q("CPF Submission dialog"));
        dialog.show();
        dialog.findChild<QPushButton*>(q("BitBtn2"))->click();
        return dialog.result() == QDialog::Accepted;
    };
    prompt.clear();
    const QString path = cpf::RunCpfPalCommand(session, prompt, progress, nullptr, QString(), hooks);
    ASSERT_FALSE(path.isEmpty()) << prompt.texts().join(q("|")).toStdString();
    EXPECT_EQ(shown, path);
    EXPECT_TRUE(path.endsWith(q("/202612345KPTE01MAR202601.DTL"))) << path.toStdString();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    for (const QByteArray& l : lines) {
        ASSERT_EQ(l.size(), 151) << l.constData();
        ASSERT_TRUE(l.endsWith('\r'));
    }
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines.first().startsWith("H 202612345KPTE01PTE01 01")) << lines.first().constData();
    EXPECT_TRUE(lines.last().startsWith("T 202612345KPTE01PTE01 01")) << lines.last().constData();
    EXPECT_EQ(lines.last().mid(25, 7), QByteArray::number(lines.size()).rightJustified(7, '0'));

    // The file's CPF is the month's CPF of the pay records, to the cent:
    // in the first summary and over the employees' lines.
    const Money total = db::Query::scalar(db(), q("SELECT SUM(TOTAL_CPF) FROM P_HTRX WHERE PERIOD = '202603'")).asMoney();
    const int paid = int(db::Query::scalar(db(), q("SELECT COUNT(DISTINCT EMPCODE) FROM P_HTRX WHERE PERIOD = '202603'")).asInt());
    ASSERT_GT(total, Money());
    const QByteArray cents = QByteArray::number(total.raw() / 100);
    EXPECT_EQ(lines[1].mid(0, 52), "S 202612345KPTE01PTE01 01202603" "01" + cents.rightJustified(12, '0') + "0000000");
    qint64 summaries = 0, employeeCpf = 0;
    int employeeLines = 0;
    for (const QByteArray& l : lines) {
        if (l.startsWith('S')) summaries += l.mid(33, 12).toLongLong();
        if (l.startsWith('D') && l.mid(31, 2) == "01") {
            EXPECT_EQ(l.mid(0, 33), "D 202612345KPTE01PTE01 0120260301") << l.constData();
            employeeCpf += l.mid(42, 12).toLongLong();
            ++employeeLines;
        }
    }
    EXPECT_EQ(employeeLines, paid);
    EXPECT_EQ(employeeCpf, total.raw() / 100);
    EXPECT_EQ(lines.last().mid(32, 15).toLongLong(), summaries);
}

VELTO_DB_TEST_SUITE(DemoCpfPalTest);

} // namespace demo_cpfpal_test
