#include "employee/global_change_work.h"

#include "common/audit/career_snapshot.h"
#include "common/customer_variants.h"
#include "common/values/rounding.h"
#include "employee/employee_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

#include <QSet>

namespace velto::employee {

// ----- Career codes and MVC
void GlobalChangeRun::Impl::syncEmployeeCodesFromCareer(const QString& empNo)
{
    if (def.operation != QLatin1String("Delete"))
        return;
    auto last = lastCareer(empNo);
    if (!last || !employeeRow(empNo))
        return;
    setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo,
               Row{{QStringLiteral("DEPARTMENT_CODE"), last->value(QStringLiteral("DEPARTMENT"))},
                   {QStringLiteral("OCCUPATION_CODE"), last->value(QStringLiteral("OCCUPATION"))},
                   {QStringLiteral("SECTION_CODE"), last->value(QStringLiteral("SECTION"))},
                   {QStringLiteral("CATEGORY_CODE"), last->value(QStringLiteral("CATEGORY"))},
                   {QStringLiteral("JOB_GRADE_CODE"), last->value(QStringLiteral("JOBGRADE"))},
                   {QStringLiteral("COST_CENTRE_CODE"), last->value(QStringLiteral("COST_CENTRE"))}});
}

std::pair<QString, QString> GlobalChangeRun::Impl::mvcSettings()
{
    if (!mvcCache) {
        auto p = gcFetch(db, QStringLiteral("SELECT MVC, NVCROUND FROM PAYPARA1 WHERE [YEAR] = :Y"), {{QStringLiteral("Y"), year}});
        mvcCache = p ? std::pair{p->value(QStringLiteral("MVC")).asString().trimmed(), p->value(QStringLiteral("NVCROUND")).asString().trimmed()}
                     : std::pair<QString, QString>{};
    }
    return *mvcCache;
}

std::optional<GcRow> GlobalChangeRun::Impl::workLine(const QString& empNo)
{
    if (!workLines) {
        workLines.emplace();
        db::Query q(db, QStringLiteral("SELECT EMP_NO, INCREMENT_AMT, AMT1, QUANTUM FROM WKEMPL WHERE USERID = :U"));
        q.bind(QStringLiteral("U"), s.user.userId);
        for (q.open(); !q.eof(); q.next())
            workLines->insert(q.text(QStringLiteral("EMP_NO")).trimmed(), gcReadRow(q));
    }
    auto it = workLines->find(empNo);
    if (it == workLines->end())
        return std::nullopt;
    return *it;
}

Money GlobalChangeRun::Impl::roundNvc(const QString& code, Money x, bool wholeAllowed)
{
    if (code == QLatin1String("1"))
        return common::RoundUpToHalf(x);
    if (code == QLatin1String("3"))
        return common::RoundHalfUpMinOne(x);
    if (code == QLatin1String("4") && wholeAllowed)
        return common::RoundUpWhole(x);
    return common::RoundDec(2, x);
}

void GlobalChangeRun::Impl::computeCareerNvc(Row& r)
{
    const auto [mvc, round] = mvcSettings();
    const Money pct = r.value(QStringLiteral("NVCPERCENT")).asMoney();
    const Money oldSalary = r.value(QStringLiteral("OLD_SALARY")).asMoney();
    const Money newSalary = r.value(QStringLiteral("NEW_SALARY")).asMoney();
    const bool negative = r.value(QStringLiteral("INCREMENT_AMT")).asMoney().isNegative();
    if (mvc == QLatin1String("2") || mvc == QLatin1String("4"))
        r.insert(QStringLiteral("NVC"), roundNvc(round, exactPercent(oldSalary, pct), true));
    else if (mvc == QLatin1String("1") || mvc == QLatin1String("3"))
        r.insert(QStringLiteral("NVC"), roundNvc(round, exactPercent(negative ? oldSalary : newSalary, pct), !negative));
}

Money GlobalChangeRun::Impl::exactPercent(Money amount, Money percent)
{
    const __int128 product = __int128(amount.raw()) * __int128(percent.raw());
    const __int128 unit = __int128(1000000);   // 10^4 (scale) x 100
    __int128 raw = product / unit;
    const __int128 rest = product % unit;
    if (rest * 2 >= unit)
        ++raw;
    else if (rest * 2 <= -unit)
        --raw;
    gcCheckRange(raw);
    return Money::fromRaw(qint64(raw));
}

