#include "journal/writers/distribution_workbooks.h"

#include "journal/writers/automation_journal.h"
#include "journal/writers/cost_centre_columns.h"
#include "journal/writers/export_support.h"
#include "platform/db/query.h"
#include "platform/money.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/prompt.h"

#include <map>

namespace velto::journal {

namespace distribution_workbooks {

QString dw(const char* s) { return QString::fromLatin1(s); }

constexpr const char* kTotalsFormat = "#,##0.00";

sheet::CellPos cellOf(const QString& column, int row)
{
    return {row - 1, sheet::columnIndex(column)};
}

// A text as typed into the cell (nothing for an empty text), in bold
// (underlined), with an alignment (0 general, 1 left, 2 centre).
void typeText(sheet::Sheet& s, const QString& column, int row, const QString& text, bool bold = false,
              bool underline = false, int align = 0)
{
    if (text.isEmpty())
        return;
    const sheet::CellPos p = cellOf(column, row);
    s.set(p, TypedInput(text));
    sheet::CellFormat& f = s.format(p);
    f.bold = bold;
    f.underline = underline ? 1 : 0;
    f.hAlign = align;
}

void number(sheet::Sheet& s, const QString& column, int row, Money m, const char* format = "")
{
    const sheet::CellPos p = cellOf(column, row);
    s.set(p, sheet::CellValue::num(m));
    s.format(p).numFormat = dw(format);
}

Money numberAt(const sheet::Sheet& s, const QString& column, int row)
{
    const sheet::CellValue v = s.value(cellOf(column, row));
    return v.type == sheet::CellValue::Type::Number ? Money::fromDouble(v.number) : Money();
}

void sumFormula(sheet::Sheet& s, const QString& column, int row, const QString& formula, Money value,
                bool bold = false)
{
    const sheet::CellPos p = cellOf(column, row);
    s.set(p, sheet::CellValue::formula(formula, value.toDouble()));
    s.format(p).numFormat = dw(kTotalsFormat);
    s.format(p).bold = bold;
}

QString absolute(const QString& column, int row)
{
    return dw("$") + column + dw("$") + QString::number(row);
}

// The period's pay records of the employees of the scope.
QString scopedPay(const JournalExportRequest& r)
{
    return dw(" FROM P_HTRX, EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID "
              "AND EMPLOYEE.EMP_NO = P_HTRX.EMPCODE AND P_HTRX.PERIOD = :PERIOD")
           + r.employeeScope.sql;
}

void bindScope(db::Query& q, const JournalExportRequest& r)
{
    q.bind(dw("USERID"), r.userId).bind(dw("PERIOD"), QString::number(r.year * 100 + r.month));
    r.employeeScope.bindTo(q);
}

const char* const kCommunityFunds = "'CDAC', 'MOSQ', 'SINDA', 'COMC', 'EUCF'";

void titles(sheet::Sheet& s, const QStringList& texts)
{
    for (int c = 0; c < texts.size(); ++c)
        typeText(s, sheet::columnLetters(c), 1, texts[c], true, true);
}

void allocationSheet(db::Database& db, sheet::Sheet& s)
{
    titles(s, {dw("GLCODE"), dw("DESCRIPTION")});
    QHash<QString, QString> columnOf;
    db::Query centres(db, dw("SELECT DISTINCT COST_CENTRE FROM GLCOST"));
    QStringList codes;
    for (centres.open(); !centres.eof(); centres.next())
        if (!codes.contains(centres.value(0).asString()))
            codes << centres.value(0).asString();
    std::sort(codes.begin(), codes.end());
    for (const QString& code : std::as_const(codes)) {
        const QString column = CostCentreColumn(int(columnOf.size()));
        columnOf.insert(code, column);
        typeText(s, column, 1, code, true, true);
    }
    db::Query lines(db, dw("SELECT GLCOST.GLCODE, GLCOST.GLDESC, GLCOST.COST_CENTRE, GLCOST.AMOUNT FROM GLCOST "
                           "JOIN GLCODE ON GLCODE.GLCODE = GLCOST.GLCODE ORDER BY GLCODE.SEQ, GLCOST.GLCODE, GLCOST.ID"));
    int row = 1;
    QString account;
    bool first = true;
    for (lines.open(); !lines.eof(); lines.next()) {
        if (first || lines.value(0).asString() != account) {
            first = false;
            account = lines.value(0).asString();
            ++row;
            typeText(s, dw("A"), row, account);
            typeText(s, dw("B"), row, lines.value(1).asString());
            for (const QString& column : std::as_const(columnOf))
                number(s, column, row, Money());
        }
        const QString column = columnOf.value(lines.value(2).asString());
        number(s, column, row, numberAt(s, column, row) + lines.value(3).asMoney().rounded(2));
    }
    AutoFitColumns(s, 0, s.lastCol());
}

void deductionSheet(db::Database& db, const JournalExportRequest& r, sheet::Sheet& s)
{
    db::Query q(db, dw("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, P_DTRXAW.ALLW_DED_CODE, SUM(P_DTRXAW.AMOUNT) "
                       "FROM P_DTRXAW, EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID "
                       "AND EMPLOYEE.EMP_NO = P_DTRXAW.EMPCODE AND P_DTRXAW.PERIOD = :PERIOD AND P_DTRXAW.AMOUNT < 0 "
                       "AND P_DTRXAW.ALLW_DED_CODE NOT IN (")
                    + dw(kCommunityFunds) + dw(")") + r.employeeScope.sql
                    + dw(" GROUP BY EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, P_DTRXAW.ALLW_DED_CODE "
                         "ORDER BY EMPLOYEE.EMP_NAME, P_DTRXAW.ALLW_DED_CODE, EMPLOYEE.EMP_NO"));
    bindScope(q, r);
    q.open();
    if (q.eof() || q.value(1).asString().isEmpty())
        return;
    titles(s, {dw("EMP_NO"), dw("EMP_NAME"), dw("ALLW_DED_CODE"), dw("AMOUNT")});
    for (int row = 2; !q.eof(); q.next(), ++row) {
        PutText(s, row - 1, 0, q.value(0).asString());
        PutText(s, row - 1, 1, q.value(1).asString());
        PutText(s, row - 1, 2, q.value(2).asString());
        number(s, dw("D"), row, q.value(3).asMoney());
    }
}

void paymentSheet(db::Database& db, const JournalExportRequest& r, sheet::Sheet& s)
{
    titles(s, {dw("EMPLOYEE#"), dw("EMPLOYEE NAME"), dw("BANK CODE"), dw("REFERENCE"), dw("NETT WAGE")});
    // An employee without a bank code is neither a cheque payee nor paid
    // through the bank.
    db::Query bank(db, dw("SELECT SUM(P_HTRX.NETT_WAGE)") + scopedPay(r)
                           + dw(" AND EMPLOYEE.BANK_ID IS NOT NULL AND EMPLOYEE.BANK_ID <> '' AND EMPLOYEE.BANK_ID <> 'CHEQ'"));
    bindScope(bank, r);
    bank.open();
    const Money bankTotal = bank.eof() ? Money() : bank.value(0).asMoney();
    db::Query cheques(db, dw("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.BANK_ID, EMPLOYEE.REFERENCE_NO, "
                             "SUM(P_HTRX.NETT_WAGE)")
                              + scopedPay(r)
                              + dw(" AND EMPLOYEE.BANK_ID = 'CHEQ' GROUP BY EMPLOYEE.COST_CENTRE_CODE, EMPLOYEE.EMP_NO, "
                                   "EMPLOYEE.EMP_NAME, EMPLOYEE.BANK_ID, EMPLOYEE.REFERENCE_NO "
                                   "ORDER BY EMPLOYEE.REFERENCE_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO"));
    bindScope(cheques, r);
    int row = 2;
    for (cheques.open(); !cheques.eof(); cheques.next(), ++row) {
        for (int c = 0; c < 4; ++c)
            typeText(s, sheet::columnLetters(c), row, cheques.value(c).asString());
        number(s, dw("E"), row, cheques.value(4).asMoney());
    }
    typeText(s, dw("A"), row, dw("BANK GIRO"));
    typeText(s, dw("C"), row, dw("BANK GIRO"));
    number(s, dw("E"), row, bankTotal.rounded(2));
}

void contributionSheet(db::Database& db, const JournalExportRequest& r, sheet::Sheet& s)
{
    titles(s, {dw("DESCRIPTION"), dw("AMOUNT")});
    db::Query totals(db, dw("SELECT SUM(P_HTRX.SDF), SUM(P_HTRX.FWL), SUM(P_HTRX.NETT_WAGE), SUM(P_HTRX.TOTAL_CPF)")
                             + scopedPay(r));
    bindScope(totals, r);
    totals.open();
    db::Query funds(db, dw("SELECT P_DTRXAW.ALLW_DED_CODE, SUM(P_DTRXAW.AMOUNT) FROM P_DTRXAW, EMPLOYEE, EMPSERV "
                           "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID "
                           "AND EMPLOYEE.EMP_NO = P_DTRXAW.EMPCODE AND P_DTRXAW.PERIOD = :PERIOD "
                           "AND P_DTRXAW.ALLW_DED_CODE IN (")
                        + dw(kCommunityFunds) + dw(")") + r.employeeScope.sql
                        + dw(" GROUP BY P_DTRXAW.ALLW_DED_CODE ORDER BY P_DTRXAW.ALLW_DED_CODE"));
    bindScope(funds, r);
    int row = 2;
    for (funds.open(); !funds.eof(); funds.next(), ++row) {
        typeText(s, dw("A"), row, funds.value(0).asString());
        number(s, dw("B"), row, funds.value(1).asMoney().abs().rounded(2));
    }
    auto total = [&](int c) { return totals.eof() ? Money() : totals.value(c).asMoney(); };
    // The levy is paid in whole dollars: its cents are cut off.
    const std::pair<const char*, Money> rows[] = {{"Skilled Development Fund", Money::fromUnits(total(0).units())},
                                                  {"Foreign Worker Levy", total(1).rounded(2)},
                                                  {"CPF Contribution", total(3).rounded(2)},
                                                  {"Accrued Nett Pay", total(2).rounded(2)}};
    for (const auto& [title, amount] : rows) {
        typeText(s, dw("A"), row, dw(title));
        number(s, dw("B"), row, amount);
        ++row;
    }
}

// A shop's code row: its number in the titles and its name.
struct ShopCode {
    bool found = false;
    QString mapCode, desc;
};

class ShopSummary {
public:
    ShopSummary(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt)
        : db_(db), r_(r), prompt_(prompt), lookups_(db)
    {
    }

