#include "common/audit/career_snapshot.h"

#include "common/session/customer_profile.h"
#include "common/records/pay_group_period.h"
#include "common/values/rounding.h"
#include "common/values/service_length.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::common {

namespace {

const QDate kDayZero(1899, 12, 30);
bool snapshotDateSet(const QDate& d) { return d.isValid() && d > kDayZero; }

QString key(const char* column) { return QString::fromLatin1(column).toUpper(); }

} // namespace

// ---- ServiceRowWriter ----------------------------------------------------

ServiceRowWriter::ServiceRowWriter(db::Database& company)
    : db_(company),
      find_(std::make_unique<db::Query>(
          company, QStringLiteral("SELECT RID, COST_CENTRE, DEPARTMENT FROM EMPSERV WHERE EMP_NO = :E AND USERID = :U")))
{
}

ServiceRowWriter::~ServiceRowWriter() = default;

qint64 ServiceRowWriter::find(const QString& empNo, const QString& userId, ServiceRowValues& row)
{
    find_->bind(QStringLiteral("E"), empNo);
    find_->bind(QStringLiteral("U"), userId);
    find_->open();
    qint64 rid = 0;
    if (!find_->eof()) {
        rid = find_->value(0).asInt();
        row.insert(QStringLiteral("COST_CENTRE"), find_->value(1));
        row.insert(QStringLiteral("DEPARTMENT"), find_->value(2));
    }
    find_->close();
    return rid;
}

void ServiceRowWriter::post(qint64 rid, const ServiceRowValues& row)
{
    QStringList cols = row.keys();
    cols.sort();
    for (const QString& c : cols)
        if (!db::isSafeIdentifier(c))
            throw Error(QStringLiteral("Invalid column name: ") + c);
    const QString statementKey = (rid ? QStringLiteral("U:") : QStringLiteral("I:")) + cols.join(QLatin1Char(','));
    auto it = statements_.find(statementKey);
    if (it == statements_.end()) {
        QStringList sets, params;
        for (int i = 0; i < cols.size(); ++i) {
            sets << QStringLiteral("[%1] = :P%2").arg(cols[i]).arg(i);
            params << QStringLiteral(":P%1").arg(i);
        }
        const QString sql = rid ? QStringLiteral("UPDATE EMPSERV SET %1 WHERE RID = :RID").arg(sets.join(QStringLiteral(", ")))
                                : QStringLiteral("INSERT INTO EMPSERV ([%1]) VALUES (%2)")
                                      .arg(cols.join(QStringLiteral("], [")), params.join(QStringLiteral(", ")));
        it = statements_.emplace(statementKey, std::make_unique<db::Query>(db_, sql)).first;
    }
    db::Query& q = *it->second;
    while (paramNames_.size() < std::size_t(cols.size()))
        paramNames_.push_back(QStringLiteral("P%1").arg(paramNames_.size()));
    for (int i = 0; i < cols.size(); ++i)
        q.bind(paramNames_[std::size_t(i)], row.value(cols[i]));
    if (rid)
        q.bind(QStringLiteral("RID"), rid);
    q.exec();
}

// ---- CareerGrossWage -----------------------------------------------------

Money CareerGrossWage(Money newSalary, const QString& fundInitial, Money percent)
{
    qint64 months = fundInitial.trimmed().toLongLong();
    if (months == 0)
        months = 12;
    // raw x months x raw / (100 x Scale) is the wage in raw units; exact in
    // 128 bits, then to cents half away from zero.
    const __int128 num = __int128(newSalary.raw()) * months * percent.raw();
    const __int128 den = __int128(100) * Money::Scale * (Money::Scale / 100);
    const __int128 mag = (num < 0 ? -num : num) * 2 + den;
    __int128 cents = mag / (2 * den);
    if (num < 0)
        cents = -cents;
    return Money::fromCents(qint64(cents));
}

// ---- CareerSnapshot ------------------------------------------------------

