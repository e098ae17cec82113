// A company whose GL ID codes every journal line from the employees' free
// fields: the paid month previewed from "Journal Report" books each posting
// on the coded line "X" under its account's own text, the nett wages add up
// to the bank listing's and the journal balances.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSet>

namespace velto::acceptance {
namespace {

class GlCodedLinesTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {};

TEST_P(GlCodedLinesTest, EveryPostingOfThePaidMonthIsACodedLineUnderItsAccountsText)
{
    const QString company = QStringLiteral("KUCO");
    createCompany(company, QStringLiteral("KUCO PTE LTD"));
    const QString period = QStringLiteral("202612");
    qint64 nettWages = 0;
    ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
        QList<CustomSettingRow> settings = glSetupSettings();
        settings << CustomSettingRow{"", "GL ID", "", "GLID", "KU"};
        keepCustomSettings(main, settings);
        paidCompany(main);
        const QStringList nett = netPay(main).filter(QStringLiteral("Total Employee: | ")).value(0).split(QStringLiteral(" | "));
        ASSERT_EQ(nett.size(), 8);
        nettWages = printedCents(nett.last());
    })) << texts().toStdString();
    ASSERT_GT(nettWages, 0);

    QStringList journal, said;
    ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { journal << previewLines(p); });
        keepGlTable(main, monthAccounts());
        keepGlLines(main, monthLines(), seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
        said = previewJournal(main, seen);
    })) << texts().toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    const std::string shown = journal.join(QLatin1Char('\n')).toStdString();

    const QMap<QString, QString> accountTexts{{QStringLiteral("6000"), QStringLiteral("Salaries")},
                                              {QStringLiteral("6100"), QStringLiteral("Employer CPF")},
                                              {QStringLiteral("6200"), QStringLiteral("Skills development levy")},
                                              {QStringLiteral("2000"), QStringLiteral("Nett wages payable")},
                                              {QStringLiteral("2100"), QStringLiteral("CPF payable")},
                                              {QStringLiteral("2200"), QStringLiteral("Levy payable")}};
    const QStringList lines = journal.filter(QRegularExpression(QStringLiteral("^[DC] \\| ")));
    ASSERT_FALSE(lines.isEmpty()) << shown;
    qint64 nettCredits = 0, salaries = 0;
    QSet<QString> accounts;
    for (const QString& line : lines) {
        // side, account, [cost centre,] line, text, employee, debit, credit:
        // the staff's codes are alike, so each account is one line, kept
        // under the first employee posted.
        const QStringList f = line.split(QStringLiteral(" | "));
        ASSERT_GE(f.size(), 7) << line.toStdString();
        EXPECT_FALSE(accounts.contains(f[1])) << line.toStdString();
        accounts << f[1];
        EXPECT_EQ(f[f.size() - 5], QStringLiteral("X")) << line.toStdString();
        EXPECT_EQ(f[f.size() - 4], accountTexts.value(f[1])) << line.toStdString();
        EXPECT_EQ(f[f.size() - 3], QStringLiteral("E001")) << line.toStdString();
        if (f[1] == QLatin1String("2000"))
            nettCredits += printedCents(f.last());
        if (f[1] == QLatin1String("6000"))
            salaries += printedCents(f[f.size() - 2]);
    }
    EXPECT_EQ(accounts, (QSet<QString>{QStringLiteral("6000"), QStringLiteral("6100"), QStringLiteral("6200"), QStringLiteral("2000"),
                                       QStringLiteral("2100"), QStringLiteral("2200")}))
        << shown;
    EXPECT_EQ(nettCredits, nettWages) << shown;
    EXPECT_EQ(salaries, 1200000) << shown;   // the three staff's 4,000.00
    const QStringList total = journal.filter(QRegularExpression(QStringLiteral("^Total \\| "))).value(0).split(QStringLiteral(" | "));
    ASSERT_EQ(total.size(), 3) << shown;
    EXPECT_EQ(total[1], total[2]) << shown;
}

VELTO_ACCEPTANCE_SUITE(GlCodedLinesTest);

} // namespace
} // namespace velto::acceptance