    void write(sheet::Sheet& s)
    {
        typeText(s, dw("A"), 2, SalarySummaryTitle(r_.year, r_.month, r_.employeeQueryText), true, false, 2);
        // Debit lines without a cost centre have a column of their own.
        QStringList shops;
        db::Query q(db_, dw("SELECT DISTINCT COST_CENTRE FROM GLCOST WHERE DEBIT_CREDIT = 'D'"));
        for (q.open(); !q.eof(); q.next())
            if (!shops.contains(q.value(0).asString()))
                shops << q.value(0).asString();
        std::sort(shops.begin(), shops.end());
        for (int i = 0; i < shops.size(); ++i)
            columnOf_.insert(shops[i], CostCentreColumn(i));
        lastShop_ = shops.isEmpty() ? QString() : CostCentreColumn(int(shops.size()) - 1);
        total_ = CostCentreColumn(int(shops.size()));

        const int totalRow = classificationTable(s, shops);
        shopTable(s, shops, totalRow + 2);
    }

private:
    ShopCode shop(const QString& code)
    {
        ShopCode c;
        const auto map = lookups_.codeField(dw("CST"), code, dw("MAPCODE"));
        if (map) {
            c.found = true;
            c.mapCode = *map;
            c.desc = lookups_.codeField(dw("CST"), code, dw("DESC")).value_or(QString());
        }
        return c;
    }
    QString shopTitle(const QString& code)
    {
        const ShopCode c = shop(code);
        return c.found ? c.mapCode : code;
    }
    QString rowSum(int row) const
    {
        return dw("SUM(C$%1:%2$%1)").arg(row).arg(lastShop_);
    }

