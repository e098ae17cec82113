#include "employee/global_change.h"
#include "employee/global_change_work.h"

#include "common/audit/career_snapshot.h"
#include "common/session/menu_access.h"
#include "common/session/stored_settings.h"
#include "common/sql/query_condition.h"
#include "employee/employee_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

namespace velto::employee {

const QStringList& gcOrganisationFields()
{
    static const QStringList list{QStringLiteral("DEPARTMENT"), QStringLiteral("CATEGORY"), QStringLiteral("COST_CENTRE"),
                                  QStringLiteral("COMPANY"),    QStringLiteral("JOBGRADE"), QStringLiteral("DIVISION"),
                                  QStringLiteral("SECTION"),    QStringLiteral("OCCUPATION")};
    return list;
}

// Code fields checked against CODE, by the category they take.
const QList<std::pair<const char*, const char*>>& gcCodeCategories()
{
    static const QList<std::pair<const char*, const char*>> list{
        {"CATEGORY", "CAT"},        {"COST_CENTRE", "CST"},     {"DEPARTMENT", "DEP"},        {"SECTION", "SEC"},
        {"OCCUPATION", "OCU"},      {"JOB_GRADE_CODE", "JOB"},  {"DIVISION_CODE", "DIV"},     {"CLASSIFICATION_CODE", "CLS"},
        {"EDUCATION_C0DE", "EDU"},  {"RACE_CODE", "RAC"},       {"NATIONAL_CODE", "NAT"},     {"BRANCH_CODE", "BRH"},
        {"RELIGION_CODE", "REL"}};
    return list;
}

GcRow gcReadRow(db::Query& q)
{
    GcRow r;
    const QStringList names = q.columnNames();
    for (int i = 0; i < names.size(); ++i)
        r.insert(names[i].toUpper(), q.value(i));
    return r;
}

std::optional<GcRow> gcFetch(db::Database& db, const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params)
{
    db::Query q(db, sql);
    for (const auto& [k, v] : params)
        q.bind(k, v);
    q.open();
    if (q.eof())
        return std::nullopt;
    return gcReadRow(q);
}

// Text of a value as the audit writes it: dates "DD/MM/YYYY", nulls empty.
QString gcAuditText(const db::Value& v, bool isDate)
{
    if (v.isNull())
        return QString();
    if (isDate) {
        const QDate d = v.asDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    return v.asString().trimmed();
}

// A result the money columns cannot hold is refused, never wrapped.
void gcCheckRange(__int128 raw)
{
    if (raw > __int128(db::kMaxStoredMoneyRaw) || raw < -__int128(db::kMaxStoredMoneyRaw))
        throw EmployeeError(QStringLiteral("Amount out of range"));
}

// 2-decimal result of amount x percent / 100, rounded half away from zero
// once, from the exact product.
Money gcPercentOf(Money amount, Money percent)
{
    const __int128 product = __int128(amount.raw()) * __int128(percent.raw());
    // raw scale 10^4 x 10^4, / 100 for the percent: 10^10 per unit; cents
    // are 10^8 of it.
    const __int128 unit = __int128(100000000);
    __int128 cents = product / unit;
    const __int128 rest = product % unit;
    if (rest * 2 >= unit)
        ++cents;
    else if (rest * 2 <= -unit)
        --cents;
    gcCheckRange(cents * 100);
    return Money::fromCents(qint64(cents));
}

GlobalChangeRun::GlobalChangeRun(GlobalChangeContext context, common::EmptyPayRecords* emptyRecords)
    : ctx_(std::move(context))
    , emptyRecords_(emptyRecords)
{
}

GlobalChangeRun::~GlobalChangeRun() = default;

Money GlobalChangeRun::RoundIncrementToHalf(Money increment)
{
    const qint64 raw = increment.raw();
    const qint64 whole = raw / Money::Scale;         // toward zero
    const qint64 fraction = raw % Money::Scale;      // keeps the sign
    if (fraction == 0)
        return increment;
    const qint64 sign = raw < 0 ? -1 : 1;
    const qint64 half = Money::Scale / 2;
    const qint64 add = (fraction * sign) > half ? Money::Scale : half;
    return Money::fromRaw(whole * Money::Scale + sign * add);
}

Money GlobalChangeRun::PercentIncrement(Money base, Money percent, bool roundToHalf, Money quantum)
{
    Money inc = gcPercentOf(base, percent) + quantum;
    return roundToHalf ? RoundIncrementToHalf(inc) : inc;
}

QStringList GlobalChangeRun::selectEmployees(const GlobalChangeDefinition& def)
{
    db::Database& db = ctx_.db;
    common::SqlFilter query;
    const QString code = def.queryCode.trimmed();
    if (code == QLatin1String("AD-HOC")) {
        query = def.adhocSelection;
    } else if (!code.isEmpty() && code != QLatin1String("ALL")) {
        common::QueryConditionContext ctx;
        ctx.period = ctx_.period.editPeriod;
        ctx.dateFormat = common::QtDateFormatOf(ctx_.company.shortDateFormat);
        query = common::BuildUserQueryFilter(db, QStringLiteral("QUERY"), code, QStringLiteral("F"), ctx).trimmed();
        if (query.isEmpty())
            throw EmployeeError(QStringLiteral("ERR 10099. Blank query strings found!"));
        if (!query.sql.trimmed().startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
            query.sql = QStringLiteral(" AND ") + query.sql;
    }
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE "
                       "FROM EMPSERV, EMPLOYEE WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = "));
    f.appendText(f.addParam(ctx_.user.userId) + QStringLiteral(" "));
    f.append(ctx_.filters.companySelectionFilter);
    f.appendText(QStringLiteral(" "));
    f.append(ctx_.filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(query);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));

