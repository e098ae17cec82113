/*
 * Rebuilds a user's payment rows in EMP_BKDS, splitting each employee's pay over bank accounts,
 * cheque and cash. Both builders first empty the user's old rows, then read the payroll tables
 * under one run condition and one set of employee filters, and insert through a writer that
 * commits in batches. The bank split makes two passes, first over the accounts and then over the
 * employees; the deduction split needs one. The clearing step must come first, because it creates
 * the table and tells the writer whether rows carry a user. Cash amounts are broken into notes and
 * coins as they are written.
 */
#include "reports/bank/bank_split.h"

#include "bankfile/payment_source.h"
#include "common/records/owned_tables.h"
#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "common/values/rounding.h"
#include "reports/run_codes.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace velto::reports {

namespace {

// The DELETE and INSERT texts below spell the table name out themselves, so a rename has to change
// them along with this constant.
const QString kTable = QStringLiteral("EMP_BKDS");
const QString kProgressText = QStringLiteral("Process Transaction in progress !");
// Rows are committed in batches: a stopped or failed rebuild keeps what it
// wrote, as the listing then prints it.
constexpr int kBatch = 500;

// The runs of the choice as a condition on alias.CYCLE, values bound; the
// period condition first.
common::SqlFilter runCondition(const QString& alias, const BankSplitChoices& c, bool weekBoxes)
{
    common::SqlFilter f;
    // The text starts without AND, so the caller's SQL must already end in WHERE or AND.
    f.appendText(QStringLiteral(" %1.PERIOD = ").arg(alias) + f.addParam(c.period));
    RunSelection runs = RunsFor(RunCodeRule::BankSplit, c.cycle);
    if (runs.everyRun)
        return f;
    // Ticked week boxes add their run numbers to the rule's own, without duplicates: boxes 0 and 2
    // add runs "1" and "3". This holds only for the two month items and only when the caller asks
    // for it, which the deduction split does.
    if (weekBoxes && (c.cycle.itemText == QLatin1String("Mid Month") || c.cycle.itemText == QLatin1String("End Month")))
        for (int i = 0; i < 5; ++i)
            if (c.cycle.weeks[i] && !runs.runs.contains(QString::number(i + 1)))
                runs.runs << QString::number(i + 1);
    // With no run chosen the query must find nothing. An empty IN () is not valid SQL, and leaving
    // the condition out would select every run of the period.
    if (runs.runs.isEmpty()) {
        f.appendText(QStringLiteral(" AND 1 = 0"));
        return f;
    }
    f.appendText(QStringLiteral(" AND %1.CYCLE IN (").arg(alias));
    for (int i = 0; i < runs.runs.size(); ++i)
        f.appendText((i ? QStringLiteral(", ") : QString()) + f.addParam(runs.runs.at(i)));
    f.appendText(QStringLiteral(")"));
    return f;
}

// Empties the user's rows (and rows without a user); a table without the
// user column is emptied whole.
bool clearRows(db::Database& db, const QString& userId)
{
    EnsureBankSplitTable(db);
    // An existing table is not altered by the step above, so the column is looked up in the
    // database itself rather than taken from the catalogue. The answer goes on to RowWriter, whose
    // INSERT must match the real columns.
    const bool byUser = db.columnExists(kTable, QStringLiteral("USERID"));
    if (byUser)
        db::Query::run(db, QStringLiteral("DELETE FROM EMP_BKDS WHERE USERID = :U OR USERID = '' OR USERID IS NULL"),
                       {{QStringLiteral("U"), userId}});
    else
        db::Query::run(db, QStringLiteral("DELETE FROM EMP_BKDS"));
    return byUser;
}

// One EMP_BKDS row.
struct SplitRow {
    QString empCode, bankId, bankBranch, bankAcNo, cycle;
    double percent = 0;
    Money amount;
    // Set only where the row pays out cash; otherwise all eleven counts are written from an empty
    // breakdown.
    bool cash = false;              // with its notes and coins
};

// Inserts the split rows with one reused statement inside a transaction that is open from
// construction until finish(). If finish() is not reached, the destructor rolls back the rows
// since the last batch commit; earlier batches stay. The user column and its value are put into
// the statement together, or both left out, according to what clearRows() found.
class RowWriter {
public:
    RowWriter(db::Database& db, const QString& userId, bool byUser)
        : db_(db), userId_(userId), byUser_(byUser),
          insert_(db, QStringLiteral("INSERT INTO EMP_BKDS (%1EMPCODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, CYCLE, [PERCENT], "
                                     "AMOUNT, MNY100, MNY50, MNY10, MNY5, MNY2, MNY1, MNY50C, MNY20C, MNY10C, MNY5C, MNY1C) "
                                     "VALUES (%2:EMP, :BID, :BR, :AC, :CY, :PC, :AMT, :N0, :N1, :N2, :N3, :N4, :N5, :N6, "
                                     ":N7, :N8, :N9, :N10)")
                                  .arg(byUser ? QStringLiteral("USERID, ") : QString(),
                                       byUser ? QStringLiteral(":U, ") : QString()))
    {
        db_.begin();
    }
    ~RowWriter()
    {
        if (open_)
            db_.rollback();
    }
    void write(const SplitRow& r)
    {
        const CashBreakdown cash = r.cash ? BreakDownCash(r.amount) : CashBreakdown();
        if (byUser_)
            insert_.bind(QStringLiteral("U"), userId_);
        insert_.bind(QStringLiteral("EMP"), r.empCode)
            .bind(QStringLiteral("BID"), r.bankId)
            .bind(QStringLiteral("BR"), r.bankBranch)
            .bind(QStringLiteral("AC"), r.bankAcNo)
            .bind(QStringLiteral("CY"), r.cycle)
            .bind(QStringLiteral("PC"), r.percent)
            .bind(QStringLiteral("AMT"), r.amount);
        // N0 to N10 follow the order of CashBreakdown::denominations(), and the column list of the
        // INSERT has the same order. A change to one must be made in all, or counts land under the
        // wrong note.
        for (int i = 0; i < 11; ++i)
            insert_.bind(QStringLiteral("N%1").arg(i), cash.counts[i]);
        insert_.exec();
        ++written_;
        // After rows 500, 1000 and so on the batch is committed and a new transaction begins at
        // once, so one is open whenever write() returns.
        if (written_ % kBatch == 0) {
            db_.commit();
            db_.begin();
        }
    }
    void finish()
    {
        // The flag makes a second call harmless and keeps the destructor from rolling back after
        // the commit.
        if (open_) {
            db_.commit();
            open_ = false;
        }
    }
    int written() const { return written_; }

private:
    db::Database& db_;
    QString userId_;
    bool byUser_;
    db::Query insert_;
    bool open_ = true;
    int written_ = 0;
};

QString blankBankIdMessage(const QString& emp)
{
    return QStringLiteral("Employee#") + emp + QStringLiteral(" Bank ID is blank is not accepted!") + QStringLiteral(" Employee#")
        + emp;
}

} // namespace

