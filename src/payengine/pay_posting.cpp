#include "payengine/pay_posting.h"
#include "common/values/date_routines.h"

#include "payengine/pay_totals.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/db/value.h"

#include <QRegularExpression>

namespace velto::payrun {

namespace {

const QString kItemWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

bool isWeekCode(const QString& code)
{
    return code.size() == 1 && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('5');
}

void bindScope(db::Query& q, const PayItemScope& s)
{
    q.bind(QStringLiteral("PERIOD"), s.period).bind(QStringLiteral("CYCLE"), s.runCode).bind(QStringLiteral("EMPCODE"), s.empCode);
}

// CPF_REF is eight characters wide; a longer reference from the free
// fields is cut as every write to the column cuts it.
constexpr int kCpfRefWidth = 8;

} // namespace

QDate PrApprovalDate(const FundEmployee& employee, const SrsFundOverride* active)
{
    return active ? active->prApproveDate : employee.prApproveDate;
}

QString FundLevyCode(const FundEmployee& employee, const SrsFundOverride* active)
{
    return active ? active->fundLevy : employee.fundLevy;
}

bool IsFlaggedX(bool useNonPayableSwitch, bool isFundNonPayable, const QString& flagText)
{
    if (useNonPayableSwitch && isFundNonPayable)
        return false;
    return flagText == QLatin1String("X");
}

RateDecimals RateDecimalsFor(const QString& payPara1Code5)
{
    if (payPara1Code5 == QLatin1String("6"))
        return {6, QStringLiteral("0.000000")};
    return {};
}

bool IsCommunityFundCode(const QString& code)
{
    return code == QLatin1String("CDAC") || code == QLatin1String("MOSQ") || code == QLatin1String("EUCF")
        || code == QLatin1String("SINDA");
}

PayPosting::PayPosting(db::Database& db)
    : db_(db)
{
}

PayPosting::~PayPosting() = default;

db::Query& PayPosting::statement(const QString& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.insert(sql, std::make_shared<db::Query>(db_, sql));
    db::Query& q = **it;
    q.close();
    return q;
}

WindowedRows& PayPosting::windowed(const QString& sql, const QString& keyColumn, const QString& table)
{
    auto it = windowed_.find(sql);
    if (it == windowed_.end())
        it = windowed_.insert(sql, std::make_shared<WindowedRows>(db_, sql, keyColumn, QStringList{table}));
    return **it;
}

void PayPosting::checkColumn(const QString& table, const QString& column)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(column).hasMatch() || !db_.columnExists(table, column))
        throw Error(QStringLiteral("Field ") + column + QStringLiteral(" not found in table ") + table);
}

std::optional<PayGroupPeriodRow> PayPosting::FindPayGroupPeriod(const QString& payGroup, const QString& period,
                                                                const QString& runCode, bool weeklyPayroll)
{
    const bool weeklyGroup = payGroup == QLatin1String("WEEKLY");
    const auto locate = [&](const QString& code) -> std::optional<PayGroupPeriodRow> {
        const bool week = weeklyGroup && isWeekCode(code);
        db::Query& q = week
            ? statement(QStringLiteral("SELECT * FROM PGRP_TRX WHERE PAY_GROUP=:G AND PERIOD=:P AND TOTAL=:T ORDER BY RID"))
            : statement(QStringLiteral("SELECT * FROM PGRP_TRX WHERE PAY_GROUP=:G AND PERIOD=:P ORDER BY RID"));
        q.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("P"), period);
        if (week)
            q.bind(QStringLiteral("T"), code.toInt());
        q.open();
        if (q.eof())
            return std::nullopt;
        PayGroupPeriodRow r{q.text(QStringLiteral("PAY_GROUP")), q.text(QStringLiteral("PERIOD")),
                            int(q.integer(QStringLiteral("TOTAL"))), q.date(QStringLiteral("START_DATE")),
                            q.date(QStringLiteral("MID_DATE")), q.date(QStringLiteral("END_DATE")),
                            q.money(QStringLiteral("WORK_DAY1")), q.money(QStringLiteral("WORK_DAY2")),
                            q.date(QStringLiteral("OT_START_DATE")), q.date(QStringLiteral("OT_MID_DATE")),
                            q.date(QStringLiteral("OT_END_DATE"))};
        q.close();
        // A week without both dates is a week the month does not have.
        if (week && (!r.startDate.isValid() || !r.endDate.isValid()))
            return std::nullopt;
        return r;
    };

    if (weeklyPayroll && weeklyGroup && !isWeekCode(runCode)) {
        // A monthly run of the weekly pay group ends with the month's last week.
        for (const QString& code : {QStringLiteral("5"), QStringLiteral("4"), runCode})
            if (auto r = locate(code))
                return r;
        return std::nullopt;
    }
    return locate(runCode);
}