    const int y = ctx_.period.periodYear.toInt();
    QHash<QString, std::pair<QDate, QDate>> bounds;
    db::Query period(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
    auto boundsOf = [&](const QString& group) {
        auto it = bounds.find(group);
        if (it != bounds.end())
            return *it;
        QDate start(y, 1, 1), end(y, 12, 31);
        period.bind(QStringLiteral("G"), group).bind(QStringLiteral("P"), ctx_.period.periodYear + QStringLiteral("01"));
        period.open();
        if (!period.eof() && period.date(QStringLiteral("START_DATE")).isValid())
            start = period.date(QStringLiteral("START_DATE"));
        period.close();
        period.bind(QStringLiteral("G"), group).bind(QStringLiteral("P"), ctx_.period.periodYear + QStringLiteral("12"));
        period.open();
        if (!period.eof() && period.date(QStringLiteral("END_DATE")).isValid())
            end = period.date(QStringLiteral("END_DATE"));
        period.close();
        return *bounds.insert(group, {start, end});
    };
    QStringList out;
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        const auto [start, end] = boundsOf(q.text(QStringLiteral("PAY_GROUP")).trimmed());
        const QDate term = q.date(QStringLiteral("TERMINATION_DATE"));
        const QDate hired = q.date(QStringLiteral("HIRED_DATE"));
        if (term.isValid() && term < start)
            continue;
        if (hired.isValid() && hired > end)
            continue;
        out << q.text(QStringLiteral("EMP_NO")).trimmed();
    }
    return out;
}