// Joins the user's non-empty filters in a fixed order, each with a space before it. The callers
// append the result straight after a finished condition, so each part has to bring its own leading
// AND. Both callers have EMPLOYEE and EMPSERV joined under their own names, which the parts can
// refer to.
common::SqlFilter ListingEmployeeConditions(const ReportSession& s)
{
    common::SqlFilter f;
    for (const common::SqlFilter& part : {s.filters.queryProfileFilter, s.filters.employeeFilter,
                                          common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition),
                                          s.filters.cpfRefFilter})
        if (!part.isEmpty()) {
            f.appendText(QStringLiteral(" "));
            f.append(part);
        }
    return f;
}

// ---- table -----------------------------------------------------------------

void registerBankSplitTable()
{
    auto& cat = db::Catalogue::instance();
    // Makes repeated calls harmless: EnsureBankSplitTable() comes through here on each rebuild,
    // and the table is added to the catalogue once.
    if (cat.find(kTable))
        return;
    QList<db::ColumnDef> cols = {db::ColumnDef("USERID", 'C', 8),     db::ColumnDef("EMPCODE", 'C', 12),
                                 db::ColumnDef("BANK_ID", 'C', 8),    db::ColumnDef("BANK_BRANCH", 'C', 8),
                                 db::ColumnDef("BANK_AC_NO", 'C', 30), db::ColumnDef("CYCLE", 'C', 1),
                                 db::ColumnDef("PERCENT", 'Z'),       db::ColumnDef("AMOUNT", '$')};
    for (const char* c : {"MNY1000", "MNY500", "MNY100", "MNY50", "MNY20", "MNY10", "MNY5", "MNY2", "MNY1", "MNY50C",
                          "MNY20C", "MNY10C", "MNY5C", "MNY1C"})
        cols.append(db::ColumnDef(c, 'I'));
    // A user's work rows, one per employee: a removed employee's go with him.
    cat.add(db::TableDef(kTable, cols,
                         {db::IndexDef("PRIMARY", "EMPCODE;BANK_ID;BANK_BRANCH;BANK_AC_NO"), db::IndexDef("USERID", "USERID")})
                .withRole(common::kUserWorkTableKind, QStringLiteral("USERID"))
                .withRole(common::kEmployeeOwnedKind, QStringLiteral("EMPCODE"), common::kEmployeeHistoryOrder));
}

