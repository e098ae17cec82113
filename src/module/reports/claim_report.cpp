/*
 * Builds the staff benefit claim listing and the flexi benefit report from the MEDICAL table,
 * writes the flexi workbook, and keeps each user's ticked claim codes. Both queries share one set
 * of WHERE conditions, and one function writes the placeholders while a second binds them, so the
 * two must change together. Codes are cut to the five or ten columns of the chosen layout before
 * any SQL is built. The listing goes straight from query to prepared report. The flexi side first
 * reads its claims into a plain list, which both the printed report and the workbook then consume,
 * each with its own grouping.
 */
#include "module/reports/claim_report.h"

#include "common/files/excel_writer.h"
#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "common/values/text_routines.h"
#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QHash>

namespace velto::module {

namespace {

// Literals passed here must be plain Latin-1, since each byte becomes one character.
QString L(const char* s) { return QString::fromLatin1(s); }

// Upper bound for the code placeholders in the SQL and for the CODE0 to CODE9 fields of the
// listing. The loops that write and bind placeholders both stop here, so a longer code list cannot
// put them out of step.
constexpr int kMaxCodes = 10;

// Money by the element's pattern; an empty value stays blank (a claim
// column of another code).
QString claimText(const db::Value& v, const QString& format)
{
    // Tested before anything else so that an empty cell does not come out as a zero amount.
    if (v.isNull())
        return QString();
    // Text and dates must not reach the money conversion below, so they take the plain route even
    // when the element has a pattern.
    if (format.isEmpty() || v.kind() == db::Value::Kind::Text || v.kind() == db::Value::Kind::Date)
        return report::plainText(v, format);
    return common::formatMoney(format, v.asMoney());
}

// The claim query's conditions shared by the listing and the flexi report:
// the user's employees in the range, the status and entry choices, the
// resigned cut and the codes. The period or date condition is the caller's.
QString commonConditions(const ClaimListingParams& p)
{
    // EMPSERV ties employees to the user, so a caller's FROM clause has to join both EMPSERV and
    // EMPLOYEE and call the claim table M.
    QString w = L(" WHERE EMPSERV.USERID = :USERID AND M.EMPCODE >= :EMPFROM AND M.EMPCODE <= :EMPTO");
    // A status outside these four adds no condition, and claims of every status are then listed.
    switch (p.status) {
    case ClaimStatus::Approved: w += L(" AND M.CLAIM_APPROVED = :TRUE"); break;
    // A claim whose approval flag was never set counts as not approved, hence the NULL test; a
    // comparison with :FALSE alone would drop it.
    case ClaimStatus::NotApproved: w += L(" AND (M.CLAIM_APPROVED = :FALSE OR M.CLAIM_APPROVED IS NULL)"); break;
    case ClaimStatus::Verified: w += L(" AND M.STATUS IN ('1', '5', '6', '8')"); break;
    // Pending is read from STATUS, not from the approval flag: NULL, '0' and the empty string all
    // count.
    case ClaimStatus::Pending: w += L(" AND (M.STATUS IS NULL OR M.STATUS = '0' OR M.STATUS = '')"); break;
    }
    // The entry choice rests on MEDICAL_NO alone: empty or NULL for the main program, filled for
    // e-claims. The second condition needs no NULL test because NULL <> '' is not true in SQL. Any
    // other choice adds nothing.
    if (p.entry == ClaimEntry::MainProgram)
        w += L(" AND (M.MEDICAL_NO IS NULL OR M.MEDICAL_NO = '')");
    else if (p.entry == ClaimEntry::EClaim)
        w += L(" AND M.MEDICAL_NO <> ''");
    // Keeps employees without a termination date and those who left on or after 1 January of the
    // block year. With block year 2024, a leaver of 31 December 2023 is dropped and one of 1
    // January 2024 stays.
    if (p.excludeResigned)
        w += L(" AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= :YEARSTART)");
    // The flag "T" as the program writes it; the host's condition texts are
    // not SQL this library may paste.
    const QString hide = HideWageClause(p.hideWageFlag, QString());
    // The clause is appended as it is after a space, so it has to read on from the conditions
    // before it.
    if (!hide.isEmpty())
        w += QLatin1Char(' ') + hide;
    // One placeholder for each code, so three codes give IN (:CODE0, :CODE1, :CODE2). An empty
    // list would leave IN (), which is why the callers run requireCodes first.
    QStringList refs;
    for (int i = 0; i < p.codes.size() && i < kMaxCodes; ++i)
        refs << L(":CODE%1").arg(i);
    w += L(" AND M.MEDICAL_CODE IN (") + refs.join(L(", ")) + QLatin1Char(')');
    return w;
}

// Supplies the values for the placeholders commonConditions wrote. It must be given the same
// parameters, with the same shortened code list, or names and values no longer match.
void bindCommon(db::Query& q, const ClaimListingParams& p)
{
    q.bind(L("USERID"), p.userId).bind(L("EMPFROM"), p.fromEmp).bind(L("EMPTO"), p.toEmp);
    // The flag values, like YEARSTART below, are bound under the same tests that put their
    // placeholders into the SQL.
    if (p.status == ClaimStatus::Approved)
        q.bind(L("TRUE"), true);
    if (p.status == ClaimStatus::NotApproved)
        q.bind(L("FALSE"), false);
    if (p.excludeResigned)
        q.bind(L("YEARSTART"), QDate(p.blockYear, 1, 1));
    for (int i = 0; i < p.codes.size() && i < kMaxCodes; ++i)
        q.bind(L("CODE%1").arg(i), p.codes[i]);
}

// Stops a report before its SQL is built when no code was chosen, with the message meant for the
// user.
void requireCodes(const ClaimListingParams& p)
{
    if (p.codes.isEmpty())
        throw InputError(QString::fromLatin1(NoClaimCodeTickedMessage));
}

} // namespace

// Lists the codes of category MED in RID order with the user's own tick laid over the general one.
// The left join keeps codes for which the user has no saved row.
QList<ClaimCodeTick> ClaimCodeTicks(db::Database& db, const QString& userId)
{
    db::Query q(db, L("SELECT C.CODE, C.[DESC] AS DESCR, C.SELECTED, S.SELECTED AS OWN FROM CODE C "
                      "LEFT JOIN MEDRPTSEL S ON S.USERID = :U AND S.CODE = C.CODE "
                      "WHERE C.CATEGORY = 'MED' ORDER BY C.RID"));
    q.bind(L("U"), userId);
    QList<ClaimCodeTick> out;
    for (q.open(); !q.eof(); q.next()) {
        const QString own = q.text(L("OWN"));
        // NULL means the user has no choice saved for this code, and only then does the general
        // tick of CODE apply. A saved "N" therefore beats a general "T". Anything other than "T"
        // counts as not ticked.
        const QString tick = q.isNull(L("OWN")) ? q.text(L("SELECTED")) : own;
        out.append({q.text(L("CODE")), q.text(L("DESCR")), tick == QLatin1String("T")});
    }
    return out;
}

// Replaces the user's whole selection. A code absent from the list loses its saved row, so
// ClaimCodeTicks falls back to the general tick for it.
void SaveClaimCodeTicks(db::Database& db, const QString& userId, const QList<ClaimCodeTick>& ticks)
{
    // The delete and the inserts belong to one transaction, so that the old selection is not given
    // up without the new one taking its place.
    db::Transaction tx(db);
    db::Query::run(db, L("DELETE FROM MEDRPTSEL WHERE USERID = :U"), {{L("U"), userId}});
    db::Query ins(db, L("INSERT INTO MEDRPTSEL (USERID, CODE, SELECTED) VALUES (:U, :C, :S)"));
    for (const ClaimCodeTick& t : ticks) {
        // Unticked codes are stored too, as "N"; without that row a code ticked in general would
        // come back ticked at the next reading.
        ins.bind(L("U"), userId).bind(L("C"), t.code).bind(L("S"), t.ticked ? L("T") : L("N"));
        ins.exec();
    }
    tx.commit();
}

// Returns the ticked codes in list order, stopping at the limit; a limit of zero or less means no
// limit. With A, C and D ticked and a limit of 2, the result is A and C.
QStringList TakenClaimCodes(const QList<ClaimCodeTick>& ticks, int limit)
{
    QStringList out;
    for (const ClaimCodeTick& t : ticks)
        if (t.ticked && (limit <= 0 || out.size() < limit))
            out << t.code;
    return out;
}

// Takes the month from the fifth and sixth characters of a period written as year and month.
// Period 202403 with record 57 gives the name text of month 3 followed by 000057.
QString ClaimRecordNumberText(const QString& period, qint64 recordNo)
{
    return common::MonthNameText(period.mid(4, 2).toInt(), true)
           + common::PadTextLeft(QString::number(recordNo), 6, QLatin1Char('0'));
}

// The date range wins over the payroll period, as it does in the query. For period 202403 the
// second form ends in the upper-case name of month 3, two spaces and 2024.
QString ClaimListingTitle(const ClaimListingParams& p)
{
    if (p.byDateRange)
        return L("STAFF BENEFIT CLAIM RECORD LISTING FROM ") + common::formatDate(L("dd/mm/yyyy"), p.fromDate)
               + L(" TO ") + common::formatDate(L("dd/mm/yyyy"), p.toDate);
    return L("STAFF BENEFIT CLAIM RECORD LISTING FOR THE PAYROLL MONTH OF ")
           + common::MonthName(p.period.mid(4, 2).toInt()).toUpper() + L("  ") + p.period.left(4);
}

namespace {

// A status outside the four leaves its label out and the line starts with the data entry text, in
// step with commonConditions, which then filters on no status.
QString statusLine(const ClaimListingParams& p)
{
    QString s;
    switch (p.status) {
    case ClaimStatus::Approved: s = L("Status : Approved "); break;
    case ClaimStatus::Verified: s = L("Status : Verified "); break;
    case ClaimStatus::Pending: s = L("Status : Pending "); break;
    case ClaimStatus::NotApproved: s = L("Status : Disapproved "); break;
    }
    return s + L("Data Entry : ") + p.entryText;
}

// Printed in the five-column layout only; the ten-column one has a fixed order.
QString sortLine(ClaimSort s)
{
    switch (s) {
    case ClaimSort::RecordNo: return L("Sorted by : Record No/Batch No ");
    case ClaimSort::Name: return L("Sorted by : Employee Name ");
    case ClaimSort::EmployeeNo: return L("Sorted by : Employee No# ");
    }
    return {};
}

// The company line's font and name are set before the title is added, because adding to the band
// may move its elements and invalidate the reference.
void pageHeading(report::Report& r, const ClaimListingParams& p, double width)
{
    using namespace report;
    Element& co = r.pageHeader.text(p.companyHeading, {0, 0, width, 6}, Align::Centre);
    co.font.bold = true;
    co.name = L("company");
    r.pageHeader.text(ClaimListingTitle(p), {0, 6, width, 6}, Align::Centre).name = L("title");
}

} // namespace

// Reads one row per claim and spreads its amount over a column per code, with a total per employee
// and a grand total. The query and the fields serve both layouts; only the placing of the elements
// differs.
report::PreparedReport BenefitListing(db::Database& db, const ClaimListingParams& p)
{
    using namespace report;
    requireCodes(p);
    const int limit = p.tenCodes ? 10 : 5;
    // Columns from this number on keep their place but get a blank heading. With three codes in
    // the five-column layout, the fourth and fifth headings are empty.
    const int shown = std::min<int>(int(p.codes.size()), limit);

    QString sql = L("SELECT M.MEDICAL_NO, M.EMPCODE, EMPLOYEE.EMP_NAME, M.MEDICAL_CODE, M.DATE_SERIALNUM, "
                    "M.MEDICAL_DATE, M.REMARK, M.EMPLOYER_AMOUNT AS CLAIM_AMOUNT FROM MEDICAL M "
                    "JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = M.EMPCODE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO");
    // The shortened copy feeds the conditions, the binding and the column lookup, so a code's
    // position in it is also its column number. Codes past the limit are not read at all.
    ClaimListingParams taken = p;
    taken.codes = p.codes.mid(0, limit);
    sql += commonConditions(taken);
    // A pending claim may have no payroll period yet, so for that status rows with an empty period
    // are listed beside those of the chosen one. Other statuses need an exact match.
    if (p.byDateRange)
        sql += L(" AND M.MEDICAL_DATE >= :DFROM AND M.MEDICAL_DATE <= :DTO");
    else if (p.status == ClaimStatus::Pending)
        sql += L(" AND (M.PERIOD_TO_TRANSFER = :PERIOD OR M.PERIOD_TO_TRANSFER IS NULL OR M.PERIOD_TO_TRANSFER = '')");
    else
        sql += L(" AND M.PERIOD_TO_TRANSFER = :PERIOD");
    // The ten-column layout sorts by name whatever the user chose. RID comes last in each order so
    // that claims equal in the other keys keep a fixed sequence.
    switch (p.tenCodes ? ClaimSort::Name : p.sort) {
    case ClaimSort::RecordNo:
        sql += p.showBatch ? L(" ORDER BY M.MEDICAL_NO, EMPLOYEE.EMP_NAME, M.MEDICAL_DATE, M.RID")
                           : L(" ORDER BY M.DATE_SERIALNUM, EMPLOYEE.EMP_NAME, M.MEDICAL_DATE, M.RID");
        break;
    case ClaimSort::Name: sql += L(" ORDER BY EMPLOYEE.EMP_NAME, M.MEDICAL_DATE, M.RID"); break;
    case ClaimSort::EmployeeNo: sql += L(" ORDER BY M.EMPCODE, M.MEDICAL_DATE, M.RID"); break;
    }
    db::Query q(db, sql);
    bindCommon(q, taken);
    // Follows the same test as the SQL above, since the text holds either the two dates or the
    // period, not both.
    if (p.byDateRange)
        q.bind(L("DFROM"), p.fromDate).bind(L("DTO"), p.toDate);
    else
        q.bind(L("PERIOD"), p.period);

    // Rows are filled by position, so the values added below must keep this order: five
    // descriptive fields, ten codes and two totals, seventeen in all.
    QStringList fields{L("RECNO"), L("EMPCODE"), L("EMP_NAME"), L("MEDICAL_DATE"), L("REMARK")};
    for (int i = 0; i < kMaxCodes; ++i)
        fields << L("CODE%1").arg(i);
    fields << L("ROWTOTAL") << L("TOTAL");

    PreparedReport out(Report(), fields);
    Report& r = out.report;
    r.name = L("Medical Report");
    r.caption = L("Medical Report");
    r.page.orientation = Orientation::Landscape;
    if (p.tenCodes)
        r.page.paper = Paper::A4;
    r.formatter = claimText;
    // Both layouts have to fit this width: the five-column one ends at 247 + 30 = 277, the
    // ten-column one at 60 + 11 * 19.5 = 274.5.
    const double width = 277;
    pageHeading(r, p, width);

    for (q.open(); !q.eof(); q.next()) {
        QList<db::Value> v;
        const qint64 recNo = q.integer(L("DATE_SERIALNUM"));
        v << (p.showBatch ? db::Value(q.text(L("MEDICAL_NO"))) : db::Value(ClaimRecordNumberText(p.period, recNo)))
          << q.value(L("EMPCODE")) << q.value(L("EMP_NAME")) << q.value(L("MEDICAL_DATE")) << q.value(L("REMARK"));
        // Gives -1 when the code is not found; the row then has empty code columns and zero
        // totals.
        const int col = int(taken.codes.indexOf(q.text(L("MEDICAL_CODE"))));
        const Money amount = q.money(L("CLAIM_AMOUNT"));
        // Only the claim's own column gets an amount. The others get an empty value rather than
        // zero, which claimText prints as blank.
        for (int i = 0; i < kMaxCodes; ++i)
            v << (i == col ? db::Value(amount) : db::Value());
        // ROWTOTAL counts the first five columns and TOTAL all ten. A claim of 45.00 in column 2
        // goes into both; one in column 7 adds zero to ROWTOTAL and 45.00 to TOTAL.
        v << db::Value(col >= 0 && col < 5 ? amount : Money()) << db::Value(col >= 0 ? amount : Money());
        out.add(v);
    }

    // Filled in step with the bands below and appended at the very end, because the list stores a
    // copy and later changes to this object would not reach the report.
    Group g;
    g.field = L("EMPCODE");
    g.keepTogether = true;
    if (!p.tenCodes) {
        // Five columns: record number, staff, date, codes, total, remark.
        r.pageHeader.text(sortLine(p.sort), {0, 12, 120, 5}).name = L("sortLine");
        r.pageHeader.text(statusLine(p), {0, 17, 160, 5}).name = L("statusLine");
        r.pageHeader.height = 30;
        // Sorting by employee number moves that column to the left edge and the record number
        // behind the name. Either way the three columns end at 85, where the date starts: 65 + 20
        // or 40 + 45.
        const bool empFirst = p.sort == ClaimSort::EmployeeNo;
        const double xRec = empFirst ? 65 : 0, xNo = empFirst ? 0 : 20, xName = empFirst ? 20 : 40;
        r.pageHeader.text(p.showBatch ? L("Batch") : L("Record No"), {xRec, 23, 20, 5}).name = L("recHead");
        r.pageHeader.text(L("Staff Number"), {xNo, 23, 20, 5});
        r.pageHeader.text(L("Staff Name"), {xName, 23, 45, 5});
        r.pageHeader.text(L("Date of claim"), {85, 23, 20, 5});
        r.detail.field(L("RECNO"), {xRec, 0, 20, 5}).name = L("RECNO");
        r.detail.field(L("EMPCODE"), {xNo, 0, 20, 5}).name = L("EMPCODE");
        r.detail.field(L("EMP_NAME"), {xName, 0, 45, 5}).name = L("EMP_NAME");
        r.detail.field(L("MEDICAL_DATE"), {85, 0, 20, 5}).name = L("MEDICAL_DATE");
        g.footer.text(L("Total"), {60, 0, 25, 5});
        r.summary.text(L("Grand Total"), {60, 0, 25, 5});
        for (int i = 0; i < 5; ++i) {
            // Five columns of 24 starting at 105 end at 225, exactly where the total column
            // begins.
            const double x = 105 + i * 24;
            Element& h = r.pageHeader.text(i < shown ? p.codeTitles.value(i) : QString(), {x, 23, 24, 5}, Align::Right);
            h.name = L("codeHead%1").arg(i);
            const QString f = L("CODE%1").arg(i);
            r.detail.field(f, {x, 0, 24, 5}, Align::Right, L("0.00")).name = f;
            Element& gs = g.footer.add(ElementKind::Sum, {x, 0, 24, 5});
            gs.field = f;
            gs.format = L("#0.00");
            gs.align = Align::Right;
            gs.name = L("empTotal%1").arg(i);
            Element& ss = r.summary.add(ElementKind::Sum, {x, 0, 24, 5});
            ss.field = f;
            ss.format = L("#0.00");
            ss.align = Align::Right;
            // The grand totals set this scope, while the sums in the employee footer keep the
            // default one.
            ss.scope = -1;
            ss.name = L("grandTotal%1").arg(i);
        }
        r.pageHeader.text(L("Total"), {225, 23, 20, 5}, Align::Right);
        r.pageHeader.text(L("Remark"), {247, 23, 30, 5});
        r.detail.field(L("ROWTOTAL"), {225, 0, 20, 5}, Align::Right, L("#0.00")).name = L("ROWTOTAL");
        r.detail.field(L("REMARK"), {247, 0, 30, 5}).name = L("REMARK");
        Element& gt = g.footer.add(ElementKind::Sum, {225, 0, 20, 5});
        gt.field = L("ROWTOTAL");
        gt.format = L("#0.00");
        gt.align = Align::Right;
        gt.name = L("empTotal");
        Element& st = r.summary.add(ElementKind::Sum, {225, 0, 20, 5});
        st.field = L("ROWTOTAL");
        st.format = L("#0.00");
        st.align = Align::Right;
        st.scope = -1;
        st.name = L("grandTotal");
    } else {
        r.pageHeader.text(statusLine(p), {0, 12, 160, 5}).name = L("statusLine");
        r.pageHeader.add(ElementKind::PageOfPages, {220, 12, 57, 5}).text = L("Page %1 of %2");
        r.pageHeader.add(ElementKind::PrintDate, {220, 17, 28, 5});
        r.pageHeader.add(ElementKind::PrintTime, {250, 17, 27, 5});
        r.pageHeader.height = 30;
        r.pageHeader.text(L("Staff Name"), {0, 23, 40, 5});
        r.pageHeader.text(L("Date of claim"), {40, 23, 20, 5});
        r.detail.field(L("EMP_NAME"), {0, 0, 40, 5}).name = L("EMP_NAME");
        r.detail.field(L("MEDICAL_DATE"), {40, 0, 20, 5}).name = L("MEDICAL_DATE");
        g.footer.text(L("Sub Total"), {0, 0, 40, 5});
        r.summary.text(L("Grand Total"), {0, 0, 40, 5});
        // Runs one step past the codes: steps 0 to 9 are the code columns and step 10 is the total
        // over all of them, so its sums are named empTotal10 and grandTotal10.
        for (int i = 0; i <= kMaxCodes; ++i) {
            const double x = 60 + i * 19.5;
            const QString f = i < kMaxCodes ? L("CODE%1").arg(i) : L("TOTAL");
            Element& h = r.pageHeader.text(i < kMaxCodes ? (i < shown ? p.codeTitles.value(i) : QString())
                                                         : L("TOTAL AMOUNT"),
                                           {x, 23, 19.5, 5}, Align::Right);
            h.name = i < kMaxCodes ? L("codeHead%1").arg(i) : L("totalHead");
            r.detail.field(f, {x, 0, 19.5, 5}, Align::Right, L("0.00")).name = f;
            Element& gs = g.footer.add(ElementKind::Sum, {x, 0, 19.5, 5});
            gs.field = f;
            gs.format = L("0.00");
            gs.align = Align::Right;
            gs.name = L("empTotal%1").arg(i);
            Element& ss = r.summary.add(ElementKind::Sum, {x, 0, 19.5, 5});
            ss.field = f;
            ss.format = L("0.00");
            ss.align = Align::Right;
            ss.scope = -1;
            ss.name = L("grandTotal%1").arg(i);
        }
    }
    // Placed from the header height, so it must follow the branches that set it: 30 gives a line
    // at 29, just under the headings that end at 28.
    r.pageHeader.add(ElementKind::Line, {0, r.pageHeader.height - 1, width, 0});
    r.detail.height = 5;
    g.footer.height = 7;
    r.summary.height = 7;
    r.groups.append(g);
    return out;
}

// Reads the claims one by one, without totals, for the flexi report and the workbook. Department
// and allowance are left joins, so a claim without a matching description is still returned.
QList<FlexiClaim> FlexiBenefitClaims(db::Database& db, const ClaimListingParams& p)
{
    requireCodes(p);
    ClaimListingParams taken = p;
    taken.codes = p.codes.mid(0, p.tenCodes ? 10 : 5);
    QString sql = L("SELECT M.EMPCODE, EMPLOYEE.EMP_NAME, EMPLOYEE.DEPARTMENT_CODE, D.[DESC] AS DEPARMENT, "
                    "A.[DESC] AS ALLW_DESC, M.ALLW_DED_CODE, M.MEDICAL_CODE, M.SUBCODE, "
                    "M.EMPLOYER_AMOUNT AS CLAIM_AMOUNT, M.PERIOD_TO_TRANSFER FROM MEDICAL M "
                    "JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = M.EMPCODE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                    "LEFT JOIN CODE D ON D.CATEGORY = 'DEP' AND D.CODE = EMPLOYEE.DEPARTMENT_CODE "
                    "LEFT JOIN ALLOWNCE A ON A.ALLOW_CODE = M.ALLW_DED_CODE AND A.[YEAR] = :ITEMYEAR");
    sql += commonConditions(taken);
    // Periods are compared as text, which follows the calendar because year comes before month at
    // a fixed length. Pending claims without a period are let in here too.
    if (p.byDateRange)
        sql += L(" AND M.MEDICAL_DATE >= :DFROM AND M.MEDICAL_DATE <= :DTO");
    else if (p.status == ClaimStatus::Pending)
        sql += L(" AND ((M.PERIOD_TO_TRANSFER >= :P1 AND M.PERIOD_TO_TRANSFER <= :P2) "
                 "OR M.PERIOD_TO_TRANSFER IS NULL OR M.PERIOD_TO_TRANSFER = '')");
    else
        sql += L(" AND M.PERIOD_TO_TRANSFER >= :P1 AND M.PERIOD_TO_TRANSFER <= :P2");
    // Keeps the claims of one employee and sub code next to each other, which the groups of
    // FlexiBenefitReport rely on.
    sql += L(" ORDER BY EMPLOYEE.DEPARTMENT_CODE, M.EMPCODE, M.SUBCODE, M.PERIOD_TO_TRANSFER, M.RID");
    db::Query q(db, sql);
    bindCommon(q, taken);
    // Allowance descriptions are kept by year, and the year is that of the starting period: a run
    // from 202311 to 202402 takes the 2023 descriptions.
    q.bind(L("ITEMYEAR"), p.period.left(4));
    if (p.byDateRange)
        q.bind(L("DFROM"), p.fromDate).bind(L("DTO"), p.toDate);
    else
        q.bind(L("P1"), p.period).bind(L("P2"), p.period2.isEmpty() ? p.period : p.period2);
    QList<FlexiClaim> out;
    for (q.open(); !q.eof(); q.next()) {
        FlexiClaim c;
        c.empNo = q.text(L("EMPCODE"));
        c.name = q.text(L("EMP_NAME"));
        c.departmentCode = q.text(L("DEPARTMENT_CODE"));
        c.department = q.text(L("DEPARMENT"));
        c.itemDescription = q.text(L("ALLW_DESC"));
        c.claimCode = q.text(L("MEDICAL_CODE"));
        c.subCode = q.text(L("SUBCODE"));
        c.amount = q.money(L("CLAIM_AMOUNT"));
        c.period = q.text(L("PERIOD_TO_TRANSFER"));
        out.append(c);
    }
    return out;
}

namespace {

// Shared by the printed report and the workbook; the order must match the fields of the one and
// the cells of the other.
const char* const kFlexiHeads[7] = {"Employee No", "Employee Name", "Department", "Allowance Deduction Description",
                                    "Sub Claim Type", "Claimable Amount", "Payroll Period"};

QString flexiAmount(Money m) { return common::formatMoney(L("###0.00"), m); }

} // namespace

// Expects the claims in the order FlexiBenefitClaims returns them and prints a total line after
// each employee and sub code.
report::PreparedReport FlexiBenefitReport(const QList<FlexiClaim>& claims)
{
    using namespace report;
    const QStringList fields{L("EMPCODE"), L("EMP_NAME"), L("DEPARMENT"), L("ALLW_DESC"), L("SUBCODE"),
                             L("CLAIM_AMOUNT"), L("PERIOD_TO_TRANSFER")};
    PreparedReport out(Report(), fields);
    for (const FlexiClaim& c : claims)
        out.add({c.empNo, c.name, c.department, c.itemDescription, c.subCode, c.amount, c.period});
    Report& r = out.report;
    r.name = L("Medical Report");
    r.caption = L("Medical Report");
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Landscape;
    r.formatter = claimText;
    // Eight edges for seven columns, each width being the distance to the next edge; the amount
    // column runs from 205 to 235.
    const double x[] = {0, 25, 75, 115, 175, 205, 235, 259};
    for (int i = 0; i < 7; ++i) {
        r.pageHeader.text(QString::fromLatin1(kFlexiHeads[i]), {x[i], 0, x[i + 1] - x[i], 5}).font.bold = true;
        Element& e = r.detail.field(fields[i], {x[i], 0, x[i + 1] - x[i], 5}, i == 5 ? Align::Right : Align::Left,
                                    i == 5 ? L("###0.00") : QString());
        e.name = fields[i];
    }
    r.pageHeader.height = 7;
    r.detail.height = 5;
    Group emp;
    emp.field = L("EMPCODE");
    Group sub;
    for (int i = 0; i < 4; ++i)
        sub.footer.field(fields[i], {x[i], 0, x[i + 1] - x[i], 5});
    // A zero total prints neither itself nor its label.
    // The label needs the group's total: computed in a pass over the rows.
    // Set before the next element is added, which may move the band's
    // elements and leave a reference to this one dangling.
    QHash<QString, Money> totals;
    // The key must be built exactly as in the label and in sub.key below, otherwise the label
    // looks up a total that is not its group's.
    for (const FlexiClaim& c : claims)
        totals[c.empNo + QLatin1Char('\x1f') + c.subCode] += c.amount;
    Element& label = sub.footer.add(ElementKind::Computed, {x[4], 0, x[5] - x[4], 5});
    label.name = L("subTotalLabel");
    // The totals are captured by copy because the function is stored in the report and runs after
    // this one has returned.
    label.compute = [totals](const Row& row) {
        const QString key = row.value(L("EMPCODE")).asString() + QLatin1Char('\x1f') + row.value(L("SUBCODE")).asString();
        return totals.value(key).isZero() ? QString() : L("TOTAL_") + row.value(L("SUBCODE")).asString();
    };
    Element& total = sub.footer.add(ElementKind::Sum, {x[5], 0, x[6] - x[5], 5});
    total.field = L("CLAIM_AMOUNT");
    total.format = L("###0.00");
    total.align = Align::Right;
    total.name = L("subTotal");
    // Works on the formatted text, so it has to know how a zero looks under the pattern. Claims of
    // 50.00 and -50.00 sum to 0.00, and both amount and label stay blank.
    total.getText = [](const Row&, const QString& t) {
        return t == QLatin1String("0.00") || t == QLatin1String("$0.00") ? QString() : t;
    };
    sub.footer.height = 6;
    // The separator keeps different pairs apart: employee 12 with sub code 3 and employee 1 with
    // sub code 23 would otherwise both read 123.
    sub.key = [](const Row& row) {
        return row.value(L("EMPCODE")).asString() + QLatin1Char('\x1f') + row.value(L("SUBCODE")).asString();
    };
    r.groups << emp << sub;
    return out;
}

// An empty folder gives a bare file name, and a slash is added only where one is missing. For 5
// March 2024 the name is Flexi Benefit Report_050324.xls.
QString FlexiWorkbookFileName(const QString& folder, QDate today)
{
    QString f = folder;
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + L("Flexi Benefit Report_") + common::formatDate(L("ddmmyy"), today) + L(".xls");
}

// Groups by claim code, where the printed report groups by sub code, and writes total rows even
// when they are zero. Without claims, only the heading row is saved.
void WriteFlexiWorkbook(common::ExcelWriter& x, const QList<FlexiClaim>& claims, const QString& path)
{
    const QString sheet = L("MyWS");
    x.XlsCreateWorkbook(L("xls"));
    x.XlsEnsureSheets({sheet}, true);
    QList<db::Value> head;
    for (const char* h : kFlexiHeads)
        head << db::Value(QString::fromLatin1(h));
    x.XlsWriteRow(sheet, L("A1"), head, 0);
    const common::ExcelWriter::Border thin{1, 0};
    x.XlsSetBorders(sheet, L("A1"), L("G1"), true, thin, thin, thin, thin, 0);

    // The groups: each pair of employee and claim code, by department,
    // employee and code.
    struct GroupKey {
        QString dept, emp, code;
    };
    QList<GroupKey> groups;
    for (const FlexiClaim& c : claims) {
        // A pair is entered once, with the department of its first claim.
        bool seen = false;
        for (const GroupKey& g : groups)
            seen = seen || (g.emp == c.empNo && g.code == c.claimCode);
        if (!seen)
            groups.append({c.departmentCode, c.empNo, c.claimCode});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const GroupKey& a, const GroupKey& b) {
        return std::tie(a.dept, a.emp, a.code) < std::tie(b.dept, b.emp, b.code);
    });

