#include "leave/leave_ledger_update.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::leave {

namespace {

// The first 46 hospitalisation days of a leave year leave sick leave alone.
const Money kLedgerHospThreshold = Money::fromUnits(46);

QString ledgerMonthText(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

// A day amount as plain number text: no trailing zeros ("-2", "-1.5").
QString ledgerPlainNumber(Money m)
{
    QString s = m.toString(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

} // namespace

HeldEntitlements::HeldEntitlements(db::Database& db, const QString& leaveCode, int fromYear, int toYear)
    : db_(db), leaveCode_(leaveCode), fromYear_(fromYear), toYear_(toYear)
{
}

std::optional<bool> HeldEntitlements::has(const QString& empNo, const QString& leaveCode, const QString& leaveYear)
{
    bool numeric = false;
    const int year = leaveYear.toInt(&numeric);
    if (leaveCode != leaveCode_ || !numeric || leaveYear.size() != 4 || year < fromYear_ || year > toYear_
        || changed_.contains(empNo))
        return std::nullopt;
    if (!loaded_) {
        // Four-digit years order as their texts do.
        db::Query q(db_, QStringLiteral("SELECT EMPCODE, FIN_PERIOD FROM EMPENT WHERE LEAVE_CODE = :C AND FIN_PERIOD >= :A "
                                        "AND FIN_PERIOD <= :B"));
        q.bind(QStringLiteral("C"), leaveCode_);
        q.bind(QStringLiteral("A"), QString::number(fromYear_));
        q.bind(QStringLiteral("B"), QString::number(toYear_));
        for (q.open(); !q.eof(); q.next())
            keys_.insert(q.text(QStringLiteral("EMPCODE")) + QLatin1Char('\n') + q.text(QStringLiteral("FIN_PERIOD")));
        loaded_ = true;
    }
    return keys_.contains(empNo + QLatin1Char('\n') + leaveYear);
}

LeaveLedgerUpdate::LeaveLedgerUpdate(const LeaveContext& ctx, ui::Prompt& prompt, const LeaveEmployee& employee,
                                     const QString& ledgerYear)
    : ctx_(ctx), prompt_(prompt), employee_(employee), ledgerYear_(ledgerYear)
{
    serviceStart_ = ServiceStartDate(ctx, employee, QString(), true);
    sickWithinHosp_ = codeRow(QStringLiteral("SICK")).n1Claim.trimmed() == QLatin1String("HOSP");
}

const LeaveCode& LeaveLedgerUpdate::codeRow(const QString& leaveCode)
{
    auto it = codes_.find(leaveCode);
    if (it == codes_.end()) it = codes_.insert(leaveCode, LeaveCode::load(ctx_, leaveCode));
    return *it;
}

Money LeaveLedgerUpdate::rowDays(const QString& leaveCode, Money day, Money hour)
{
    return day + HoursToDays(hour, codeRow(leaveCode), leaveCode, employee_.hoursPerDay);
}

QString LeaveLedgerUpdate::Get_ParentCode(const QString& leaveCode)
{
    if (leaveCode == QLatin1String("SICK")) return leaveCode;
    const LeaveCode& c = codeRow(leaveCode);
    if (c.exists && !c.n1Claim.trimmed().isEmpty()) return c.n1Claim;
    return leaveCode;
}

bool LeaveLedgerUpdate::hasEntitlement(const QString& leaveCode, const QString& leaveYear)
{
    if (heldEntitlements_)
        if (const std::optional<bool> held = heldEntitlements_->has(employee_.empNo, leaveCode, leaveYear))
            return *held;
    return !db::Query::scalar(ctx_.database(),
                              QStringLiteral("SELECT RID FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :P AND LEAVE_CODE = :C"),
                              {{QStringLiteral("E"), employee_.empNo}, {QStringLiteral("P"), leaveYear},
                               {QStringLiteral("C"), leaveCode}})
                .isNull();
}

void LeaveLedgerUpdate::UpdateLVTX(const LeaveApplication& app)
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT LEAVE_CODE, [YEAR] FROM LEAV_TRX WHERE LEAVE_CODE = :C AND EMPCODE = :E "
                                                "AND [DATE] >= :S AND [DATE] <= :T AND ID = :I ORDER BY [DATE], RID"));
    q.bind(QStringLiteral("C"), app.leaveCode);
    q.bind(QStringLiteral("E"), app.empCode);
    q.bind(QStringLiteral("S"), app.startDate);
    q.bind(QStringLiteral("T"), app.endDate);
    q.bind(QStringLiteral("I"), app.id);
    q.open();
    if (q.eof()) return;
    const QString firstCode = q.text(QStringLiteral("LEAVE_CODE")).trimmed();
    const qint64 firstYear = q.integer(QStringLiteral("YEAR"));
    QString lastCode = firstCode;
    qint64 lastYear = firstYear;
    for (; !q.eof(); q.next()) {
        lastCode = q.text(QStringLiteral("LEAVE_CODE")).trimmed();
        lastYear = q.integer(QStringLiteral("YEAR"));
    }
    q.close();
    Calc_LVTX(firstCode, QString::number(firstYear));
    if (lastYear != firstYear) Calc_LVTX(lastCode, QString::number(lastYear));
}

