// The text payslip run over stored payslip lines: the whole file byte for
// byte, the e-payslip rows and the nett-wage check in the error log.

#include "slip_text_db.h"

#include "payslip/payslip_check.h"
#include "payslip/payslip_data.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

using namespace velto;
using namespace velto::payslip;

namespace velto::test {
namespace {

class SlipTextRunTest : public SlipTextDbTest {
protected:
    TextPayslipRunResult run(const TextPayslipRunParams& p)
    {
        ui::CountingProgress progress;
        ui::ScriptedPrompt prompt;
        return RunTextPayslips(db(), p, progress, prompt);
    }
    QString ePayslip(const QString& empNo)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT PAYSLIP FROM TPAYSLIP WHERE EMPCODE = :E AND PERIOD = '202611'"
                                                      " AND CYCLE = 'E'"),
                                 {{"E", empNo}})
            .asString();
    }
};

QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

QString sp(int n)
{
    return QString(n, u' ');
}

// The payslip of TAN AH KOW at 12 characters per inch, drawn by hand from
// the layout: header box, title, one line and 11 blank lines, summary box.
QStringList goldenTwelve()
{
    QStringList l;
    l << QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+");
    l << QStringLiteral("| VELTO DEMO PTE LTD") + sp(33) + QStringLiteral("PAYSLIP FOR : 01/NOV/2026  TO 30/NOV/2026 |");
    l << QStringLiteral("| NAME: TAN AH KOW") + sp(34) + QStringLiteral(" EMP #: E001         PAY DATE  28/NOV/2026 |");
    l << QStringLiteral("| DEPT#: ACCOUNTS") + sp(29 + 6 + 42) + QStringLiteral(" |");
    l << QStringLiteral("|") + QString(94, u'-') + QStringLiteral("|");
    l << QStringLiteral("|DESCRIPTION   HOUR   DAY    RATE        EARNINGS") + QString(35, u' ') + QStringLiteral("DEDUCTIONS |");
    l << QStringLiteral("|BASIC") + sp(28) + QStringLiteral("|     3000.00 O |EMPLOYEE CPF") + sp(18)
             + QStringLiteral("|    -600.00 O|");
    for (int i = 0; i < 11; ++i)
        l << QStringLiteral("|") + sp(33) + QStringLiteral("|") + sp(14) + QStringLiteral(" |") + sp(30) + QStringLiteral("|")
                 + sp(13) + QStringLiteral("|");
    l << QStringLiteral("|") + sp(14) + QStringLiteral("SGD TOTAL EARNINGS |     3000.00   |") + sp(9)
             + QStringLiteral("SGD TOTAL DEDUCTIONS |    -600.00  |");
    l << QStringLiteral("+") + QString(50, u'-') + QStringLiteral("-----<- CURRENT->---------------------------|");
    l << QStringLiteral("|THANK YOU") + sp(34) + QStringLiteral("|NETT WAGE |     2400.00|") + sp(11) + QStringLiteral(" |")
             + sp(13) + QStringLiteral("|");
    l << QStringLiteral("|") + sp(43) + QStringLiteral("|GROSS WAGE|     3000.00|") + sp(11) + QStringLiteral(" |") + sp(13)
             + QStringLiteral("|");
    l << QStringLiteral("|BANK:7171001 AC#:0123456789") + sp(16) + QStringLiteral("|CPF-WAGE  |     3000.00|") + sp(11)
             + QStringLiteral(" |") + sp(13) + QStringLiteral("|");
    l << QStringLiteral("|") + sp(43) + QStringLiteral("|CPF / FWL |     1110.00|") + sp(11) + QStringLiteral(" |") + sp(13)
             + QStringLiteral("|");
    for (int i = 0; i < 3; ++i)
        l << QStringLiteral("|") + sp(43) + QStringLiteral("|") + sp(10) + QStringLiteral("| ") + sp(11) + QStringLiteral("|")
                 + sp(11) + QStringLiteral(" |") + sp(13) + QStringLiteral("|");
    l << QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+");
    return l;
}

