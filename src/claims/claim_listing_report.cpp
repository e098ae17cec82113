#include "claims/claim_listing_report.h"

#include "claims/claim_rules.h"
#include "common/records/medical_entitlement.h"
#include "common/records/pay_group_period.h"
#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "common/values/format.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QSet>

#include <algorithm>

namespace velto::claims {

namespace {

QString listingText(const char* s) { return QString::fromLatin1(s); }

QString listingDate(QDate d) { return d.isValid() ? common::formatDate(QStringLiteral("dd/mm/yyyy"), d) : QString(); }

} // namespace

ClaimEmployee ClaimEmployeeOfRow(const db::Record& row, const QString& serviceStartField)
{
    ClaimEmployee e;
    e.empNo = row.text(QStringLiteral("EMP_NO"));
    e.name = row.text(QStringLiteral("EMP_NAME"));
    e.payGroup = row.text(QStringLiteral("PAY_GROUP"));
    e.benefitScheme = row.text(QStringLiteral("BENEFIT_SCHEME"));
    e.jobGrade = row.text(QStringLiteral("JOB_GRADE_CODE"));
    e.category = row.text(QStringLiteral("CATEGORY_CODE"));
    e.hired = row.date(QStringLiteral("HIRED_DATE"));
    e.confirmOn = row.date(QStringLiteral("CONFIRM_ON_DATE"));
    e.termination = row.date(QStringLiteral("TERMINATION_DATE"));
    e.dob = row.date(QStringLiteral("DOB"));
    e.serviceStart = serviceStartField == QLatin1String("CONFIRM_ON_DATE") ? e.confirmOn : e.hired;
    return e;
}

ClaimReportFigures::ClaimReportFigures(const ClaimContext& ctx) : ctx_(ctx)
{
    db::Database& db = ctx_.database();
    entitlementInUse_ = ctx_.settings.usesYearlyEntitlements() && db.tableExists(QStringLiteral("MEDENT"));
    scheme_ = std::make_unique<db::Query>(db, QStringLiteral("SELECT TRNNO FROM MEDSCH WHERE SCHEME_CODE = :S AND CLAIM_CODE = :C "
                                                             "ORDER BY SUBCLAIM, CLAIMTYPE, RID"));
    bands_ = std::make_unique<db::Query>(db, QStringLiteral("SELECT [FROM], [TO], MAX_CLAIM FROM MEDTBL WHERE TRNNO = :T ORDER BY ID, RID"));
    code_ = std::make_unique<db::Query>(db, QStringLiteral("SELECT SATNUM FROM CODE WHERE CATEGORY = 'MED' AND CODE = :C"));
    manual_ = std::make_unique<db::Query>(db, QStringLiteral("SELECT ENTITLE FROM EMPCLAIM WHERE EMPCODE = :E AND [YEAR] = :Y "
                                                             "AND MEDICAL_CODE = :C ORDER BY RID"));
    if (entitlementInUse_)
        yearly_ = std::make_unique<db::Query>(db, QStringLiteral("SELECT [CURRENT], BF FROM MEDENT WHERE EMP_NO = :E AND [YEAR] = :Y "
                                                                 "AND CLAIM_CODE = :C ORDER BY SUBCLAIM, RID"));
    approved_ = std::make_unique<db::Query>(db, QStringLiteral("SELECT SUM(EMPLOYER_AMOUNT) FROM MEDICAL WHERE EMPCODE = :E "
                                                               "AND MEDICAL_CODE = :C AND MEDICAL_DATE >= :F AND MEDICAL_DATE <= :T "
                                                               "AND CLAIM_APPROVED = :A"));
}

Money ClaimReportFigures::ProrateForReport(Money amount, double fraction, const QString& code)
{
    if (fraction >= 1)
        return amount;
    if (code == QLatin1String("T"))
        return amount.mul(fraction, 4);
    if (code == QLatin1String("C"))
        return WholeRounded(amount.mul(fraction, 4));
    if (code == QLatin1String("S") || code == QLatin1String("D"))
        return common::RoundDec(2, amount.mul(fraction, 4));
    return amount;
}

Money ClaimReportFigures::SumApprovedClaims(const QString& empNo, const QString& claimCode, QDate from, QDate to)
{
    approved_->bind(QStringLiteral("E"), empNo).bind(QStringLiteral("C"), claimCode);
    approved_->bind(QStringLiteral("F"), from).bind(QStringLiteral("T"), to).bind(QStringLiteral("A"), true);
    approved_->open();
    const Money sum = approved_->eof() ? Money() : approved_->value(0).asMoney();
    approved_->close();
    return sum;
}

Money ClaimReportFigures::ClaimWindowYtd(const QString& empNo, const QString& claimCode)
{
    lastYtdClaim_ = SumApprovedClaims(empNo, claimCode, ctx_.year.start, ctx_.year.end);
    return lastYtdClaim_;
}

Money ClaimReportFigures::MaxClaimForReport(const ClaimEmployee& e, const QString& empNo, const QString& c)
{
    const QString& prorate = ctx_.settings.prorateMedical;
    const bool byDay = prorate == QLatin1String("C") || prorate == QLatin1String("D");
    const QString year = ctx_.period.periodYear;
    const int y = year.toInt();
    Money m;
    firstBandAmount_ = Money();
    Money stoppedBand;

    scheme_->bind(QStringLiteral("S"), e.benefitScheme).bind(QStringLiteral("C"), c);
    scheme_->open();
    const bool found = !scheme_->eof();
    const qint64 trnNo = found ? scheme_->integer(QStringLiteral("TRNNO")) : 0;
    scheme_->close();
    if (found) {
        const double s = ClaimServiceYears(ctx_, e, byDay ? QStringLiteral("DAY") : QString(), false, ctx_.cutOffDay,
                                           ctx_.leaveYearEnd);
        QList<ClaimBand> bands;
        bands_->bind(QStringLiteral("T"), trnNo);
        for (bands_->open(); !bands_->eof(); bands_->next())
            bands.append({bands_->dbl(QStringLiteral("FROM")), bands_->dbl(QStringLiteral("TO")),
                          bands_->money(QStringLiteral("MAX_CLAIM"))});
        bands_->close();
        firstBandAmount_ = bands.isEmpty() ? Money() : bands.first().maxClaim;
        // The band walk of the claim form: an open band (TO 0) reached is
        // taken, so a long service is not sent back to the first band.
        m = bands.isEmpty() ? Money() : BandLimit(bands, s);
        stoppedBand = m;
        double f = 0;
        if (byDay) {
            f = ClaimServiceYears(ctx_, e, QStringLiteral("DAY"), true, ctx_.cutOffDay, ctx_.leaveYearEnd);
            if (ctx_.settings.unpaidLeaveProration()) {
                const Money days = common::NoPayLeaveDays(ctx_.database(), ctx_.settings.prorateEnt, empNo, QDate(y, 12, 31),
                                                          QDate(y, 1, 1));
                // The days come negative: the fraction goes down by them.
                f += common::RoundDec(4, days.toDouble() / 365.0);
            }
        } else {
            f = ClaimServiceYears(ctx_, e, QStringLiteral("MTH"), true, ctx_.cutOffDay, ctx_.leaveYearEnd);
        }
        m = ProrateForReport(m, f, prorate);
    }

    code_->bind(QStringLiteral("C"), c);
    code_->open();
    const bool firstYearRule = !code_->eof() && code_->text(QStringLiteral("SATNUM")).trimmed() == QLatin1String("1");
    code_->close();
    if (firstYearRule && e.serviceStart.isValid()) {
        const int n = y - e.serviceStart.year() + 1;
        const int k = 12 - e.serviceStart.month() + 1 - (e.serviceStart.day() > 15 ? 1 : 0);
        const Money firstYear = common::RoundDec(2, stoppedBand.mul(double(k) / 12.0, 4));
        if (n == 1) {
            m = Money();
        } else if (n == 2) {
            m = firstYear;
        } else if (n == 3) {
            const int after = e.serviceStart.year() + 1;
            Money carry = firstYear - SumApprovedClaims(empNo, c, QDate(after, 1, 1), QDate(after, 12, 31));
            if (carry < Money())
                carry = Money();
            m = m + carry;
        }
    }

    if (yearly_) {
        yearly_->bind(QStringLiteral("E"), empNo).bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), c);
        yearly_->open();
        if (!yearly_->eof())
            m = yearly_->money(QStringLiteral("CURRENT")) + yearly_->money(QStringLiteral("BF"));
        yearly_->close();
    }
    manual_->bind(QStringLiteral("E"), empNo).bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), c);
    manual_->open();
    if (!manual_->eof())
        m = manual_->money(QStringLiteral("ENTITLE"));
    manual_->close();

    lastMaxClaim_ = m;
    return m;
}