void LeaveLedgerUpdate::UpdateLVTXOfYears(const QString& leaveCode, qint64 firstYear, qint64 lastYear)
{
    const QString code = leaveCode.trimmed();
    Calc_LVTX(code, QString::number(firstYear));
    if (lastYear != firstYear) Calc_LVTX(code, QString::number(lastYear));
}

void LeaveLedgerUpdate::Sum_Taken(const QString& leaveCode, const QString& leaveYear, Months& months)
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT [MONTH], [DATE], [DAY], HOUR, APPROVED FROM LEAV_TRX WHERE EMPCODE = :E "
                                                "AND LEAVE_CODE = :C AND [YEAR] = :Y AND [MONTH] >= 1 AND [MONTH] <= 12 "
                                                "ORDER BY [MONTH], RID"));
    q.bind(QStringLiteral("E"), employee_.empNo);
    q.bind(QStringLiteral("C"), leaveCode);
    q.bind(QStringLiteral("Y"), leaveYear.toInt());
    q.open();
    std::array<Money, 12> taken{};
    const bool replaces = leaveCode == QLatin1String("MENSTRUA");
    const bool cancelNegative = ctx_.settings.cancelCountsNegative();
    for (; !q.eof(); q.next()) {
        const int m = int(q.integer(QStringLiteral("MONTH")));
        const QDate d = q.date(QStringLiteral("DATE"));
        if (serviceStart_.isValid() && d.isValid() && d < serviceStart_) continue;
        const QString a = q.text(QStringLiteral("APPROVED")).trimmed();
        const Money v = rowDays(leaveCode, q.money(QStringLiteral("DAY")), q.money(QStringLiteral("HOUR")));
        if (a == QLatin1String("Z") && cancelNegative) {
            taken[m - 1] -= v;
        } else if (a == QLatin1String("Y")) {
            if (replaces) taken[m - 1] = v;
            else taken[m - 1] += v;
        }
    }
    const bool monthAlone = replaces || leaveCode == QLatin1String("SICKSP");
    for (int m = 0; m < 12; ++m) {
        if (monthAlone) {
            months[m] = taken[m];
        } else {
            for (int k = m; k < 12; ++k) months[k] += taken[m];
        }
    }
}