TEST_P(SlipTextRunTest, GoldenPayslipAtTwelvePitch)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"), QStringLiteral("2400"));
    addLine(QStringLiteral("E001"), QStringLiteral("A00"), QStringLiteral("BASIC"), QStringLiteral("3000"), QStringLiteral("O"),
            QStringLiteral("EMPLOYEE CPF"), QStringLiteral("-600"), QStringLiteral("O"));
    const TextPayslipRunResult r = run(params(12));
    EXPECT_EQ(r.payslips, 1);
    const QStringList golden = goldenTwelve();
    for (const QString& l : golden)
        ASSERT_EQ(l.size(), 96) << qPrintable(l);
    EXPECT_EQ(readFile(r.filePath), crlf(golden));
    EXPECT_EQ(r.filePath, dir_.filePath(QStringLiteral("work/payslip.txt")));
    EXPECT_TRUE(errorLog().isEmpty());
    EXPECT_EQ(r.errorRows, 0);
}

// A disk that fills while the file is written: the run fails with the
// system's reason and the payslip file of the last run stays as it was.
TEST_P(SlipTextRunTest, AFullDiskEndsTheRunAndKeepsTheLastFile)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"), QStringLiteral("2400"));
    addLine(QStringLiteral("E001"), QStringLiteral("A00"), QStringLiteral("BASIC"), QStringLiteral("3000"), QStringLiteral("O"),
            QStringLiteral("EMPLOYEE CPF"), QStringLiteral("-600"), QStringLiteral("O"));
    const QString path = dir_.filePath(QStringLiteral("work/payslip.txt"));
    QDir().mkpath(dir_.filePath(QStringLiteral("work")));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    TextPayslipRunParams p = params(12);
    DiskRoom room{500};
    p.diskRoom = &room;
    try {
        run(p);
        ADD_FAILURE() << "a payslip file larger than the disk was written";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Write File error ") + QString::fromLocal8Bit(std::strerror(ENOSPC))
                                   + QStringLiteral(" Filename ") + path);
    }
    EXPECT_EQ(readFile(path), QByteArray("earlier\r\n"));
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("work"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("payslip.txt")});
}

TEST_P(SlipTextRunTest, FifteenPitchLinesAreFullWidth)
{
    // EMP_NAME holds 40 characters; the cut of longer names is the header's own test.
    addEmployee(QStringLiteral("E001"), QString(40, u'N'), QStringLiteral("2400"));
    addLine(QStringLiteral("E001"), QStringLiteral("A00"), QStringLiteral("BASIC"), QStringLiteral("3000"), QStringLiteral("O"),
            QStringLiteral("EMPLOYEE CPF"), QStringLiteral("-600"), QStringLiteral("O"));
    TextPayslipRunParams p = params(15);
    p.choices.thirdLine = QStringLiteral("7");
    const TextPayslipRunResult r = run(p);
    const QList<QByteArray> lines = readFile(r.filePath).split('\n');
    ASSERT_EQ(lines.size(), 29);   // 28 lines and the end after the last
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(lines[i].size(), 120) << i << " " << lines[i].constData();   // 119 and CR
    EXPECT_EQ(lines[2], QByteArray("| NAME: ") + QByteArray(40, 'N') + QByteArray(4 + 23, ' ')
                            + QByteArray(" EMP #: E001         PAY DATE  28/NOV/2026 |\r"));
    EXPECT_TRUE(lines[3].startsWith("| NRIC#: *****567D   ")) << lines[3].constData();
}