CareerSnapshot::CareerSnapshot(db::Database& company, EmptyPayRecords& emptyRecords)
    : db_(company), emptyRecords_(emptyRecords)
{
    for (const db::ColumnInfo& c : company.columnInfo(QStringLiteral("EMPSERV")))
        service_.insert(c.name.toUpper(), c);
    for (const db::ColumnInfo& c : company.columnInfo(QStringLiteral("EMP_PROS")))
        career_.insert(c.name.toUpper());
    const QString limit1 = company.dialect().limit(1);
    // The career table's order is EMP_CODE, PAY_EFFECTIVE_DATE, ID with
    // blank dates first.
    effectiveAt_ = std::make_unique<db::Query>(
        company, QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E AND PAY_EFFECTIVE_DATE = :D ORDER BY ID") + limit1);
    effectiveBefore_ = std::make_unique<db::Query>(
        company, QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E AND (PAY_EFFECTIVE_DATE IS NULL OR PAY_EFFECTIVE_DATE < :D) "
                                "ORDER BY CASE WHEN PAY_EFFECTIVE_DATE IS NULL THEN 0 ELSE 1 END DESC, PAY_EFFECTIVE_DATE DESC, ID DESC")
                     + limit1);
    latest_ = std::make_unique<db::Query>(
        company, QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E "
                                "ORDER BY CASE WHEN PAY_EFFECTIVE_DATE IS NULL THEN 0 ELSE 1 END DESC, PAY_EFFECTIVE_DATE DESC, ID DESC")
                     + limit1);
    // Rows at or before (date, id) in the career order, latest first, that
    // carry an increment.
    nullDated_ = std::make_unique<db::Query>(
        company, QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E AND PAY_EFFECTIVE_DATE IS NULL ORDER BY ID") + limit1);
    // Rows at or before (date, id) in the career order, latest first, that
    // carry an increment; :N = 1 when the date is blank.
    lastIncrement_ = std::make_unique<db::Query>(
        company, QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E AND INCREMENT_AMT <> 0 AND ("
                                "(:N = 1 AND PAY_EFFECTIVE_DATE IS NULL AND ID <= :I) OR (:N = 0 AND ("
                                "PAY_EFFECTIVE_DATE IS NULL OR PAY_EFFECTIVE_DATE < :D OR (PAY_EFFECTIVE_DATE = :D AND ID <= :I)))) "
                                "ORDER BY CASE WHEN PAY_EFFECTIVE_DATE IS NULL THEN 0 ELSE 1 END DESC, PAY_EFFECTIVE_DATE DESC, ID DESC")
                     + limit1);
    if (company.tableExists(QStringLiteral("EMPLOYMT")))
        employment_ = std::make_unique<db::Query>(
            company, QStringLiteral("SELECT EMP_NO,JOBLEVEL,UNIT,SERVICE_GRADE,TENURE_SERV,EXPIRY_DATE,SHIFT_WORKER,FESTIVAL_ADVANCE "
                                    "FROM EMPLOYMT WHERE EMP_NO = :E"));
    period_ = std::make_unique<db::Query>(
        company, QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P ORDER BY RID") + limit1);
}

CareerSnapshot::~CareerSnapshot() = default;

bool CareerSnapshot::serviceHas(const char* column) const { return service_.contains(key(column)); }
bool CareerSnapshot::careerHas(const char* column) const { return career_.contains(key(column)); }

void CareerSnapshot::put(ServiceRowValues& row, const QString& column, const db::Value& v) const
{
    const auto it = service_.constFind(column);
    if (it == service_.constEnd())
        return;
    switch (it.value().type) {
    case 'D': {
        const QDate d = v.isNull() ? QDate() : v.asDate();
        row.insert(column, snapshotDateSet(d) ? db::Value(d) : db::Value());
        break;
    }
    case '$':
        row.insert(column, v.isNull() ? Money() : v.asMoney());
        break;
    case 'C': {
        // Widths differ between the career and service tables: the service
        // column keeps what fits, as a record field would.
        QString s = v.isNull() ? QString() : v.asString();
        if (it.value().width > 0 && s.size() > it.value().width)
            s.truncate(it.value().width);
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        row.insert(column, s);
        break;
    }
    default:
        row.insert(column, v);
    }
}

void CareerSnapshot::copy(ServiceRowValues& row, const char* serviceColumn, const db::Record& career,
                          const char* careerColumn) const
{
    if (serviceHas(serviceColumn) && careerHas(careerColumn))
        put(row, key(serviceColumn), career.value(key(careerColumn)));
}

void CareerSnapshot::copyEmployment(const QString& empNo, ServiceRowValues& row, bool ignoreErrors)
{
    if (!serviceHas("JOBLEVEL") || !employment_)
        return;
    try {
        employment_->bind(QStringLiteral("E"), empNo);
        employment_->open();
        if (!employment_->eof())
            copyEmploymentRow(*employment_, row);
        employment_->close();
    } catch (const Error&) {
        employment_->close();
        if (!ignoreErrors)
            throw;
    }
}

void CareerSnapshot::copyEmploymentRow(const db::Record& employment, ServiceRowValues& row) const
{
    for (const char* c : {"JOBLEVEL", "UNIT", "SERVICE_GRADE", "TENURE_SERV", "EXPIRY_DATE", "SHIFT_WORKER", "FESTIVAL_ADVANCE"})
        put(row, key(c), employment.value(key(c)));
}

QStringList CareerSnapshot::ProgressionEmployeeColumns(db::Database& company)
{
    QSet<QString> has;
    for (const db::ColumnInfo& c : company.columnInfo(QStringLiteral("EMPLOYEE")))
        has.insert(c.name.toUpper());
    QStringList columns;
    for (const char* c : {"EMP_NO", "PAY_GROUP", "FUND_INITIAL", "DOB", "HIRED_DATE", "TERMINATION_DATE", "LAST_PAYMENT_DATE",
                          "INC_DATE", "IS_SOCSO_OLD", "FUND_LEVY", "PR_APPROVE_DATE"})
        if (has.contains(key(c)))
            columns << key(c);
    return columns;
}

void CareerSnapshot::copyOrganisation(ServiceRowValues& row, const db::Record& career) const
{
    for (const char* c : {"CATEGORY", "OCCUPATION", "SECTION", "DEPARTMENT", "COST_CENTRE", "GRADE"})
        copy(row, c, career, c);
}

// The salary change of a career row and its dates, as every snapshot shows them.
void CareerSnapshot::copySalaryChange(ServiceRowValues& row, const db::Record& career) const
{
    copy(row, "OLD_SALARY", career, "OLD_SALARY");
    copy(row, "INCREMENT_SALARY", career, "INCREMENT_AMT");
    copy(row, "NEW_SALARY", career, "NEW_SALARY");
    copy(row, "EFFECTIVE_DATE", career, "PROGRESSION_DATE");
    copy(row, "PAYMENT_DATE", career, "PAY_EFFECTIVE_DATE");
}

void CareerSnapshot::copyVariablePay(ServiceRowValues& row, const db::Record& career) const
{
    copy(row, "NVCAMT", career, "NVC");
    for (const char* c : {"ANNUALINC", "AIPERCENT", "NVCPERCENT", "NVCACCUM", "NVCMAX"})
        copy(row, c, career, c);
}

void CareerSnapshot::copyPreviousValues(ServiceRowValues& row, const db::Record& career) const
{
    if (!serviceHas("OLD_CATEGORY"))
        return;
    for (const char* c : {"OLD_CATEGORY", "OLD_DEPARTMENT", "OLD_OCCUPATION", "OLD_SECTION", "OLD_COMPANY", "OLD_COST_CENTRE",
                          "OLD_JOBGRADE", "OLD_GRADE", "OLD_PROGRESSION", "OLD_SCALE"})
        copy(row, c, career, c);
}

void CareerSnapshot::copySupervisors(ServiceRowValues& row, const db::Record& career) const
{
    if (!serviceHas("SUPVR_CODE") || !careerHas("CLASSIFICATION_CODE") || !careerHas("SUPERVISOR_CODE"))
        return;
    copy(row, "SUPVR_CODE", career, "SUPERVISOR_CODE");
    copy(row, "SUPVR_CODE2", career, "SUPERVISOR_CODE2");
    copy(row, "SUPVR_CODE3", career, "SUPERVISOR_CODE3");
    copy(row, "SUPVR_STIN", career, "STIN");
    copy(row, "SUPVR_STIN2", career, "STIN2");
    copy(row, "SUPVR_STIN3", career, "STIN3");
    copy(row, "CLASSIFICATION_CODE", career, "CLASSIFICATION_CODE");
}

void CareerSnapshot::copyServiceDates(ServiceRowValues& row, const db::Record& career) const
{
    // put() turns a zero date into an empty one.
    copy(row, "END_DATE", career, "END_DATE");
    copy(row, "START_DATE", career, "START_DATE");
}

Money CareerSnapshot::grossWage(const db::Record& employee, const db::Record& career) const
{
    return CareerGrossWage(career.money(QStringLiteral("NEW_SALARY")), employee.text(QStringLiteral("FUND_INITIAL")),
                           careerHas("PERCENT") ? career.money(QStringLiteral("PERCENT")) : Money());
}

void CareerSnapshot::ApplyCareerProgression(const db::Record& employee, const db::Record& career, const CareerPeriod& at,
                                            ui::Prompt& prompt, const db::Record* employment,
                                            std::optional<qint64> serviceRid)
{
    const QString empNo = employee.text(QStringLiteral("EMP_NO"));
    if (!writer_)
        writer_ = std::make_unique<ServiceRowWriter>(db_);
    ServiceRowWriter& writer = *writer_;
    ServiceRowValues row;
    const qint64 rid = serviceRid ? *serviceRid : writer.find(empNo, at.userId, row);
    row.clear();
    row.insert(QStringLiteral("USERID"), at.userId);
    row.insert(QStringLiteral("EMP_NO"), empNo);

    copy(row, "OLD_SALARY", career, "OLD_SALARY");
    copy(row, "INCREMENT_SALARY", career, "INCREMENT_AMT");
    copy(row, "NEW_SALARY", career, "NEW_SALARY");

    copy(row, "JOB_GRADE", career, "JOBGRADE");
    if (!employment)
        copyEmployment(empNo, row, false);
    else if (serviceHas("JOBLEVEL") && employment_)
        copyEmploymentRow(*employment, row);
    copy(row, "JOBLEVEL", career, "JOBLEVEL");

    copy(row, "EFFECTIVE_DATE", career, "PROGRESSION_DATE");
    copy(row, "PAYMENT_DATE", career, "PAY_EFFECTIVE_DATE");
    copyOrganisation(row, career);
    copy(row, "FCURR_CODE", career, "FCURR_CODE");
    copyVariablePay(row, career);
    for (const char* c : {"SVC", "PERCENT"})
        copy(row, c, career, c);
    copy(row, "COMPANY", career, "COMPANY");
    copy(row, "COMPANY_CD", career, "COMPANY");
    copy(row, "OLD_DIVISION", career, "OLD_DIVISION");
    copy(row, "DIVISION", career, "DIVISION");
    copyServiceDates(row, career);
    copyPreviousValues(row, career);

    put(row, QStringLiteral("AGE"), ServiceYearsAtPeriod(at.period, employee.date(QStringLiteral("DOB"))));
    const double years = LeaveServiceYears(QString(), at.period, QString(), false, employee, at.cutOffDay, CustomerProfile());
    put(row, QStringLiteral("LEN_OF_SVS_YRS"), RoundDec(2, years));
    put(row, QStringLiteral("LEN_OF_SVS_MTH"), qint64(RoundHalfAway(years * 12)));
    if (!payGroupPeriods_)
        payGroupPeriods_ = std::make_unique<PayGroupPeriods>(db_);
    put(row, QStringLiteral("EMP_STATUS"),
        CpfEmployeeStatus(*payGroupPeriods_, db_, employee, at.period, QString(), prompt, &emptyRecords_));

    if (serviceHas("GROSS_WAGE"))
        put(row, QStringLiteral("GROSS_WAGE"), grossWage(employee, career));

    if (serviceHas("LAST_SALARY")) {
        copy(row, "CODE", career, "CODE");
        const QString group = employee.text(QStringLiteral("PAY_GROUP"));
        // Pay groups are few: each one's period start is read once.
        const QString periodKey = group + QLatin1Char('\x1f') + at.period;
        auto cached = periodStarts_.constFind(periodKey);
        if (cached == periodStarts_.constEnd()) {
            std::optional<QDate> start;
            period_->bind(QStringLiteral("G"), group);
            period_->bind(QStringLiteral("P"), at.period);
            period_->open();
            if (!period_->eof())
                start = period_->date(QStringLiteral("START_DATE"));
            period_->close();
            cached = periodStarts_.insert(periodKey, start);
        }
        QDate periodStart;
        if (!cached.value())
            prompt.info(QStringLiteral("Unable to locate paygroup : ") + group);
        else
            periodStart = *cached.value();
        const QDate paid = career.date(QStringLiteral("PAY_EFFECTIVE_DATE"));
        const bool startsAfterPayment = snapshotDateSet(periodStart) && periodStart > (paid.isValid() ? paid : kDayZero);
        if (startsAfterPayment) {
            put(row, QStringLiteral("LAST_SALARY"), row.value(QStringLiteral("NEW_SALARY")));
            put(row, QStringLiteral("LAST_INCREMENT"), Money());
        } else {
            put(row, QStringLiteral("LAST_SALARY"), row.value(QStringLiteral("OLD_SALARY")));
            put(row, QStringLiteral("LAST_INCREMENT"), row.value(QStringLiteral("INCREMENT_SALARY")));
        }
    }
    copySupervisors(row, career);
    writer.post(rid, row);
}

void CareerSnapshot::RefreshServiceRowCareer(const db::Record& employee, const CareerPeriod& at, ServiceRowValues& row)
{
    const QString empNo = employee.text(QStringLiteral("EMP_NO"));
    if (at.copiesLatestCareer) {
        CopyLatestCareer(empNo, row);
        return;
    }
    // Pay groups are few: each one's period is looked up once per run.
    const QString group = employee.text(QStringLiteral("PAY_GROUP"));
    const QString periodKey = group + QLatin1Char('\x1f') + at.period + QLatin1Char('\x1f') + at.cycle;
    auto cached = periods_.constFind(periodKey);
    if (cached == periods_.constEnd()) {
        std::optional<Dates> dates;
        if (const auto found = FindPayGroupPeriod(db_, group, at.period, at.cycle))
            dates = Dates{found->start, found->end, found->mid};
        cached = periods_.insert(periodKey, dates);
    }
    if (cached.value())
        lastDates_ = *cached.value();

    // In force at the period's end: the first record (lowest ID) dated on
    // that day, else the latest one dated before it.
    db::Query* q = nullptr;
    const QDate end = snapshotDateSet(lastDates_.end) ? lastDates_.end : QDate();
    if (end.isValid()) {
        effectiveAt_->bind(QStringLiteral("E"), empNo);
        effectiveAt_->bind(QStringLiteral("D"), end);
        effectiveAt_->open();
        if (!effectiveAt_->eof())
            q = effectiveAt_.get();
        else
            effectiveAt_->close();
    }
    if (!q) {
        // A zero end date: only records without a date are not after it,
        // and the walk stops on the first of them.
        db::Query& before = end.isValid() ? *effectiveBefore_ : *nullDated_;
        before.bind(QStringLiteral("E"), empNo);
        if (end.isValid())
            before.bind(QStringLiteral("D"), end);
        before.open();
        if (!before.eof())
            q = &before;
        else
            before.close();
    }
    if (!q)
        return;
    struct Close {
        db::Query* q;
        ~Close() { q->close(); }
    } close{q};
    applyEffective(employee, *q, at, row);
}

void CareerSnapshot::applyEffective(const db::Record& employee, const db::Record& career, const CareerPeriod& at,
                                    ServiceRowValues& row)
{
    const QString empNo = employee.text(QStringLiteral("EMP_NO"));
    copyEmployment(empNo, row, true);
    copy(row, "JOB_GRADE", career, "JOBGRADE");
    copy(row, "JOBLEVEL", career, "JOBLEVEL");
    copyOrganisation(row, career);
    copyVariablePay(row, career);
    copy(row, "FCURR_CODE", career, "FCURR_CODE");
    for (const char* c : {"SVC", "GRADE", "PERCENT"})
        copy(row, c, career, c);
    copyServiceDates(row, career);
    copy(row, "COMPANY", career, "COMPANY");
    copy(row, "COMPANY_CD", career, "COMPANY");
    copySalaryChange(row, career);
    copy(row, "CODE", career, "CODE");
    if (serviceHas("GROSS_WAGE"))
        put(row, QStringLiteral("GROSS_WAGE"), grossWage(employee, career));
    copy(row, "OLD_DIVISION", career, "OLD_DIVISION");
    copy(row, "DIVISION", career, "DIVISION");
    copyPreviousValues(row, career);
    copySupervisors(row, career);

    if (serviceHas("ORI_HD_MTH")) {
        QDate hired = employee.date(QStringLiteral("ORIGINAL_HIRED_DATE"));
        if (!snapshotDateSet(hired))
            hired = employee.date(QStringLiteral("HIRED_DATE"));
        if (!hired.isValid())
            hired = kDayZero;
        const int year = at.period.left(4).toInt(), month = at.period.mid(4, 2).toInt();
        qint64 months = (year * 12 + month) - (hired.year() * 12 + hired.month());
        if (!(at.cutOffDay > 0 && at.cutOffDay < hired.day()))
            ++months;
        put(row, QStringLiteral("ORI_HD_MTH"), months);
        put(row, QStringLiteral("ORI_HD_YR"), Money::fromUnits(months).div(qint64(12), 2));
    }

    if (serviceHas("LAST_SALARY")) {
        const QDate paid = career.date(QStringLiteral("PAY_EFFECTIVE_DATE"));
        lastIncrement_->bind(QStringLiteral("E"), empNo);
        lastIncrement_->bind(QStringLiteral("N"), snapshotDateSet(paid) ? 0 : 1);
        lastIncrement_->bind(QStringLiteral("D"), snapshotDateSet(paid) ? paid : QDate(1, 1, 1));
        lastIncrement_->bind(QStringLiteral("I"), career.integer(QStringLiteral("ID")));
        lastIncrement_->open();
        if (!lastIncrement_->eof()) {
            const db::Query& inc = *lastIncrement_;
            copy(row, "CODE", inc, "CODE");
            put(row, QStringLiteral("LAST_SALARY"), inc.value(QStringLiteral("OLD_SALARY")));
            put(row, QStringLiteral("LAST_INCREMENT"), inc.value(QStringLiteral("INCREMENT_AMT")));
            put(row, QStringLiteral("EFFECTIVE_DATE"), inc.value(QStringLiteral("PROGRESSION_DATE")));
            put(row, QStringLiteral("PAYMENT_DATE"), inc.value(QStringLiteral("PAY_EFFECTIVE_DATE")));
        }
        lastIncrement_->close();
    }
}

void CareerSnapshot::copyLast(const db::Record& career, ServiceRowValues& row) const
{
    copyOrganisation(row, career);   // GRADE included
    copyVariablePay(row, career);
    copy(row, "FCURR_CODE", career, "FCURR_CODE");
    copy(row, "COMPANY", career, "COMPANY");
    copySalaryChange(row, career);
    for (const char* c : {"DEPARTMENT", "COST_CENTRE"})
        if (serviceHas(c) && row.value(key(c)).asString().trimmed().isEmpty())
            row.insert(key(c), QStringLiteral("NONE"));
}

void CareerSnapshot::CopyLatestCareer(const QString& empNo, ServiceRowValues& row)
{
    latest_->bind(QStringLiteral("E"), empNo);
    latest_->open();
    struct Close {
        db::Query* q;
        ~Close() { q->close(); }
    } close{latest_.get()};
    if (!latest_->eof())
        copyLast(*latest_, row);
}

} // namespace velto::common