// Registers the definition before asking the catalogue for it, then creates the table only if the
// database lacks it. A table that already exists keeps its columns, even when they differ from the
// definition.
void EnsureBankSplitTable(db::Database& db)
{
    registerBankSplitTable();
    if (!db.tableExists(kTable))
        db.createTable(db::Catalogue::instance().get(kTable));
}

// Compares the code exactly, including case. An unknown or empty code counts as Bank, which is
// also how "BANK" itself is resolved, so each code from BankListingKindCode() leads back to its
// kind.
BankListingKind BankListingKindOf(const QString& code)
{
    if (code == QLatin1String("TT")) return BankListingKind::TT;
    if (code == QLatin1String("CHEQ")) return BankListingKind::Cheque;
    if (code == QLatin1String("CASH")) return BankListingKind::Cash;
    if (code == QLatin1String("FCURR")) return BankListingKind::ForeignCurrency;
    if (code == QLatin1String("BANK_DEDUCTION")) return BankListingKind::BankDeduction;
    if (code == QLatin1String("PRINTCHEQ")) return BankListingKind::PrintCheque;
    return BankListingKind::Bank;
}

// The switch has no default, so a compiler can warn when a new kind has no code here. The return
// after it serves values outside the enumeration. A new code also needs its line in
// BankListingKindOf().
QString BankListingKindCode(BankListingKind kind)
{
    switch (kind) {
    case BankListingKind::TT: return QStringLiteral("TT");
    case BankListingKind::Cheque: return QStringLiteral("CHEQ");
    case BankListingKind::Cash: return QStringLiteral("CASH");
    case BankListingKind::ForeignCurrency: return QStringLiteral("FCURR");
    case BankListingKind::Bank: return QStringLiteral("BANK");
    case BankListingKind::BankDeduction: return QStringLiteral("BANK_DEDUCTION");
    case BankListingKind::PrintCheque: return QStringLiteral("PRINTCHEQ");
    }
    return QStringLiteral("BANK");
}

// ---- cash --------------------------------------------------------------------

const std::array<Money, 11>& CashBreakdown::denominations()
{
    // The order must stay from largest to smallest, because BreakDownCash() takes as many of each
    // as fit before going on to the next. The one-cent coin must stay last, as it takes the
    // rounding.
    static const std::array<Money, 11> d = {Money::fromUnits(100), Money::fromUnits(50), Money::fromUnits(10),
                                            Money::fromUnits(5),   Money::fromUnits(2),  Money::fromUnits(1),
                                            Money::fromCents(50),  Money::fromCents(20), Money::fromCents(10),
                                            Money::fromCents(5),   Money::fromCents(1)};
    return d;
}

// The EMP_BKDS column of each denomination, index for index with denominations() and counts.
const std::array<const char*, 11>& CashBreakdown::columns()
{
    static const std::array<const char*, 11> c = {"MNY100", "MNY50",  "MNY10",  "MNY5",  "MNY2", "MNY1",
                                                  "MNY50C", "MNY20C", "MNY10C", "MNY5C", "MNY1C"};
    return c;
}