TEST_P(SlipTextRunTest, RemovedLinesAndTheStoredCopy)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"), QStringLiteral("2400"));
    addLine(QStringLiteral("E001"), QStringLiteral("A00"), QStringLiteral("BASIC"), QStringLiteral("3000"), QStringLiteral("O"),
            QStringLiteral("EMPLOYEE CPF"), QStringLiteral("-600"), QStringLiteral("O"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYSLIP', 'PAYSLIP', 'PAYSLIP')"));
    TextPayslipRunParams p = params(12);
    p.choices.removeLines = true;
    const TextPayslipRunResult r = run(p);
    const QByteArray file = readFile(r.filePath);
    EXPECT_FALSE(file.contains('|'));
    EXPECT_FALSE(file.contains('+'));
    const QStringList copy = ePayslip(QStringLiteral("E001")).split(QStringLiteral("\r\n"));
    ASSERT_GE(copy.size(), 20);
    EXPECT_EQ(copy[0], QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+"));
    EXPECT_EQ(copy[1], goldenTwelve()[1]);
    EXPECT_EQ(copy[6], goldenTwelve()[6].replace(u'|', u' ').replace(0, 1, u'|').replace(95, 1, u'|'));
    EXPECT_TRUE(copy.contains(QStringLiteral("+") + QString(94, u'-') + QStringLiteral("+")));

    // A second run replaces the row.
    run(p);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM TPAYSLIP")).asInt(), 1);
}

TEST_P(SlipTextRunTest, NettWageDifferenceIsLogged)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"), QStringLiteral("2400.0001"));
    addLine(QStringLiteral("E001"), QStringLiteral("A00"), QStringLiteral("BASIC"), QStringLiteral("3000"), QStringLiteral("O"),
            QStringLiteral("EMPLOYEE CPF"), QStringLiteral("-600"), QStringLiteral("O"));
    addEmployee(QStringLiteral("E002"), QStringLiteral("LIM"), QStringLiteral("2400"));
    addLine(QStringLiteral("E002"), QStringLiteral("A00"), QStringLiteral("BASIC"), QStringLiteral("3000"), QStringLiteral("O"),
            QStringLiteral("EMPLOYEE CPF"), QStringLiteral("-600"), QStringLiteral("O"));
    const TextPayslipRunResult r = run(params(12));
    EXPECT_EQ(r.payslips, 2);
    EXPECT_EQ(errorLog(), QStringList{QStringLiteral("Employee# E001 CheckSum Validation failed.Please check the payslip"
                                                     " details.! Check sum Value : 2400.00   Nett Wages : 2400.00 ")});
    EXPECT_EQ(r.errorRows, 1);
}

TEST_P(SlipTextRunTest, MidAndEndMonthLinesPrintOnce)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"), QStringLiteral("2400"));
    db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, NETT_WAGE, GROSS_WAGE) VALUES"
                                        " ('202611', 'M', 'E001', 0, 0)"));
    addLine(QStringLiteral("E001"), QStringLiteral("J01"), QStringLiteral("TRANSPORT"), QStringLiteral("100"), QStringLiteral("N"));
    addLine(QStringLiteral("E001"), QStringLiteral("J01"), QStringLiteral("TRANSPORT"), QStringLiteral("50"), QStringLiteral("N"),
            QString(), QString(), QString(), QStringLiteral("M"));
    TextPayslipRunParams p = params(12);
    p.choices.payPeriod = SlipPayPeriod::MidAndEndMonth;
    const TextPayslipRunResult r = run(p);
    const QByteArray file = readFile(r.filePath);
    EXPECT_EQ(file.count("TRANSPORT"), 1);
    EXPECT_TRUE(file.contains("|TRANSPORT" + QByteArray(24, ' ') + "|      150.00 N |")) << file.constData();
}

