/*
 * Decides how an employee's nett wage is divided between bank, cheque and cash, and keeps the
 * decision in the run's row. The account rows give a payment mode word and the run's row a stored
 * number; SplitNettWage combines both with the header's amounts, and the number it returns is what
 * storeMode takes. The free functions hold no state, while the store works on a run row that it
 * may share with the year-to-date store.
 */
#include "payengine/payment_split.h"

#include "payengine/ytd_record.h"
#include "platform/db/database.h"
#include "platform/error.h"

namespace velto::payengine {

// Counts the accounts by kind and lets the first matching rule win. TT with cash gives TT, cash
// with a cheque account gives BANK, and TT with a cheque account gives CHEQ. An employee without
// accounts falls to BANK because no cheque account was counted.
QString GetPaymentMode(const QList<BankAccountRow>& rows)
{
    int tt = 0, cash = 0, cheque = 0, bank = 0;
    for (const BankAccountRow& r : rows) {
        if (r.bankId == QLatin1String("TT"))
            ++tt;
        else if (r.bankId == QLatin1String("CASH"))
            ++cash;
        else if (r.bankId == QLatin1String("CHEQ"))
            ++cheque;
        else
            ++bank;
    }
    if (tt > 0 && bank == 0 && cheque == 0)
        return QStringLiteral("TT");
    if (cash > 0 && bank == 0 && cheque == 0)
        return QStringLiteral("CASH");
    if (cash > 0 || bank > 0 || cheque == 0)
        return QStringLiteral("BANK");
    return QStringLiteral("CHEQ");
}

// Percentages of 60 and 30 total 90 and give error 3000; a further row with a fixed amount and no
// percentage turns that into 3001. No percentage and no fixed amount, as with an empty list, also
// gives 3001.
std::optional<QString> CheckBankPercentages(const QString& empCode, const QList<BankAccountRow>& rows)
{
    Money total;
    bool fixedAmount = false;
    for (const BankAccountRow& r : rows) {
        total += r.percent;
        if (r.percent.isZero() && !r.amount.isZero())
            fixedAmount = true;
    }
    const Money hundred = Money::fromUnits(100);
    const QString tail = QStringLiteral(" Bank Percentage must be 100%");
    if (total > Money() && total != hundred)
        return (fixedAmount ? QStringLiteral("ERROR 3001. Employee #") : QStringLiteral("ERROR 3000. Employee #")) + empCode + tail;
    if (!fixedAmount && total <= Money())
        return QStringLiteral("ERROR 3001. Employee #") + empCode + tail;
    return std::nullopt;
}

PaymentSplit SplitNettWage(const PaymentSplitInput& in, const QString& paymentMode)
{
    std::optional<int> mode = in.storedMode;
    if (in.runCode == QLatin1String("S")) {
        if (in.specialRunPaymentMode == QLatin1String("CHEQ"))
            mode = 1;
        else if (in.specialRunPaymentMode == QLatin1String("CASH"))
            mode = 2;
    }
    // Applied after the special-run choice, so the employee's own setting overrides both that and
    // the stored mode.
    if (in.isBnkOld == QLatin1String("B"))
        mode = 1;
    else if (in.isBnkOld == QLatin1String("C"))
        mode = 2;

    // Starts from the header's amounts, which modes 3, 4 and 9 build on; the other modes replace
    // all three.
    PaymentSplit s{0, in.bank, in.cheque, in.cash};
    const auto all = [&](int m, Money bank, Money cheque, Money cash) {
        s.mode = m;
        s.bank = bank;
        s.cheque = cheque;
        s.cash = cash;
    };
    const Money nett = in.nett;
    // An undecided mode becomes -1 and reaches the default branch, where the accounts decide.
    switch (mode.value_or(-1)) {
    case 9:
        s.mode = 9;
        break;
    case 0:
    case 5:
        all(*mode, nett, Money(), Money());
        break;
    case 1:
        all(1, Money(), nett, Money());
        break;
    case 2:
        all(2, Money(), Money(), nett);
        break;
    case 3:
    case 4:
        s.mode = *mode;
        // The entered cheque and cash stand and the rest goes to the bank: nett 1000 with cheque
        // 300 and cash 100 leaves 600. If the accounts say CASH, that 600 joins the cash, making
        // 700.
        s.bank = nett - in.cheque - in.cash;
        if (paymentMode == QLatin1String("CASH")) {
            s.cash += s.bank;
            s.bank = Money();
        } else if (paymentMode == QLatin1String("CHEQ")) {
            s.cheque += s.bank;
            s.bank = Money();
        }
        break;
    default:
        if (paymentMode == QLatin1String("TT"))
            all(5, nett, Money(), Money());
        else if (paymentMode == QLatin1String("CASH"))
            all(2, Money(), Money(), nett);
        else if (paymentMode == QLatin1String("CHEQ"))
            all(1, Money(), nett, Money());
        else
            all(0, nett, Money(), Money());
        break;
    }
    // Comes after the switch so that it overrides every mode, including the user's own split under
    // 9.
    if (in.allToBankCustomer)
        all(0, nett, Money(), Money());

    // A cheque or cash amount entered above the nett wage leaves the bank
    // negative: that payment then takes the whole nett wage instead.
    if (nett > Money() && s.bank < Money()) {
        // Cheque is tried first: nett 1000 with cheque 800 and cash 400 leaves the bank at -200,
        // so the cheque becomes 1000 and the cash 0. The mode number is kept.
        if (!s.cheque.isZero())
            all(s.mode, Money(), nett, Money());
        else if (!s.cash.isZero())
            all(s.mode, Money(), Money(), nett);
    }
    if (s.mode != 9 && s.bank + s.cheque + s.cash != nett)
        throw Error(QStringLiteral("Employee# ") + in.empCode + QStringLiteral(" Bank/Cash/Cheque amount not equal to nett wage!"));
    return s;
}

// ownRowHere_ is declared before own_, so the fallback row exists when the reference is bound to
// it.
PaymentModeStore::PaymentModeStore(db::Database& db, OwnYtdRow* own)
    : accounts_(db, QStringLiteral("SELECT BANK_ID, PERCENT, AMOUNT FROM EMP_BNK WHERE EMP_CODE=:EMPCODE ORDER BY RID"))
    , db_(db)
    , ownRowHere_(own ? nullptr : std::make_unique<OwnYtdRow>(db))
    , own_(own ? *own : *ownRowHere_)
    , update_(db, QStringLiteral("UPDATE YTDEMPL SET GRP_C_SHIFT=:MODE WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE"))
{
}

QList<BankAccountRow> PaymentModeStore::accounts(const QString& empCode)
{
    const quint64 seq = db_.lastWriteTo(QStringLiteral("EMP_BNK"));
    // Holds one employee's rows at a time. The valid flag keeps the initial empty code and
    // sequence 0 from passing for a finished read.
    if (accountsValid_ && seq == accountsSeq_ && accountsOf_ == empCode)
        return accountRows_;
    QList<BankAccountRow> rows;
    accounts_.bind(QStringLiteral("EMPCODE"), empCode);
    for (accounts_.open(); !accounts_.eof(); accounts_.next())
        rows.append({accounts_.text(QStringLiteral("BANK_ID")), accounts_.money(QStringLiteral("PERCENT")),
                     accounts_.money(QStringLiteral("AMOUNT"))});
    accounts_.close();
    accountsOf_ = empCode;
    accountRows_ = rows;
    accountsSeq_ = seq;
    accountsValid_ = true;
    return rows;
}

namespace {
void bindModeRun(db::Query& q, const QString& empCode, const QString& period, const QString& cycle)
{
    q.bind(QStringLiteral("EMPCODE"), empCode).bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle);
}
} // namespace