void LeaveLedgerUpdate::Add_HospOverflow(const QString& leaveYear, Money remaining, Months& months)
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT [MONTH], [DATE], [DAY], HOUR, APPROVED FROM LEAV_TRX WHERE EMPCODE = :E "
                                                "AND LEAVE_CODE = 'HOSP' AND [YEAR] = :Y AND [MONTH] >= 1 AND [MONTH] <= 12 "
                                                "ORDER BY [MONTH], RID"));
    q.bind(QStringLiteral("E"), employee_.empNo);
    q.bind(QStringLiteral("Y"), leaveYear.toInt());
    q.open();
    struct HospRow {
        int month;
        QString approved;
        Money days;
    };
    QList<HospRow> rows;
    for (; !q.eof(); q.next()) {
        const QDate d = q.date(QStringLiteral("DATE"));
        if (serviceStart_.isValid() && d.isValid() && d < serviceStart_) continue;
        rows.append({int(q.integer(QStringLiteral("MONTH"))), q.text(QStringLiteral("APPROVED")).trimmed(),
                     rowDays(QStringLiteral("HOSP"), q.money(QStringLiteral("DAY")), q.money(QStringLiteral("HOUR")))});
    }
    q.close();

    const bool cancelNegative = ctx_.settings.cancelCountsNegative();
    Money available = remaining, counted, seen;
    int i = 0;
    for (int m = 1; m <= 12; ++m) {
        Money overflow;
        bool stopped = false;
        for (; i < rows.size() && rows[i].month == m; ++i) {
            if (stopped) continue;
            const HospRow& r = rows[i];
            if (r.approved == QLatin1String("Z") && cancelNegative) {
                seen -= r.days;
                overflow -= r.days;
                counted -= r.days;
            } else if (r.approved == QLatin1String("Y")) {
                seen += r.days;
                if (seen > kLedgerHospThreshold) {
                    if (available <= Money()) {
                        stopped = true;
                        continue;
                    }
                    const Money add = std::min(r.days, available);
                    overflow += add;
                    counted += add;
                    available = remaining - counted;
                }
            }
        }
        for (int k = m - 1; k < 12; ++k) months[k] += overflow;
    }
}

void LeaveLedgerUpdate::Post_LVTX(const QString& leaveCode, const QString& leaveYear, const Months& months)
{
    db::Database& db = ctx_.database();
    // The year's twelve rows are read at once; the writes answer nothing
    // anyone reads, so on a server they go out with the next exchange.
    struct Stored {
        db::Value rid;
        Money entitle;
    };
    std::array<std::optional<Stored>, 12> stored;
    db::Query find(db, QStringLiteral("SELECT RID, [MONTH], TXENTITLE FROM EMP_LVTX WHERE FIN_PERIOD = :P AND EMPCODE = :E "
                                      "AND LEAVE_CODE = :C AND [YEAR] = :Y ORDER BY RID"));
    find.bind(QStringLiteral("P"), leaveYear);
    find.bind(QStringLiteral("E"), employee_.empNo);
    find.bind(QStringLiteral("C"), leaveCode);
    find.bind(QStringLiteral("Y"), leaveYear);
    for (find.open(); !find.eof(); find.next()) {
        const QString month = find.text(QStringLiteral("MONTH"));
        for (int m = 1; m <= 12; ++m)
            if (!stored[m - 1] && month == ledgerMonthText(m))
                stored[m - 1] = Stored{find.value(QStringLiteral("RID")), find.money(QStringLiteral("TXENTITLE"))};
    }
    find.close();
    for (int m = 1; m <= 12; ++m) {
        const Money take = months[m - 1];
        if (const std::optional<Stored>& row = stored[m - 1]) {
            db::Query::write(db, QStringLiteral("UPDATE EMP_LVTX SET TXTAKE = :T, TXBALANCE = :B WHERE RID = :R"),
                             {{QStringLiteral("T"), take}, {QStringLiteral("B"), row->entitle - take}, {QStringLiteral("R"), row->rid}});
        } else {
            db::Query::write(db, QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTAKE, "
                                                "TXBALANCE) VALUES (:P, :E, :C, :Y, :M, :T, :B)"),
                             {{QStringLiteral("P"), leaveYear}, {QStringLiteral("E"), employee_.empNo},
                              {QStringLiteral("C"), leaveCode}, {QStringLiteral("Y"), leaveYear},
                              {QStringLiteral("M"), ledgerMonthText(m)}, {QStringLiteral("T"), take}, {QStringLiteral("B"), -take}});
        }
    }
}