// Adds up count times denomination, so a breakdown gives back its amount rounded to whole cents;
// negative counts subtract.
Money CashBreakdown::value() const
{
    Money v;
    for (int i = 0; i < 11; ++i)
        v += denominations()[i].mul(counts[i]);
    return v;
}

// Takes the largest notes first and passes the remainder down. 188.88 gives one each of 100, 50,
// 5, 2 and 1, three of 10, one each of 50, 20, 10 and 5 cents, and three of 1 cent. A negative
// amount gives negative counts, since division and remainder both keep the sign: -7.00 is minus
// one 5 and minus one 2.
CashBreakdown BreakDownCash(Money amount)
{
    CashBreakdown b;
    qint64 rest = amount.raw();
    for (int i = 0; i < 10; ++i) {
        const qint64 d = CashBreakdown::denominations()[i].raw();
        b.counts[i] = rest / d;   // cut toward zero
        rest -= b.counts[i] * d;
    }
    // What is left is under 5 cents; half a cent or more (the third
    // decimal 5 and up) takes one more coin, away from zero.
    const qint64 cent = Money::fromCents(1).raw();
    qint64 coins = rest / cent;
    // The first digit below the cent, taken without its sign. For 0.027 two coins fit and the
    // digit is 7, so three are counted. Rounding comes after the 5-cent step, so 0.046 ends as
    // five 1-cent coins and not as one 5-cent coin.
    const qint64 tenths = ((rest < 0 ? -rest : rest) % cent) / (cent / 10);
    if (tenths >= 5)
        coins += rest < 0 ? -1 : 1;
    b.counts[10] = coins;
    return b;
}

// Turns the stored mode code into the word used as bank id. Code 0 leaves the choice to the
// employee's own bank id: "CASH" and "CHEQ" stand for themselves and anything else, such as
// "7171", means BANK. Codes outside 0 to 4 mean TT. An employee without a mode row gets an empty
// string, which is kept apart from code 0.
QString PaymentModeOf(bool found, qint64 modeCode, const QString& employeeBankId)
{
    if (!found)
        return QString();
    switch (modeCode) {
    case 2:
    case 3: return QStringLiteral("CASH");
    case 1:
    case 4: return QStringLiteral("CHEQ");
    case 0:
        if (employeeBankId == QLatin1String("CASH")) return QStringLiteral("CASH");
        if (employeeBankId == QLatin1String("CHEQ")) return QStringLiteral("CHEQ");
        return QStringLiteral("BANK");
    default: return QStringLiteral("TT");
    }
}

// ---- the split -------------------------------------------------------------