void GlobalChangeRun::Impl::recalcMvcAccumulation(const QString& empNo)
{
    const auto [mvc, round] = mvcSettings();
    if (mvc != QLatin1String("1") && mvc != QLatin1String("2") && mvc != QLatin1String("3") && mvc != QLatin1String("4"))
        return;
    QList<Row> rows;
    {
        db::Query q(db, QStringLiteral("SELECT RID, NVC, NVCPERCENT, OLD_SALARY, NEW_SALARY, INCREMENT_AMT FROM EMP_PROS "
                                       "WHERE EMP_CODE = :E ORDER BY PAY_EFFECTIVE_DATE, ID"));
        q.bind(QStringLiteral("E"), empNo);
        for (q.open(); !q.eof(); q.next())
            rows.append(gcReadRow(q));
    }
    Money p, m;
    for (const Row& r : rows) {
        Row set;
        const Money nvc = r.value(QStringLiteral("NVC")).asMoney();
        const Money pct = r.value(QStringLiteral("NVCPERCENT")).asMoney();
        if (round == QLatin1String("1") || round == QLatin1String("3")) {
            m += nvc;
            p += pct;
            set.insert(QStringLiteral("NVCACCUM"), m);
        } else {
            p += pct;
            if (mvc == QLatin1String("2") || mvc == QLatin1String("4")) {
                m += nvc;
                set.insert(QStringLiteral("NVCACCUM"), m);
            } else {
                m += pct;
                const bool negative = r.value(QStringLiteral("INCREMENT_AMT")).asMoney().isNegative();
                const Money base = (negative ? r.value(QStringLiteral("OLD_SALARY")) : r.value(QStringLiteral("NEW_SALARY"))).asMoney();
                const Money accum = exactPercent(base, m);
                set.insert(QStringLiteral("NVCACCUM"),
                           round == QLatin1String("4") ? common::RoundHalfAway(accum) : common::RoundDec(2, accum));
            }
        }
        set.insert(QStringLiteral("NVCMAX"), p);
        setById(QStringLiteral("EMP_PROS"), r.value(QStringLiteral("RID")).asInt(), set);
    }
}

void GlobalChangeRun::Impl::deleteLastCareerRecord(const QString& empNo)
{
    auto last = lastCareer(empNo);
    if (!last)
        return;
    db::Query::run(db, QStringLiteral("DELETE FROM EMP_PROS WHERE RID = :R"),
                   {{QStringLiteral("R"), last->value(QStringLiteral("RID"))}});
    syncEmployeeCodesFromCareer(empNo);
    recalcMvcAccumulation(empNo);
}

Money GlobalChangeRun::Impl::incrementAllowanceAmount(const QString& empNo)
{
    if (def.incrementAllowance.trimmed().isEmpty())
        return Money();
    auto r = gcFetch(db, QStringLiteral("SELECT AMT FROM EMP_ALW WHERE EMP_NO = :E AND ALLOW_CODE = :C ORDER BY ID") + db.dialect().limit(1),
                     {{QStringLiteral("E"), empNo}, {QStringLiteral("C"), def.incrementAllowance.trimmed().toUpper()}});
    return r ? r->value(QStringLiteral("AMT")).asMoney() : Money();
}

