#include "employee/internal_transfers.h"

#include "common/audit/audit.h"
#include "employee/approval_flows.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/money.h"
#include "platform/ui/progress.h"
#include "setup/cost_breakdown.h"

#include <QHash>

namespace velto::employee {

namespace {

TransferRow transferOf(db::Query& q)
{
    TransferRow r;
    r.empNo = q.text(QStringLiteral("EMP_NO")).trimmed();
    r.effectiveDate = q.date(QStringLiteral("EFFECTIVE_DATE"));
    r.location = q.text(QStringLiteral("LOCATION")).trimmed();
    r.division = q.text(QStringLiteral("DIVISION")).trimmed();
    r.department = q.text(QStringLiteral("DEPARTMENT")).trimmed();
    r.costCentre = q.text(QStringLiteral("COST_CENTRE")).trimmed();
    r.branch = q.text(QStringLiteral("BRANCH")).trimmed();
    r.section = q.text(QStringLiteral("SECTION")).trimmed();
    r.payGroup = q.text(QStringLiteral("PAY_GROUP")).trimmed();
    r.supervisor1 = q.text(QStringLiteral("SUPERVISOR_CODE")).trimmed();
    r.supervisor2 = q.text(QStringLiteral("SUPERVISOR_CODE2")).trimmed();
    r.supervisor3 = q.text(QStringLiteral("SUPERVISOR_CODE3")).trimmed();
    r.standIn1 = q.text(QStringLiteral("STIN")).trimmed();
    r.standIn2 = q.text(QStringLiteral("STIN2")).trimmed();
    r.standIn3 = q.text(QStringLiteral("STIN3")).trimmed();
    r.remarks = q.text(QStringLiteral("REMARKS"));
    r.trfPeriod = q.text(QStringLiteral("TRF_PERIOD")).trimmed();
    r.status = q.text(QStringLiteral("TRANSFER_STATUS")).trimmed();
    return r;
}

QDate monthEndOf(const QString& period)
{
    const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    return first.addMonths(1).addDays(-1);
}

} // namespace

InternalTransfers::InternalTransfers(db::Database& db, const EmployeeFormContext& ctx)
    : db_(db)
    , ctx_(ctx)
{
}

QList<TransferRow> InternalTransfers::transfers(const QString& empNo)
{
    QList<TransferRow> out;
    db::Query q(db_, QStringLiteral("SELECT * FROM TRANSFER WHERE EMP_NO = :E ORDER BY EFFECTIVE_DATE DESC"));
    q.bind(QStringLiteral("E"), empNo);
    for (q.open(); !q.eof(); q.next())
        out.append(transferOf(q));
    return out;
}

TransferRow InternalTransfers::newTransfer(const QString& empNo, QDate today)
{
    TransferRow r;
    const QList<TransferRow> existing = transfers(empNo);
    if (!existing.isEmpty()) {
        const TransferRow& newest = existing.first();
        r.supervisor1 = newest.supervisor1;
        r.supervisor2 = newest.supervisor2;
        r.supervisor3 = newest.supervisor3;
        r.standIn1 = newest.standIn1;
        r.standIn2 = newest.standIn2;
        r.standIn3 = newest.standIn3;
    }
    r.empNo = empNo;
    r.effectiveDate = today;
    db::Query e(db_, QStringLiteral("SELECT BRANCH_CODE, DEPARTMENT_CODE, LOCATION_CODE, COST_CENTRE_CODE, DIVISION_CODE, "
                                    "PAY_GROUP, SECTION_CODE FROM EMPLOYEE WHERE EMP_NO = :E"));
    e.bind(QStringLiteral("E"), empNo);
    e.open();
    if (!e.eof()) {
        r.branch = e.text(QStringLiteral("BRANCH_CODE")).trimmed();
        r.department = e.text(QStringLiteral("DEPARTMENT_CODE")).trimmed();
        r.location = e.text(QStringLiteral("LOCATION_CODE")).trimmed();
        r.costCentre = e.text(QStringLiteral("COST_CENTRE_CODE")).trimmed();
        r.division = e.text(QStringLiteral("DIVISION_CODE")).trimmed();
        r.payGroup = e.text(QStringLiteral("PAY_GROUP")).trimmed();
        r.section = e.text(QStringLiteral("SECTION_CODE")).trimmed();
    }
    return r;
}

void InternalTransfers::saveTransfer(const TransferRow& r)
{
    if (r.empNo.isEmpty() || !r.effectiveDate.isValid())
        throw InputError(QStringLiteral("Invalid transfer: employee and effective date are required!"));
    db::Transaction t(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM TRANSFER WHERE EMP_NO = :E AND EFFECTIVE_DATE = :D"),
                   {{QStringLiteral("E"), r.empNo}, {QStringLiteral("D"), r.effectiveDate}});
    db::Query ins(db_, QStringLiteral("INSERT INTO TRANSFER (EMP_NO, EFFECTIVE_DATE, LOCATION, DIVISION, DEPARTMENT, COST_CENTRE, "
                                      "BRANCH, SECTION, PAY_GROUP, REMARKS, SUPERVISOR_CODE, SUPERVISOR_CODE2, SUPERVISOR_CODE3, "
                                      "STIN, STIN2, STIN3, TRF_PERIOD, TRANSFER_STATUS) VALUES (:E, :D, :LOC, :DIV, :DEP, :CST, "
                                      ":BRH, :SEC, :PG, :REM, :S1, :S2, :S3, :T1, :T2, :T3, :TP, :ST)"));
    ins.bind(QStringLiteral("E"), r.empNo).bind(QStringLiteral("D"), r.effectiveDate).bind(QStringLiteral("LOC"), r.location);
    ins.bind(QStringLiteral("DIV"), r.division).bind(QStringLiteral("DEP"), r.department).bind(QStringLiteral("CST"), r.costCentre);
    ins.bind(QStringLiteral("BRH"), r.branch).bind(QStringLiteral("SEC"), r.section).bind(QStringLiteral("PG"), r.payGroup);
    ins.bind(QStringLiteral("REM"), r.remarks).bind(QStringLiteral("S1"), r.supervisor1).bind(QStringLiteral("S2"), r.supervisor2);
    ins.bind(QStringLiteral("S3"), r.supervisor3).bind(QStringLiteral("T1"), r.standIn1).bind(QStringLiteral("T2"), r.standIn2);
    ins.bind(QStringLiteral("T3"), r.standIn3).bind(QStringLiteral("TP"), r.trfPeriod).bind(QStringLiteral("ST"), r.status);
    ins.exec();
    // The leave approvers follow the transfer's supervisors and stand-ins.
    if (common::GetCustomSetting(db_, QStringLiteral("TMS"), QStringLiteral("TRANSFER_CFG_APPROVAL")) != QLatin1String("N")
        && common::GetCustomSetting(db_, QStringLiteral("ELEAVE"), QStringLiteral("CFG_APPROVAL")) == QLatin1String("Y")) {
        SetApprover(db_, r.empNo, r.supervisor1, r.standIn1, 1, QStringLiteral("Leave"), QStringLiteral("leave"));
        SetApprover(db_, r.empNo, r.supervisor2, r.standIn2, 2, QStringLiteral("Leave"), QStringLiteral("leave"));
        SetApprover(db_, r.empNo, r.supervisor3, r.standIn3, 3, QStringLiteral("Leave"), QStringLiteral("leave"));
    }
    updateEmployeeFromTransfer(r.empNo);
    t.commit();
}

void InternalTransfers::removeTransfer(const QString& empNo, QDate effectiveDate)
{
    db::Transaction t(db_);
    if (common::GetCustomSetting(db_, QStringLiteral("ELEAVE"), QStringLiteral("CFG_APPROVAL")) == QLatin1String("Y"))
        for (int level = 1; level <= 3; ++level)
            SetApprover(db_, empNo, QString(), QString(), level, QStringLiteral("Leave"), QStringLiteral("leave"));
    db::Query::run(db_, QStringLiteral("DELETE FROM TRANSFER WHERE EMP_NO = :E AND EFFECTIVE_DATE = :D"),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("D"), effectiveDate}});
    updateEmployeeFromTransfer(empNo);
    t.commit();
}

