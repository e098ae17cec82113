/*
 * Declares the test base class that the two bank export form suites derive from. SetUp overrides
 * the DbTest one, so a derived suite that overrides it again calls BankDbTest::SetUp first and
 * adds its own tables and rows afterwards. The helpers put template, company, employee, account
 * and pay rows into the test database, and the code under test then reads them from there.
 */
#pragma once
// A small company for the bank export tests: the tables the export reads,
// template rows written directly, employees with accounts and pay records.

#include "bankfile/bank_params.h"
#include "support/db_fixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace velto::test {

class BankDbTest : public DbTest {
protected:
    void SetUp() override;

    void addTemplate(const QString& code, const QString& bankFormat = QString(), const QString& msg2 = QString());
    void addField(const QString& code, const QString& fieldType, const QString& formula, int from, int to,
                  const QString& value = QString(), const QString& format = QString(),
                  const QString& delimiter = QString(), const QString& trim = QString(), const QString& desc = QString());
    void addCompany(const QString& bankCode = QStringLiteral("7171"), const QString& branch = QStringLiteral("081"),
                    const QString& account = QStringLiteral("0720123456"));
    void addBic(const QString& bankId, const QString& bic, const QString& desc = QString());
    void addEmployee(const QString& empNo, const QString& name, const QString& refNo = QString());
    void addAccount(const QString& empNo, const QString& bankId, const QString& branch, const QString& account,
                    bool main, double percent = 0, const QString& amount = QStringLiteral("0"),
                    const QString& cycle = QString());
    void addPay(const QString& empNo, const QString& amount, const QString& cycle = QStringLiteral("E"),
                const QString& period = QStringLiteral("202612"));

    bankfile::BankExportParams params(const QString& format);
    QByteArray readFile(const QString& path) const;
    QStringList errorLog();

    // QTemporaryDir deletes the folder with its contents when the fixture object goes, and
    // googletest makes a new fixture for each test, so no file passes from one test to the next.
    QTemporaryDir dir_;
};

} // namespace velto::test