TEST_P(SlipTextRunTest, EmptySelectionRewritesTheFile)
{
    TextPayslipRunParams p = params(12);
    QDir().mkpath(p.workFolder);
    QFile old(QDir(p.workFolder).filePath(QStringLiteral("payslip.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old payslips");
    old.close();
    const TextPayslipRunResult r = run(p);
    EXPECT_EQ(r.payslips, 0);
    EXPECT_EQ(readFile(r.filePath), QByteArray());
}

TEST_P(SlipTextRunTest, CustomPayslipRowsBeginWithThreeBlankLines)
{
    WriteCustomPayslipRows(db(), QStringLiteral("E001"), QStringLiteral("202611"), QStringLiteral("E"),
                           {QStringLiteral("A"), QStringLiteral("B")});
    WriteCustomPayslipRows(db(), QStringLiteral("E001"), QStringLiteral("202611"), QStringLiteral("S"),
                           {QStringLiteral("C")});
    WriteCustomPayslipRows(db(), QStringLiteral("E001"), QStringLiteral("202611"), QStringLiteral("M"), {});
    db::Query q(db(), QStringLiteral("SELECT CYCLE, TEXT FROM CUSTOM_PAYSLIP ORDER BY CYCLE, ID"));
    QStringList rows;
    for (q.open(); !q.eof(); q.next())
        rows << q.text(QStringLiteral("CYCLE")) + u':' + q.text(QStringLiteral("TEXT"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1:"), QStringLiteral("1:"), QStringLiteral("1:"), QStringLiteral("2:"),
                                 QStringLiteral("2:"), QStringLiteral("2:"), QStringLiteral("2:C")}));
}

TEST_P(SlipTextRunTest, LeaveDaysAndLieuBalance)
{
    for (int month : {1, 5, 12})
        db::Query::run(db(), QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, YEAR, MONTH, DAY, APPROVED)"
                                            " VALUES ('NPL', 'E001', 2026, :M, 1.5, 'Y')"),
                       {{"M", month}});
    db::Query::run(db(), QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, YEAR, MONTH, DAY, APPROVED)"
                                        " VALUES ('NPL', 'E001', 2026, 1, 4, 'N')"));
    EXPECT_EQ(LeaveDaysTaken(db(), QStringLiteral("E001"), QStringLiteral("NPL"), QStringLiteral("202601"), QStringLiteral("C")),
              Money::parseOrThrow(QStringLiteral("1.5")));
    EXPECT_EQ(LeaveDaysTaken(db(), QStringLiteral("E001"), QStringLiteral("NPL"), QStringLiteral("202612"), QStringLiteral("Y")),
              Money::parseOrThrow(QStringLiteral("4.5")));
    EXPECT_EQ(LeaveDaysTaken(db(), QStringLiteral("E001"), QStringLiteral("NPL"), QStringLiteral("202612"), QStringLiteral("X")),
              Money());

    const QDateTime now(QDate(2026, 11, 18), QTime(0, 0));
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, TAKEN) VALUES"
                                        " ('E001', 'LIEU', :D, 2, 0.5)"),
                   {{"D", QDate(2026, 1, 5)}});
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LEAVE_DATE, LVDAY, TAKEN, EXPIRED_DATE)"
                                        " VALUES ('E001', 'LIEU', :D, 1, 0, :X)"),
                   {{"D", QDate(2026, 2, 5)}, {"X", QDate(2026, 11, 18)}});
    EXPECT_EQ(LieuLeaveDays(db(), QStringLiteral("E001"), QStringLiteral("BAL"), now), Money::parseOrThrow(QStringLiteral("1.5")));
    EXPECT_EQ(LieuLeaveDays(db(), QStringLiteral("E001"), QStringLiteral("BAL"), now.addSecs(-1)),
              Money::parseOrThrow(QStringLiteral("2.5")));
    EXPECT_EQ(LieuLeaveDays(db(), QStringLiteral("E001"), QStringLiteral("TAKEN"), now), Money::parseOrThrow(QStringLiteral("0.5")));
}

