#include "bank_fixture.h"

#include "bankfile/tables.h"
#include "bankfile/tables_run.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "claims/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "setup/tables.h"

#include <QFile>

namespace velto::test {

void BankDbTest::SetUp()
{
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payengine::registerTables();
    leave::registerTables();
    claims::registerTables();
    bankfile::registerBankRunTables();
    bankfile::registerTables();
    DbTest::SetUp();
    createTables({"OUTDSK_H", "OUTDSK_D", "PAYPARA6", "BANKMSGNO", "BANKDBSGRP", "BANKCLAIM", "ERRORLOG", "TRNNO", "PAYPARA1", "PAYPARA", "CODE",
                  "PAY_BANK", "PGRP_TRX", "EMPLOYEE", "EMPSERV", "EMPMISC", "EMP_BNK", "OTH_EMP_BNK", "P_HTRX",
                  "P_DTRXAW", "BANKTRX", "MEDICAL"});
    db::Query::run(db(), QStringLiteral("INSERT INTO TRNNO (AUTO6, AUTO17) VALUES (41, 41)"));
    ASSERT_TRUE(dir_.isValid());
}

void BankDbTest::addTemplate(const QString& code, const QString& bankFormat, const QString& msg2)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO OUTDSK_H (CODE, [DESC], INTERNAL, BANKFORMAT, MSG2, VERSION) "
                                        "VALUES (:C, :D, 'F', :B, :M, 1)"),
                   {{"C", code}, {"D", code + QStringLiteral(" TEST")}, {"B", bankFormat}, {"M", msg2}});
}

void BankDbTest::addField(const QString& code, const QString& fieldType, const QString& formula, int from, int to,
                          const QString& value, const QString& format, const QString& delimiter, const QString& trim,
                          const QString& desc)
{
    db::Query::run(db(),
                   QStringLiteral("INSERT INTO OUTDSK_D (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [DESC], [VALUE], "
                                  "[FORMAT], TRIMFUNCTION, DELIMITER) VALUES (:C, :T, :F, :A, :B, :DS, :V, :FM, :TR, :D)"),
                   {{"C", code}, {"T", fieldType}, {"F", formula}, {"A", from}, {"B", to}, {"DS", desc}, {"V", value},
                    {"FM", format}, {"TR", trim}, {"D", delimiter}});
}

void BankDbTest::addCompany(const QString& bankCode, const QString& branch, const QString& account)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY, CBANK_CODE, CBANK_BRANCH, CBANK_ACCOUNT_NO, "
                                        "G_DATEFORMAT, CADDR1) VALUES ('2026', 'VELTO DEMO PTE LTD', :B, :R, :A, "
                                        "'DD/MM/YYYY', '1 Marina Way')"),
                   {{"B", bankCode}, {"R", branch}, {"A", account}});
}

void BankDbTest::addBic(const QString& bankId, const QString& bic, const QString& desc)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, APY_MSG, [DESC]) VALUES ('BIC', :C, :A, :D)"),
                   {{"C", bankId}, {"A", bic}, {"D", desc}});
}

void BankDbTest::addEmployee(const QString& empNo, const QString& name, const QString& refNo)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, NEW_IC, REFERENCE_NO, PAY_GROUP) "
                                        "VALUES (:E, :N, :I, :R, 'MTH')"),
                   {{"E", empNo}, {"N", name}, {"I", QStringLiteral("S12345") + empNo.right(2) + QLatin1Char('A')}, {"R", refNo}});
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, EMP_STATUS) VALUES (:E, 'ADMIN', 'E')"),
                   {{"E", empNo}});
}

void BankDbTest::addAccount(const QString& empNo, const QString& bankId, const QString& branch, const QString& account,
                            bool main, double percent, const QString& amount, const QString& cycle)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, BANK_CODE, "
                                        "PERCENT, AMOUNT, CYCLE) VALUES (:E, :B, :R, :A, :C, :P, :M, :Y)"),
                   {{"E", empNo}, {"B", bankId}, {"R", branch}, {"A", account},
                    {"C", main ? empNo : QString()}, {"P", percent}, {"M", Money::parseOrThrow(amount)}, {"Y", cycle}});
}

void BankDbTest::addPay(const QString& empNo, const QString& amount, const QString& cycle, const QString& period)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BANKAMT, NETT_WAGE) "
                                        "VALUES (:P, :Y, :E, :A, :A)"),
                   {{"P", period}, {"Y", cycle}, {"E", empNo}, {"A", Money::parseOrThrow(amount)}});
}

bankfile::BankExportParams BankDbTest::params(const QString& format)
{
    bankfile::BankExportParams p;
    p.formatCode = format;
    p.period = QStringLiteral("202612");
    p.cycle = QStringLiteral("E");
    p.userId = QStringLiteral("ADMIN");
    p.valueDate = QDate(2026, 12, 28);
    p.transferDate = QDate(2026, 12, 24);
    p.now = QDateTime(QDate(2026, 12, 18), QTime(10, 30, 5));
    p.outputFolder = dir_.path();
    p.workFolder = dir_.path();
    p.fileName = dir_.filePath(QStringLiteral("bank.txt"));
    return p;
}

QByteArray BankDbTest::readFile(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

QStringList BankDbTest::errorLog()
{
    db::Query q(db(), QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID = 'ADMIN' ORDER BY RID"));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.text(QStringLiteral("MSG"));
    return out;
}

} // namespace velto::test