bool PayPosting::IsLevyClassEmployee(const QString& fundClass, QDate prApprovalDate, int logonYear)
{
    if (fundClass == QLatin1String("PR_ER") || fundClass == QLatin1String("PR") || fundClass == QLatin1String("CLASS1")
        || fundClass.startsWith(QLatin1String("VOL")) || prApprovalDate.isValid())
        return false;
    db::Query& q = statement(QStringLiteral(
        "SELECT CATEGORY FROM FW_LEVY WHERE [YEAR]=:Y AND [CLASS]=:C ORDER BY CATEGORY, PERIOD_PART, RID"));
    q.bind(QStringLiteral("Y"), QString::number(logonYear)).bind(QStringLiteral("C"), fundClass);
    q.open();
    const bool levy = !q.eof() && q.text(QStringLiteral("CATEGORY")) == QLatin1String("FWL");
    q.close();
    return levy;
}

QString PayPosting::GetCategoryCodeField(const QString& category, const QString& code, const QString& columnName)
{
    checkColumn(QStringLiteral("CODE"), columnName);
    db::Query& q = statement(QStringLiteral("SELECT [%1] FROM CODE WHERE CATEGORY=:CAT AND CODE=:CODE ORDER BY RID")
                                 .arg(columnName.toUpper()));
    q.bind(QStringLiteral("CAT"), category).bind(QStringLiteral("CODE"), code);
    q.open();
    const QString r = q.eof() ? QString() : q.value(0).asString();
    q.close();
    return r;
}

QString PayPosting::GetAllowanceCodeField(const QString& code, int periodYear, const QString& columnName)
{
    checkColumn(QStringLiteral("ALLOWNCE"), columnName);
    db::Query& q = statement(QStringLiteral("SELECT [%1] FROM ALLOWNCE WHERE [YEAR]=:Y AND ALLOW_CODE=:CODE ORDER BY RID")
                                 .arg(columnName.toUpper()));
    q.bind(QStringLiteral("Y"), QString::number(periodYear)).bind(QStringLiteral("CODE"), code);
    q.open();
    QString r;
    if (!q.eof())
        r = q.value(0).asString();
    else if (code == QLatin1String("BACKNCPF"))
        r = QStringLiteral("NA");
    q.close();
    return r;
}

