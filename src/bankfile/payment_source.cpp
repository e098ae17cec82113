#include "bankfile/payment_source.h"
#include "bankfile/bank_format.h"

#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QSet>

namespace velto::bankfile {

namespace {

const char* const kPaymentEmployeeColumns =
    "EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, EMPLOYEE.NEW_IC, EMPLOYEE.INCOME_TAX_AC_NO, EMPLOYEE.FUND_LEVY, EMPLOYEE.IS_SOCSO_OLD, "
    "EMPLOYEE.EMAIL_AC_NO, EMPLOYEE.ADDR1, EMPLOYEE.ADDR2, EMPLOYEE.ADDR3, EMPLOYEE.POSTAL_CODE, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.INC_DATE, "
    "EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.REFERENCE_NO, EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
    "EMPLOYEE.HIRED_DATE, B.BANK_ID, B.BANK_AC_NO, B.BANK_CODE, B.CYCLE, B.BANK_BRANCH, EMPSERV.EMP_STATUS, EMPSERV.USERID";

qint64 paymentRoundDiv(__int128 num, __int128 den)
{
    const bool neg = (num < 0) != (den < 0);
    if (num < 0)
        num = -num;
    if (den < 0)
        den = -den;
    __int128 q = num / den;
    if ((num % den) * 2 >= den)
        ++q;
    return qint64(neg ? -q : q);
}

Money paymentRound2(Money m)
{
    return common::RoundDec(2, m);
}

bool paymentIsWholeNumber(const QString& t)
{
    if (t.isEmpty())
        return false;
    int i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        i = 1;
    if (i >= t.size())
        return false;
    for (; i < t.size(); ++i)
        if (!t.at(i).isDigit() || t.at(i).unicode() > 127)
            return false;
    return true;
}

} // namespace

QStringList SelectedCycles(const BankExportParams& p, bool allotment)
{
    const QString item = p.periodChoice;
    if (item.startsWith(QLatin1String("Week")) && item.size() == 5)
        return {item.right(1)};
    if (item == QLatin1String("1st Claim"))
        return {QStringLiteral("C")};
    if (item == QLatin1String("2st Claim"))
        return {QStringLiteral("D")};
    QStringList out;
    if (item == QLatin1String("Mid Month"))
        out << QStringLiteral("M");
    else if (item == QLatin1String("End Month"))
        out << QStringLiteral("E");
    else if (item == QLatin1String("Mid and End Month"))
        out << QStringLiteral("E") << QStringLiteral("M");
    else if (item == QLatin1String("Special Period"))
        out << QStringLiteral("S");
    else if (item == QLatin1String("Bonus Period"))
        out << QStringLiteral("B");
    const bool alone = allotment && (item == QLatin1String("Special Period") || item == QLatin1String("Bonus Period"));
    if (alone)
        return out;
    if (p.firstClaim)
        out << QStringLiteral("C");
    if (p.secondClaim)
        out << QStringLiteral("D");
    if (p.bonusPeriod)
        out << QStringLiteral("B");
    if (p.specialPeriod)
        out << QStringLiteral("S");
    for (int w = 1; w <= 5; ++w)
        if (p.weeks.contains(w))
            out << QString::number(w);
    return out;
}

QString BankCondition(const BankFormat& format, const QString& column)
{
    return column + format.paidBanks;
}

PaymentSource::PaymentSource(db::Database& db, const BankExportParams& params)
    : db_(db), p_(params), v_(params.variants)
{
}

QString PaymentSource::cycleCondition(const QString& column, bool allotment) const
{
    QStringList parts;
    for (const QString& c : SelectedCycles(p_, allotment))
        parts << QStringLiteral("%1 = '%2'").arg(column, c);   // fixed letters and digits only
    if (parts.isEmpty())
        return QStringLiteral("1 = 0");
    return QLatin1Char('(') + parts.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

QString PaymentSource::orderBy(bool salary) const
{
    if (p_.sort == QLatin1String("By Empcode"))
        return QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO, B.BANK_ID, B.BANK_AC_NO, B.CYCLE");
    if (p_.sort == QLatin1String("By Name"))
        return QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, B.BANK_ID, B.BANK_AC_NO, B.CYCLE");
    if (FormatOf(p_).dbsListing)
        return QStringLiteral(" ORDER BY EMPSERV.EMP_STATUS, B.BANK_ID, B.BANK_BRANCH, B.BANK_AC_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO");
    if (salary)
        return QStringLiteral(" ORDER BY B.BANK_ID, B.BANK_BRANCH, PERIOD, B.BANK_AC_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO");
    return QStringLiteral(" ORDER BY B.BANK_ID, B.BANK_BRANCH, B.BANK_AC_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO");
}

void PaymentSource::load(const QString& sql, const common::SqlFilter* logon, bool applyFilter)
{
    rows_.clear();
    accounts_.clear();
    common::SqlFilter f = common::SqlFilter::constant(sql);
    if (logon && !logon->isEmpty()) {
        // The logon's conditions go before the grouping.
        const int at = f.sql.indexOf(QLatin1String(" GROUP BY "));
        common::SqlFilter head = common::SqlFilter::constant(at < 0 ? f.sql : f.sql.left(at));
        head.append(*logon);
        head.appendText(at < 0 ? QString() : f.sql.mid(at));
        f = head;
    }
    db::Query q(db_);
    f.applyTo(q);
    const QStringList names = q.parameterNames();
    for (const QString& n : names) {
        const QString u = n.toUpper();
        if (u == QLatin1String("USERID"))
            q.bind(u, p_.userId);
        else if (u == QLatin1String("PERIOD"))
            q.bind(u, p_.period);
        else if (u == QLatin1String("CODE"))
            q.bind(u, p_.srsCode);
        else if (u == QLatin1String("GRP"))
            q.bind(u, p_.dbsGroup);
    }
    q.open();
    const QStringList cols = q.columnNames();
    auto index = std::make_shared<QHash<QString, int>>();
    for (int i = 0; i < cols.size(); ++i)
        index->insert(cols.at(i).toUpper(), i);
    // The sum's own column; the name then stands for the amount as text at
    // the end of the row.
    const int cNett = index->value(QStringLiteral("NETT_WAGE"), -1);
    const int nettIndex = int(cols.size());
    index->insert(QStringLiteral("NETT_WAGE"), nettIndex);
    // Column positions once, not a name lookup per field and row.
    auto at = [&](const char* name) { return index->value(QString::fromLatin1(name), -1); };
    const int cPeriod = at("PERIOD"), cEmpCode = at("EMPCODE"), cEmpName = at("EMP_NAME"),
              cEmpNo = at("EMP_NO"), cPayGroup = at("PAY_GROUP"), cNewIc = at("NEW_IC"),
              cTaxNo = at("INCOME_TAX_AC_NO"), cMail = at("EMAIL_AC_NO"), cAddr1 = at("ADDR1"), cAddr2 = at("ADDR2"),
              cAddr3 = at("ADDR3"), cPostal = at("POSTAL_CODE"), cDept = at("DEPARTMENT_CODE"),
              cReference = at("REFERENCE_NO"), cCostCentre = at("COST_CENTRE_CODE"), cTerminated = at("TERMINATION_DATE"),
              cLastPaid = at("LAST_PAYMENT_DATE"), cHired = at("HIRED_DATE"), cBankId = at("BANK_ID"),
              cBankAcNo = at("BANK_AC_NO"), cBankCode = at("BANK_CODE"), cCycle = at("CYCLE"),
              cBranch = at("BANK_BRANCH"), cStatus = at("EMP_STATUS");
    QVector<db::Value> cells(cols.size());
    // The texts are made once per cell (the row's values) and shared by
    // the named members.
    PaymentRow r;
    auto text = [&](int c) { return c < 0 ? QString() : r.values.at(c); };
    auto date = [&](int c) { return c < 0 ? QDate() : cells.at(c).asDate(); };
    rows_.reserve(256);
    for (; !q.eof(); q.next()) {
        r = PaymentRow();
        r.names = index;
        r.values.reserve(nettIndex + 1);
        for (int i = 0; i < cols.size(); ++i) {
            cells[i] = q.value(i);
            r.values.append(cells.at(i).asString());
        }
        r.period = text(cPeriod);
        r.empCode = text(cEmpCode);
        r.nettWage = cNett < 0 ? Money() : cells.at(cNett).asMoney();
        r.empName = text(cEmpName);
        r.empNo = text(cEmpNo);
        r.payGroup = text(cPayGroup);
        r.newIc = text(cNewIc);
        r.incomeTaxAcNo = text(cTaxNo);
        r.emailAcNo = text(cMail);
        r.addr1 = text(cAddr1);
        r.addr2 = text(cAddr2);
        r.addr3 = text(cAddr3);
        r.postalCode = text(cPostal);
        r.departmentCode = text(cDept);
        r.referenceNo = text(cReference);
        r.costCentreCode = text(cCostCentre);
        r.terminationDate = date(cTerminated);
        r.lastPaymentDate = date(cLastPaid);
        r.hiredDate = date(cHired);
        r.bankId = text(cBankId);
        r.bankAcNo = text(cBankAcNo);
        r.bankCode = text(cBankCode);
        r.cycle = text(cCycle);
        r.bankBranch = text(cBranch);
        r.empStatus = text(cStatus);
        r.values.append(r.nettWage.toString(4));
        if (!applyFilter || !recordFilter_ || accepts(r))
            rows_.append(std::move(r));
    }
    prefetchAccounts();
}

void PaymentSource::prefetchAccounts()
{
    // One read of the accounts for the whole run instead of one per employee.
    QSet<QString> wanted;
    for (const PaymentRow& r : std::as_const(rows_))
        wanted.insert(r.empCode);
    if (wanted.size() < 50)
        return;
    db::Query q(db_, QStringLiteral("SELECT EMP_CODE, BANK_ID, BANK_AC_NO, CYCLE, BANK_CODE, BANK_BRANCH, PERCENT, AMOUNT "
                                    "FROM EMP_BNK ORDER BY EMP_CODE, BANK_ID, BANK_AC_NO, CYCLE, RID"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString emp = q.text(QStringLiteral("EMP_CODE"));
        if (!wanted.contains(emp))
            continue;
        accounts_[emp].append(accountOf(q));
    }
    for (const QString& emp : std::as_const(wanted))
        if (!accounts_.contains(emp))
            accounts_.insert(emp, {});
}

bool PaymentSource::accepts(const PaymentRow& r)
{
    if (v_.allowancesByBank && !allowanceTotal(r.empCode).isZero())
        return true;
    if (r.bankId == QLatin1String("TRBU"))
        return true;
    if (r.bankId == QLatin1String("TT"))
        return false;
    if (r.nettWage <= Money())
        return false;
    if (FormatOf(p_).paysEveryAmount)
        return true;
    return paymentIsWholeNumber(r.bankId.left(4));
}

void PaymentSource::openSalarySource()
{
    marker_ = EmployeeAmounts;
    const QString sql = QStringLiteral(
                            "SELECT H.PERIOD, H.EMPCODE, SUM(H.BANKAMT) AS nett_wage, %1, SUM(B.PERCENT) AS PerCent "
                            "FROM P_HTRX H JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = H.EMPCODE "
                            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                            "JOIN EMP_BNK B ON B.EMP_CODE = H.EMPCODE "
                            "WHERE H.PERIOD = :PERIOD AND %2 AND %3 "
                            "GROUP BY H.PERIOD, H.EMPCODE, %1")
                            .arg(QLatin1String(kPaymentEmployeeColumns), cycleCondition(QStringLiteral("H.CYCLE"), false),
                                 BankCondition(FormatOf(p_), QStringLiteral("B.BANK_ID")))
        + orderBy(true);
    load(sql, &p_.logonFilter, true);
}

void PaymentSource::openAllotmentSource()
{
    marker_ = EmployeeAmounts;
    const QString sql = QStringLiteral(
                            "SELECT T.PERIOD, T.EMPCODE, SUM(T.BANK_AMT) AS nett_wage, %1, SUM(B.PERCENT) AS PerCent "
                            "FROM BANKTRX T JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = T.EMPCODE "
                            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                            "JOIN EMP_BNK B ON B.EMP_CODE = T.EMPCODE AND B.TRXID = T.TRXID "
                            "WHERE T.CURR_CODE = 'SGD' AND B.BANK_ID <> '9999' AND T.PERIOD = :PERIOD AND %2 AND %3 "
                            "GROUP BY T.PERIOD, T.EMPCODE, %1")
                            .arg(QLatin1String(kPaymentEmployeeColumns), cycleCondition(QStringLiteral("T.CYCLE"), true),
                                 BankCondition(FormatOf(p_), QStringLiteral("B.BANK_ID")))
        + orderBy(false);
    load(sql, &p_.logonFilter, true);
}

void PaymentSource::openSrsSource()
{
    marker_ = EmployeeAmounts;
    const QString sql = QStringLiteral(
                            "SELECT A.PERIOD, A.EMPCODE, SUM(A.AMOUNT) AS nett_wage, %1, SUM(B.PERCENT) AS PerCent "
                            "FROM P_DTRXAW A JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = A.EMPCODE "
                            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                            "JOIN OTH_EMP_BNK B ON B.EMP_CODE = A.EMPCODE "
                            "WHERE A.ALLW_DED_CODE = :CODE AND A.PERIOD = :PERIOD AND %2 AND %3 "
                            "GROUP BY A.PERIOD, A.EMPCODE, %1")
                            .arg(QLatin1String(kPaymentEmployeeColumns), cycleCondition(QStringLiteral("A.CYCLE"), true),
                                 BankCondition(FormatOf(p_), QStringLiteral("B.BANK_ID")))
        + orderBy(false);
    load(sql, &p_.logonFilter, true);
}

void PaymentSource::openClaimSource()
{
    marker_ = EmployeeAmounts;
    QString own;
    if (v_.claimGiroOnly)
        own = QStringLiteral(" AND M.ALLW_DED_CODE = '$CLMGIRO'");
    const QString sql = QStringLiteral(
                            "SELECT M.PERIOD_TO_TRANSFER AS PERIOD, M.EMPCODE, SUM(M.EMPLOYER_AMOUNT) AS nett_wage, %1, "
                            "SUM(B.PERCENT) AS PerCent "
                            "FROM MEDICAL M JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = M.EMPCODE "
                            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                            "JOIN EMP_BNK B ON B.EMP_CODE = M.EMPCODE "
                            "WHERE M.PERIOD_TO_TRANSFER = :PERIOD AND %2 AND %3%4 "
                            "GROUP BY M.PERIOD_TO_TRANSFER, M.EMPCODE, %1")
                            .arg(QLatin1String(kPaymentEmployeeColumns), cycleCondition(QStringLiteral("M.CYCLE"), true),
                                 BankCondition(FormatOf(p_), QStringLiteral("B.BANK_ID")), own)
        + orderBy(false);
    load(sql, nullptr, true);
}

int PaymentSource::markClaimsForGiro(const QDateTime& now)
{
    const bool mid = p_.cycle == QLatin1String("M");
    auto cutOff = [&](const char* group, const QString& missing, bool midDate) {
        db::Query q(db_, QStringLiteral("SELECT MID_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
        q.bind(QStringLiteral("G"), QLatin1String(group)).bind(QStringLiteral("P"), p_.period);
        q.open();
        if (q.eof())
            throw Error(missing);
        return q.date(midDate ? QStringLiteral("MID_DATE") : QStringLiteral("END_DATE"));
    };
    const QString noApproval = QStringLiteral("Unable to locate Approval Period!  Paygroup : EAPP");
    const QString noClaim = QStringLiteral("Unable to locate ECLAIM Period!");
    const QString claimCondition = QStringLiteral(
        "M.EMPCODE = %1 AND M.CLAIM_APPROVED = :YES AND M.APPROVED_DATE IS NOT NULL AND M.APPROVED_DATE <= :APPR "
        "AND M.MEDICAL_DATE <= :CLAIM AND (M.PERIOD_TO_TRANSFER = :PERIOD OR M.PERIOD_TO_TRANSFER = '') "
        "AND (M.CYCLE = :CYCLE OR M.CYCLE = '') AND (M.ALLW_DED_CODE = '' OR M.ALLW_DED_CODE = '$CLMGIRO')");

    const QDate approval = cutOff("EAPP", noApproval, mid);
    const QDate claims = cutOff("ECLAIM", noClaim, mid);
    // Only the employees the logon's filters let the user see.
    common::SqlFilter empSql = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.TERMINATION_DATE FROM EMPLOYEE "
                       "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                       "WHERE EXISTS (SELECT 1 FROM MEDICAL M WHERE %1) ")
            .arg(claimCondition.arg(QStringLiteral("EMPLOYEE.EMP_NO"))));
    empSql.append(p_.logonFilter);
    empSql.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query emps(db_);
    empSql.applyTo(emps);
    emps.bind(QStringLiteral("USERID"), p_.userId).bind(QStringLiteral("YES"), true).bind(QStringLiteral("APPR"), approval)
        .bind(QStringLiteral("CLAIM"), claims).bind(QStringLiteral("PERIOD"), p_.period).bind(QStringLiteral("CYCLE"), p_.cycle);
    emps.open();
    QList<std::pair<QString, QDate>> employees;
    for (; !emps.eof(); emps.next())
        employees.append({emps.text(QStringLiteral("EMP_NO")), emps.date(QStringLiteral("TERMINATION_DATE"))});

    int marked = 0;
    db::Transaction tx(db_);
    for (const auto& [emp, terminated] : employees) {
        const bool midOwn = p_.cycle == QLatin1String("M") || p_.cycle == QLatin1String("S");
        QDate a = cutOff("EAPP", noApproval, midOwn);
        QDate c = cutOff("ECLAIM", noClaim, midOwn);
        if (terminated.isValid())
            a = c = now.date();   // a leaver's approved claims are all paid now
        db::Query q(db_, QStringLiteral("SELECT M.RID, M.AC_CODE FROM MEDICAL M WHERE %1 ORDER BY M.RID")
                             .arg(claimCondition.arg(QStringLiteral(":EMP"))));
        q.bind(QStringLiteral("EMP"), emp).bind(QStringLiteral("YES"), true).bind(QStringLiteral("APPR"), a)
            .bind(QStringLiteral("CLAIM"), c).bind(QStringLiteral("PERIOD"), p_.period).bind(QStringLiteral("CYCLE"), p_.cycle);
        q.open();
        QList<qint64> rids;
        for (; !q.eof(); q.next())
            if (p_.eclaimMarksAll || q.text(QStringLiteral("AC_CODE")).isEmpty())
                rids.append(q.integer(QStringLiteral("RID")));
        for (qint64 rid : rids) {
            db::Query::run(db_, QStringLiteral("UPDATE MEDICAL SET PERIOD_TO_TRANSFER = :P, CYCLE = :C, "
                                               "ALLW_DED_CODE = '$CLMGIRO' WHERE RID = :RID"),
                           {{QStringLiteral("P"), p_.period}, {QStringLiteral("C"), p_.cycle}, {QStringLiteral("RID"), rid}});
            ++marked;
        }
    }
    tx.commit();
    return marked;
}

void PaymentSource::openDbsSplitSource(ui::Progress& progress)
{
    openSalarySource();
    const QString limitText = v_.dbsAccountLimit.trimmed();
    const std::optional<Money> limitValue = Money::parse(limitText);
    if (!limitValue)
        throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(v_.dbsAccountLimit));
    const Money limit = *limitValue;

    db::Transaction tx(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM BANKDBSGRP WHERE USERID = :USERID"),
                   {{QStringLiteral("USERID"), p_.userId}});
    db::Query ins(db_, QStringLiteral("INSERT INTO BANKDBSGRP (USERID, EMP_CODE, BANK_ID, BANK_AC_NO, CYCLE, NETT_WAGE, "
                                      "BANKPROCESS) VALUES (:USERID, :EMP, :BID, :ACNO, :CYC, :AMT, :GRP)"));
    progress.start(size(), QStringLiteral("Exporting Bank format in progress!"));
    for (const PaymentRow& r : std::as_const(rows_)) {
        if (!progress.step())
            break;
        const Money amount = accountPaymentAmount(r);
        const bool dbs = r.bankId == QLatin1String("7171") || r.bankId == QLatin1String("9812");
        const bool high = amount >= limit;
        const QString group = dbs ? (high ? QStringLiteral("DBS1") : QStringLiteral("DBS2"))
                                  : (high ? QStringLiteral("NDBS1") : QStringLiteral("NDBS2"));
        ins.bind(QStringLiteral("USERID"), p_.userId)
            .bind(QStringLiteral("EMP"), r.empCode)
            .bind(QStringLiteral("BID"), r.bankId)
            .bind(QStringLiteral("ACNO"), r.bankAcNo)
            .bind(QStringLiteral("CYC"), r.cycle)
            .bind(QStringLiteral("AMT"), amount)
            .bind(QStringLiteral("GRP"), group);
        ins.exec();
    }
    progress.end();
    tx.commit();

    marker_ = AccountAmounts;
    const QString sql = QStringLiteral(
                            "SELECT EMPLOYEE.EMP_NO AS PERIOD, G.EMP_CODE AS EMPCODE, G.NETT_WAGE AS nett_wage, %1, "
                            "B.PERCENT AS PerCent "
                            "FROM BANKDBSGRP G JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = G.EMP_CODE "
                            "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                            "JOIN EMP_BNK B ON B.EMP_CODE = G.EMP_CODE AND B.BANK_ID = G.BANK_ID "
                            "AND B.BANK_AC_NO = G.BANK_AC_NO AND B.CYCLE = G.CYCLE "
                            "WHERE G.USERID = :USERID AND G.BANKPROCESS = :GRP")
                            .arg(QLatin1String(kPaymentEmployeeColumns))
        + orderBy(false);
    const int m = marker_;
    load(sql, nullptr, true);
    marker_ = m;
}

BankAccount PaymentSource::accountOf(const db::Query& q)
{
    BankAccount a;
    a.empCode = q.text(QStringLiteral("EMP_CODE"));
    a.bankId = q.text(QStringLiteral("BANK_ID"));
    a.bankAcNo = q.text(QStringLiteral("BANK_AC_NO"));
    a.cycle = q.text(QStringLiteral("CYCLE"));
    a.bankCode = q.text(QStringLiteral("BANK_CODE"));
    a.bankBranch = q.text(QStringLiteral("BANK_BRANCH"));
    a.percent = q.money(QStringLiteral("PERCENT"));
    a.amount = q.money(QStringLiteral("AMOUNT"));
    return a;
}

const QVector<BankAccount>& PaymentSource::accounts(const QString& empCode)
{
    auto it = accounts_.find(empCode);
    if (it != accounts_.end())
        return *it;
    db::Query q(db_, QStringLiteral("SELECT EMP_CODE, BANK_ID, BANK_AC_NO, CYCLE, BANK_CODE, BANK_BRANCH, PERCENT, AMOUNT "
                                    "FROM EMP_BNK WHERE EMP_CODE = :EMP ORDER BY EMP_CODE, BANK_ID, BANK_AC_NO, CYCLE, RID"));
    q.bind(QStringLiteral("EMP"), empCode);
    q.open();
    QVector<BankAccount> list;
    for (; !q.eof(); q.next())
        list.append(accountOf(q));
    return *accounts_.insert(empCode, list);
}

void PaymentSource::loadAllowances()
{
    allowances_.emplace();
    if (!v_.allowancesByBank)
        return;
    QStringList parts;
    for (const QString& c : SelectedCycles(p_, false))
        parts << QStringLiteral("CYCLE = '%1'").arg(c);
    if (parts.isEmpty())
        return;
    db::Query q(db_, QStringLiteral("SELECT EMPCODE, SUM(AMOUNT) AS AMOUNT FROM P_DTRXAW WHERE PERIOD = :PERIOD "
                                    "AND ALLW_DED_CODE = :CODE AND (%1) GROUP BY EMPCODE")
                         .arg(parts.join(QLatin1String(" OR "))));
    q.bind(QStringLiteral("PERIOD"), p_.period).bind(QStringLiteral("CODE"), v_.bankAllowanceItem);
    q.open();
    for (; !q.eof(); q.next())
        allowances_->insert(q.text(QStringLiteral("EMPCODE")), q.money(QStringLiteral("AMOUNT")).abs());
}

Money PaymentSource::allowanceTotal(const QString& empCode)
{
    if (!allowances_)
        loadAllowances();
    return allowances_->value(empCode);
}

Money PaymentSource::accountPaymentAmount(const PaymentRow& r)
{
    if (marker_ == AccountAmounts)
        return paymentRound2(r.nettWage);
    const QVector<BankAccount>& list = accounts(r.empCode);
    const Money nett = paymentRound2(r.nettWage);
    if (list.size() == 1)
        return nett;
    const bool bankPayment = v_.allowancesByBank;
    Money fixed;
    bool hasMain = false;
    for (const BankAccount& a : list) {
        if (a.bankCode == r.empCode)
            hasMain = true;
        if (bankPayment)
            fixed += a.percent.isZero() ? paymentRound2(allowanceTotal(r.empCode)) : paymentRound2(a.amount);
        else if (!a.amount.isZero())
            fixed += paymentRound2(a.amount);
    }
    if (fixedAmountCheck_ && !bankPayment && !r.nettWage.isZero() && paymentRound2(fixed) > nett && r.nettWage > Money())
        throw Error(QStringLiteral("Employee #%1 Fixed Amount cannot greater than nett wages!").arg(r.empNo));

    const QString key = r.cycle + r.bankId + r.bankAcNo;
    Money percentSum, others;
    std::optional<Money> result;
    bool firstWithoutFixed = true;
    for (const BankAccount& a : list) {
        percentSum += a.percent;
        const bool matches = a.key() == key;
        if (!fixed.isZero()) {
            const bool withoutFixed = a.amount.isZero();
            if (matches) {
                if (!bankPayment) {
                    if (!a.amount.isZero())
                        result = paymentRound2(a.amount);
                    else if (a.bankCode == r.empCode || (!hasMain && firstWithoutFixed))
                        // Only one account takes the rest: the main one, or
                        // the first without a fixed amount when none is main.
                        result = nett - fixed;
                    else
                        result = Money();
                } else {
                    result = a.bankCode != r.empNo ? fixed : nett;
                }
                break;
            }
            if (withoutFixed)
                firstWithoutFixed = false;
        } else {
            const qint64 cents = paymentRoundDiv(__int128(r.nettWage.raw()) * a.percent.raw(), __int128(100000000));
            const Money share = Money::fromCents(cents);
            if (matches)
                result = share;
            else
                others += share;
        }
    }
    if (percentSum > Money() && percentSum != Money::fromUnits(100))
        throw Error(QStringLiteral("ERROR 3000. Employee # %1   Percentage% : %2 Bank Percentage must be 100%")
                        .arg(r.empNo, percentSum.toString(2)));
    if (fixed.isZero() && r.bankCode == r.empCode)
        return nett - others;
    return result.value_or(Money());
}

Money PaymentSource::actualNettWage(const PaymentRow& r)
{
    if (marker_ == AccountAmounts)
        return r.nettWage;
    return accountPaymentAmount(r);
}

qint64 PaymentSource::amountInCents(const PaymentRow& r)
{
    if (countEmployeeAccounts(r) == 1)
        return r.nettWage.rounded(2).raw() / 100;
    return accountAmountInCents(r);
}

qint64 PaymentSource::accountAmountInCents(const PaymentRow& r)
{
    return accountPaymentAmount(r).rounded(2).raw() / 100;
}

bool PaymentSource::isSkipped(const PaymentRow& r)
{
    if (!accountPaymentAmount(r).isZero())
        return false;
    if (v_.zeroAccountKeptForAllowances)
        return allowanceTotal(r.empCode).isZero();
    return true;
}

qint64 PaymentSource::payableCount()
{
    qint64 n = 0;
    for (const PaymentRow& r : std::as_const(rows_))
        if (!isSkipped(r))
            ++n;
    return n;
}

qint64 PaymentSource::countPaymentRecords(int paymentLineCount)
{
    const qint64 n = payableCount();
    const QString& f = p_.formatCode;
    if (f == QLatin1String("HKSHB-PP"))
        return n * 3 + 1;
    if (f == QLatin1String("HKSHB-FL") || f == QLatin1String("HSBCG3"))
        return n * paymentLineCount + 2;
    if (f == QLatin1String("ABN_BTL"))
        return n * 4 + 3;
    return n;
}

void PaymentSource::sumPaymentTotals(Money& total, qint64& count)
{
    total = Money();
    count = 0;
    for (const PaymentRow& r : std::as_const(rows_)) {
        total += accountPaymentAmount(r);
        ++count;
    }
}

} // namespace velto::bankfile