    // The head counts per classification and shop; returns its "Total" row.
    int classificationTable(sheet::Sheet& s, const QStringList& shops)
    {
        for (const QString& code : shops)
            typeText(s, columnOf_.value(code), 3, shopTitle(code), true, false, 2);
        typeText(s, total_, 3, dw("TOTAL"), true, false, 2);
        // The head-count matrix of the run: (classification, shop or "#01").
        QHash<QString, Money> counts;
        db::Query m(db_, dw("SELECT DEPT_CODE, CAT_CODE, COL_VAL1 FROM P_HIST3 WHERE USERID = :U ORDER BY ID"));
        m.bind(dw("U"), r_.userId);
        for (m.open(); !m.eof(); m.next())
            counts.insert(m.value(0).asString() + QLatin1Char('|') + m.value(1).asString(), m.value(2).asMoney());
        // The TOTAL column ("#01") first, then the shops in code order.
        QList<std::pair<QString, QString>> columns{{dw("#01"), total_}};
        for (const QString& code : shops)
            columns.append({code, columnOf_.value(code)});
        int row = 4;
        db::Query classes(db_, dw("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = 'MAP' ORDER BY CODE"));
        for (classes.open(); !classes.eof(); classes.next(), ++row) {
            typeText(s, dw("A"), row, classes.value(1).asString());
            for (const auto& [key, column] : columns)
                number(s, column, row, counts.value(classes.value(0).asString() + QLatin1Char('|') + key));
        }
        ++row;
        typeText(s, dw("A"), row, dw("Total"));
        Money shopsTotal;
        for (const auto& [key, column] : columns) {
            const auto it = counts.constFind(dw("#01|") + key);
            if (it == counts.cend())
                continue;
            number(s, column, row, it.value());
            if (key != QLatin1String("#01"))
                shopsTotal += it.value();
        }
        if (!lastShop_.isEmpty()) {
            sumFormula(s, total_, row, rowSum(row), shopsTotal);
            s.format(cellOf(total_, row)).numFormat.clear();
        }
        return row;
    }