    // Row 1 holds the headings.
    int row = 2;
    // Draws the grid from A1 down to the current row. It reads row by reference, so it must be
    // called before row is advanced.
    auto rowBorder = [&] { x.XlsSetBorders(sheet, L("A1"), L("G%1").arg(row), false, thin, thin, thin, thin, 0); };
    for (const GroupKey& g : groups) {
        Money total;
        // Points into the caller's list and supplies the descriptive cells of the total row, which
        // therefore come from the group's last claim.
        const FlexiClaim* last = nullptr;
        for (const FlexiClaim& c : claims) {
            if (c.empNo != g.emp || c.claimCode != g.code)
                continue;
            const QStringList cells{c.empNo, c.name, c.department, c.itemDescription, c.subCode, flexiAmount(c.amount),
                                    c.period};
            for (int i = 0; i < 7; ++i)
                x.XlsWriteCell(QString(QChar('A' + i)) + QString::number(row), db::Value(cells[i]));
            rowBorder();
            total += c.amount;
            last = &c;
            ++row;
        }
        const QStringList cells{last ? last->empNo : QString(), last ? last->name : QString(),
                                last ? last->department : QString(), last ? last->itemDescription : QString(),
                                L("TOTAL_") + g.code, flexiAmount(total)};
        // Six cells only: a total has no single payroll period, so column G stays empty.
        for (int i = 0; i < 6; ++i)
            x.XlsWriteCell(QString(QChar('A' + i)) + QString::number(row), db::Value(cells[i]));
        rowBorder();
        ++row;
    }
    x.XlsSaveAs(path, false);
}

} // namespace velto::module