ClaimListingReport::ClaimListingReport(const ClaimContext& ctx, ClaimListingParams params) : ctx_(ctx), p_(std::move(params))
{
}

bool ClaimListingReport::keep(const db::Record& row) const
{
    db::Database& db = ctx_.database();
    if (!common::EmployeeActiveInYear(&db, row, ctx_.period.periodYear))
        return false;
    const QString code = row.text(QStringLiteral("MEDICAL_CODE"));
    if (code < p_.codeFrom || code > p_.codeTo)
        return false;
    const QDate d = row.date(QStringLiteral("MEDICAL_DATE"));
    const QString year = ctx_.period.periodYear;
    const QString period = ctx_.period.editPeriod;
    const QString group = row.text(QStringLiteral("PAY_GROUP"));
    // The pay groups' period dates, read once per pay group and period.
    auto periodDate = [&](const QString& p, const char* column) {
        const QString key = group + QChar(0x1f) + p;
        auto it = periodDates_.constFind(key);
        if (it == periodDates_.constEnd()) {
            db::Query q(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
            q.bind(QStringLiteral("G"), group).bind(QStringLiteral("P"), p);
            q.open();
            it = periodDates_.insert(key, q.eof() ? std::pair<QDate, QDate>()
                                                  : std::pair{q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE"))});
        }
        return qstrcmp(column, "START_DATE") == 0 ? it->first : it->second;
    };
    const QDate firstOfMonth(year.toInt(), ctx_.period.periodMonth, 1);
    if (p_.criteria == QLatin1String("CURRENT PERIOD")) {
        const QDate from = periodDate(period, "START_DATE"), to = periodDate(period, "END_DATE");
        if (from.isValid() || to.isValid())
            return d.isValid() && d >= from && d <= to;
        return true;
    }
    if (p_.criteria == QLatin1String("YTD PERIOD")) {
        QDate from = periodDate(year + QStringLiteral("01"), "START_DATE");
        if (!from.isValid())
            from = QDate(year.toInt(), 1, 1);
        QDate to = periodDate(period, "END_DATE");
        if (!to.isValid())
            to = firstOfMonth;
        return d.isValid() && d >= from && d <= to;
    }
    if (p_.criteria == QLatin1String("DATE RANGE"))
        return d.isValid() && d >= p_.dateFrom && d <= p_.dateTo;
    return true;
}

QStringList ClaimListingReport::claimCodes() const
{
    if (!p_.selectedCodes.isEmpty())
        return p_.selectedCodes;
    QStringList codes;
    db::Query q(ctx_.database(), QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'MED' AND CODE >= :F AND CODE <= :T "
                                                "ORDER BY CODE"));
    q.bind(QStringLiteral("F"), p_.codeFrom).bind(QStringLiteral("T"), p_.codeTo);
    for (q.open(); !q.eof(); q.next())
        codes << q.text(QStringLiteral("CODE")).trimmed();
    return codes;
}

namespace {

// The session's and the criteria's employee conditions, in that order.
void appendEmployeeConditions(common::SqlFilter& f, const ClaimContext& ctx, const ClaimListingParams& p)
{
    for (const common::SqlFilter* c : {&p.employeeSelection, &ctx.filter.queryProfileFilter, &ctx.filter.employeeFilter})
        if (!c->isEmpty()) {
            f.appendText(QStringLiteral(" "));
            f.append(*c);
        }
}

const char* kEmployeeColumns =
    "EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_GROUP, EMPLOYEE.BENEFIT_SCHEME, EMPLOYEE.JOB_GRADE_CODE, "
    "EMPLOYEE.CATEGORY_CODE, EMPLOYEE.HIRED_DATE, EMPLOYEE.CONFIRM_ON_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.DOB, "
    "EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.HIDE_WAGE";

} // namespace

ClaimListingLine ClaimListingReport::figuresOf(ClaimReportFigures& figures, const db::Record& row, const QString& empNo,
                                               const QString& code, const QString& hideFlag, common::HiddenWageCheck& hidden)
{
    ClaimListingLine l;
    l.empCode = empNo;
    l.empName = row.text(QStringLiteral("EMP_NAME"));
    l.medicalCode = code;
    const QString key = empNo + QChar(0x1f) + code;
    auto it = figuresByKey_.find(key);
    if (it == figuresByKey_.end()) {
        const Money max = figures.MaxClaimForReport(ClaimEmployeeOfRow(row, ctx_.serviceStartField()), empNo, code);
        const Money ytd = figures.ClaimWindowYtd(empNo, code);
        const bool masked = hidden.WageHiddenFromUser(empNo, ctx_.user.userId, ctx_.user.hideWage, hideFlag);
        it = figuresByKey_.insert(key, {max, ytd, max - ytd, masked});
    }
    std::tie(l.maxClaim, l.ytdClaim, l.balance, l.wageHidden) = *it;
    return l;
}

void ClaimListingReport::build()
{
    lines_.clear();
    figuresByKey_.clear();
    db::Database& db = ctx_.database();
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral("SELECT MEDICAL.*, ") + QString::fromLatin1(kEmployeeColumns)
        + QStringLiteral(" FROM MEDICAL MEDICAL JOIN EMPLOYEE EMPLOYEE ON EMPLOYEE.EMP_NO = MEDICAL.EMPCODE "
                         "JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(ctx_.user.userId));
    if (p_.selectedCodes.isEmpty()) {
        f.appendText(QStringLiteral(" AND MEDICAL.MEDICAL_CODE >= ") + f.addParam(p_.codeFrom));
        f.appendText(QStringLiteral(" AND MEDICAL.MEDICAL_CODE <= ") + f.addParam(p_.codeTo));
    } else {
        f.appendText(QStringLiteral(" "));
        f.append(common::AppendSelectedCodesFilter(p_.selectedCodes, QStringLiteral("MED"), QStringLiteral("AND")));
    }
    if (p_.criteria == QLatin1String("PAY PERIOD"))
        f.appendText(QStringLiteral(" AND MEDICAL.PERIOD_TO_TRANSFER = ") + f.addParam(p_.payPeriod));
    appendEmployeeConditions(f, ctx_, p_);
    f.appendText(QStringLiteral(" ORDER BY MEDICAL.EMPCODE, MEDICAL.MEDICAL_CODE, MEDICAL.MEDICAL_DATE, MEDICAL.DATE_SERIALNUM"));

    ClaimReportFigures figures(ctx_);
    common::HiddenWageCheck hidden(db, ctx_.filter.hideWageQueryCondition);
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        if (!keep(q))
            continue;
        ClaimListingLine l = figuresOf(figures, q, q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("MEDICAL_CODE")),
                                       q.text(QStringLiteral("HIDE_WAGE")), hidden);
        l.medicalDate = q.date(QStringLiteral("MEDICAL_DATE"));
        l.visitDate = q.date(QStringLiteral("VISIT_DATE"));
        l.allwDedCode = q.text(QStringLiteral("ALLW_DED_CODE"));
        l.periodToTransfer = q.text(QStringLiteral("PERIOD_TO_TRANSFER"));
        l.diagnosis = q.text(QStringLiteral("DIAGNOSIS"));
        l.subCode = q.text(QStringLiteral("SUBCODE"));
        l.coPayment = q.boolean(QStringLiteral("CO_PAYMENT"));
        l.claimAmount = q.money(QStringLiteral("CLAIM_AMOUNT"));
        l.employerAmount = q.money(QStringLiteral("EMPLOYER_AMOUNT"));
        l.employeeAmount = q.money(QStringLiteral("EMPLOYEE_AMOUNT"));
        lines_.append(l);
    }
    q.close();
    if (p_.withEntitlements)
        addEntitlementLines(figures, hidden);
    sortLines();
}

void ClaimListingReport::addEntitlementLines(ClaimReportFigures& figures, common::HiddenWageCheck& hidden)
{
    db::Database& db = ctx_.database();
    const QStringList codes = claimCodes();
    QSet<QString> covered;
    for (const ClaimListingLine& l : std::as_const(lines_))
        covered.insert(l.empCode + QChar(0x1f) + l.medicalCode);
    const QDate cutOff = p_.entitlementCutOff.isValid() ? p_.entitlementCutOff : QDate(ctx_.period.periodYear.toInt(), 1, 1);
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral("SELECT ") + QString::fromLatin1(kEmployeeColumns)
        + QStringLiteral(" FROM EMPLOYEE EMPLOYEE JOIN EMPSERV EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                         "WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(ctx_.user.userId));
    f.appendText(QStringLiteral(" AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= ") + f.addParam(cutOff)
                 + QStringLiteral(")"));
    appendEmployeeConditions(f, ctx_, p_);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query period(db, QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        const QString empNo = q.text(QStringLiteral("EMP_NO"));
        const QDate left = q.date(QStringLiteral("TERMINATION_DATE"));
        if (left.isValid()) {
            // Left before the login period of the pay group began.
            period.bind(QStringLiteral("G"), q.text(QStringLiteral("PAY_GROUP"))).bind(QStringLiteral("P"), ctx_.period.editPeriod);
            period.open();
            const bool gone = !period.eof() && period.date(QStringLiteral("START_DATE")) > left;
            period.close();
            if (gone)
                continue;
        }
        for (const QString& code : codes) {
            if (covered.contains(empNo + QChar(0x1f) + code))
                continue;
            lines_.append(figuresOf(figures, q, empNo, code, q.text(QStringLiteral("HIDE_WAGE")), hidden));
        }
    }
}

void ClaimListingReport::sortLines()
{
    // A line without a claim (no date) comes before the claims of its group.
    const auto dateKey = [](const ClaimListingLine& l) { return l.medicalDate.isValid() ? l.medicalDate.toJulianDay() : 0; };
    std::stable_sort(lines_.begin(), lines_.end(), [&](const ClaimListingLine& a, const ClaimListingLine& b) {
        if (p_.byClaimCode) {
            if (a.medicalCode != b.medicalCode) return a.medicalCode < b.medicalCode;
            if (a.empCode != b.empCode) return a.empCode < b.empCode;
        } else {
            // Two employees of one name keep their lines apart.
            if (p_.byName && a.empName != b.empName) return a.empName < b.empName;
            if (a.empCode != b.empCode) return a.empCode < b.empCode;
            if (a.medicalCode != b.medicalCode) return a.medicalCode < b.medicalCode;
        }
        return dateKey(a) < dateKey(b);
    });
}

report::PreparedReport ClaimListingReport::prepare() const
{
    db::Database& db = ctx_.database();
    auto codes = std::make_shared<QHash<QString, QString>>();
    {
        db::Query q(db, QStringLiteral("SELECT CATEGORY, CODE, [DESC] FROM CODE WHERE CATEGORY IN ('MED', 'DIA', 'SUB')"));
        for (q.open(); !q.eof(); q.next())
            codes->insert(q.text(QStringLiteral("CATEGORY")) + QChar(0x1f) + q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC")));
        db::Query a(db, QStringLiteral("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y"));
        a.bind(QStringLiteral("Y"), ctx_.period.periodYear);
        for (a.open(); !a.eof(); a.next())
            codes->insert(QStringLiteral("ALW") + QChar(0x1f) + a.text(QStringLiteral("ALLOW_CODE")), a.text(QStringLiteral("DESC")));
    }
    auto desc = [codes](const char* category, const QString& code) {
        return codes->value(QString::fromLatin1(category) + QChar(0x1f) + code, code);
    };

    report::PreparedReport prepared;
    prepared.fields = {listingText("EMPCODE"), listingText("EMP_NAME"), listingText("MEDICAL_CODE"), listingText("MEDICAL_DATE"), listingText("ALLW_DED_CODE"),
                       listingText("PERIOD_TO_TRANSFER"), listingText("DIAGNOSIS"), listingText("SUBCODE"), listingText("CO_PAYMENT"), listingText("VISIT_DATE"),
                       listingText("CLAIM_AMOUNT"), listingText("EMPLOYER_AMOUNT"), listingText("EMPLOYEE_AMOUNT"), listingText("MAX_CLAIM"), listingText("YTD_CLAIM"), listingText("BALANCE"), listingText("HIDDEN")};
    for (const ClaimListingLine& l : lines_)
        prepared.add({db::Value(l.empCode), db::Value(l.empName), db::Value(l.medicalCode), db::Value(l.medicalDate),
                      db::Value(l.allwDedCode), db::Value(l.periodToTransfer), db::Value(l.diagnosis), db::Value(l.subCode),
                      db::Value(l.coPayment), db::Value(l.visitDate), db::Value(l.claimAmount), db::Value(l.employerAmount),
                      db::Value(l.employeeAmount), db::Value(l.maxClaim), db::Value(l.ytdClaim), db::Value(l.balance),
                      db::Value(l.wageHidden ? QStringLiteral("T") : QStringLiteral("F"))});

    report::Report& r = prepared.report;
    r.name = p_.title;
    r.caption = QStringLiteral("Claim Report");
    r.previewZoom = 1.24;
    r.formatter = [](const db::Value& v, const QString& fmt) -> QString {
        switch (v.kind()) {
        case db::Value::Kind::Null: return QString();
        case db::Value::Kind::Date: return listingDate(v.asDate());
        case db::Value::Kind::Money:
        case db::Value::Kind::Int:
        case db::Value::Kind::Double: return common::formatMoney(fmt.isEmpty() ? QStringLiteral("0.00") : fmt, v.asMoney());
        default: return v.asString();
        }
    };
    // An employee whose wages the user may not see: his amounts, figures
    // and own subtotals print as a mask, and so does every total that
    // holds his amounts (the grand total less the others' would be his).
    const auto mask = [](report::Element& e) {
        e.getText = [](const report::Row& row, const QString& text) {
            return !row.isEmpty() && row.value(QStringLiteral("HIDDEN")).asString() == QLatin1String("T") ? QStringLiteral("*.**")
                                                                                                         : text;
        };
    };
    // A total over every line: masked as a whole when one of them is.
    const auto maskAll = [](report::Element& e) {
        e.getText = [](const report::Row&, const QString&) { return QStringLiteral("*.**"); };
    };
    const report::Font small{QStringLiteral("Arial"), 7};
    const report::Font bold{QStringLiteral("Arial"), 7.5, true};
    const double W = 190;
    auto text = [&](report::Band& b, const QString& t, QRectF rect, report::Align a = report::Align::Left, bool isBold = false)
        -> report::Element& {
        report::Element& e = b.text(t, rect, a);
        e.font = isBold ? bold : small;
        return e;
    };
    auto computed = [&](report::Band& b, std::function<QString(const report::Row&)> fn, QRectF rect, const QString& name,
                        report::Align a = report::Align::Left, bool isBold = false) -> report::Element& {
        report::Element& e = b.add(report::ElementKind::Computed, rect);
        e.compute = std::move(fn);
        e.font = isBold ? bold : small;
        e.align = a;
        e.name = name;
        return e;
    };
    auto money = [&](report::Band& b, const char* field, QRectF rect, const QString& name, const char* fmt) -> report::Element& {
        report::Element& e = b.field(QString::fromLatin1(field), rect, report::Align::Right, QString::fromLatin1(fmt));
        e.font = small;
        e.name = name;
        return e;
    };
    auto sums = [&](report::Band& b, const QString& caption, int scope, const QString& name,
                    const std::function<void(report::Element&)>& masked) {
        b.height = 5;
        text(b, caption, {0, 0.5, 60, 4}, report::Align::Left, true).name = name;
        for (const auto& [field, x] : {std::pair{"EMPLOYER_AMOUNT", 110.0}, std::pair{"EMPLOYEE_AMOUNT", 135.0},
                                       std::pair{"CLAIM_AMOUNT", 165.0}}) {
            report::Element& e = b.add(report::ElementKind::Sum, {x, 0.5, 25, 4});
            e.field = QString::fromLatin1(field);
            e.scope = scope;
            e.format = QStringLiteral("0.00;-0.00");
            e.align = report::Align::Right;
            e.font = bold;
            e.name = name + QString::fromLatin1(field);
            if (masked)
                masked(e);
        }
    };
    auto figuresSet = [&](report::Band& b, double y) {
        text(b, QStringLiteral("Max Claim"), {90, y, 18, 4});
        mask(money(b, "MAX_CLAIM", {108, y, 20, 4}, QStringLiteral("maxClaim"), "0.00"));
        text(b, QStringLiteral("Ytd "), {130, y, 10, 4});
        mask(money(b, "YTD_CLAIM", {140, y, 20, 4}, QStringLiteral("ytdClaim"), "0.00"));
        text(b, QStringLiteral("Balance"), {162, y, 12, 4});
        mask(money(b, "BALANCE", {172, y, 18, 4}, QStringLiteral("balance"), "0.00"));
    };
    auto claimHeader = [desc](const report::Row& row) {
        return QStringLiteral("Claim : ") + desc("MED", row.value(QStringLiteral("MEDICAL_CODE")).asString());
    };
    auto empHeader = [](const report::Row& row) {
        return QStringLiteral("Empcode # ") + row.value(QStringLiteral("EMPCODE")).asString() + QLatin1Char(' ')
            + row.value(QStringLiteral("EMP_NAME")).asString();
    };

    {
        report::Band& h = r.pageHeader;
        h.height = 34;
        text(h, p_.companyName, {0, 0, 130, 6}, report::Align::Left, true).name = QStringLiteral("company");
        text(h, p_.title, {0, 6, 130, 5}, report::Align::Left, true).name = QStringLiteral("title");
        text(h, QStringLiteral("Claim Code : From ") + p_.codeFrom + QStringLiteral(" To ") + p_.codeTo, {0, 11, 130, 4}).name =
            QStringLiteral("range");
        text(h, p_.byClaimCode ? QStringLiteral("Sorted By : Medical Code ")
                 : p_.byName   ? QStringLiteral("Sorted By : Employee Name ")
                               : QStringLiteral("Sorted By : Employee Code"),
             {0, 15, 130, 4}).name = QStringLiteral("sort");
        text(h, QStringLiteral("Query       : ") + p_.queryName, {0, 19, 130, 4}).name = QStringLiteral("query");
        report::Element& pg = h.add(report::ElementKind::PageOfPages, {W - 45, 0, 45, 4});
        pg.text = QStringLiteral("Page %1 of %2");
        pg.font = small;
        report::Element& d = h.add(report::ElementKind::PrintDate, {W - 45, 4, 22, 4});
        d.font = small;
        report::Element& t = h.add(report::ElementKind::PrintTime, {W - 22, 4, 22, 4});
        t.font = small;
        t.format = QStringLiteral("hh:nn:ss");
        text(h, QStringLiteral("Userid : ") + ctx_.user.userId, {W - 45, 8, 45, 4}).name = QStringLiteral("user");
        const double y = 25;
        text(h, QStringLiteral("Claim Code"), {0, y, 25, 4}, report::Align::Left, true);
        text(h, p_.byClaimCode ? QStringLiteral("Date") : QStringLiteral("Claim Date"), {26, y, 18, 4}, report::Align::Left, true);
        text(h, QStringLiteral("Allw/Ded"), {45, y, 25, 4}, report::Align::Left, true);
        text(h, QStringLiteral("Period "), {71, y, 14, 4}, report::Align::Left, true);
        text(h, QStringLiteral("Diagnosis"), {86, y, 40, 4}, report::Align::Left, true);
        text(h, QStringLiteral("Visit Date"), {26, y + 4, 18, 4}, report::Align::Left, true);
        text(h, QStringLiteral("Co payment"), {86, y + 4, 20, 4}, report::Align::Left, true);
        text(h, QStringLiteral("Reimbursement$"), {110, y + 4, 25, 4}, report::Align::Right, true);
        text(h, QStringLiteral("Employee Paid$"), {135, y + 4, 25, 4}, report::Align::Right, true);
        text(h, QStringLiteral("Claim Amount"), {165, y + 4, 25, 4}, report::Align::Right, true);
    }

    report::Group byCode, byEmp;
    byCode.field = QStringLiteral("MEDICAL_CODE");
    byEmp.field = QStringLiteral("EMPCODE");
    byCode.header.height = 5;
    byEmp.header.height = 5;
    computed(byCode.header, claimHeader, {0, 0.5, 88, 4}, QStringLiteral("claimHeading"), report::Align::Left, true);
    computed(byEmp.header, empHeader, {0, 0.5, 88, 4}, QStringLiteral("employeeHeading"), report::Align::Left, true);
    // The figures belong to an employee and claim code: printed on the
    // inner group's header.
    if (p_.byClaimCode) {
        figuresSet(byEmp.header, 0.5);
        sums(byEmp.footer, QStringLiteral("subTotal "), report::Element::kOwnGroup, QStringLiteral("empSubTotal"), mask);
        byCode.footer.visible = false;
        byCode.newPage = p_.newPagePerGroup;
        r.groups = {byCode, byEmp};
    } else {
        figuresSet(byCode.header, 0.5);
        sums(byEmp.footer, QStringLiteral("Employee subTotal "), report::Element::kOwnGroup, QStringLiteral("empSubTotal"), mask);
        sums(byCode.footer, QStringLiteral("Claim Code subTotal "), report::Element::kOwnGroup, QStringLiteral("codeSubTotal"),
             mask);
        byEmp.newPage = p_.newPagePerGroup;
        r.groups = {byEmp, byCode};
    }

    report::Band& d = r.detail;
    d.height = 8;
    d.visible = !p_.summary;
    // The empty rows of entitlements without a claim print their headers only.
    d.printIf = [](const report::Row& row) { return !row.value(QStringLiteral("CLAIM_AMOUNT")).asMoney().isZero(); };
    computed(d, [desc](const report::Row& row) { return desc("MED", row.value(QStringLiteral("MEDICAL_CODE")).asString()); },
             {0, 0, 25, 4}, QStringLiteral("code"));
    report::Element& date = d.field(QStringLiteral("MEDICAL_DATE"), {26, 0, 18, 4});
    date.font = small;
    date.name = QStringLiteral("date");
    computed(d, [desc](const report::Row& row) { return desc("ALW", row.value(QStringLiteral("ALLW_DED_CODE")).asString()); },
             {45, 0, 25, 4}, QStringLiteral("allwDed"));
    report::Element& per = d.field(QStringLiteral("PERIOD_TO_TRANSFER"), {71, 0, 14, 4});
    per.font = small;
    computed(d, [desc](const report::Row& row) { return desc("DIA", row.value(QStringLiteral("DIAGNOSIS")).asString()); },
             {86, 0, 60, 4}, QStringLiteral("diagnosis"));
    report::Element& visit = d.field(QStringLiteral("VISIT_DATE"), {26, 4, 18, 4});
    visit.font = small;
    computed(d, [](const report::Row& row) { return row.value(QStringLiteral("CO_PAYMENT")).asBool() ? QStringLiteral("Yes") : QStringLiteral("No"); },
             {86, 4, 20, 4}, QStringLiteral("coPayment"));
    mask(money(d, "EMPLOYER_AMOUNT", {110, 4, 25, 4}, QStringLiteral("employerAmount"), "0.00;-0.00"));
    mask(money(d, "EMPLOYEE_AMOUNT", {135, 4, 25, 4}, QStringLiteral("employeeAmount"), "0.00;-0.00"));
    mask(money(d, "CLAIM_AMOUNT", {165, 4, 25, 4}, QStringLiteral("claimAmount"), "##0.00"));
    const bool anyHidden = std::any_of(lines_.cbegin(), lines_.cend(), [](const ClaimListingLine& l) { return l.wageHidden; });
    sums(r.summary, QStringLiteral("Grand Total"), -1, QStringLiteral("grandTotal"),
         anyHidden ? std::function<void(report::Element&)>(maskAll) : std::function<void(report::Element&)>());
    return prepared;
}

} // namespace velto::claims
