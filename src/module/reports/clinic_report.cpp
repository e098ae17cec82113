/*
 * Sums a period's medical claims into cost-centre rows and lays them out as a printed report.
 * ClinicClaimReport takes the grouped claims from readClaims, posts the employee's and the
 * employer's share into a map in memory, and sends a share without a centre of its own through
 * SplitByAllocation. The finished map then replaces the user's P_HIST3 rows in one transaction,
 * and both layouts are read back from that table. Stopping the progress window returns before that
 * transaction starts, so nothing is written until every claim has been posted.
 */
#include "module/reports/clinic_report.h"

#include "common/values/format.h"
#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QMap>
#include <tuple>

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Becomes the report's formatter. A cell without a format, or one that holds text, goes to
// plainText, so names and dates never reach the money conversion.
QString amountText(const db::Value& v, const QString& format)
{
    if (format.isEmpty() || v.kind() == db::Value::Kind::Text)
        return report::plainText(v, format);
    return common::formatMoney(format, v.asMoney());
}

// One future P_HIST3 row. The id counts up from 1 in the order the rows are first met and is the
// last sort key of the detailed layout; dateKey and dateText are both empty when the claim has no
// valid visit date.
struct WorkRow {
    int id = 0;
    QString clinic, costCentre, item, dateKey, dateText, empNo, name;
    Money ee, er;
};

using WorkKey = std::tuple<QString, QString, QString, QString>;   // centre, item, date, employee

// One group of the query in readClaims, which fills it by position: a member moved or inserted
// here must be moved in that initializer too.
struct Claim {
    QString clinic, name, empNo, item, costCentre;
    QDate visit;
    Money ee, er;
};

// "CODE ( description )" of a code table, the code alone when unknown.
QString describe(const QHash<QString, QString>& descriptions, const QString& code)
{
    const auto it = descriptions.constFind(code);
    // Code "A1" with the description "Main" prints as "A1 ( Main )".
    return it == descriptions.constEnd() ? code : code + L(" (") + *it + L(" )");
}

QHash<QString, QString> codeDescriptions(db::Database& db, const QString& category)
{
    // Should a code occur twice in the category, the row read last wins, because insert replaces
    // the earlier entry.
    QHash<QString, QString> out;
    db::Query q(db, L("SELECT CODE, [DESC] AS DESCR FROM CODE WHERE CATEGORY = :C"));
    q.bind(L("C"), category);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(L("CODE")), q.text(L("DESCR")));
    return out;
}

QHash<QString, QString> itemDescriptions(db::Database& db, const QString& year)
{
    QHash<QString, QString> out;
    // Pay items are described per year, so the caller passes the year part of the period and not
    // the whole period.
    db::Query q(db, L("SELECT ALLOW_CODE, [DESC] AS DESCR FROM ALLOWNCE WHERE [YEAR] = :Y"));
    q.bind(L("Y"), year);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(L("ALLOW_CODE")), q.text(L("DESCR")));
    return out;
}