void GlobalChangeRun::Impl::insertCareer(const Row& r)
{
    IncrementStatements& st = increment_;
    if (st.params.isEmpty())
        for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("EMP_PROS")))
            if (c.name == QLatin1String("ID"))
                st.numbersId = db.hasLastInsertRid() && c.type == '+';
            else if (c.name != QLatin1String("RID")) {
                st.columns << c;
                st.params << QStringLiteral("V_") + c.name;
            }
    std::vector<bool> filled(std::size_t(st.columns.size()));
    for (qsizetype i = 0; i < st.columns.size(); ++i)
        filled[std::size_t(i)] = r.contains(st.columns[i].name);
    std::unique_ptr<db::Query>& ins = st.inserts[filled];
    if (!ins) {
        QStringList cols, params;
        for (qsizetype i = 0; i < st.columns.size(); ++i)
            if (filled[std::size_t(i)]) {
                cols << QStringLiteral("[%1]").arg(st.columns[i].name);
                params << QLatin1Char(':') + st.params[i];
            }
        if (st.numbersId) {
            cols << QStringLiteral("[ID]");
            params << QStringLiteral("(SELECT COALESCE(MAX(ID), 0) + 1 FROM EMP_PROS)");
        }
        ins = std::make_unique<db::Query>(
            db, QStringLiteral("INSERT INTO EMP_PROS (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    }
    for (qsizetype i = 0; i < st.columns.size(); ++i)
        if (filled[std::size_t(i)])
            ins->bind(st.params[i], r.value(st.columns[i].name));
    ins->exec();
}

// ----- ApplyIncrement
void GlobalChangeRun::Impl::applyIncrement(const QString& empNo, bool workList)
{
    // The last career row with the employee's organisation codes beside
    // it (GC_ columns), in one read.
    if (!increment_.lastCareer)
        increment_.lastCareer = std::make_unique<db::Query>(
            db, QStringLiteral("SELECT p.*, e.EMP_NO AS GC_EMP_NO, e.DEPARTMENT_CODE AS GC_DEPARTMENT, e.OCCUPATION_CODE AS "
                               "GC_OCCUPATION, e.SECTION_CODE AS GC_SECTION, e.CATEGORY_CODE AS GC_CATEGORY, "
                               "e.COST_CENTRE_CODE AS GC_COST_CENTRE, e.JOB_GRADE_CODE AS GC_JOBGRADE FROM EMP_PROS p "
                               "LEFT JOIN EMPLOYEE e ON e.EMP_NO = p.EMP_CODE WHERE p.EMP_CODE = :E ORDER BY CASE WHEN "
                               "p.PAY_EFFECTIVE_DATE IS NULL THEN 0 ELSE 1 END DESC, p.PAY_EFFECTIVE_DATE DESC, p.ID DESC")
                    + db.dialect().limit(1));
    std::optional<Row> last;
    {
        db::Query& q = *increment_.lastCareer;
        q.bind(QStringLiteral("E"), empNo);
        q.open();
        if (!q.eof())
            last = gcReadRow(q);
        q.close();
    }
    if (!last)
        return;
    const QDate lastEffective = last->value(QStringLiteral("PAY_EFFECTIVE_DATE")).asDate();
    if (def.effectiveDate.isValid() && lastEffective.isValid() && def.effectiveDate < lastEffective)
        prompt.info(QStringLiteral("Employee# ") + empNo
                    + QStringLiteral(" last record's Pay effective date greater than the current pay effective date!"));
    const Money oldSalary = last->value(QStringLiteral("NEW_SALARY")).asMoney();
    const Money allowance = incrementAllowanceAmount(empNo);
    Money increment;
    Money quantum = def.quantum;
    if (workList) {
        auto line = workLine(empNo);
        if (!line)
            return;
        const Money amt = line->value(QStringLiteral("INCREMENT_AMT")).asMoney();
        const Money pct = line->value(QStringLiteral("AMT1")).asMoney();
        quantum = line->value(QStringLiteral("QUANTUM")).asMoney();
        if (amt.isZero() && pct.isZero() && quantum.isZero())
            return;
        if (!amt.isZero())
            increment = amt + allowance + quantum;
        else
            increment = PercentIncrement(allowance + oldSalary, pct, def.roundToHalf, quantum);
    } else if (entry->field == QLatin1String("INCREMENT_PERCENT")) {
        increment = PercentIncrement(allowance + oldSalary, typed(QStringLiteral("EMP_PROS"), QStringLiteral("NVCPERCENT"), def.value).asMoney(),
                                     def.roundToHalf, quantum);
    } else {
        increment = typed(QStringLiteral("EMP_PROS"), QStringLiteral("INCREMENT_AMT"), def.value).asMoney() + allowance + quantum;
    }
    const Money newSalary = oldSalary + increment;
    if (workList && increment.isZero())
        return;

    // CopyLastCareerRecord, then FillIncrementCareerRecord.
    Row r = *last;
    for (const char* c : {"RID", "ID", "REV_NEW_SALARY", "INCRE_REVIEW_DATE", "NEXT_INCR_PAY", "REASONS", "REMARKS"})
        r.remove(QLatin1String(c));
    const bool emp = !last->value(QStringLiteral("GC_EMP_NO")).isNull();
    r.insert(QStringLiteral("EMP_CODE"), empNo);
    r.insert(QStringLiteral("CODE"), def.progressionCode.trimmed().isEmpty() ? QStringLiteral("NONE") : def.progressionCode.trimmed());
    for (const char* career : {"DEPARTMENT", "OCCUPATION", "SECTION", "CATEGORY", "COST_CENTRE", "JOBGRADE"}) {
        const QString from = QStringLiteral("GC_") + QLatin1String(career);
        if (emp)
            r.insert(QLatin1String(career), last->value(from));
        r.remove(from);
    }
    r.remove(QStringLiteral("GC_EMP_NO"));
    r.insert(QStringLiteral("OLD_SALARY"), oldSalary);
    r.insert(QStringLiteral("NEW_SALARY"), newSalary);
    r.insert(QStringLiteral("INCREMENT_AMT"), increment);
    r.insert(QStringLiteral("PROGRESSION_DATE"), def.effectiveDate);
    r.insert(QStringLiteral("PAY_EFFECTIVE_DATE"), def.paidDate);
    r.insert(QStringLiteral("NVCPERCENT"), workList ? def.mvcPercentage : def.mvc);
    if (r.value(QStringLiteral("SALTYPE")).asString().trimmed().isEmpty())
        r.insert(QStringLiteral("SALTYPE"), QStringLiteral("M"));
    if (r.value(QStringLiteral("PERCENT")).isNull() || r.value(QStringLiteral("PERCENT")).asMoney().isZero())
        r.insert(QStringLiteral("PERCENT"), Money::fromUnits(100));
    if (!quantum.isZero())
        r.insert(QStringLiteral("REMARKS"), QStringLiteral("Increment Quantum : ") + quantum.toString(2));
    if (!oldSalary.isZero()) {
        const __int128 num = __int128(increment.raw()) * 10000;   // percent at 2 decimals, in hundredths
        __int128 hundredths = num / oldSalary.raw();
        const __int128 rest = num % oldSalary.raw();
        if (rest * 2 >= oldSalary.raw())
            ++hundredths;
        else if (rest * 2 <= -oldSalary.raw())
            --hundredths;
        r.insert(QStringLiteral("AIPERCENT"), Money::fromCents(qint64(hundredths)));
    }
    r.insert(QStringLiteral("ANNUALINC"), increment);
    computeCareerNvc(r);

    if (keepsLastUpdate(QStringLiteral("EMP_PROS")))
        recordLastUpdate(QStringLiteral("EMP_PROS"), Row(), r, true);
    insertCareer(r);

    if (run.emptyRecords_ && emp) {
        // The four reads go to the server in one exchange, the new
        // career row's insert with them: the employment row and the
        // employee's columns the snapshot needs, the new career row
        // whole, as the snapshot takes it, and the user's service row.
        if (!increment_.employed) {
            QStringList employment{QStringLiteral("EMP_NO")};
            QSet<QString> has;
            for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("EMPLOYMT")))
                has.insert(c.name.toUpper());
            for (const char* c : {"JOBLEVEL", "UNIT", "SERVICE_GRADE", "TENURE_SERV", "EXPIRY_DATE", "SHIFT_WORKER", "FESTIVAL_ADVANCE"})
                if (has.contains(QLatin1String(c)))
                    employment << QLatin1String(c);
            increment_.employed = std::make_unique<db::Query>(
                db, QStringLiteral("SELECT %1 FROM EMPLOYMT WHERE EMP_NO = :E").arg(employment.join(QStringLiteral(", "))));
            increment_.employee = std::make_unique<db::Query>(
                db, QStringLiteral("SELECT %1 FROM EMPLOYEE WHERE EMP_NO = :E")
                        .arg(common::CareerSnapshot::ProgressionEmployeeColumns(db).join(QStringLiteral(", "))));
            increment_.newCareer = std::make_unique<db::Query>(
                db, QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E ORDER BY ID DESC") + db.dialect().limit(1));
            increment_.serviceRow = std::make_unique<db::Query>(db, QStringLiteral("SELECT RID FROM EMPSERV WHERE EMP_NO = :E AND USERID = :U"));
        }
        db::Query& employed = *increment_.employed;
        db::Query& e = *increment_.employee;
        db::Query& c = *increment_.newCareer;
        db::Query& service = *increment_.serviceRow;
        for (db::Query* q : {&employed, &e, &c, &service})
            q->bind(QStringLiteral("E"), empNo);
        service.bind(QStringLiteral("U"), s.user.userId);
        db::Query::openTogether({&employed, &e, &c, &service});
        const qint64 serviceRid = service.eof() ? 0 : service.value(0).asInt();
        service.close();
        const bool hasEmployment = !employed.eof() && !employed.value(0).isNull();
        if (hasEmployment) {
            if (!run.snapshot_)
                run.snapshot_ = std::make_unique<common::CareerSnapshot>(db, *run.emptyRecords_);
            run.snapshot_->ApplyCareerProgression(
                e, c, common::CareerPeriod{s.user.userId, s.period.editPeriod, s.period.editCycle, common::Variants::of(s.customer).careerFromLatestRecord, 0}, prompt,
                &employed, serviceRid);
        }
        employed.close();
        e.close();
        c.close();
    }
    syncEmployeeCodesFromCareer(empNo);
    recalcMvcAccumulation(empNo);
}

} // namespace velto::employee