BankSplitResult BuildBankSplit(db::Database& db, const ReportSession& session, BankListingKind kind,
                               const BankSplitChoices& c, ui::Prompt& prompt, ui::Progress& progress)
{
    const QString userId = session.user.userId;
    // The old rows go before anything is read, so an error in the queries below leaves the user
    // without rows from the previous run.
    const bool byUser = clearRows(db, userId);
    const bool cashKind = kind == BankListingKind::Cash;

    // The bank file's share rule, with the customer's bank-payment mode and
    // its allowance sums over the same runs.
    bankfile::BankExportParams share;
    share.period = c.period;
    share.userId = userId;
    share.variants = bankfile::Variants::of(session.customer);
    share.periodChoice = c.cycle.itemText.trimmed();
    share.specialPeriod = c.cycle.special;
    share.bonusPeriod = c.cycle.bonus;
    bankfile::PaymentSource shares(db, share);

    // Cheque numbers and payment modes of the period, read once.
    QHash<QString, QStringList> cheques;
    {
        common::SqlFilter f = common::SqlFilter::constant(QStringLiteral("SELECT H.EMPCODE, H.CHEQNO FROM P_HTRX H WHERE"));
        f.append(runCondition(QStringLiteral("H"), c, false));
        f.appendText(QStringLiteral(" AND H.CHEQNO <> 0 ORDER BY H.EMPCODE, H.RID"));
        db::Query q(db);
        f.applyTo(q);
        // Collects the numbers per employee in record order, over all chosen runs. The key is in
        // upper case, and so is the lookup in pass 2, so codes that differ only in case still
        // meet.
        for (q.open(); !q.eof(); q.next())
            cheques[q.text(QStringLiteral("EMPCODE")).toUpper()] << QString::number(q.money(QStringLiteral("CHEQNO")).units());
    }
    QHash<QString, qint64> modes;
    {
        common::SqlFilter f = common::SqlFilter::constant(QStringLiteral("SELECT Y.EMPCODE, Y.GRP_C_SHIFT FROM YTDEMPL Y WHERE"));
        f.append(runCondition(QStringLiteral("Y"), c, false));
        f.appendText(QStringLiteral(" ORDER BY Y.EMPCODE, Y.RID"));
        db::Query q(db);
        f.applyTo(q);
        try {
            q.open();
        } catch (const db::DbError& e) {
            // Adds the SQL text to the driver's message. The writer and the progress display have
            // not started yet, so there is nothing to close here.
            throw Error(e.driverMessage() + q.sql());
        }
        for (; !q.eof(); q.next()) {
            const QString emp = q.text(QStringLiteral("EMPCODE")).toUpper();
            // The first row in record order decides the mode when an employee has several in the
            // chosen runs.
            if (!modes.contains(emp))
                modes.insert(emp, q.money(QStringLiteral("GRP_C_SHIFT")).units());
        }
    }

    const common::SqlFilter employees = ListingEmployeeConditions(session);
    // Shared by both passes. The text ends in an open comparison, so the user id parameter must be
    // the very next thing appended.
    const QString from = QStringLiteral(" FROM P_HTRX H JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE "
                                        "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = ");

    // Pass 1: each account's share of the bank amount.
    struct PayRow {
        QString empCode, bankId, bankBranch, bankAcNo, cycle, bankCode;
        double percent = 0;
        Money bank;
    };
    // The accounts are read completely before writing starts, which gives the progress display its
    // total.
    QList<PayRow> pay;
    {
        // The join repeats an employee's pay for each account. With two accounts and a BANKAMT of
        // 1000, both rows carry 1000; the loop below works out what each account really receives.
        common::SqlFilter f = common::SqlFilter::constant(
            QStringLiteral("SELECT H.EMPCODE, B.BANK_ID, B.BANK_BRANCH, B.BANK_AC_NO, B.[PERCENT], B.CYCLE, B.BANK_CODE, "
                           "SUM(H.NETT_WAGE) AS NETTPAY, SUM(H.BANKAMT) AS BANKAMT, SUM(H.CHEQAMT) AS CHEQAMT, "
                           "SUM(H.CASHAMT) AS CASHAMT")
            + from);
        f.appendText(f.addParam(userId));
        f.appendText(QStringLiteral(" JOIN EMP_BNK B ON B.EMP_CODE = H.EMPCODE WHERE"));
        f.append(runCondition(QStringLiteral("H"), c, false));
        // The condition looks at single payroll rows before they are summed. The cash listing
        // needs cash accounts or rows with a cash amount; the other kinds leave out rows with zero
        // pay unless zeros were asked for.
        if (cashKind)
            f.appendText(QStringLiteral(" AND (B.BANK_ID = 'CASH' OR H.CASHAMT <> 0)"));
        else if (!c.includeZero)
            f.appendText(QStringLiteral(" AND H.NETT_WAGE <> 0"));
        f.append(employees);
        f.appendText(QStringLiteral(" GROUP BY H.EMPCODE, B.BANK_ID, B.BANK_BRANCH, B.BANK_AC_NO, B.[PERCENT], B.CYCLE, "
                                    "B.BANK_CODE ORDER BY H.EMPCODE, B.BANK_ID, B.BANK_AC_NO, B.CYCLE"));
        db::Query q(db);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next())
            pay.append({q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("BANK_ID")), q.text(QStringLiteral("BANK_BRANCH")),
                        q.text(QStringLiteral("BANK_AC_NO")), q.text(QStringLiteral("CYCLE")), q.text(QStringLiteral("BANK_CODE")),
                        q.dbl(QStringLiteral("PERCENT")), q.money(QStringLiteral("BANKAMT"))});
    }

    BankSplitResult result;
    RowWriter writer(db, userId, byUser);
    progress.start(int(pay.size()), kProgressText);
    try {
        for (const PayRow& p : std::as_const(pay)) {
            // Stopping ends the loop without an error: pass 2 is skipped, finish() commits the
            // rows written so far, and the result is marked as stopped.
            if (!progress.step()) {
                result.stopped = true;
                break;
            }
            Money s;
            if (p.bank.isNegative()) {
                // A negative bank amount is not shared out: the fixed amounts
                // would pay accounts of an employee who is owed nothing. It
                // stays whole on the main (or only) account.
                const bool main = p.bankCode == p.empCode || shares.accounts(p.empCode).size() == 1;
                s = main ? common::RoundDec(2, p.bank) : Money();
            } else if (!p.bank.isZero()) {
                bankfile::PaymentRow row;
                row.empCode = row.empNo = p.empCode;
                // The sharing rule divides whatever stands in nettWage, so the bank part of the
                // pay goes in here and not the whole wage.
                row.nettWage = p.bank;
                row.bankId = p.bankId;
                row.bankAcNo = p.bankAcNo;
                row.bankBranch = p.bankBranch;
                row.cycle = p.cycle;
                row.bankCode = p.bankCode;
                s = shares.accountPaymentAmount(row);
            }
            // The cash listing keeps negative shares, while the other kinds take only amounts
            // above zero. An account without a share is passed over before the bank id check, so a
            // blank id is reported only where a payment depends on it.
            if (cashKind ? s.isZero() : s <= Money())
                continue;
            if (p.bankId.trimmed().isEmpty()) {
                prompt.error(blankBankIdMessage(p.empCode));
                continue;
            }
            writer.write({p.empCode, p.bankId, p.bankBranch, p.bankAcNo, p.cycle, p.percent, s,
                          p.bankId == QLatin1String("CASH")});
        }

        // Pass 2: the cheque, cash and zero rows of each employee.
        if (!result.stopped) {
            // This query does not join EMP_BNK, so an employee without any bank account still gets
            // cheque and cash rows. The bank fields of EMPLOYEE are grouped only so that they can
            // be selected.
            common::SqlFilter f = common::SqlFilter::constant(
                QStringLiteral("SELECT H.EMPCODE, EMPLOYEE.BANK_ID, EMPLOYEE.BANK_BRANCH_CODE, EMPLOYEE.BANK_AC_NO, "
                               "SUM(H.CHEQAMT) AS CHEQAMT, SUM(H.CASHAMT) AS CASHAMT, SUM(H.NETT_WAGE) AS NETT_WAGE")
                + from);
            f.appendText(f.addParam(userId));
            f.appendText(QStringLiteral(" WHERE"));
            f.append(runCondition(QStringLiteral("H"), c, false));
            f.append(employees);
            f.appendText(QStringLiteral(" GROUP BY H.EMPCODE, EMPLOYEE.BANK_ID, EMPLOYEE.BANK_BRANCH_CODE, EMPLOYEE.BANK_AC_NO "
                                        "ORDER BY H.EMPCODE"));
            db::Query q(db);
            f.applyTo(q);
            for (q.open(); !q.eof(); q.next()) {
                if (!progress.step()) {
                    result.stopped = true;
                    break;
                }
                const QString emp = q.text(QStringLiteral("EMPCODE"));
                const Money cheque = q.money(QStringLiteral("CHEQAMT")), cash = q.money(QStringLiteral("CASHAMT"));
                const QString empBank = q.text(QStringLiteral("BANK_ID"));
                if (!cheque.isZero()) {
                    // The cheque numbers take the place of the account number, as in "1201,1202",
                    // cut to the 30 characters of BANK_AC_NO. Without a number the employee's own
                    // account number is shown.
                    QString list = cheques.value(emp.toUpper()).join(QLatin1Char(',')).left(30);
                    if (list.isEmpty())
                        list = q.text(QStringLiteral("BANK_AC_NO"));
                    writer.write({emp, QStringLiteral("CHEQ"), QString(), list, QString(), 0, cheque, false});
                }
                if (!cash.isZero())
                    writer.write({emp, QStringLiteral("CASH"), QString(), QString(), QString(), 0, cash, true});
                // Tests the sum over the chosen runs, so runs of 100 and -100 also count as zero
                // pay. The row has no amount and only makes the employee appear in the listing.
                if (q.money(QStringLiteral("NETT_WAGE")).isZero() && c.includeZero) {
                    const auto mode = modes.constFind(emp.toUpper());
                    const QString id = PaymentModeOf(mode != modes.constEnd(), mode != modes.constEnd() ? *mode : 0, empBank);
                    // Only bank payment carries the employee's bank, branch and account; for the
                    // other modes the mode word itself is the bank id.
                    if (id == QLatin1String("BANK"))
                        writer.write({emp, empBank, q.text(QStringLiteral("BANK_BRANCH_CODE")), q.text(QStringLiteral("BANK_AC_NO")),
                                      QString(), 0, Money(), false});
                    else
                        writer.write({emp, id, QString(), QString(), QString(), 0, Money(), false});
                }
            }
        }
    } catch (const db::DbError&) {
        // No finish() here: as the error leaves the function, the writer's destructor rolls back
        // the open batch. If the insert of row 1203 fails, the first 1000 rows stay and the next
        // 202 are dropped.
        progress.end();
        throw;
    } catch (const Error&) {
        // The fixed-amount stop: what was written stays for the listing.
        writer.finish();
        progress.end();
        throw;
    }
    writer.finish();
    progress.end();
    result.rows = writer.written();
    return result;
}