Money PayPosting::GetAllowanceDetailValue(const QString& empCode, const QString& period, const QString& cycle,
                                          const QString& code, const QString& columnName)
{
    checkColumn(QStringLiteral("P_DTRXAW"), columnName);
    db::Query& q = statement(QStringLiteral("SELECT [%1] FROM P_DTRXAW") .arg(columnName.toUpper()) + kItemWhere
                             + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY [NO] NULLS FIRST, RID"));
    bindScope(q, {period, cycle, empCode});
    q.bind(QStringLiteral("CODE"), code);
    q.open();
    const Money r = q.eof() ? Money() : q.value(0).asMoney().abs();
    q.close();
    return r;
}

Money PayPosting::SumCommunityFundItems(const PayItemScope& scope)
{
    db::Query& q = statement(QStringLiteral("SELECT AMOUNT FROM P_DTRXAW") + kItemWhere
                             + QStringLiteral(" AND ALLW_DED_CODE IN ('CDAC', 'MOSQ', 'EUCF', 'SINDA')"));
    bindScope(q, scope);
    Money sum;
    for (q.open(); !q.eof(); q.next())
        sum += q.money(QStringLiteral("AMOUNT"));
    q.close();
    return sum;
}

namespace {

// RID of the first item (period, cycle, employee, code) in key order.
std::optional<qint64> findItem(db::Query& q, const PayItemScope& scope, const QString& code)
{
    bindScope(q, scope);
    q.bind(QStringLiteral("CODE"), code);
    q.open();
    std::optional<qint64> rid;
    if (!q.eof())
        rid = q.value(0).asInt();
    q.close();
    return rid;
}

} // namespace

void PayPosting::setAllowanceAmount(qint64 rid, Money amount)
{
    db::Query& upd = statement(QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT WHERE RID=:RID"));
    upd.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
    upd.exec();
}

void PayPosting::insertAllowanceAmount(const PayItemScope& scope, Money amount, const QString& code)
{
    db::Query& ins = statement(QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                              "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO, :AMOUNT)"));
    bindScope(ins, scope);
    ins.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("NO"), kEngineItemNo).bind(QStringLiteral("AMOUNT"), amount);
    ins.exec();
}