// Builds the SQL text in steps, each optional condition adding its own piece, and binds the values
// afterwards. The join to EMPSERV on the user id limits the claims to the employees listed for
// that user, and the employee range includes both of its ends.
QList<Claim> readClaims(db::Database& db, const ClinicReportParams& p)
{
    QString sql = L("SELECT M.HOSP_CLINIC, M.VISIT_DATE, EMPLOYEE.EMP_NAME, M.EMPCODE, M.ALLW_DED_CODE, M.COST_CENTRE, "
                    "SUM(M.EMPLOYEE_AMOUNT) AS EEAMT, SUM(M.EMPLOYER_AMOUNT) AS ERAMT, SUM(M.CLAIM_AMOUNT) AS CLAIMAMT "
                    "FROM MEDICAL M JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = M.EMPCODE "
                    "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                    "WHERE M.PERIOD_TO_TRANSFER = :PERIOD AND EMPSERV.USERID = :USERID "
                    "AND M.EMPCODE >= :EMPFROM AND M.EMPCODE <= :EMPTO");
    if (p.companyDoctorOnly)
        sql += L(" AND M.SECTOR_CODE = 'Com'");
    // The flag "T" as the program writes it; the host's condition texts are
    // not SQL this library may paste.
    const QString hide = HideWageClause(p.hideWageFlag, QString());
    if (!hide.isEmpty())
        sql += QLatin1Char(' ') + hide;
    // Each code gets a placeholder of its own: three codes give ":CODE0, :CODE1, :CODE2". With no
    // codes the condition is left out altogether, since an empty IN list is not valid SQL.
    if (!p.codes.isEmpty()) {
        QStringList refs;
        for (int i = 0; i < p.codes.size(); ++i)
            refs << L(":CODE%1").arg(i);
        sql += L(" AND M.MEDICAL_CODE IN (") + refs.join(L(", ")) + QLatin1Char(')');
    }
    // Every selected column that is not summed has to be repeated in the GROUP BY. Two claims that
    // agree in all six columns therefore arrive as one Claim with their amounts added.
    sql += L(" GROUP BY M.HOSP_CLINIC, M.VISIT_DATE, EMPLOYEE.EMP_NAME, M.EMPCODE, M.ALLW_DED_CODE, M.COST_CENTRE "
             "ORDER BY M.HOSP_CLINIC, M.COST_CENTRE, M.ALLW_DED_CODE, M.EMPCODE, M.VISIT_DATE");
    db::Query q(db, sql);
    q.bind(L("PERIOD"), p.period).bind(L("USERID"), p.userId).bind(L("EMPFROM"), p.fromEmp).bind(L("EMPTO"), p.toEmp);
    // Has to number the codes exactly as the placeholders were numbered above.
    for (int i = 0; i < p.codes.size(); ++i)
        q.bind(L("CODE%1").arg(i), p.codes[i]);
    QList<Claim> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(L("HOSP_CLINIC")), q.text(L("EMP_NAME")), q.text(L("EMPCODE")), q.text(L("ALLW_DED_CODE")),
                    q.text(L("COST_CENTRE")), q.date(L("VISIT_DATE")), q.money(L("EEAMT")), q.money(L("ERAMT"))});
    return out;
}

} // namespace

// Splitting 10.00 by 33.33, 33.33 and 33.34 gives 3.33, 3.33 and then 10.00 - 6.66 = 3.34. The
// last percentage is never used in the calculation, so a single centre gets the full amount
// whatever its percentage says. An empty list gives an empty result, which is why the caller deals
// with a missing allocation first.
QList<Money> SplitByAllocation(Money amount, const QList<double>& percents)
{
    QList<Money> out;
    Money given;
    for (int i = 0; i < percents.size(); ++i) {
        const Money portion = i + 1 == percents.size()
                                  ? amount - given
                                  : RoundDecimals(2, amount.mul(percents[i], 4).div(qint64(100), 4));
        given += portion;
        out.append(portion);
    }
    return out;
}