void InternalTransfers::updateEmployeeFromTransfer(const QString& empNo)
{
    const QList<TransferRow> rows = transfers(empNo);
    if (rows.isEmpty())
        return;
    const TransferRow& newest = rows.first();
    // With leave approval flows kept apart from the job data, a transfer
    // moves only the supervisors.
    const bool supervisorsOnly =
        common::GetCustomSetting(db_, QStringLiteral("ELEAVE"), QStringLiteral("CFG_APPROVAL")) == QLatin1String("Y")
        && common::GetCustomSetting(db_, QStringLiteral("EMPLOYEE"), QStringLiteral("UPDATEJOB")) != QLatin1String("Y");
    if (!supervisorsOnly) {
        db::Query::run(db_,
                       QStringLiteral("UPDATE EMPLOYEE SET BRANCH_CODE = :BRH, DEPARTMENT_CODE = :DEP, LOCATION_CODE = :LOC, "
                                      "COST_CENTRE_CODE = :CST, DIVISION_CODE = :DIV, PAY_GROUP = :PG, SECTION_CODE = :SEC "
                                      "WHERE EMP_NO = :E"),
                       {{QStringLiteral("BRH"), newest.branch}, {QStringLiteral("DEP"), newest.department},
                        {QStringLiteral("LOC"), newest.location}, {QStringLiteral("CST"), newest.costCentre},
                        {QStringLiteral("DIV"), newest.division}, {QStringLiteral("PG"), newest.payGroup},
                        {QStringLiteral("SEC"), newest.section}, {QStringLiteral("E"), empNo}});
    }
    if (!newest.supervisor1.isEmpty())
        db::Query::run(db_, QStringLiteral("UPDATE EMPLOYEE SET SUPERVISOR_CODE = :S1, HRLEVEL = :S2 WHERE EMP_NO = :E"),
                       {{QStringLiteral("S1"), newest.supervisor1}, {QStringLiteral("S2"), newest.supervisor2},
                        {QStringLiteral("E"), empNo}});
    for (const auto& [column, value] : {std::pair{QStringLiteral("SUPERVISOR_CODE3"), newest.supervisor3},
                                        std::pair{QStringLiteral("STIN"), newest.standIn1},
                                        std::pair{QStringLiteral("STIN2"), newest.standIn2},
                                        std::pair{QStringLiteral("STIN3"), newest.standIn3}})
        if (db_.columnExists(QStringLiteral("EMPLOYEE"), column))
            db::Query::run(db_, QStringLiteral("UPDATE EMPLOYEE SET %1 = :V WHERE EMP_NO = :E").arg(column),
                           {{QStringLiteral("V"), value}, {QStringLiteral("E"), empNo}});
}