std::optional<int> PaymentModeStore::modeOfRun(const QString& empCode, const QString& period, const QString& cycle)
{
    const OwnYtdRow::State& row = own_.state(empCode, period, cycle);
    // Copied out of the referenced state before ensureRow can change it, so the caller gets the
    // mode as it stood before any append.
    const std::optional<int> mode = row.mode;
    own_.ensureRow(empCode, period, cycle);
    return mode;
}

// Tries the cheapest way first: with a new row's values, then into a held new row, then as a held
// update, and last by running the statement.
void PaymentModeStore::storeMode(const QString& empCode, const QString& period, const QString& cycle, int mode)
{
    if (own_.keepModeWithNewRow(empCode, period, cycle, mode))
        return; // written with the row's values
    own_.written(empCode, period, cycle, [&] {
        // This return leaves only the writing lambda, not storeMode.
        if (own_.intoHeldNewRow(empCode, period, cycle, {{QStringLiteral("GRP_C_SHIFT"), db::Value(qint64(mode))}}))
            return;
        // Taken before the update is held or run, so that updated() below receives the number that
        // preceded this write.
        const quint64 lastWrite = own_.followed().active() ? own_.followed().lastWrite() : 0;
        const bool held = own_.followed().active()
            && own_.followed().holdUpdate(update_.sql(), {{QStringLiteral("MODE"), db::Value(qint64(mode))},
                                                          {QStringLiteral("EMPCODE"), empCode},
                                                          {QStringLiteral("PERIOD"), period},
                                                          {QStringLiteral("CYCLE"), cycle}});
        if (!held) {
            bindModeRun(update_, empCode, period, cycle);
            update_.bind(QStringLiteral("MODE"), qint64(mode));
            update_.exec();
        }
        // Reported for a held update and an executed one alike.
        if (own_.followed().active())
            own_.followed().updated(OwnYtdRow::rowKey(empCode, period, cycle), lastWrite,
                                    {{QStringLiteral("GRP_C_SHIFT"), db::Value(qint64(mode))}});
    }, [&](OwnYtdRow::State& s) {
        // No row, nothing written.
        if (s.found)
            s.mode = mode;
    });
}

} // namespace velto::payengine