void GlobalChangeRun::check(const GlobalChangeDefinition& def, ui::Prompt& prompt)
{
    db::Database& db = ctx_.db;
    const auto validCode = [&](const QString& category, const QString& code) {
        if (db::Query::scalar(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = :C AND CODE = :V"),
                              {{QStringLiteral("C"), category}, {QStringLiteral("V"), code.trimmed()}})
                .isNull())
            throw EmployeeError(QStringLiteral("Invalid Code !"));
    };
    const auto incrementChecks = [&] {
        if (!def.effectiveDate.isValid())
            throw EmployeeError(QStringLiteral("Invalid Increment Effective Date !"));
        if (!def.paidDate.isValid())
            throw EmployeeError(QStringLiteral("Invalid Increment Paid Date !"));
        validCode(QStringLiteral("PRO"), def.progressionCode);
    };
    const QString prefix = QStringLiteral("Global Change");
    switch (def.page) {
    case GlobalChangePage::GlobalIncrement:
        incrementChecks();
        return;
    case GlobalChangePage::UpdateAllowance:
        if (def.allowanceOperation == AllowanceOperation::None)
            throw EmployeeError(QStringLiteral("Invalid function Selection !"));
        common::CheckMenuAccess(ctx_.db, ctx_.user, true, prefix, QStringLiteral("EmpsAllwDeduct1"),
                                def.allowanceOperation == AllowanceOperation::Update ? QStringLiteral("W") : QStringLiteral("D"));
        return;
    case GlobalChangePage::GlobalCalendar:
        common::CheckMenuAccess(ctx_.db, ctx_.user, true, prefix, QStringLiteral("EmpsCalender1"), QStringLiteral("W"));
        if (db::Query::scalar(db, QStringLiteral("SELECT EMP_NO FROM EMPLOYEE WHERE EMP_NO = :E"),
                              {{QStringLiteral("E"), def.sourceEmployee.trimmed().toUpper()}})
                .isNull())
            throw EmployeeError(def.sourceEmployee + QStringLiteral(" Invalid employee!"));
        if (!def.effectiveDate.isValid())
            throw EmployeeError(QStringLiteral("Invalid Date Selection !"));
        return;
    case GlobalChangePage::Bank:
        common::CheckMenuAccess(ctx_.db, ctx_.user, true, prefix, QStringLiteral("EmployeeBankDetails1"), QStringLiteral("W"));
        if (db::Query::scalar(db, QStringLiteral("SELECT BANK_ID FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :R"),
                              {{QStringLiteral("B"), def.bankId}, {QStringLiteral("R"), def.bankBranch}})
                .isNull())
            throw EmployeeError(QStringLiteral("Invalid Bank code !"));
        return;
    case GlobalChangePage::ShiftPattern:
        return;
    case GlobalChangePage::ChangeField:
        break;
    }

    const auto entry = FindGlobalChangeField(db, def.fieldNo);
    if (!entry)
        throw EmployeeError(QStringLiteral("Invalid Selection No# !"));
    const QString field = entry->field;
    common::CheckMenuAccess(ctx_.db, ctx_.user, true, prefix,
                            field == QLatin1String("STOP_IND") ? QStringLiteral("EmployeeConfirmTerm1") : QStringLiteral("Employee1"),
                            QStringLiteral("W"));
    const QString value = def.value.trimmed();
    const QString denied = QStringLiteral("Sorry,you have no access right to perform this operation !");
    if (field == QLatin1String("HIDE_WAGE") && ctx_.user.hideWage == QLatin1String("T"))
        throw EmployeeError(denied);
    if (ctx_.user.hideWage == QLatin1String("Q")
        && !db::Query::scalar(db, QStringLiteral("SELECT FIELD FROM CQUERY WHERE CODE = :U AND FIELD = :F"),
                              {{QStringLiteral("U"), ctx_.user.userId}, {QStringLiteral("F"), field}})
                .isNull())
        throw EmployeeError(denied);
    if (field == QLatin1String("PAY_GROUP")) {
        if (db::Query::scalar(db, QStringLiteral("SELECT PAY_GROUP FROM PGRP_TRX WHERE PAY_GROUP = :G"), {{QStringLiteral("G"), value}}).isNull())
            throw EmployeeError(QStringLiteral("Invalid Pay Group !"));
        updateFormulas_ = prompt.ask(QStringLiteral("Do you wish to update NPL/Daily/Hour perYear formula ?"),
                                     {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question)
                          == ui::Button::Yes;
        return;
    }
    if (field == QLatin1String("CAREER_RECORD")) {
        if (def.operation != QLatin1String("Delete"))
            throw EmployeeError(QStringLiteral("Invalid function Selection !"));
        return;
    }
    const bool increment = field.startsWith(QLatin1String("INCREMENT"));
    if (!increment && def.operation != QLatin1String("Change"))
        throw EmployeeError(def.operation + QStringLiteral(" function not allowed on this field !"));
    if ((field == QLatin1String("HIDE_WAGE") || field == QLatin1String("IS_SEMI_MTH") || field == QLatin1String("IS_CHG_FUND"))
        && value != QLatin1String("T") && value != QLatin1String("F"))
        throw EmployeeError(QStringLiteral("Press Key \"T\" or \"F\" "));
    if (field == QLatin1String("WORKCODE") && value != QLatin1String("O") && value != QLatin1String("H") && value != QLatin1String("F"))
        throw EmployeeError(QStringLiteral("invalid working code "));
    if (increment) {
        if (def.operation == QLatin1String("Change"))
            throw EmployeeError(QStringLiteral("Change function not allowed on increment field !"));
        incrementChecks();
    }
    if (field.startsWith(QLatin1String("RFUND_CODE"))
        && !QStringList{QStringLiteral("MOSQ"), QStringLiteral("CDAC"), QStringLiteral("EUCF"), QStringLiteral("SINDA")}.contains(value))
        throw EmployeeError(QStringLiteral("Invalid Fund Code !"));
    for (const auto& [name, category] : gcCodeCategories())
        if (field == QLatin1String(name))
            validCode(QLatin1String(category), value);
    if (field == QLatin1String("SERVICE_CODE")
        && db::Query::scalar(db, QStringLiteral("SELECT ALLOW_CODE FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"),
                             {{QStringLiteral("Y"), ctx_.period.periodYear}, {QStringLiteral("C"), value}})
               .isNull())
        throw EmployeeError(QStringLiteral("Invalid Allowance code !"));
    if (field.startsWith(QLatin1String("SUPERVISOR_"))
        && common::GetCustomSetting(db, QStringLiteral("ELEAVE"), QStringLiteral("CFG_APPROVAL")) == QLatin1String("Y"))
        throw EmployeeError(QStringLiteral("Please use the Approval function at the Employee page to assign the supervisor!"));
}

void GlobalChangeRun::applyToEmployee(const GlobalChangeDefinition& def, const QString& empNo, ui::Prompt& prompt)
{
    Impl impl(*this, def, prompt);
    impl.apply(empNo);
}

namespace {
constexpr int kGlobalChangeBlock = 200;
} // namespace

GlobalChangeResult GlobalChangeRun::process(const GlobalChangeDefinition& def, ui::Prompt& prompt, ui::Progress& progress)
{
    GlobalChangeResult result;
    check(def, prompt);
    for (const QString& question : {QStringLiteral("Have You backup the Database ?"), QStringLiteral(" Confirm to Proceed the Global Change ?")})
        if (prompt.ask(question, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question) != ui::Button::Yes)
            return result;
    result.started = true;
    const QStringList employees = selectEmployees(def);
    result.selected = int(employees.size());
    db::Database& db = ctx_.db;
    Impl impl(*this, def, prompt);
    progress.start(int(employees.size()), QStringLiteral("Global Change in Progress "));
    // The employees go in blocks, one transaction a block (a commit an
    // employee cost the disk or the server more than his rows did). One
    // employee's change goes in whole or not at all, in a savepoint of its
    // own: a failure rolls back that employee alone, is logged, and the run
    // goes on; what a block did is committed before the run stops.
    std::optional<db::Transaction> block;
    int inBlock = 0, blockProcessed = 0;
    const auto commitBlock = [&] {
        if (!block)
            return;
        block->commit();
        block.reset();
        result.processed += blockProcessed;
        inBlock = blockProcessed = 0;
    };
    for (const QString& empNo : employees) {
        if (!progress.step()) {
            result.cancelled = true;
            break;
        }
        progress.setText(QStringLiteral("Global Updating on Employee : ") + empNo);
        if (!block)
            block.emplace(db);
        try {
            db::Transaction t(db);
            impl.apply(empNo);
            t.commit();
            ++blockProcessed;
        } catch (const velto::Error& e) {
            result.failures << empNo + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        if (++inBlock == kGlobalChangeBlock)
            commitBlock();
    }
    commitBlock();
    progress.end();
    if (result.cancelled)
        prompt.warning(QStringLiteral("Global Change Cancelled ! ") + QString::number(result.processed) + QStringLiteral(" of ")
                       + QString::number(result.selected) + QStringLiteral(" employees changed."));
    else if (!result.failures.isEmpty())
        prompt.error(QStringLiteral("Global Change not completed for ") + QString::number(result.failures.size())
                     + QStringLiteral(" employee(s) :\n") + result.failures.join(QLatin1Char('\n')));
    else
        prompt.info(QStringLiteral("Global Change Completed !"));
    return result;
}

} // namespace velto::employee