QString InternalTransfers::sectionCostCentre(const QString& section)
{
    if (!db_.columnExists(QStringLiteral("CODE"), QStringLiteral("MAPCODE")))
        return QString();
    // The run writes no codes: a section is looked up once per run.
    const auto known = sectionCostCentres_.constFind(section);
    if (known != sectionCostCentres_.constEnd())
        return known.value();
    const db::Value v = db::Query::scalar(db_, QStringLiteral("SELECT MAPCODE FROM CODE WHERE CATEGORY = 'SEC' AND CODE = :C"),
                                          {{QStringLiteral("C"), section}});
    const QString mapped = v.isNull() ? QString() : v.asString().trimmed();
    sectionCostCentres_.insert(section, mapped);
    return mapped;
}

void InternalTransfers::recordTransferCareer(const QString& empNo, const TransferRow& transfer, QDate monthEnd,
                                             common::AuditTables& audit, QStringList& notices)
{
    // The latest career row up to the month end.
    db::Query latest(db_, QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E AND PAY_EFFECTIVE_DATE <= :D "
                                         "ORDER BY PAY_EFFECTIVE_DATE DESC, ID DESC"));
    latest.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("D"), monthEnd);
    latest.open();
    if (latest.eof())
        return;
    // The row as read, column by column.
    QHash<QString, db::Value> before;
    for (const db::ColumnInfo& c : db_.columnInfo(QStringLiteral("EMP_PROS")))
        before.insert(c.name, latest.value(c.name));
    latest.close();
    const QString mapped = sectionCostCentre(transfer.section);
    const QString hideWage = QStringLiteral("T");
    const Money latestSalary = before.value(QStringLiteral("NEW_SALARY")).asMoney();

    db::Query existing(db_, QStringLiteral("SELECT ID, NEW_SALARY, HOLDER_INDICATOR FROM EMP_PROS WHERE EMP_CODE = :E "
                                           "AND PAY_EFFECTIVE_DATE = :D AND CODE = 'TRANSFER'")
                                .replace(QStringLiteral(", HOLDER_INDICATOR"),
                                         db_.columnExists(QStringLiteral("EMP_PROS"), QStringLiteral("HOLDER_INDICATOR"))
                                             ? QStringLiteral(", HOLDER_INDICATOR")
                                             : QString()));
    existing.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("D"), monthEnd);
    existing.open();
    if (!existing.eof()) {
        const qint64 id = existing.integer(QStringLiteral("ID"));
        const Money salary = existing.money(QStringLiteral("NEW_SALARY"));
        const bool holder = db_.columnExists(QStringLiteral("EMP_PROS"), QStringLiteral("HOLDER_INDICATOR"))
                            && existing.text(QStringLiteral("HOLDER_INDICATOR")).trimmed() == QLatin1String("T");
        existing.close();
        QString sql = QStringLiteral("UPDATE EMP_PROS SET SECTION = :SEC, DIVISION = :DIV, DEPARTMENT = :DEP");
        if (!holder && !mapped.isEmpty())
            sql += QStringLiteral(", COST_CENTRE = :CST");
        db::Query upd(db_, sql + QStringLiteral(" WHERE ID = :ID"));
        upd.bind(QStringLiteral("SEC"), transfer.section).bind(QStringLiteral("DIV"), transfer.division);
        upd.bind(QStringLiteral("DEP"), transfer.department).bind(QStringLiteral("ID"), id);
        if (!holder && !mapped.isEmpty())
            upd.bind(QStringLiteral("CST"), mapped);
        upd.exec();
        if (salary != latestSalary)
            notices << QStringLiteral("Employee# ") + empNo + QStringLiteral(" New Salary amount not tally!");
        common::AppendAuditDet(audit.TableAuditHD, ctx_.user, ctx_.period, QStringLiteral("TRANSFER EMPLOYEE(EDIT)"), empNo);
        if (!mapped.isEmpty())
            common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("COST_CENTRE"), QString(), mapped);
        common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("SECTION"), QString(), transfer.section);
        common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("NEW_SALARY"), QString(), salary.toString(2), &hideWage);
        common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("REC_ID"), QString(), QString::number(id));
    } else {
        existing.close();
        common::AppendAuditDet(audit.TableAuditHD, ctx_.user, ctx_.period, QStringLiteral("TRANSFER EMPLOYEE"), empNo);
        common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("PERIOD"), QString(),
                               monthEnd.toString(QStringLiteral("dd/MM/yyyy")));
        common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("PAY_EFFECTIVE_DATE"), QString(),
                               before.value(QStringLiteral("PAY_EFFECTIVE_DATE")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        if (!mapped.isEmpty())
            common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("COST_CENTRE"), QString(), mapped);
        common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("SECTION"), QString(), transfer.section);
        common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("NEW_SALARY"), QString(), latestSalary.toString(2), &hideWage);
        common::WriteAuditDtl(audit.TableAuditHD, QStringLiteral("REC_ID"), QString(),
                               QString::number(before.value(QStringLiteral("ID")).asInt()));

        // Every column of the latest row but the reasons, the remarks and
        // its own number; then the movement's own values.
        QHash<QString, db::Value> row;
        for (const db::ColumnInfo& c : db_.columnInfo(QStringLiteral("EMP_PROS")))
            if (c.name != QLatin1String("REASONS") && c.name != QLatin1String("REMARKS") && c.name != QLatin1String("ID"))
                row.insert(c.name, before.value(c.name));
        const auto copy = [&](const char* to, const char* from) { row[QLatin1String(to)] = before.value(QLatin1String(from)); };
        row[QStringLiteral("OLD_SALARY")] = latestSalary;
        row[QStringLiteral("NEW_SALARY")] = latestSalary;
        row[QStringLiteral("INCREMENT_AMT")] = Money();
        row[QStringLiteral("LEAVE_TYPE")] = QString();
        for (const char* zero : {"AIPERCENT", "NVCPERCENT", "ANNUALINC", "NVC"})
            row[QLatin1String(zero)] = Money();
        copy("OLD_DIVISION", "DIVISION");
        copy("OLD_CATEGORY", "CATEGORY");
        copy("OLD_DEPARTMENT", "DEPARTMENT");
        copy("OLD_OCCUPATION", "OCCUPATION");
        copy("OLD_SECTION", "SECTION");
        copy("OLD_COMPANY", "COMPANY");
        copy("OLD_COST_CENTRE", "COST_CENTRE");
        copy("OLD_JOBGRADE", "JOBGRADE");
        copy("OLD_GRADE", "GRADE");
        copy("OLD_PROGRESSION", "CODE");
        copy("OLD_SCALE", "SALARY_SCALE");
        row[QStringLiteral("CODE")] = QStringLiteral("TRANSFER");
        row[QStringLiteral("PAY_EFFECTIVE_DATE")] = monthEnd;
        row[QStringLiteral("PROGRESSION_DATE")] = monthEnd;
        row[QStringLiteral("SECTION")] = transfer.section;
        if (!mapped.isEmpty())
            row[QStringLiteral("COST_CENTRE")] = mapped;
        row[QStringLiteral("DIVISION")] = transfer.division;
        row[QStringLiteral("DEPARTMENT")] = transfer.department;
        QStringList names, params;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (!db_.columnExists(QStringLiteral("EMP_PROS"), it.key()))
                continue;
            names << QStringLiteral("[%1]").arg(it.key());
            params << QLatin1Char(':') + it.key();
        }
        db::Query ins(db_, QStringLiteral("INSERT INTO EMP_PROS (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (db_.columnExists(QStringLiteral("EMP_PROS"), it.key()))
                ins.bind(it.key(), it.value());
        ins.exec();
    }

    // The employee's codes from his newest career row overall.
    db::Query newest(db_, QStringLiteral("SELECT DEPARTMENT, COST_CENTRE, DIVISION, SECTION FROM EMP_PROS WHERE EMP_CODE = :E "
                                         "ORDER BY PAY_EFFECTIVE_DATE DESC, CODE DESC"));
    newest.bind(QStringLiteral("E"), empNo);
    newest.open();
    if (!newest.eof()) {
        const QString dep = newest.text(QStringLiteral("DEPARTMENT")), cst = newest.text(QStringLiteral("COST_CENTRE"));
        const QString div = newest.text(QStringLiteral("DIVISION")), sec = newest.text(QStringLiteral("SECTION"));
        newest.close();
        db::Query::run(db_,
                       QStringLiteral("UPDATE EMPLOYEE SET DEPARTMENT_CODE = :DEP, COST_CENTRE_CODE = :CST, DIVISION_CODE = :DIV, "
                                      "SECTION_CODE = :SEC WHERE EMP_NO = :E"),
                       {{QStringLiteral("DEP"), dep}, {QStringLiteral("CST"), cst}, {QStringLiteral("DIV"), div},
                        {QStringLiteral("SEC"), sec}, {QStringLiteral("E"), empNo}});
    }
}

