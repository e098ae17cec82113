/*
 * Gathers one row per employee for the period, stores the rows in P_HIST1 under the user's id, and
 * reads them back in the order of the chosen groups. The database does the sorting, and the rows
 * returned are the stored ones, with texts cut to their columns. Writer and reader share no column
 * list except the amount names, so their arrays must stay in the same order. The finished listing
 * also carries a function that turns group codes into descriptions without going back to the
 * database.
 */
#include "cpf/cpf_return_listing.h"
#include "cpf/customer_variants.h"

#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

namespace velto::cpf {

using common::SqlFilter;

namespace {

QString listingText(const char* s) { return QString::fromLatin1(s); }

// The listing's P_HIST1 field of a group or order column.
QString listingField(const QString& column)
{
    // The DESC numbers here must match the code arrays of the writer and the reader, where entry 0
    // is DESC02 and entry 7 is DESC09. If they drift apart, the listing sorts on one code and
    // prints another.
    static const QHash<QString, QString> fields = {
        {listingText("EMP_NAME"), listingText("ALW_DESC")},       {listingText("EMPCODE"), listingText("EMPCODE")},
        {listingText("DEPARTMENT"), listingText("DESC02")},       {listingText("COST_CENTRE"), listingText("DESC03")},
        {listingText("COMPANY"), listingText("DESC04")},          {listingText("SECTION_CODE"), listingText("DESC05")},
        {listingText("DIVISION_CODE"), listingText("DESC06")},    {listingText("CATEGORY_CODE"), listingText("DESC07")},
        {listingText("JOB_GRADE_CODE"), listingText("DESC08")},   {listingText("OCCUPATION_CODE"), listingText("DESC09")},
    };
    // An unknown column gives an empty text, which the reader takes as "no such field".
    return fields.value(column);
}

// A text cut to the width its P_HIST1 column declares.
QString fitted(const QString& column, const QString& text)
{
    const db::TableDef& def = db::Catalogue::instance().get(listingText("P_HIST1"));
    const db::ColumnDef* c = def.column(column);
    // A column that is unknown or has no width leaves the text whole.
    return c && c->width > 0 ? text.left(c->width) : text;
}

// The position ties each name to an amount: YTD01 holds the total CPF, YTD12 the voluntary CPF and
// DEC the levy. Both amount arrays below follow this order, and both loops count to 13, so a new
// amount has to be added in all of these places.
const char* const kAmountFields[] = {"YTD01", "YTD02", "YTD03", "YTD04", "YTD05", "YTD06", "YTD07",
                                     "YTD08", "YTD09", "YTD10", "YTD11", "YTD12", "DEC"};

} // namespace

void WriteCpfListingRows(db::Database& db, const QString& userId, const QList<CpfReturnListingRow>& rows)
{
    // The delete and all inserts are committed together at the end, so the old rows are not given
    // up before the new set is complete. An empty list simply leaves the user without rows.
    db::Transaction tx(db);
    // Every row of the user goes, whichever report wrote it.
    db::Query::run(db, listingText("DELETE FROM P_HIST1 WHERE USERID = :USERID"), {{listingText("USERID"), userId}});
    QString names = listingText("USERID, DESC01, EMPCODE, ALW_DESC, ALW_CODE, DESC02, DESC03, DESC04, DESC05, DESC06, DESC07, "
                                "DESC08, DESC09");
    // The fixed 'CPF_LSP' in DESC01 marks the rows as this report's; the reader selects on it.
    QString values = listingText(":USERID, 'CPF_LSP', :EMPCODE, :ALW_DESC, :ALW_CODE, :DESC02, :DESC03, :DESC04, :DESC05, "
                                 ":DESC06, :DESC07, :DESC08, :DESC09");
    for (const char* f : kAmountFields) {
        names += listingText(", ") + QLatin1String(f);
        values += listingText(", :") + QLatin1String(f);
    }
    // One statement serves all rows. Each pass binds every parameter again, so no value of the
    // previous employee can carry over.
    db::Query ins(db, listingText("INSERT INTO P_HIST1 (") + names + listingText(") VALUES (") + values + listingText(")"));
    for (const CpfReturnListingRow& r : rows) {
        ins.bind(listingText("USERID"), userId)
            .bind(listingText("EMPCODE"), r.empCode)
            .bind(listingText("ALW_DESC"), fitted(listingText("ALW_DESC"), r.name))
            .bind(listingText("ALW_CODE"), fitted(listingText("ALW_CODE"), r.account));
        const QString codes[] = {r.department, r.costCentre, r.company, r.section, r.division, r.category, r.jobGrade, r.occupation};
        for (int i = 0; i < 8; ++i) {
            // Two digits padded with a zero: i = 0 gives DESC02 and i = 7 gives DESC09.
            const QString f = QStringLiteral("DESC%1").arg(i + 2, 2, 10, QLatin1Char('0'));
            ins.bind(f, fitted(f, codes[i]));
        }
        const Money amounts[] = {r.totalCpf, r.cpfWage, r.ordinaryWage, r.additionalWage, r.employeeCpf, r.employerCpf, r.cdac,
                                 r.mosq,     r.sinda,   r.eucf,         r.comc,           r.voluntaryCpf, r.sdl};
        for (int i = 0; i < 13; ++i)
            ins.bind(QLatin1String(kAmountFields[i]), amounts[i]);
        ins.exec();
    }
    tx.commit();
}

// Gives the user's stored rows in report order. Grouped by DEPARTMENT alone and ordered by
// EMP_NAME, the clause becomes "DESC02, ALW_DESC, EMPCODE".
QList<CpfReturnListingRow> ReadCpfListingRows(db::Database& db, const QString& userId, const CpfReturnListingOptions& options)
{
    // Grouped on the chosen levels, then by name or number; the fields are
    // the fixed ones of the listing, never the caller's text.
    QStringList order;
    // A group on a column the listing does not know is passed over, so it can never put an empty
    // item into the ORDER BY. The first group must come first, since it is the outer level.
    for (const CpfListingGroup* g : {&options.group1, &options.group2})
        if (!g->none() && !listingField(g->column).isEmpty())
            order << listingField(g->column);
    const QString last = listingField(options.orderColumn);
    // Without a known order column the rows go by name. The employee number comes last, so that
    // people of the same name keep a fixed order.
    order << (last.isEmpty() ? listingText("ALW_DESC") : last) << listingText("EMPCODE");
    db::Query q(db, listingText("SELECT * FROM P_HIST1 WHERE USERID = :USERID AND DESC01 = 'CPF_LSP' ORDER BY ")
                        + order.join(listingText(", ")));
    q.bind(listingText("USERID"), userId);
    QList<CpfReturnListingRow> out;
    for (q.open(); !q.eof(); q.next()) {
        CpfReturnListingRow r;
        r.empCode = q.text(listingText("EMPCODE"));
        r.name = q.text(listingText("ALW_DESC"));
        r.account = q.text(listingText("ALW_CODE"));
        // Pointers into r in the writer's order, so that the loops below put each column back into
        // the field it came from.
        QString* codes[] = {&r.department, &r.costCentre, &r.company, &r.section, &r.division, &r.category, &r.jobGrade, &r.occupation};
        for (int i = 0; i < 8; ++i)
            *codes[i] = q.text(QStringLiteral("DESC%1").arg(i + 2, 2, 10, QLatin1Char('0')));
        Money* amounts[] = {&r.totalCpf, &r.cpfWage, &r.ordinaryWage, &r.additionalWage, &r.employeeCpf, &r.employerCpf, &r.cdac,
                            &r.mosq,     &r.sinda,   &r.eucf,         &r.comc,           &r.voluntaryCpf, &r.sdl};
        for (int i = 0; i < 13; ++i)
            *amounts[i] = q.money(QLatin1String(kAmountFields[i]));
        out.append(r);
    }
    return out;
}

// Finds the field of a column through a table of member pointers; an unknown column gives an empty
// text. The table takes the same column names as listingField, so whatever the rows can be sorted
// on can also be read from them.
QString CpfReturnListingRow::codeOf(const QString& column) const
{
    static const QHash<QString, QString CpfReturnListingRow::*> fields = {
        {listingText("EMP_NAME"), &CpfReturnListingRow::name},
        {listingText("EMPCODE"), &CpfReturnListingRow::empCode},
        {listingText("DEPARTMENT"), &CpfReturnListingRow::department},
        {listingText("COST_CENTRE"), &CpfReturnListingRow::costCentre},
        {listingText("COMPANY"), &CpfReturnListingRow::company},
        {listingText("SECTION_CODE"), &CpfReturnListingRow::section},
        {listingText("DIVISION_CODE"), &CpfReturnListingRow::division},
        {listingText("CATEGORY_CODE"), &CpfReturnListingRow::category},
        {listingText("JOB_GRADE_CODE"), &CpfReturnListingRow::jobGrade},
        {listingText("OCCUPATION_CODE"), &CpfReturnListingRow::occupation},
    };
    const auto it = fields.constFind(column);
    return it == fields.constEnd() ? QString() : this->*(*it);
}

// Only these six columns have descriptions in the CODE table. For the others, such as
// JOB_GRADE_CODE, the empty result tells the caller to print the code itself. A category added
// here must also be added to the query that loads the descriptions.
QString CpfListingCodeCategory(const QString& column)
{
    static const QHash<QString, QString> categories = {
        {listingText("DEPARTMENT"), listingText("DEP")},   {listingText("COST_CENTRE"), listingText("CST")},
        {listingText("COMPANY"), listingText("COM")},      {listingText("SECTION_CODE"), listingText("SEC")},
        {listingText("CATEGORY_CODE"), listingText("CAT")}, {listingText("DIVISION_CODE"), listingText("DIV")},
    };
    return categories.value(column);
}

// Runs in a fixed order: employer heading, fund amounts, pay records, then the store and the
// sorted read, and last the descriptions. The user's earlier P_HIST1 rows are replaced on the way,
// even when no employee is found.
CpfReturnListing BuildCpfReturnListing(db::Database& db, const CpfSubmissionContext& s, ui::Prompt& prompt,
                                      ui::Progress& progress, const CpfReturnListingOptions& options,
                                      const std::function<void()>& refreshStatus)
{
    CpfReturnListing listing;
    {
        const bool bySubCompany = s.company.multiCompanyMode && !s.period.selectedCompanyCode.isEmpty();
        db::Query co(db, listingText("SELECT COMPANY, CFUND_NO FROM ")
                             + (bySubCompany ? listingText("PAYPARA2 WHERE CODE = :K") : listingText("PAYPARA1 WHERE YEAR = :K")));
        co.bind(listingText("K"), bySubCompany ? s.period.selectedCompanyCode : s.period.editPeriod.left(4));
        co.open();
        if (co.eof()) {
            // The user is told, and the listing is still built with an empty company name and
            // reference.
            prompt.info(listingText("DATABASE YEAR NOT DEFINED !"));
        } else {
            listing.company = co.text(listingText("COMPANY"));
            listing.employerRef = co.text(listingText("CFUND_NO"));
        }
    }
    // The callback is optional, and calling an empty std::function would throw.
    if (refreshStatus)
        refreshStatus();

    // The community-fund deductions of the period, every run, per employee.
    QHash<QString, QHash<QString, Money>> funds;
    {
        // Read apart from the pay records, because joining one row per fund to them would multiply
        // the sums of the main query.
        db::Query f(db, listingText("SELECT EMPCODE, ALLW_DED_CODE, SUM(AMOUNT) AS AMOUNT FROM P_DTRXAW WHERE PERIOD = :PERIOD "
                                    "AND ALLW_DED_CODE IN ('CDAC', 'MOSQ', 'SINDA', 'EUCF', 'COMC') GROUP BY EMPCODE, ALLW_DED_CODE"));
        f.bind(listingText("PERIOD"), s.period.editPeriod);
        // Here the sign is dropped after summing, so runs of -5 and 2 give 3. An employee and fund
        // pair comes once from the GROUP BY, so nothing is overwritten.
        for (f.open(); !f.eof(); f.next())
            funds[f.text(listingText("EMPCODE"))][f.text(listingText("ALLW_DED_CODE"))] = f.money(listingText("AMOUNT")).abs();
    }

    // The same text serves the SELECT and the GROUP BY, so that every column outside a SUM is also
    // grouped. An employee can therefore come twice only if one of these columns differs.
    const QString keys = listingText(
        "P_HTRX.EMPCODE, EMPLOYEE.EMP_NAME, EMPSERV.DEPARTMENT, EMPSERV.COST_CENTRE, EMPSERV.COMPANY, EMPSERV.SECTION, "
        "EMPLOYEE.DIVISION_CODE, EMPSERV.CATEGORY, EMPSERV.JOB_GRADE, EMPSERV.OCCUPATION, EMPSERV.EMP_STATUS, "
        "EMPLOYEE.FUND_LEVY, EMPLOYEE.FUND_AC_NO");
    // YTDEMPL is joined on the cycle as well as on employee and period. With two runs of 1,000
    // each, CPF_WAGE sums to 2,000; without the cycle each pay record would meet both year-to-date
    // rows and give 4,000. A pay record without a matching YTDEMPL row drops out.
    SqlFilter sql = SqlFilter::constant(
        listingText("SELECT ") + keys
        + listingText(", SUM(P_HTRX.TOTAL_CPF) AS TOTAL_CPF, SUM(P_HTRX.CPF_WAGE) AS CPF_WAGE, SUM(YTDEMPL.CPFOWWAGE) AS CPFOWWAGE, "
                      "SUM(YTDEMPL.CPFAWWAGE) AS CPFAWWAGE, SUM(P_HTRX.CPFEMPEE) AS CPFEMPEE, SUM(P_HTRX.CPFEMPER) AS CPFEMPER, "
                      "SUM(P_HTRX.SDF) AS SDF, SUM(P_HTRX.VOLCPFER) + SUM(P_HTRX.VOLCPFEE) AS VOLCPF "
                      "FROM P_HTRX JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HTRX.EMPCODE "
                      "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                      "JOIN YTDEMPL ON YTDEMPL.EMPCODE = P_HTRX.EMPCODE AND YTDEMPL.PERIOD = P_HTRX.PERIOD "
                      "AND YTDEMPL.CYCLE = P_HTRX.CYCLE WHERE P_HTRX.PERIOD = :PERIOD "));
    // The filters carry on the WHERE above and so must all be added before the GROUP BY; the
    // blanks between them keep neighbouring texts from running together.
    sql.append(s.filters.employeeFilter);
    sql.appendText(listingText(" "));
    sql.append(s.filters.queryProfileFilter);
    sql.appendText(listingText(" "));
    sql.append(common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition));
    // Tests single pay records before they are summed. For such a customer an employee with only a
    // levy or fund deduction does not reach the listing at all.
    if (Variants::of(s.customer).leavesOutZeroCpf)
        sql.appendText(listingText(" AND (P_HTRX.CPFEMPEE <> 0 OR P_HTRX.CPFEMPER <> 0) "));
    sql.appendText(listingText(" "));
    sql.append(s.filters.cpfRefFilter);
    sql.appendText(listingText(" GROUP BY ") + keys + listingText(" ORDER BY P_HTRX.EMPCODE"));
    db::Query q(db);
    sql.applyTo(q);
    q.bind(listingText("USERID"), s.user.userId).bind(listingText("PERIOD"), s.period.editPeriod);
    q.open();
    progress.start(0, listingText("CPF Return Processing..."));
    QList<CpfReturnListingRow> found;
    QSet<QString> listed;
    // When step() returns false the loop ends early, and the rows found so far are still stored
    // and listed.
    for (; !q.eof() && progress.step(); q.next()) {
        CpfReturnListingRow r;
        r.empCode = q.text(listingText("EMPCODE"));
        r.name = q.text(listingText("EMP_NAME"));
        r.account = q.text(listingText("FUND_AC_NO"));
        r.department = q.text(listingText("DEPARTMENT"));
        r.costCentre = q.text(listingText("COST_CENTRE"));
        r.company = q.text(listingText("COMPANY"));
        r.section = q.text(listingText("SECTION"));
        r.division = q.text(listingText("DIVISION_CODE"));
        r.category = q.text(listingText("CATEGORY"));
        r.jobGrade = q.text(listingText("JOB_GRADE"));
        r.occupation = q.text(listingText("OCCUPATION"));
        // The sign is dropped from the sums, not from the single records. The levy below is the
        // one amount that keeps its sign.
        r.totalCpf = q.money(listingText("TOTAL_CPF")).abs();
        r.cpfWage = q.money(listingText("CPF_WAGE")).abs();
        r.ordinaryWage = q.money(listingText("CPFOWWAGE")).abs();
        r.additionalWage = q.money(listingText("CPFAWWAGE")).abs();
        r.employeeCpf = q.money(listingText("CPFEMPEE")).abs();
        r.employerCpf = q.money(listingText("CPFEMPER")).abs();
        r.voluntaryCpf = q.money(listingText("VOLCPF")).abs();
        r.sdl = q.money(listingText("SDF"));
        // An employee without deductions gets an empty table here, and each fund missing from it
        // reads as a zero amount.
        const QHash<QString, Money> mine = funds.value(r.empCode);
        r.cdac = mine.value(listingText("CDAC"));
        r.mosq = mine.value(listingText("MOSQ"));
        r.sinda = mine.value(listingText("SINDA"));
        r.eucf = mine.value(listingText("EUCF"));
        r.comc = mine.value(listingText("COMC"));
        // Wages are not part of the test, so someone with a CPF wage but no contribution, fund or
        // levy is left out. The test precedes the duplicate check on purpose of order: an empty
        // row is not noted as listed, and a later row of the same employee can still be taken.
        if (r.totalCpf.isZero() && r.cdac.isZero() && r.mosq.isZero() && r.sinda.isZero() && r.eucf.isZero()
            && r.comc.isZero() && r.voluntaryCpf.isZero() && r.sdl.isZero())
            continue;
        // One line per employee: the first row of an employee found twice.
        if (listed.contains(r.empCode))
            continue;
        listed.insert(r.empCode);
        found.append(r);
    }
    progress.end();
    // Must come before the read, which sees only what is stored. From here on the stored rows
    // count and the gathered ones are dropped.
    WriteCpfListingRows(db, s.user.userId, found);
    listing.rows = ReadCpfListingRows(db, s.user.userId, options);

    // The descriptions of the codes the groups print.
    auto descriptions = std::make_shared<QHash<QString, QString>>();
    {
        // DESC is a reserved word of SQL, hence the brackets.
        db::Query c(db, listingText("SELECT CATEGORY, CODE, [DESC] FROM CODE WHERE CATEGORY IN ('DEP', 'CST', 'COM', 'SEC', 'CAT', 'DIV')"));
        for (c.open(); !c.eof(); c.next())
            descriptions->insert(c.text(listingText("CATEGORY")) + QLatin1Char('\n') + c.text(listingText("CODE")),
                                 c.text(listingText("DESC")));
    }
    // The function outlives this call, so it shares ownership of the table instead of pointing to
    // a local. Column DEPARTMENT with code "HR" looks up "DEP", a line break and "HR". A code
    // missing from the table gives an empty text, while a column without a category gives the code
    // back.
    listing.describe = [descriptions](const QString& column, const QString& code) {
        const QString category = CpfListingCodeCategory(column);
        return category.isEmpty() ? code : descriptions->value(category + QLatin1Char('\n') + code);
    };
    return listing;
}

} // namespace velto::cpf
