/*
 * Turns one payroll amount at a time into lines of a shared journal store and, for some variants,
 * into rows of a second journal held in memory. RouteLedgerPosting picks the emitter. An emitter
 * first looks up the account, then settles cost centre, sign and control, and last builds a key
 * from the results, so a change to a key column has to come before the key is built. Amounts with
 * the same key add up in one line, while control "Y" gives a posting a line of its own. The second
 * journal reaches the database only through writeSecondJournal, which therefore has to run after
 * the last posting.
 */
#include "journal/ledger_emitters.h"

#include "journal/gl_setup.h"
#include "journal/journal_run.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QLocale>
#include <QStringList>

namespace velto::journal {

namespace {

using LeCentre = LedgerMember::Centre;
using LeKey = LedgerMember::Key;

// The pattern's rows: key, the account check's text, the cost centre of
// the other accounts, the trial listing, rounding.
const LedgerMember kLeEntity{LeKey::Entity, false, LeCentre::EmptiedWithoutControl, false, false};
// Balance-sheet accounts lose their cost centre here, and a trial balance run gives each posting
// its own line.
const LedgerMember kLeMonthLedger{LeKey::MonthLedger, false, LeCentre::EmptiedOnBalanceSheet, true, false};
const LedgerMember kLeCompanyTax{LeKey::CompanyTax, true, LeCentre::Kept, true, true};
// copyCompanyTaxLine passes this row to commonStart alone, so the centre rules and the trial
// listing of commonCentre do not touch the copy.
const LedgerMember kLeCompanyTaxCopy{LeKey::CompanyTax, true, LeCentre::Kept, false, false};
const LedgerMember kLeProfitCentre{LeKey::CompanyTax, true, LeCentre::EmptiedOnBalanceSheet, true, true};

// The unit separator keeps neighbouring parts apart: "A","BC" and "AB","C" give different keys.
// Empty parts still hold their place, so the order of the parts must stay the same for an emitter.
QString leKey(const QStringList& parts)
{
    return parts.join(QChar(0x1f));
}

// The C locale gives English month names whatever the machine's settings, so March 2024 with "MMM
// yy" reads "Mar 24" everywhere.
QString leMonthText(const QDate& month, const char* format)
{
    return QLocale::c().toString(month, QString::fromLatin1(format));
}

// Takes the year from the first four characters and the month from the next two: "202403" gives 1
// March 2024. Text that is not a number counts as 0 and makes the date invalid.
QDate lePayMonth(const QString& period)
{
    return QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
}

// A posting may come without a GL line; its texts then read as empty. The empty string is static
// because a reference is returned, and a reference to a real field lasts only as long as the GL
// line itself.
const QString& leLineText(const LedgerPosting& p, QString GlLineRow::*field)
{
    static const QString none;
    return p.line ? p.line->*field : none;
}

} // namespace

// An option missing from glOptions becomes an empty string, which then simply fails the
// comparisons with "DETAILED" and "GLDESC". The report columns are read for the cost report only
// and stay empty for the other ledgers.
LedgerEmitters::Rules LedgerEmitters::RulesOf(db::Database& db, bool trialBalance, const QHash<QString, QString>& glOptions,
                                              const QString& period, const LedgerEmitterVariants& variants)
{
    Rules r;
    r.trialBalance = trialBalance;
    r.para1 = glOptions.value(QStringLiteral("PARA1"));
    r.para2 = glOptions.value(QStringLiteral("PARA2"));
    r.para3 = glOptions.value(QStringLiteral("PARA3"));
    r.period = period;
    r.variants = variants;
    if (variants.monthLedger == LedgerEmitterVariants::MonthLedger::CostReport) {
        // The first row of a pay item wins and later ones are ignored. The condition also drops
        // rows whose FIELDNAME is NULL, since a comparison with NULL is not true in SQL.
        db::Query q(db, QStringLiteral("SELECT PAYITEM, FIELDNAME FROM EXCELMAP WHERE FIELDNAME <> '' ORDER BY PAYITEM"));
        for (q.open(); !q.eof(); q.next())
            if (!r.reportColumns.contains(q.value(0).asString()))
                r.reportColumns.insert(q.value(0).asString(), q.value(1).asString());
    }
    return r;
}

// Fills only the alias, the termination mark and the EMPMISC fields, keyed by the employee number
// as it is stored; the other members of LedgerEmployee keep their defaults.
QHash<QString, LedgerEmployee> ReadLedgerEmployees(db::Database& db)
{
    QHash<QString, LedgerEmployee> out;
    db::Query q(db, QStringLiteral("SELECT EMP_NO, EMP_ALIAS, TERMINATION_DATE FROM EMPLOYEE"));
    for (q.open(); !q.eof(); q.next()) {
        LedgerEmployee& e = out[q.value(0).asString()];
        e.alias = q.value(1).asString();
        // Any valid date counts as terminated, as the date is not compared with the pay period.
        e.terminated = !q.value(2).isNull() && q.value(2).asDate().isValid();
    }
    // The table is optional. Without it hasMisc and miscChar10 keep their defaults, and the query
    // must not run.
    if (db.tableExists(QStringLiteral("EMPMISC"))) {
        db::Query m(db, QStringLiteral("SELECT EMP_NO, CHAR10 FROM EMPMISC"));
        for (m.open(); !m.eof(); m.next()) {
            // The subscript adds an entry when the number has no EMPLOYEE row, so the result can
            // hold employees known only from EMPMISC.
            LedgerEmployee& e = out[m.value(0).asString()];
            e.hasMisc = true;
            e.miscChar10 = m.value(1).asString();
        }
    }
    return out;
}

// The result says whether the posting has been dealt with, not whether a line was written: true
// also covers amounts that are dropped on purpose. On false nothing has been posted and the amount
// is still the caller's to handle.
bool RouteLedgerPosting(LedgerEmitters& emitters, bool entityLines, const LedgerEmployee& e, const LedgerPosting& p,
                        CostReportColumns* report)
{
    using E = LedgerEmitterVariants::Emitter;
    // Entity lines outrank the configured emitter, so the variant is not even looked at for them.
    if (entityLines) {
        emitters.postEntityAccountLine(e, p);
        return true;
    }
    const LedgerEmitterVariants& v = emitters.variants();
    switch (v.emitter) {
    case E::None:
        return false;
    case E::MonthLedger:
        // The category ledger's employer CPF is split by pay run elsewhere.
        if (v.monthLedger == LedgerEmitterVariants::MonthLedger::CategoryCost && p.payItem == QLatin1String("CPFEMPER"))
            return false;
        // Reported as handled although nothing is written, which keeps the caller from posting the
        // CPFE line in another way.
        if (p.line && p.line->line == QLatin1String("CPFE"))
            return true;
        emitters.postMonthLedgerLine(e, p);
        // Stands apart from the ledger line: a BANK, CHEQ or CASH amount that postMonthLedgerLine
        // skips for the cost report can still reach a report column.
        if (v.monthLedger == LedgerEmitterVariants::MonthLedger::CostReport)
            emitters.postCostReportAmount(p, report);
        return true;
    case E::ProfitCentre:
        emitters.postProfitCentreLine(e, p);
        return true;
    case E::CompanyTax:
        emitters.postCompanyTaxLine(e, p);
        emitters.copyCompanyTaxLine(e, p);
        return true;
    }
    return false;
}

// An unknown account is logged but does not stop the posting. Type and control are then empty and
// c.account is null, so later code has to test the pointer before it reads the account.
LedgerEmitters::Common LedgerEmitters::commonStart(const LedgerMember& m, const LedgerPosting& p) const
{
    Common c;
    c.costCentre = p.costCentre;
    c.amount = p.amount;
    c.account = setup_.account(p.account);
    if (!c.account)
        store_.log(QStringLiteral("Unable to locate GLcode :") + p.account
                   + (m.longCheckText ? QStringLiteral(" Lines ") + leLineText(p, &GlLineRow::line) + QStringLiteral(" Field ")
                                            + p.payItem
                                      : QString()));
    c.type = c.account ? c.account->glType.trimmed() : QString();
    c.accountControl = c.account ? c.account->control : QString();
    return c;
}

// Changes the Common in place and may set its control to "Y", so callers run it before they decide
// whether the line stands apart and before they build the key.
void LedgerEmitters::commonCentre(const LedgerMember& m, const LedgerEmployee& e, const LedgerPosting& p, Common& c) const
{
    // The blank centre is reported before the mapping, so the check sees the centre as posted, or
    // as the emitter has set it by then. Only debits to profit-and-loss accounts are checked, and
    // the posting goes on after the message.
    const bool profitLoss = c.type == QLatin1String("P");
    if (profitLoss && p.side == QLatin1String("D") && c.costCentre.isEmpty())
        store_.log(QStringLiteral(" Invalid blank Cost Centre Employee# ") + e.empCode + QStringLiteral(" GLline : ")
                   + leLineText(p, &GlLineRow::line) + QStringLiteral(" GLcode ") + p.account + QStringLiteral(" Field ")
                   + p.payItem);
    // Only profit-and-loss accounts have their centre mapped. For the others the member row
    // decides: keep it, empty it on type "B", or empty it when the account is unknown or has no
    // control.
    if (profitLoss)
        c.costCentre = setup_.mapCostCentre(c.costCentre);
    else if (m.otherAccounts == LeCentre::EmptiedOnBalanceSheet && c.type == QLatin1String("B"))
        c.costCentre.clear();
    else if (m.otherAccounts == LeCentre::EmptiedWithoutControl && (!c.account || c.account->control.isEmpty()))
        c.costCentre.clear();
    // The employee's CPF is posted as a positive amount, so -200.00 becomes 200.00. Only entity
    // lines under signedEmployeeCpf keep the sign.
    const bool signedCpf = m.key == LeKey::Entity && rules_.variants.signedEmployeeCpf;
    if (p.payItem == QLatin1String("CPFEMPEE") && !signedCpf)
        c.amount = c.amount.abs();
    if (m.trialKeepsApart && rules_.trialBalance)
        c.accountControl = QStringLiteral("Y");
}

// Gives an index into the store's lines, or -1 when no line that may take further amounts has this
// key.
int LedgerEmitters::lineOf(const QString& key) const
{
    const auto it = lines_.constFind(key);
    return it == lines_.cend() ? -1 : it.value();
}

// A line kept apart is left out of lines_, so no later posting can find it and add to it. The
// stored indexes hold only while the store's lines are neither removed nor reordered.
int LedgerEmitters::appendLine(const QString& key, const JournalLine& line, bool keepApart)
{
    const int at = store_.append(line);
    if (!keepApart && !lines_.contains(key))
        lines_.insert(key, at);
    return at;
}

// Centre "100" described as "Sales" gives "100-Sales"; a centre missing from the CST codes gives
// an empty text.
QString LedgerEmitters::centreText(const QString& costCentre) const
{
    if (!setup_.hasCode(QStringLiteral("CST"), costCentre))
        return {};
    return costCentre + QLatin1Char('-') + setup_.codeField(QStringLiteral("CST"), costCentre, QStringLiteral("DESC"));
}

void LedgerEmitters::postEntityAccountLine(const LedgerEmployee& e, const LedgerPosting& p)
{
    Common c = commonStart(kLeEntity, p);
    // The entity segments of CHAR10 are written only by a journal table
    // that keeps them (ENTITY and the further segment columns); ours does not.
    const QString lineCode = leLineText(p, &GlLineRow::line);
    commonCentre(kLeEntity, e, p, c);
    // Overrides the copy in Common only. The centre rule reads the account's own control, so
    // DETAILED splits the lines without changing which centres are emptied.
    if (rules_.para2 == QLatin1String("DETAILED"))
        c.accountControl = QStringLiteral("Y");
    const bool apart = c.accountControl == QLatin1String("Y");
    // The line code is part of the key even though a merged line leaves glLine blank, so two GL
    // lines on the same account stay two journal lines.
    const QString key = leKey({QStringLiteral("E"), p.side, c.costCentre, p.account, c.char1, c.char2, lineCode});
    int at = apart ? -1 : lineOf(key);
    if (at < 0) {
        JournalLine l;
        l.payCode = p.payItem;
        l.key.side = p.side;
        l.key.account = p.account;
        l.key.costCentre = c.costCentre;
        l.key.char1 = c.char1;
        // Employee, GL line and header are filled only here because a merged line can hold amounts
        // of several employees.
        if (apart) {
            l.key.glLine = lineCode;
            l.empCode = e.empCode;
            l.header = leLineText(p, &GlLineRow::header);
        }
        const QString accountDesc = c.account ? c.account->desc : QString();
        // PARA3 comes first, then PARA1. For account 5000 "Salaries", PARA3 "PAY " gives "PAY
        // Salaries"; with a blank PARA3, "GLDESC" gives "Salaries" and other values give
        // "5000-Salaries".
        l.description = !rules_.para3.trimmed().isEmpty()            ? rules_.para3 + accountDesc
                        : rules_.para1 != QLatin1String("GLDESC") ? p.account + QLatin1Char('-') + accountDesc
                                                                    : accountDesc;
        l.detail = leLineText(p, &GlLineRow::desc);
        l.costCentreDesc = centreText(c.costCentre);
        at = appendLine(key, l, apart);
    }
    // A new line gets its first amount here too, which is why the block above leaves the amount
    // alone. The line is fetched by index after the append.
    store_.lines()[size_t(at)].amount += c.amount;
}

void LedgerEmitters::postMonthLedgerLine(const LedgerEmployee& e, const LedgerPosting& p,
                                         const std::function<std::vector<ChequePayment>()>& cheques)
{
    using ML = LedgerEmitterVariants::MonthLedger;
    const ML kind = rules_.variants.monthLedger;
    const QString& lineCode = leLineText(p, &GlLineRow::line);
    auto lineIs = [&](const char* code) { return lineCode == QLatin1String(code); };
    if (kind == ML::CostReport && (lineIs("BANK") || lineIs("CHEQ") || lineIs("CASH")))
        return;
    // Stands before commonStart, so a zero amount causes no message about an unknown account. It
    // also ends a CHEQ posting before its cheques are asked for.
    if (p.amount.isZero())
        return;
    // The cost report describes the centre of the allocation row, while the line itself still
    // carries the centre of the posting.
    const QString& centreOfText = kind == ML::CostReport ? p.allocCostCentre : p.costCentre;
    Common c = commonStart(kLeMonthLedger, p);
    commonCentre(kLeMonthLedger, e, p, c);
    if (kind != ML::CategoryCost) {
        if (!lineIs("CHEQ")) {
            appendMonthLedgerLine(e, p, c, centreOfText, QString(), c.amount);
        } else if (cheques) {
            const QString month = leMonthText(lePayMonth(rules_.period), "MMM yy");
            // Each cheque is posted with its own amount in place of the posting's. The texts go by
            // precedence: "TT" first, then a terminated employee, then the remarks, then the plain
            // wording. Without a cheques function a CHEQ line posts nothing.
            for (const ChequePayment& q : cheques()) {
                QString text;
                if (q.chequeNo == QLatin1String("TT"))
                    text = month + QStringLiteral(" TT paid out in ") + e.name;
                else if (e.terminated)
                    text = month + QStringLiteral(" Resignee_Paid out - UOB ") + q.chequeNo;
                else if (!q.remarks.trimmed().isEmpty())
                    text = month + QLatin1Char(' ') + q.remarks + QLatin1Char('_') + q.chequeNo;
                else
                    text = month + QStringLiteral(" Paid out - UOB ") + q.chequeNo;
                appendMonthLedgerLine(e, p, c, centreOfText, text, q.amount);
            }
        }
        return;
    }
    // Makes each line of the category ledger stand apart. The second journal merges by its own key
    // and does not read this control.
    c.accountControl = QStringLiteral("Y");
    // EGIRO goes to the ledger only, BANK, CASH and CHEQ to the second journal only, and the
    // remaining lines to both.
    if (!lineIs("EGIRO"))
        postCategoryCostLine(e, p, c);
    if (!lineIs("BANK") && !lineIs("CASH") && !lineIs("CHEQ"))
        appendMonthLedgerLine(e, p, c, centreOfText, QString(), c.amount);
}

void LedgerEmitters::appendMonthLedgerLine(const LedgerEmployee& e, const LedgerPosting& p, const Common& c,
                                           const QString& centreOfText, const QString& description, Money amount)
{
    using ML = LedgerEmitterVariants::MonthLedger;
    const ML kind = rules_.variants.monthLedger;
    const QString& lineCode = leLineText(p, &GlLineRow::line);
    QString department = p.department;
    bool apart = c.accountControl == QLatin1String("Y") || rules_.trialBalance;
    // With the department out of the key, the cost report adds departments together. The two giro
    // lines are the exception and get a line per posting.
    if (kind == ML::CostReport) {
        department.clear();
        apart = apart || lineCode == QLatin1String("MGIRO") || lineCode == QLatin1String("EGIRO");
    }
    const QString key = leKey({QStringLiteral("M"), p.side, c.costCentre, p.account, c.char1, c.char2, lineCode, department});
    int at = apart ? -1 : lineOf(key);
    if (at < 0) {
        JournalLine l;
        l.key.side = p.side;
        l.key.account = p.account;
        const bool centred = !c.costCentre.isEmpty();
        // The description is looked up only when the line keeps a cost centre, so a balance-sheet
        // line has none even if centreOfText is a known code.
        if (centred && setup_.hasCode(QStringLiteral("CST"), centreOfText)) {
            l.costCentreDesc = setup_.codeField(QStringLiteral("CST"), centreOfText, QStringLiteral("DESC"));
            if (kind == ML::CategoryCost) {
                l.key.char2 = l.costCentreDesc;
                l.empCode = e.empCode;
            }
        }
        if (centred) {
            l.key.costCentre = c.costCentre;
            l.key.department = department;
        }
        l.key.glLine = lineCode;
        l.itemText = leLineText(p, &GlLineRow::desc);
        l.header = leLineText(p, &GlLineRow::header);
        at = appendLine(key, l, apart);
    }
    // Taken only after the append, since adding a line may move the stored ones and leave an
    // earlier reference dangling.
    JournalLine& l = store_.lines()[size_t(at)];
    const QString month = leMonthText(lePayMonth(rules_.period), "MMM yy");
    const QString& header = leLineText(p, &GlLineRow::header);
    // A blank header gives way to the GL line's description. For period 202403, "Salaries" and
    // centre "Sales" this reads "Mar 24 Salaries - Sales"; a type "B" account gets no centre part.
    QString text = month + QLatin1Char(' ') + (header.trimmed().isEmpty() ? leLineText(p, &GlLineRow::desc) : header);
    if (c.type != QLatin1String("B"))
        text += QStringLiteral(" - ") + l.costCentreDesc;
    if (!description.trimmed().isEmpty())
        text = description;
    else if (lineCode == QLatin1String("MGIRO"))
        text = month + QStringLiteral(" Giro _ Mid mth");
    else if (lineCode == QLatin1String("EGIRO"))
        text = month + QStringLiteral(" Giro _ End mth");
    // Description and detail are set again at each posting, so a merged line ends up with the
    // texts of the last amount added to it.
    l.description = text;
    const QString& itemText = leLineText(p, &GlLineRow::itemText);
    // No blank is put between the item text and the month, so any space has to be in the item
    // text: "Pay " gives "Pay Mar 24", a blank one "Mar 24 Salary".
    l.detail = itemText.trimmed().isEmpty() ? month + QStringLiteral(" Salary") : itemText + month;
    l.amount += amount;
    if (rules_.trialBalance)
        l.empCode = e.empCode;
}

// Adds up by side, allocation centre, employee category, account and GL line. The centre is used
// as allocated, without mapping, and the category code goes into the department column.
void LedgerEmitters::postCategoryCostLine(const LedgerEmployee& e, const LedgerPosting& p, const Common& c)
{
    const QString& lineCode = leLineText(p, &GlLineRow::line);
    const QString key = leKey({p.side, p.allocCostCentre, e.categoryCode, p.account, lineCode});
    const auto it = categoryRows_.constFind(key);
    if (it != categoryRows_.cend()) {
        second_[it.value()].amount += c.amount;
        return;
    }
    SecondJournalRow r;
    r.description = leLineText(p, &GlLineRow::desc);
    r.side = p.side;
    r.account = p.account;
    r.costCentre = p.allocCostCentre;
    r.department = e.categoryCode;
    r.glLine = lineCode;
    r.costCentreDesc = setup_.codeField(QStringLiteral("CST"), p.allocCostCentre, QStringLiteral("DESC"));
    r.amount = c.amount;
    // The index is taken before the row is added, so it points at the new row. Rows of second_
    // must not be removed or reordered while categoryRows_ is in use.
    categoryRows_.insert(key, second_.size());
    second_.push_back(std::move(r));
}

// Does nothing without a report or for a pay item that has no report column. The amount keeps its
// sign here, as the CPF rule of commonCentre is not applied.
void LedgerEmitters::postCostReportAmount(const LedgerPosting& p, CostReportColumns* report)
{
    const auto column = rules_.reportColumns.constFind(p.payItem);
    if (!report || column == rules_.reportColumns.cend())
        return;
    QString costCentre = p.costCentre;
    QString description;
    // A non-blank map code of the allocation centre replaces the posted centre. With a blank one
    // the posted centre stays, but the description still comes from the allocation centre.
    if (setup_.costCentreCodes.contains(p.allocCostCentre)) {
        description = setup_.codeField(QStringLiteral("CST"), p.allocCostCentre, QStringLiteral("DESC"));
        const QString mapped = setup_.costCentreCodes.value(p.allocCostCentre);
        if (!mapped.trimmed().isEmpty())
            costCentre = mapped;
    }
    report->add(costCentre, description, column.value(), p.amount);
}

// An employee who is not on file is only logged and the company is looked up all the same; an
// unknown company code is logged as well and gives an empty text.
QString LedgerEmitters::companyOf(const LedgerEmployee& e)
{
    if (!e.onFile)
        store_.log(QStringLiteral("Unable to locate employee#") + e.empCode);
    if (!setup_.hasCode(QStringLiteral("COM"), e.companyCode)) {
        store_.log(QStringLiteral("Unable to locate CompanyID# employee#") + e.empCode);
        return {};
    }
    return setup_.codeField(QStringLiteral("COM"), e.companyCode, QStringLiteral("MAPCODE"));
}

// The GL line's tax code goes before the account's. Which of its two codes is read depends on the
// emitter in use: taxCode2 for the profit centre, taxCode otherwise.
QString LedgerEmitters::taxCodeOf(const LedgerPosting& p, const GlAccount* account) const
{
    const QString& lineTax = rules_.variants.emitter == LedgerEmitterVariants::Emitter::ProfitCentre
                                 ? leLineText(p, &GlLineRow::taxCode2)
                                 : leLineText(p, &GlLineRow::taxCode);
    if (!lineTax.trimmed().isEmpty())
        return lineTax;
    return account ? account->taxCode : QString();
}

// The company's map code, the profit centre (the header's before the
// account's) and the tax code of a company and tax-code line.
LedgerEmitters::CompanyTax LedgerEmitters::companyTaxOf(const LedgerEmployee& e, const LedgerPosting& p, const GlAccount* account)
{
    CompanyTax t;
    t.company = companyOf(e);
    t.profitCentre = account ? account->profitCentre : QString();
    t.taxCode = taxCodeOf(p, account);
    if (p.header && !p.header->profitCentre.trimmed().isEmpty())
        t.profitCentre = p.header->profitCentre;
    return t;
}

// The member letter keeps the emitters' keys apart in the shared lines_. Centre, CHAR1 and CHAR2
// are read from c as they stand, so they must be final by this call.
QString LedgerEmitters::companyTaxKey(const char* member, const LedgerPosting& p, const Common& c, const QString& company,
                                      const QString& taxCode) const
{
    return leKey({QLatin1String(member), p.side, c.costCentre, p.account, c.char1, c.char2, leLineText(p, &GlLineRow::line),
                  company, taxCode});
}

void LedgerEmitters::postCompanyTaxLine(const LedgerEmployee& e, const LedgerPosting& p)
{
    Common c = commonStart(kLeCompanyTax, p);
    const CompanyTax t = companyTaxOf(e, p, c.account);
    const QString &company = t.company, &taxCode = t.taxCode;
    c.char2 = t.profitCentre;
    commonCentre(kLeCompanyTax, e, p, c);
    const QString& lineCode = leLineText(p, &GlLineRow::line);
    const bool apart = c.accountControl == QLatin1String("Y");
    const QString key = companyTaxKey("T", p, c, company, taxCode);
    int at = apart ? -1 : lineOf(key);
    if (at < 0) {
        JournalLine l;
        // The name replaces CHAR2 after the key was built. That does no harm because a trial run
        // sets control "Y", and such a line is not entered under its key.
        if (rules_.trialBalance) {
            l.empCode = e.empCode;
            c.char2 = e.name;
        } else {
            l.empCode = c.account ? QString::number(c.account->seq) : QString();
        }
        l.key = {p.side, c.costCentre, p.account, c.char1, c.char2, lineCode, QString()};
        l.company = company;
        l.taxCode = taxCode;
        l.description = rules_.period + QLatin1Char(' ') + leLineText(p, &GlLineRow::desc);
        l.costCentreDesc = centreText(c.costCentre);
        at = appendLine(key, l, apart);
    }
    // Rounded before adding, so the total is a sum of whole cents: 10.006 twice gives 20.02,
    // whereas rounding the sum would give 20.01.
    store_.lines()[size_t(at)].amount += c.amount.rounded(2);
}

// Adds one row per posting without merging. The centre is copied unmapped and the amount
// unrounded, so these rows can differ from the line postCompanyTaxLine writes for the same
// posting.
void LedgerEmitters::copyCompanyTaxLine(const LedgerEmployee& e, const LedgerPosting& p)
{
    Common c = commonStart(kLeCompanyTaxCopy, p);
    const CompanyTax t = companyTaxOf(e, p, c.account);
    SecondJournalRow r;
    r.company = t.company;
    r.char2 = t.profitCentre;
    r.taxCode = t.taxCode;
    // Repeats the sign rule of commonCentre, which the copy does not go through.
    if (p.payItem == QLatin1String("CPFEMPEE"))
        c.amount = c.amount.abs();
    r.empCode = e.empCode;
    r.side = p.side;
    r.account = p.account;
    r.costCentre = c.costCentre;
    r.char1 = leLineText(p, &GlLineRow::wageType);
    r.glLine = leLineText(p, &GlLineRow::line);
    r.description = leLineText(p, &GlLineRow::desc);
    r.costCentreDesc = centreText(c.costCentre);
    r.amount = c.amount;
    second_.push_back(std::move(r));
}

// The steps override one another, so their order matters: department map code, account, GL line
// control, header, then the special codes in CHAR2. commonCentre runs last, just before the key.
void LedgerEmitters::postProfitCentreLine(const LedgerEmployee& e, const LedgerPosting& p)
{
    Common c = commonStart(kLeProfitCentre, p);
    if (!e.onFile)
        store_.log(QStringLiteral("Unable to locate employee#") + e.empCode);
    if (setup_.hasCode(QStringLiteral("DEP"), e.departmentCode))
        c.char1 = setup_.codeField(QStringLiteral("DEP"), e.departmentCode, QStringLiteral("MAPCODE"));
    QString company;
    if (setup_.hasCode(QStringLiteral("COM"), e.companyCode))
        company = setup_.codeField(QStringLiteral("COM"), e.companyCode, QStringLiteral("MAPCODE"));
    else
        store_.log(QStringLiteral("Unable to locate CompanyID# employee#") + e.empCode);
    const QString profitCentre = c.account ? c.account->profitCentre : QString();
    if (c.type == QLatin1String("B")) {
        c.char2 = profitCentre;
        c.costCentre.clear();
        if (c.char2.trimmed().isEmpty())
            store_.log(QStringLiteral("Blank Profit Center Code. GLcode# ") + p.account);
    }
    // Both "Z" and "Y" give the posting its own line; only "Y" also lets a non-blank CHAR10 of the
    // employee replace the department's map code.
    const QString& control = leLineText(p, &GlLineRow::control);
    if (control == QLatin1String("Z")) {
        c.accountControl = QStringLiteral("Y");
    } else if (control == QLatin1String("Y")) {
        if (!e.miscChar10.trimmed().isEmpty())
            c.char1 = e.miscChar10;
        c.accountControl = QStringLiteral("Y");
    }
    // Checked after CHAR10 had its chance to fill the code, so only a code that is still blank is
    // reported.
    if (c.char1.trimmed().isEmpty() && c.type == QLatin1String("P"))
        store_.log(QStringLiteral("Invalid I/O code. Blank Department Mapcode. Employee# ") + e.empCode);
    const QString taxCode = taxCodeOf(p, c.account);
    if (p.header && !p.header->profitCentre.trimmed().isEmpty())
        c.char2 = p.header->profitCentre;
    // For a type "B" account commonCentre clears this centre again; for type "P" the header's
    // centre is what gets mapped.
    if (p.header && !p.header->costCentre.trimmed().isEmpty())
        c.costCentre = p.header->costCentre;
    enum class Mode { Standard, NoCodes, ProfitCentre } mode = Mode::Standard;
    // Tested after the header's override, so the header can supply these codes too. "NA" blanks
    // both analysis codes; "PT" blanks CHAR1 and goes back to the account's own profit centre.
    if (c.char2 == QLatin1String("NA")) {
        c.char1.clear();
        c.char2.clear();
        mode = Mode::NoCodes;
    } else if (c.char2 == QLatin1String("PT")) {
        c.char1.clear();
        c.char2 = profitCentre;
        mode = Mode::ProfitCentre;
    }
    commonCentre(kLeProfitCentre, e, p, c);
    const QString& lineCode = leLineText(p, &GlLineRow::line);
    const bool apart = c.accountControl == QLatin1String("Y");
    const QString key = companyTaxKey("P", p, c, company, taxCode);
    int at = apart ? -1 : lineOf(key);
    if (at < 0) {
        const QDate month = lePayMonth(rules_.period);
        JournalLine l;
        l.empCode = rules_.trialBalance ? e.empCode : c.account ? QString::number(c.account->seq) : QString();
        l.key = {p.side, c.costCentre, p.account, c.char1, c.char2, lineCode, QString()};
        l.company = company;
        l.taxCode = taxCode;
        // For 202403, a merged type "P" line reads like "100- HR - Salaries-Mar 2024". The texts
        // are set only when the line is created, so later amounts leave the first posting's
        // department code in place.
        const QString& d = leLineText(p, &GlLineRow::desc);
        const QString m = leMonthText(month, "MMM yyyy");
        if (mode != Mode::Standard)
            l.description = d + QLatin1Char('-') + m;
        else if (c.type == QLatin1String("P") && !apart)
            l.description = c.costCentre + QStringLiteral("- ") + e.departmentCode + QStringLiteral(" - ") + d + QLatin1Char('-') + m;
        else if (c.type == QLatin1String("P") || !e.alias.trimmed().isEmpty())
            l.description = d + QLatin1Char('-') + e.alias + QLatin1Char('-') + m;
        else
            l.description = d + QLatin1Char('-') + m;
        l.detail = QStringLiteral("Payroll ") + leMonthText(month, "MMM yy");
        l.header = QStringLiteral("26.") + leMonthText(month, "MM.yyyy");
        l.costCentreDesc = centreText(c.costCentre);
        at = appendLine(key, l, apart);
    }
    store_.lines()[size_t(at)].amount += c.amount.rounded(2);
}

// Inserts the rows in the order they were created and deletes nothing, neither in the table nor in
// second_, so a second call would insert them all again.
void LedgerEmitters::writeSecondJournal(db::Database& db, const QString& userId) const
{
    db::Query ins(db, QStringLiteral(
        "INSERT INTO GLCOST2 (USERID, EMPCODE, DEBIT_CREDIT, GLCODE, COST_CENTRE, DEPARTMENT, CHAR1, CHAR2, GLLINE, GLDESC, "
        "DESCR, CST_DESC, AMOUNT, COMPANY, TAXCODE) VALUES (:U, :EMP, :DC, :GL, :CC, :DEPT, :C1, :C2, :LINE, :D, :D, :CD, :A, "
        ":CO, :TAX)"));
    // One prepared statement serves all rows, so every parameter is bound anew in each pass. D is
    // bound once and fills both GLDESC and DESCR.
    for (const SecondJournalRow& r : second_) {
        ins.bind(QStringLiteral("U"), userId)
            .bind(QStringLiteral("EMP"), r.empCode)
            .bind(QStringLiteral("DC"), r.side)
            .bind(QStringLiteral("GL"), r.account)
            .bind(QStringLiteral("CC"), r.costCentre)
            .bind(QStringLiteral("DEPT"), r.department)
            .bind(QStringLiteral("C1"), r.char1)
            .bind(QStringLiteral("C2"), r.char2)
            .bind(QStringLiteral("LINE"), r.glLine)
            .bind(QStringLiteral("D"), r.description)
            .bind(QStringLiteral("CD"), r.costCentreDesc)
            .bind(QStringLiteral("A"), r.amount)
            .bind(QStringLiteral("CO"), r.company)
            .bind(QStringLiteral("TAX"), r.taxCode);
        ins.exec();
    }
}

} // namespace velto::journal
