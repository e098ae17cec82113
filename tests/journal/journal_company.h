#pragma once
// A paid company with a GL set-up for the journal tests and the benchmark:
// the pay company of the pay-run tests, its employees visible to the
// journal's users, a GL ID with its accounts, lines and mapping.

#include "pay_company.h"

#include "platform/db/database.h"
#include "journal/journal_run.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>

#include <ostream>

namespace velto {
// Test messages show amounts as text.
inline void PrintTo(const Money& v, std::ostream* os) { *os << v.toString(4).toStdString(); }
}

namespace velto::ui {
class Prompt;
}

namespace velto::test {

// Registers and creates the journal's tables and those it reads.
void createJournalTables(db::Database& db);

// The GL ID "GL1" (format "STD"): debit lines SAL (the pay record's
// earnings and every pay item given), CPFER (employer CPF), SDF; credit
// lines NETT (nett wage by bank, cheque and cash), CPF (total CPF), SDF;
// accounts 6000 salaries (P), 6100 employer CPF (P), 6200 SDF (P), 2000
// nett payable, 2100 CPF payable, 2200 SDF payable (B); all on category
// "NONE".
void addStandardGlSetup(db::Database& db, const QStringList& payItems);

// The employees visible to the user (EMPSERV rows), in cost centre cc.
void showEmployeesTo(db::Database& db, const QString& userId, const QString& costCentre = QStringLiteral("CC1"));

// An employee paid in the period by hand-made pay records (no pay run):
// EMPLOYEE, his EMPSERV row for the user, cost centre cc at 100 %.
void addJournalEmployee(db::Database& db, const QString& emp, const QString& userId, const QString& costCentre,
                        const QString& company = QStringLiteral("C01"), const QString& department = QStringLiteral("D9"));
// A P_HTRX row of 202604 (fields by name) and a P_DTRXAW row.
void addPayRecord(db::Database& db, const QString& emp, const QList<std::pair<QString, Money>>& fields,
                  const QString& cycle = QStringLiteral("E"));
void addPayItem(db::Database& db, const QString& emp, const QString& item, Money amount,
                const QString& cycle = QStringLiteral("E"));

// The standard set-up's GL ID renamed to glId (with NSDF "YES"), and the
// pay-period journal of 202604 run for the user.
journal::JournalResult runJournalAs(db::Database& db, const QString& glId, const QString& userId, ui::Prompt& prompt);

// Pays every employee for April 2026 (run "E") by the pay run.
void payAprilByThePayRun(db::Database& db, ui::Prompt& prompt);

// Debits less credits of the journal's lines of an account (and, when
// given, of a cost centre).
Money accountNet(const journal::JournalResult& r, const char* account, const char* costCentre = nullptr);

// A GLPARA row.
void setGlOption(db::Database& db, const QString& glId, const QString& key, const QString& value);

} // namespace velto::test