    void shopTable(sheet::Sheet& s, const QStringList& shops, int r)
    {
        typeText(s, dw("A"), r, dw("SHOP NO"), true, false, 1);
        typeText(s, dw("B"), r + 1, dw("A/C CODE"), true, false, 2);
        for (const QString& code : shops) {
            const QString& column = columnOf_.value(code);
            const ShopCode c = shop(code);
            typeText(s, column, r, c.found ? c.mapCode : code, true, false, 2);
            if (c.found)
                typeText(s, column, r + 1, c.desc, true, true, 2);
            else if (!code.isEmpty())
                prompt_.warning(dw("unable to locate Code : ") + code);
        }
        typeText(s, total_, r + 1, dw("TOTAL"), true, false, 2);

        // One row per account and GL line, each taking its own amounts.
        const int first = r + 2;
        int row = first;
        std::map<std::pair<QString, QString>, int> rowOf;
        db::Query accounts(db_, dw("SELECT GLCOST.GLCODE, GLCOST.GLLINE, GLCODE.SEQ, GLCODE.[DESC] FROM GLCOST "
                                   "JOIN GLCODE ON GLCODE.GLCODE = GLCOST.GLCODE WHERE GLCOST.DEBIT_CREDIT = 'D' "
                                   "GROUP BY GLCOST.GLCODE, GLCOST.GLLINE, GLCODE.SEQ, GLCODE.[DESC] "
                                   "ORDER BY GLCODE.SEQ, GLCOST.GLCODE, GLCOST.GLLINE"));
        for (accounts.open(); !accounts.eof(); accounts.next(), ++row) {
            typeText(s, dw("A"), row, accounts.value(3).asString(), true, false, 2);
            typeText(s, dw("B"), row, dw("'") + accounts.value(0).asString(), true, false, 2);
            for (const QString& code : shops)
                number(s, columnOf_.value(code), row, Money());
            rowOf[{accounts.value(0).asString(), accounts.value(1).asString()}] = row;
        }
        db::Query amounts(db_, dw("SELECT GLCOST.COST_CENTRE, GLCOST.GLCODE, GLCOST.GLLINE, SUM(GLCOST.AMOUNT) FROM GLCOST "
                                  "JOIN GLCODE ON GLCODE.GLCODE = GLCOST.GLCODE WHERE GLCOST.DEBIT_CREDIT = 'D' "
                                  "GROUP BY GLCOST.COST_CENTRE, GLCOST.GLCODE, GLCOST.GLLINE"));
        for (amounts.open(); !amounts.eof(); amounts.next()) {
            const int at = rowOf[{amounts.value(1).asString(), amounts.value(2).asString()}];
            const QString& column = columnOf_.value(amounts.value(0).asString());
            number(s, column, at, numberAt(s, column, at) + amounts.value(3).asMoney().rounded(2));
        }
        Money debitTotal;
        for (int n = first; n < row; ++n) {
            Money sum;
            for (const QString& code : shops)
                sum += numberAt(s, columnOf_.value(code), n);
            sumFormula(s, total_, n, rowSum(n), sum);
            debitTotal += sum;
        }
        // Column totals on the row after the last account.
        const int t = row;
        typeText(s, dw("A"), t, dw("TOTAL"), true, false, 1);
        for (const QString& code : shops) {
            const QString& column = columnOf_.value(code);
            Money sum;
            for (int n = first; n < t; ++n)
                sum += numberAt(s, column, n);
            sumFormula(s, column, t, dw("SUM(%1$%2:%1$%3)").arg(column).arg(first).arg(t - 1), sum);
        }
        sumFormula(s, total_, t, dw("SUM(%1$%2:%1$%3)").arg(total_).arg(first).arg(t - 1), debitTotal);

        // The credit lines as the payment breakdown.
        const int p = t + 3;
        typeText(s, dw("A"), p, dw("PAYMENT BREAKDOWN"), true, true);
        typeText(s, dw("B"), p, dw("AMOUNT"), true, true);
        typeText(s, dw("C"), p, dw("CREDIT ENTRY"), true, true);
        db::Query credits(db_, dw("SELECT AMOUNT, GLCODE, GLDESC, CHAR1 FROM GLCOST WHERE DEBIT_CREDIT = 'C' "
                                  "ORDER BY GLCODE, GLDESC, ID"));
        int q = p + 2;
        Money creditTotal;
        for (credits.open(); !credits.eof(); credits.next(), ++q) {
            typeText(s, dw("A"), q, credits.value(2).asString() + credits.value(3).asString(), true);
            const Money a = credits.value(0).asMoney().rounded(2);
            number(s, dw("B"), q, a, kTotalsFormat);
            creditTotal += a;
            typeText(s, dw("C"), q, credits.value(1).asString(), true);
        }
        typeText(s, dw("A"), q, dw("TOTAL SALARIES & CPF : "), true);
        sumFormula(s, dw("B"), q, dw("SUM(B$%1:B$%2)").arg(p + 1).arg(q - 1), creditTotal, true);
        typeText(s, dw("A"), q + 2, dw("Difference must be zero : "), true);
        sumFormula(s, dw("B"), q + 2, absolute(total_, t) + dw("-") + absolute(dw("B"), q), debitTotal - creditTotal);
        AutoFitColumns(s, 0, s.lastCol());
    }