// Lists one deduction item as payments to the bank details kept in EMPMISC, not to the accounts in
// EMP_BNK. The amounts are summed per employee over the chosen runs and written whole, with no
// sharing between accounts, no percentage and no cash breakdown.
BankSplitResult BuildDeductionSplit(db::Database& db, const ReportSession& session, const BankSplitChoices& c,
                                    ui::Progress& progress)
{
    const QString userId = session.user.userId;
    const bool byUser = clearRows(db, userId);
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT D.EMPCODE, M.CHAR11, M.CHAR12, M.CHAR13, SUM(D.AMOUNT) AS AMOUNT FROM EMPLOYEE "
                       "JOIN P_DTRXAW D ON D.EMPCODE = EMPLOYEE.EMP_NO "
                       "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                       "JOIN EMPMISC M ON M.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(userId));
    f.appendText(QStringLiteral(" AND D.ALLW_DED_CODE = ") + f.addParam(bankfile::Variants::of(session.customer).bankAllowanceItem) + QStringLiteral(" AND"));
    // Passing true lets ticked week boxes add their runs, which the bank split does not do. The
    // text before it ends in AND because the run condition starts without one.
    f.append(runCondition(QStringLiteral("D"), c, true));
    // The user's visibility and hide-wage conditions hold here as in every
    // listing: the deduction is a part of the employee's wage.
    f.append(ListingEmployeeConditions(session));
    f.appendText(QStringLiteral(" GROUP BY D.EMPCODE, M.CHAR11, M.CHAR12, M.CHAR13 ORDER BY D.EMPCODE"));
    struct Row {
        QString emp, bank, branch, account;
        Money amount;
    };
    QList<Row> rows;
    {
        db::Query q(db);
        f.applyTo(q);
        // The sign is dropped after the sum, so -30 and -20 are listed as 50, while -30 and 30
        // cancel out to zero. A zero sum still gives a row.
        for (q.open(); !q.eof(); q.next())
            rows.append({q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("CHAR11")), q.text(QStringLiteral("CHAR12")),
                         q.text(QStringLiteral("CHAR13")), q.money(QStringLiteral("AMOUNT")).abs()});
    }
    BankSplitResult result;
    RowWriter writer(db, userId, byUser);
    progress.start(int(rows.size()), kProgressText);
    for (const Row& r : std::as_const(rows)) {
        if (!progress.step()) {
            result.stopped = true;
            break;
        }
        writer.write({r.emp, r.bank, r.branch, r.account, QString(), 0, r.amount, false});
    }
    // Also reached after a stop, so the rows written until then are committed and counted.
    writer.finish();
    progress.end();
    result.rows = writer.written();
    return result;
}

} // namespace velto::reports