TEST_P(SlipTextRunTest, ChoicesFromTheStoredOptions)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (NUMERIC5, BOOLEAN4, BOOLEAN3, BOOLEAN1, NUMERIC1, CHAR1, CHAR5,"
                                        " FIELD2, NETT_WAGE, BASIC) VALUES (1, :F, :T, :T, 0, '5', '7', 'LEAVE BAL', 'NETT PAY', '')"),
                   {{"F", false}, {"T", true}});
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, PAYSLIP_MSG, PAYSLIP_PRN_YTD, PAYSLIP_ANLV_FLAG,"
                                        " PAYSLIP_LAST_LINE, PAYSLIP_PRN_BNKCODE, PAY_MESSAGE1, PAYSLIP_GAP) VALUES ('2026', '0', 'T', 'F', 'T',"
                                        " 'F', 'HELLO', 9)"));
    PayslipRunOptions o;
    o.runKind = PayslipRunKind::SecondClaim;
    o.sort = PayslipSort::CostCentre;
    o.outputType = PayslipOutputType::Ibm12;
    SlipTextLabels labels;
    const TextSlipChoices c = TextSlipChoicesFrom(db(), o, QStringLiteral("2026"), 17, 12, &labels);
    EXPECT_TRUE(c.customFormat);
    EXPECT_TRUE(c.removeLines);                          // BOOLEAN4 false: lines removed
    EXPECT_EQ(c.cpfOption, SlipCpfOption::CurErYtdEr);  // empty CPF option with BOOLEAN3 true
    EXPECT_TRUE(c.printSdf);
    EXPECT_TRUE(c.printNplRate);
    EXPECT_EQ(c.mvcOption, QStringLiteral("MVC%"));
    EXPECT_EQ(c.thirdLine, QStringLiteral("7"));
    EXPECT_EQ(c.balanceCaption, QStringLiteral("LEAVE BAL"));
    EXPECT_TRUE(c.messageFromEmployee);
    EXPECT_TRUE(c.printYtd);
    EXPECT_FALSE(c.printAnnualLeave);
    EXPECT_TRUE(c.printApproval);
    EXPECT_FALSE(c.printBankCode);
    EXPECT_EQ(c.payMessage1, QStringLiteral("HELLO"));
    EXPECT_EQ(c.payslipGap, 9);                          // the gap the payslip form keeps
    EXPECT_EQ(c.payPeriod, SlipPayPeriod::SecondClaim);
    EXPECT_EQ(c.sortChoice, 3);
    EXPECT_EQ(c.printer, SlipPrinter::IbmProprinter12);
    EXPECT_EQ(labels.nettWage, QStringLiteral("NETT PAY "));
    // Captions the company left blank print the standard texts.
    EXPECT_EQ(labels.basic, QStringLiteral("BASIC             "));
    EXPECT_EQ(labels.grossWage, QStringLiteral("GROSS WAGE"));
}

TEST_P(SlipTextRunTest, MarkedEmployeesGetNoEPayslipRow)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("TAN AH KOW"), QStringLiteral("2400"));
    addEmployee(QStringLiteral("E002"), QStringLiteral("LIM"), QStringLiteral("2400"));
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPMISC (EMP_NO, BOOLEAN1) VALUES ('E002', 'T')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYSLIP', 'PAYSLIP', 'PAYSLIP')"));
    TextPayslipRunParams p = params(12);
    p.customer = common::CustomerProfile({.customId1 = QStringLiteral("QDV_PAYSLIP")});
    run(p);
    EXPECT_FALSE(ePayslip(QStringLiteral("E001")).isEmpty());
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM TPAYSLIP WHERE EMPCODE = 'E002'")).asInt(), 0);
    // Without the e-payslip box the run stores no rows at all.
    db::Query::run(db(), QStringLiteral("DELETE FROM TPAYSLIP"));
    p.choices.generateEPayslip = false;
    run(p);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM TPAYSLIP")).asInt(), 0);
}

TEST_P(SlipTextRunTest, EverySortAndRangeSelects)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("ZED"), QStringLiteral("0"));
    addEmployee(QStringLiteral("E002"), QStringLiteral("ABE"), QStringLiteral("0"));
    for (int sort = 0; sort <= 11; ++sort) {
        TextPayslipRunParams p = params(12);
        p.choices.sortChoice = sort;
        EXPECT_EQ(run(p).payslips, 2) << sort;
    }
    // Sorted by name, ABE comes first; a range on the name takes one.
    TextPayslipRunParams p = params(12);
    p.choices.sortChoice = 1;
    run(p);
    const QByteArray byName = readFile(p.workFolder + QStringLiteral("/payslip.txt"));
    EXPECT_LT(byName.indexOf("NAME: ABE"), byName.indexOf("NAME: ZED"));
    p.choices.fromEmployee = QStringLiteral("B");
    p.choices.toEmployee = QStringLiteral("ZZ");
    EXPECT_EQ(run(p).payslips, 1);
    // With the checking-report sorts too.
    for (int sort = 0; sort <= 11; ++sort) {
        PayslipCheckParams c;
        c.userId = QStringLiteral("ADMIN");
        c.period = QStringLiteral("202611");
        c.choices.sortChoice = sort;
        EXPECT_NO_THROW(LoadPayslipChecking(db(), c)) << sort;
    }
}

} // namespace

VELTO_DB_TEST_SUITE(SlipTextRunTest);

} // namespace velto::test