void PayPosting::PostAllowanceDetailAmount(const PayItemScope& scope, Money amount, const QString& code)
{
    db::Query& find = statement(QStringLiteral("SELECT RID FROM P_DTRXAW") + kItemWhere
                                + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY [NO] NULLS FIRST, RID"));
    if (const auto rid = findItem(find, scope, code)) {
        setAllowanceAmount(*rid, amount);
        return;
    }
    insertAllowanceAmount(scope, amount, code);
}

void PayPosting::PostAllowanceDetailAmount(const PayItemScope& scope, Money amount, const QString& code,
                                           const QList<payengine::PayItem>* held)
{
    // Two rows of the code or more: which comes first is the table's
    // order of their NOs, asked as always.
    const payengine::PayItem* row = nullptr;
    int rows = 0;
    if (held)
        for (const payengine::PayItem& item : *held)
            if (item.code == code && rows++ == 0)
                row = &item;
    // A row the store inserted whose RID the engine has not told yet is
    // known to the store alone: the table is asked for it.
    if (!held || rows > 1 || (row && row->rid < 0)) {
        PostAllowanceDetailAmount(scope, amount, code);
        return;
    }
    if (row) {
        setAllowanceAmount(row->rid, amount);
        return;
    }
    insertAllowanceAmount(scope, amount, code);
}

void PayPosting::PostAllowanceDetail(const PayItemScope& scope, int no, Money frequency, Money rate, Money amount,
                                     const QString& code)
{
    db::Query& find = statement(QStringLiteral("SELECT RID FROM P_DTRXAW") + kItemWhere
                                + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY [NO] NULLS FIRST, RID"));
    if (const auto rid = findItem(find, scope, code)) {
        db::Query& upd = statement(QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT, RATE=:RATE, FREQUENCY=:FREQ WHERE RID=:RID"));
        upd.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RATE"), rate).bind(QStringLiteral("FREQ"), frequency);
        upd.bind(QStringLiteral("RID"), *rid);
        upd.exec();
        return;
    }
    db::Query& ins = statement(QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT, "
                                              "RATE, FREQUENCY) VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO, :AMOUNT, "
                                              ":RATE, :FREQ)"));
    bindScope(ins, scope);
    ins.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("NO"), no).bind(QStringLiteral("AMOUNT"), amount);
    ins.bind(QStringLiteral("RATE"), rate).bind(QStringLiteral("FREQ"), frequency);
    ins.exec();
}

Money PayPosting::CarryForwardNett(const PayItemScope& scope)
{
    db::Query& find = statement(QStringLiteral("SELECT RID FROM P_DTRXAW") + kItemWhere
                                + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY [NO] NULLS FIRST, RID"));
    db::Query& remove = statement(QStringLiteral("DELETE FROM P_DTRXAW WHERE RID=:RID"));
    const auto deleteItem = [&](const QString& code) {
        if (const auto rid = findItem(find, scope, code)) {
            remove.bind(QStringLiteral("RID"), *rid);
            remove.exec();
        }
    };

    deleteItem(QStringLiteral("$ADJU"));

    const QString last = common::PrevPeriod(scope.period);
    Money value;
    db::Query& adju = statement(QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                               "AND ALLW_DED_CODE='$ADJU' ORDER BY RID"));
    adju.bind(QStringLiteral("EMPCODE"), scope.empCode).bind(QStringLiteral("PERIOD"), last);
    adju.open();
    if (!adju.eof()) {
        value = -adju.money(QStringLiteral("AMOUNT"));
        adju.close();
    } else {
        adju.close();
        db::Query& header = statement(QStringLiteral("SELECT BANKAMT FROM P_HTRX WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                                     "AND CYCLE='E'"));
        header.bind(QStringLiteral("EMPCODE"), scope.empCode).bind(QStringLiteral("PERIOD"), last);
        header.open();
        if (!header.eof())
            value = header.money(QStringLiteral("BANKAMT"));
        header.close();
    }

    deleteItem(QStringLiteral("$NETT_CF"));

    if (!value.isZero()) {
        if (const auto rid = findItem(find, scope, QStringLiteral("$NETT_CF"))) {
            db::Query& upd = statement(QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT WHERE RID=:RID"));
            upd.bind(QStringLiteral("AMOUNT"), value).bind(QStringLiteral("RID"), *rid);
            upd.exec();
        } else {
            db::Query& ins = statement(QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) "
                                                      "VALUES (:PERIOD, :CYCLE, :EMPCODE, '$NETT_CF', :AMOUNT)"));
            bindScope(ins, scope);
            ins.bind(QStringLiteral("AMOUNT"), value);
            ins.exec();
        }
    }
    return value;
}

QString PayPosting::SetCpfReference(const PayItemScope& scope, const QString& reference, const EmployeeWindow& window)
{
    QString result = reference;
    if (result.isEmpty()) {
        const QList<SetupRow>& emp =
            windowed(QStringLiteral("SELECT EMP_NO, SECTION_CODE FROM EMPLOYEE WHERE EMP_NO IN (:WINDOW)"),
                     QStringLiteral("EMP_NO"), QStringLiteral("EMPLOYEE"))
                .rowsOf(window, scope.empCode);
        if (!emp.isEmpty())
            result = emp.first().text(QStringLiteral("SECTION_CODE"));

        const QList<SetupRow>& misc =
            windowed(QStringLiteral("SELECT EMP_NO, CHAR1, CHAR2 FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"),
                     QStringLiteral("EMP_NO"), QStringLiteral("EMPMISC"))
                .rowsOf(window, scope.empCode);
        if (!misc.isEmpty()) {
            const QString char1 = misc.first().text(QStringLiteral("CHAR1"));
            const QString char2 = misc.first().text(QStringLiteral("CHAR2"));
            if (scope.runCode == QLatin1String("M") && !char1.isEmpty())
                result = char1;
            else if (!char2.isEmpty())
                result = char2;
        }
    }
    if (result == QLatin1String("NONE"))
        throw Error(QStringLiteral("Invalid none section Code Employee# ") + scope.empCode);

    db::Query& upd = statement(QStringLiteral("UPDATE P_DTRXAW SET CPF_REF=:REF") + kItemWhere);
    bindScope(upd, scope);
    upd.bind(QStringLiteral("REF"), result.left(kCpfRefWidth));
    upd.exec();
    return result;
}

RateDecimals PayPosting::SetRateDecimals(const QString& year)
{
    db::Query& q = statement(QStringLiteral("SELECT CODE5 FROM PAYPARA1 WHERE [YEAR]=:Y ORDER BY RID"));
    q.bind(QStringLiteral("Y"), year);
    q.open();
    const QString code5 = q.eof() ? QString() : q.text(QStringLiteral("CODE5"));
    q.close();
    return RateDecimalsFor(code5);
}

} // namespace velto::payrun