    db::Database& db_;
    const JournalExportRequest& r_;
    ui::Prompt& prompt_;
    ExportLookups lookups_;
    QHash<QString, QString> columnOf_;
    QString lastShop_, total_;
};

} // namespace distribution_workbooks

bool WritePayrollDistribution(db::Database& db, const JournalExportRequest& r, ui::Prompt&, ui::Progress&)
{
    namespace d = distribution_workbooks;
    RefuseBlankExportName(r.file1);
    sheet::Workbook book;
    for (const char* name : {"Cost Centre Allocation", "Deduction", "Salary Payment", "CPF Contribution"})
        book.addSheet(QString::fromLatin1(name));
    d::allocationSheet(db, book.sheets()[0]);
    d::deductionSheet(db, r, book.sheets()[1]);
    d::paymentSheet(db, r, book.sheets()[2]);
    d::contributionSheet(db, r, book.sheets()[3]);
    sheet::write(book, r.file1.trimmed(), sheet::Format::Xls);
    return true;
}

bool WriteShopSalarySummary(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress&)
{
    RefuseBlankExportName(r.file1);
    sheet::Workbook book;
    distribution_workbooks::ShopSummary summary(db, r, prompt);
    summary.write(book.addSheet(QStringLiteral("MONTHLY SALARY SUMMARY")));
    sheet::write(book, r.file1.trimmed(), sheet::Format::Xls);
    return true;
}

} // namespace velto::journal