std::optional<report::PreparedReport> ClinicClaimReport(db::Database& db, ui::Prompt& prompt, ui::Progress& progress,
                                                        const ClinicReportParams& p)
{
    const QList<Claim> claims = readClaims(db, p);

    // Iterating a QMap follows the key, so the rows are inserted by centre, item, date and
    // employee, while their ids still tell the order in which the claims created them.
    QMap<WorkKey, WorkRow> rows;
    int nextId = 0;
    // Adds one share to the row of its key and creates the row on first use. The two shares of a
    // claim come in separate calls and meet again in the same row, because the key does not tell
    // them apart.
    auto post = [&](const Claim& c, const QString& centre, Money amount, bool employer) {
        // Year first, then month and day, so that comparing the texts puts the visits in date
        // order; a claim without a valid date has an empty key and sorts ahead of the dated ones.
        const QString dateKey = c.visit.isValid() ? c.visit.toString(L("yyyyMMdd")) : QString();
        const WorkKey key{centre, c.item, dateKey, c.empNo};
        auto it = rows.find(key);
        if (it == rows.end()) {
            WorkRow w;
            w.id = ++nextId;
            w.clinic = c.clinic;
            w.costCentre = centre;
            w.item = c.item;
            w.dateKey = dateKey;
            w.dateText = c.visit.isValid() ? common::formatDate(L("dd/mm/yyyy"), c.visit) : QString();
            w.empNo = c.empNo;
            w.name = c.name;
            it = rows.insert(key, w);
        }
        (employer ? it->er : it->ee) += amount;
    };

    {
        // One query serves the whole loop and is bound anew for each lookup. Its sort by
        // COST_CENTRE settles which centre comes last and so takes the rounding remainder, which
        // keeps the split the same from run to run.
        db::Query alloc(db, L("SELECT COST_CENTRE, [PERCENT] FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P "
                              "ORDER BY EMPCODE, PERIOD, COST_CENTRE"));
        ui::ProgressScope scope(progress, int(claims.size()), L("Process in function.."));
        for (const Claim& c : claims) {
            if (!progress.step())
                return std::nullopt;
            // The employee's share goes first, then the employer's. Each is split on its own, so
            // the portions add up to the share and not merely to the claim's total.
            for (const bool employer : {false, true}) {
                // Rounded to the cent before any split, so the last centre's remainder is a whole
                // number of cents as well.
                const Money amount = RoundDecimals(2, employer ? c.er : c.ee);
                if (!c.costCentre.isEmpty()) {
                    post(c, c.costCentre, amount, employer);
                    continue;
                }
                QStringList centres;
                QList<double> percents;
                alloc.bind(L("E"), c.empNo).bind(L("P"), p.period);
                for (alloc.open(); !alloc.eof(); alloc.next()) {
                    centres << alloc.text(L("COST_CENTRE"));
                    percents << alloc.dbl(L("PERCENT"));
                }
                alloc.close();
                // Without an allocation there is no centre to post to: the user is warned and this
                // share stays out of the report.
                if (centres.isEmpty()) {
                    prompt.warning(L("Undefined Cost Centre allocation. Employee # ") + c.empNo);
                    continue;
                }
                const QList<Money> portions = SplitByAllocation(amount, percents);
                for (int i = 0; i < centres.size(); ++i)
                    post(c, centres[i], portions[i], employer);
            }
        }
    }

    {
        // Old rows out and new rows in within a single transaction, so the user's set is replaced
        // as a whole or not at all.
        db::Transaction tx(db);
        db::Query::run(db, L("DELETE FROM P_HIST3 WHERE USERID = :U"), {{L("U"), p.userId}});
        db::Query ins(db, L("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, CST_CODE, EMP_CODE, ID, COL_DESC1, "
                            "COL_DESC2, COL_VAL1, COL_VAL2, COL_VAL3, EMP_NAME) "
                            "VALUES (:U, :CC, :ITEM, :DK, :E, :ID, :DT, :CL, :EE, :ER, :TOT, :N)"));
        for (const WorkRow& w : rows) {
            ins.bind(L("U"), p.userId).bind(L("CC"), w.costCentre).bind(L("ITEM"), w.item).bind(L("DK"), w.dateKey);
            ins.bind(L("E"), w.empNo).bind(L("ID"), w.id).bind(L("DT"), w.dateText).bind(L("CL"), w.clinic);
            // The sum of both shares is stored with the row, which lets the summary query and the
            // report totals treat it like the other two amounts.
            ins.bind(L("EE"), w.ee).bind(L("ER"), w.er).bind(L("TOT"), w.ee + w.er).bind(L("N"), w.name);
            ins.exec();
        }
        tx.commit();
    }

    using namespace report;
    const QHash<QString, QString> centres = codeDescriptions(db, L("CST"));
    const QHash<QString, QString> clinics = codeDescriptions(db, L("HOS"));
    const QHash<QString, QString> items = itemDescriptions(db, p.period.left(4));

    // Both layouts add their rows by position in this order; a column that the summary does not
    // use is filled with an empty text to keep the places.
    const QStringList fields{L("ITEMNO"), L("CLINIC"), L("COSTCENTRE"), L("PAYITEM"), L("EMP_NAME"), L("COL_DESC1"),
                             L("COL_VAL1"), L("COL_VAL2"), L("COL_VAL3")};
    PreparedReport out(Report(), fields);
    Report& r = out.report;
    r.name = L("Claim Report");
    r.caption = L("Claim Report");
    r.printedAt = p.printedAt;
    r.formatter = amountText;
    r.page.orientation = Orientation::Portrait;
    r.pageHeader.text(p.companyHeading, {0, 0, 190, 6}, Align::Centre).name = L("company");
    r.pageHeader.text(L("CLIAM REPORT FOR THE PERIOD OF ") + p.period, {0, 6, 190, 6}, Align::Centre).name = L("title");
    r.pageHeader.text(L("Date :"), {130, 12, 12, 5});
    r.pageHeader.add(ElementKind::PrintDate, {142, 12, 25, 5}).format = L("dd/MM/yyyy");
    r.pageHeader.text(L("Page :"), {168, 12, 12, 5});
    r.pageHeader.add(ElementKind::PageNumber, {180, 12, 10, 5});

    // Left edges of the three amount columns, shared by details and totals. The head positions
    // passed below repeat these numbers and have to change with them.
    const double xAmt[] = {110, 137, 164};
    // Puts the three sums into a band. The scope decides what is summed: the band's own group in
    // the footers, -1 for the grand total.
    auto totals = [&](Band& b, int scope, const QString& prefix) {
        for (int i = 0; i < 3; ++i) {
            Element& e = b.add(ElementKind::Sum, {xAmt[i], 0, 26, 5});
            e.field = L("COL_VAL%1").arg(i + 1);
            e.format = L("#,##0.00");
            e.align = Align::Right;
            e.scope = scope;
            e.name = prefix + QString::number(i + 1);
        }
    };
    auto amounts = [&](Band& b) {
        for (int i = 0; i < 3; ++i)
            b.field(L("COL_VAL%1").arg(i + 1), {xAmt[i], 0, 26, 5}, Align::Right, L("#,##0.00")).name =
                L("COL_VAL%1").arg(i + 1);
    };
    // A head reaches up to the start of the next one, the last is 26 wide. In the detailed layout
    // "EMPLOYEE NAME" runs from 15 to 80, so it is 65 wide. The last three heads are right-aligned
    // because they stand over amounts.
    auto heads = [&](const QStringList& names, const QList<double>& xs) {
        for (int i = 0; i < names.size(); ++i)
            r.pageHeader.text(names[i], {xs[i], 19, i + 1 < xs.size() ? xs[i + 1] - xs[i] : 26, 5},
                              i >= names.size() - 3 ? Align::Right : Align::Left).font.bold = true;
    };
    r.pageHeader.height = 26;
    r.detail.height = 5;

    db::Query q(db);
    if (p.detailed) {
        // The sort has to begin with clinic, centre and item, the nesting of the groups below, or
        // a group would break off and start again further down.
        q.setSql(L("SELECT COL_DESC2, DEPT_CODE, CAT_CODE, EMP_NAME, COL_DESC1, COL_VAL1, COL_VAL2, COL_VAL3 FROM P_HIST3 "
                   "WHERE USERID = :U ORDER BY COL_DESC2, DEPT_CODE, CAT_CODE, EMP_NAME, ID"));
        q.bind(L("U"), p.userId);
        int n = 0;
        for (q.open(); !q.eof(); q.next())
            out.add({QString::number(++n) + L(".)"), describe(clinics, q.text(L("COL_DESC2"))),
                     describe(centres, q.text(L("DEPT_CODE"))), describe(items, q.text(L("CAT_CODE"))),
                     q.value(L("EMP_NAME")), q.value(L("COL_DESC1")), q.value(L("COL_VAL1")), q.value(L("COL_VAL2")),
                     q.value(L("COL_VAL3"))});
        heads({L("ITEM"), L("EMPLOYEE NAME"), L("VIST DATE"), L("EMPLOYEE$"), L("EMPLOYER$"), L("TOTAL")},
              {0, 15, 80, 110, 137, 164});
        r.detail.field(L("ITEMNO"), {0, 0, 15, 5}).name = L("ITEMNO");
        r.detail.field(L("EMP_NAME"), {15, 0, 65, 5}).name = L("EMP_NAME");
        r.detail.field(L("COL_DESC1"), {80, 0, 30, 5}).name = L("COL_DESC1");
        amounts(r.detail);
        const char* groupFields[] = {"CLINIC", "COSTCENTRE", "PAYITEM"};
        // Groups are appended from the outermost inwards, and each header is indented by 5 more
        // than the one around it: 0, 5 and 10. The cost-centre group is the one that may be split
        // over pages.
        for (int l = 0; l < 3; ++l) {
            Group g;
            g.field = L(groupFields[l]);
            g.keepTogether = l != 1;
            g.header.height = 6;
            g.header.field(g.field, {l * 5.0, 0, 120, 5}).name = g.field + L("_HEAD");
            g.footer.height = 6;
            g.footer.text(L("SUBTOTAL"), {0, 0, 22, 5});
            g.footer.field(g.field, {22, 0, 88, 5});
            totals(g.footer, Element::kOwnGroup, g.field + L("_TOTAL"));
            r.groups.append(g);
        }
    } else {
        // Pay item leads the sort here because it is this layout's single group; the cost centres
        // become the detail lines beneath it.
        q.setSql(L("SELECT CAT_CODE, DEPT_CODE, SUM(COL_VAL3) AS COL_VAL3, SUM(COL_VAL1) AS COL_VAL1, "
                   "SUM(COL_VAL2) AS COL_VAL2 FROM P_HIST3 WHERE USERID = :U GROUP BY CAT_CODE, DEPT_CODE "
                   "ORDER BY CAT_CODE, DEPT_CODE"));
        q.bind(L("U"), p.userId);
        int n = 0;
        for (q.open(); !q.eof(); q.next())
            out.add({QString::number(++n) + L(".)"), QString(), describe(centres, q.text(L("DEPT_CODE"))),
                     describe(items, q.text(L("CAT_CODE"))), QString(), QString(), q.value(L("COL_VAL1")),
                     q.value(L("COL_VAL2")), q.value(L("COL_VAL3"))});
        heads({L("ITEM"), L("COST CENTRE"), L("EMPLOYEE$"), L("EMPLOYER$"), L("TOTAL")}, {0, 15, 110, 137, 164});
        r.detail.field(L("ITEMNO"), {0, 0, 15, 5}).name = L("ITEMNO");
        r.detail.field(L("COSTCENTRE"), {15, 0, 95, 5}).name = L("COSTCENTRE");
        amounts(r.detail);
        Group g;
        g.field = L("PAYITEM");
        g.header.height = 6;
        g.header.field(g.field, {0, 0, 120, 5}).name = L("PAYITEM_HEAD");
        g.footer.height = 6;
        g.footer.text(L("SUBTOTAL"), {0, 0, 22, 5});
        g.footer.field(g.field, {22, 0, 88, 5});
        totals(g.footer, Element::kOwnGroup, L("PAYITEM_TOTAL"));
        r.groups.append(g);
    }
    r.summary.height = 7;
    r.summary.text(L("GRAND TOTAL"), {0, 0, 40, 5});
    totals(r.summary, -1, L("grandTotal"));
    return out;
}

} // namespace velto::module