TransferCostDays::TransferCostDays(db::Database& db, QString userId, QString loginYear)
    : run_(std::make_unique<setup::CostBreakdownRun>(db, std::move(userId), std::move(loginYear)))
{
}

TransferCostDays::~TransferCostDays() = default;

void TransferCostDays::buildTransferCostDays(const QString& empNo, const QString& payGroup, const QString& period)
{
    run_->buildTransferCostDays(empNo, payGroup, period);
}

QStringList InternalTransfers::applyTransfers(const QString& period, ui::Progress& progress, TransferCostSplit* costSplit)
{
    QStringList notices;
    const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    const QDate monthEnd = monthEndOf(period);
    sectionCostCentres_.clear();
    common::AuditTables audit(db_);
    common::AppendAuditDet(audit.TableAuditHD, ctx_.user, ctx_.period, QStringLiteral("TRANSFER EMPLOYEE"), QString());

    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, PAY_GROUP, PAY_TYPE, HIRED_DATE FROM EMPLOYEE, EMPSERV "
                       "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    f.appendText(f.addParam(ctx_.user.userId) + QStringLiteral(" AND (TERMINATION_DATE IS NULL OR TERMINATION_DATE >= "));
    f.appendText(f.addParam(first) + QStringLiteral(") "));
    f.append(ctx_.employeeFilter);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    struct Staff {
        QString empNo, payGroup, payType;
        QDate hired;
    };
    QList<Staff> staff;
    {
        db::Query q(db_);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next())
            staff.append({q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("PAY_GROUP")).trimmed(),
                          q.text(QStringLiteral("PAY_TYPE")).trimmed(), q.date(QStringLiteral("HIRED_DATE"))});
    }

    db::Query due(db_, QStringLiteral("SELECT * FROM TRANSFER WHERE EMP_NO = :E AND EFFECTIVE_DATE <= :D2 "
                                      "AND (TRF_PERIOD = :P OR TRF_PERIOD IS NULL OR TRF_PERIOD = '') "
                                      "AND TRANSFER_STATUS = 'APPROVED' ORDER BY EFFECTIVE_DATE"));
    db::Query stamp(db_, QStringLiteral("UPDATE TRANSFER SET TRF_PERIOD = :P WHERE EMP_NO = :E AND EFFECTIVE_DATE = :D"));
    progress.start(int(staff.size()), QStringLiteral("Update employee#"));
    for (const Staff& s : staff) {
        if (!progress.step())
            break;
        progress.setText(QStringLiteral("Update employee#") + s.empNo);
        db::Transaction t(db_);
        QList<TransferRow> rows;
        due.bind(QStringLiteral("E"), s.empNo).bind(QStringLiteral("D2"), monthEnd).bind(QStringLiteral("P"), period);
        for (due.open(); !due.eof(); due.next())
            rows.append(transferOf(due));
        due.close();
        if (!rows.isEmpty()) {
            const TransferRow& last = rows.last();
            stamp.bind(QStringLiteral("P"), period).bind(QStringLiteral("E"), s.empNo).bind(QStringLiteral("D"), last.effectiveDate);
            stamp.exec();
            if (last.effectiveDate != s.hired)
                recordTransferCareer(s.empNo, last, monthEnd, audit, notices);
            if (costSplit && (s.payType == QLatin1String("SE") || s.payType == QLatin1String("SN")))
                costSplit->buildTransferCostDays(s.empNo, s.payGroup, period);
            for (int i = 0; i + 1 < rows.size(); ++i)
                if (rows[i].trfPeriod.isEmpty()) {
                    stamp.bind(QStringLiteral("P"), QStringLiteral("NONE")).bind(QStringLiteral("E"), s.empNo);
                    stamp.bind(QStringLiteral("D"), rows[i].effectiveDate);
                    stamp.exec();
                }
        }
        t.commit();
    }
    progress.end();
    return notices;
}

} // namespace velto::employee