Money LeaveLedgerUpdate::remainingSick(const QString& leaveYear, const Months& months)
{
    // Without a year-end sick ledger row there is no sick entitlement to
    // consume.
    db::Query q(ctx_.database(), QStringLiteral("SELECT TXTOTAL FROM EMP_LVTX WHERE FIN_PERIOD = :P AND EMPCODE = :E "
                                                "AND LEAVE_CODE = 'SICK' AND [YEAR] = :P AND [MONTH] = '12'"));
    q.bind(QStringLiteral("P"), leaveYear);
    q.bind(QStringLiteral("E"), employee_.empNo);
    q.open();
    if (q.eof()) return Money();
    const Money total = q.money(QStringLiteral("TXTOTAL"));
    q.close();
    return total - months[11];
}

void LeaveLedgerUpdate::Calc_LVTX(const QString& leaveCode, const QString& leaveYear)
{
    const QString sick = QStringLiteral("SICK"), hosp = QStringLiteral("HOSP");
    Months months{};
    if (sickWithinHosp_ && leaveCode == sick) {
        if (!hasEntitlement(sick, leaveYear)) return;
        Sum_Taken(sick, leaveYear, months);
        Add_HospOverflow(leaveYear, remainingSick(leaveYear, months), months);
        Post_LVTX(sick, leaveYear, months);
        months = Months{};
        Sum_Taken(sick, leaveYear, months);
        Sum_Taken(hosp, leaveYear, months);
        Post_LVTX(hosp, leaveYear, months);
        return;
    }
    if (sickWithinHosp_ && leaveCode == hosp) {
        const QString parent = Get_ParentCode(hosp);
        if (!hasEntitlement(parent, leaveYear)) return;
        Sum_Taken(sick, leaveYear, months);
        Sum_Taken(hosp, leaveYear, months);
        Post_LVTX(hosp, leaveYear, months);
        months = Months{};
        Sum_Taken(sick, leaveYear, months);
        Add_HospOverflow(leaveYear, remainingSick(leaveYear, months), months);
        Post_LVTX(sick, leaveYear, months);
        // A group above hospitalisation leave holds its own days and its
        // members', formed as every other group ledger is.
        if (parent != hosp && hasEntitlement(parent, leaveYear)) {
            months = Months{};
            db::Query members(ctx_.database(), QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'LEA' AND N1CLAIM = :P "
                                                              "ORDER BY CODE, RID"));
            members.bind(QStringLiteral("P"), parent);
            members.open();
            QStringList codes;
            for (; !members.eof(); members.next()) codes << members.text(QStringLiteral("CODE")).trimmed();
            members.close();
            for (const QString& c : codes) Sum_Taken(c, leaveYear, months);
            Sum_Taken(parent, leaveYear, months);
            Post_LVTX(parent, leaveYear, months);
        }
        return;
    }

    if (!hasEntitlement(leaveCode, leaveYear)) return;
    Sum_Taken(leaveCode, leaveYear, months);
    Post_LVTX(leaveCode, leaveYear, months);
    months = Months{};
    const QString parent = Get_ParentCode(leaveCode);
    db::Query members(ctx_.database(), QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'LEA' AND N1CLAIM = :P "
                                                      "ORDER BY CODE, RID"));
    members.bind(QStringLiteral("P"), parent);
    members.open();
    QStringList codes;
    for (; !members.eof(); members.next()) codes << members.text(QStringLiteral("CODE")).trimmed();
    members.close();
    for (const QString& c : codes) Sum_Taken(c, leaveYear, months);
    Sum_Taken(parent, leaveYear, months);
    Post_LVTX(parent, leaveYear, months);

    const db::Value balance = db::Query::scalar(ctx_.database(),
                                                QStringLiteral("SELECT TXBALANCE FROM EMP_LVTX WHERE FIN_PERIOD = :P AND EMPCODE = :E "
                                                               "AND LEAVE_CODE = :C AND [YEAR] = :Y AND [MONTH] = '12'"),
                                                {{QStringLiteral("P"), leaveYear}, {QStringLiteral("E"), employee_.empNo},
                                                 {QStringLiteral("C"), parent}, {QStringLiteral("Y"), ledgerYear_}});
    if (!balance.isNull() && balance.asMoney() < Money())
        prompt_.warning(QStringLiteral("Employee Leave balance as at Period 12 is negative ") + ledgerPlainNumber(balance.asMoney())
                        + QStringLiteral("days"));
}

} // namespace velto::leave
