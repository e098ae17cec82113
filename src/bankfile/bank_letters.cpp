/*
 * Builds the printed listings, cover letters and control sheets that go with a bank file, each as
 * a report layout plus its rows. The layouts place captions and values at fixed coordinates
 * through a few small helpers that share one font. The Mizuho and KPP listings work in two steps
 * through the BANKLIST table: the Fill function replaces the user's rows and returns totals, and
 * the Report function then reads those rows back for the same user, so the order matters. The
 * Sanwa and OCBC listings take their rows directly from the payment source, and the letters carry
 * their text in the summary band and have no rows.
 */
#include "bankfile/bank_letters.h"
#include "bankfile/bank_format.h"

#include "bankfile/bank_text.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::bankfile {

namespace {

using report::Align;

// Columns are laid out for this fixed-pitch face. A proportional font would upset the signature
// lines, where runs of blanks separate the two halves.
report::Font letterFont(double points = 8, bool bold = false)
{
    report::Font f;
    f.family = QStringLiteral("Courier New");
    f.points = points;
    f.bold = bold;
    return f;
}

// A caption or value on a band at (x, y), named when a test or a reader
// looks it up.
report::Element& letterText(report::Band& b, const QString& text, double x, double y, double w,
                            const char* name = nullptr, Align a = Align::Left, double points = 8, bool bold = false)
{
    // All text lines are 4.5 high, so rows placed closer together than that overlap.
    auto& e = b.text(text, {x, y, w, 4.5}, a);
    e.font = letterFont(points, bold);
    if (name)
        e.name = QString::fromLatin1(name);
    return e;
}

report::Element& letterField(report::Band& b, const char* field, double x, double w, const char* name,
                             Align a = Align::Left, const char* format = "")
{
    // Sits at the top of its band, which suits one-line detail rows. The field name must match a
    // column given to the PreparedReport, and an empty format sends the value down the plain-text
    // path of letterAmount.
    auto& e = b.field(QString::fromLatin1(field), {x, 0, w, 4.5}, a, QString::fromLatin1(format));
    e.font = letterFont();
    e.name = QString::fromLatin1(name);
    return e;
}

report::Element& letterSum(report::Band& b, const char* field, double x, double w, const char* name, int scope)
{
    auto& e = b.add(report::ElementKind::Sum, {x, 0, w, 4.5});
    e.field = QString::fromLatin1(field);
    e.format = QStringLiteral("#,##0.00");
    // The scope decides which rows are added up: the callers pass kOwnGroup for a group footer and
    // -1 for a total over the whole report.
    e.scope = scope;
    e.align = Align::Right;
    e.font = letterFont();
    e.name = QString::fromLatin1(name);
    return e;
}

// Serves as the formatter of the reports made by letterReport. Without a format the value stays
// plain text, so codes and names are not read as numbers; with one it is treated as money, so give
// a format only to amount columns.
QString letterAmount(const db::Value& v, const QString& format)
{
    if (format.isEmpty())
        return report::plainText(v, format);
    return FormatNumber(format, v.asMoney());
}

report::Report letterReport(const char* name, const char* caption, double zoom)
{
    report::Report r;
    r.name = QString::fromLatin1(name);
    r.caption = QString::fromLatin1(caption);
    r.previewZoom = zoom;
    // Without this the "#,##0.00" formats on fields and sums would not go through FormatNumber,
    // which the letters also use for amounts they print as fixed text.
    r.formatter = letterAmount;
    return r;
}

// These names pair by position with the values that sourceRows adds. Change both together, or
// values land under the wrong column.
const QStringList kSourceFields = {QStringLiteral("EMPCODE"),  QStringLiteral("EMP_NAME"),   QStringLiteral("BANK_ID"),
                                   QStringLiteral("BANK_BRANCH"), QStringLiteral("BANK_AC_NO"), QStringLiteral("NEW_IC"),
                                   QStringLiteral("ACTUALNETTWAGE")};

// The payment rows as report rows, with the amount paid into each account.
void sourceRows(PaymentSource& source, report::PreparedReport& out)
{
    for (int i = 0; i < source.size(); ++i) {
        const PaymentRow& r = source.row(i);
        // The amount is asked of the source for each row, the same call that the Sanwa total uses,
        // so the detail lines and the total in the debit sentence agree.
        out.add({db::Value(r.empNo), db::Value(r.empName), db::Value(r.bankId), db::Value(r.bankBranch),
                 db::Value(r.bankAcNo), db::Value(r.newIc), db::Value(source.actualNettWage(r))});
    }
}

// One character per box, padded on the left with blanks to n boxes.
void letterBoxes(report::Band& b, const QString& text, int n, double x, double y, const char* name)
{
    // Pads first and then keeps the last n characters, so the text ends in the rightmost box. With
    // five boxes "123" leaves two blank boxes in front, and "1234567" shows as "34567".
    const QString t = padLeft(text, n).right(n);
    for (int i = 0; i < n; ++i) {
        // Boxes are 6 wide and placed 6 apart, so neighbours share an edge. The box starts half a
        // unit above the text to frame it.
        auto& box = b.add(report::ElementKind::Box, {x + i * 6, y - 0.5, 6, 5.5});
        box.penWidth = 0.2;
        letterText(b, t.mid(i, 1), x + i * 6, y, 6, name, Align::Centre);
    }
}

// The amount of a KPP credit line: characters 41-49 and 50-51 joined by ".".
std::optional<Money> kppAmount(const QString& line)
{
    // With "000001234" in the first part and "56" in the second, the joined text "000001234.56"
    // reads as 1234.56. The result is empty when the text is no amount, and the callers must deal
    // with that.
    return Money::parse(QString(MidText(line, 41, 9) + QLatin1Char('.') + MidText(line, 50, 2)));
}

QString loginMonthYear(const QString& period, const QString& year)
{
    // Only the month comes from the period; the year is the caller's. Period "202403" with year
    // "2024" gives the name of month 3, a hyphen and 2024.
    return MonthName(period.mid(4, 2).toInt()) + QLatin1Char('-') + year;
}

} // namespace

// Loads the payments into BANKLIST for MizuhoListingReport and adds up the record count, the
// amount and the hash total on the way. For formats flagged mizuhoHashFromFile the hash is not
// calculated but taken from the caller's text.
MizuhoListing FillMizuhoListing(db::Database& db, const BankExportParams& p, PaymentSource& source,
                                const QString& mizuhoG3Hash)
{
    // Clears this user's rows only, so a repeated run does not double the listing and other users'
    // rows stay. FillKppListing uses the same table, so each fill replaces the other's rows for
    // that user.
    db::Query::run(db, QStringLiteral("DELETE FROM BANKLIST WHERE USERID = :U"), {{QStringLiteral("U"), p.userId}});
    MizuhoListing out;
    const bool g3 = FormatOf(p).mizuhoHashFromFile;
    db::Query ins(db, QStringLiteral("INSERT INTO BANKLIST (USERID, ID, REC, BANK_ID, BANK_BRANCH, BANK_AC_NO, EMP_NAME, "
                                     "EMPCODE, NEW_IC, ACTUALNETTWAGE) VALUES (:U, :ID, '1', :BID, :BR, :AC, :NAME, :EMP, "
                                     ":IC, :AMT)"));
    for (int i = 0; i < source.size(); ++i) {
        const PaymentRow& r = source.row(i);
        const Money amount = source.actualNettWage(r);
        // ID starts at 1 and serves both as the printed item number and as the sort order. REC is
        // the constant '1' in the statement, so the report's group on REC takes in all the rows.
        ins.bind(QStringLiteral("U"), p.userId).bind(QStringLiteral("ID"), qint64(i + 1))
            .bind(QStringLiteral("BID"), r.bankId).bind(QStringLiteral("BR"), r.bankBranch)
            .bind(QStringLiteral("AC"), r.bankAcNo).bind(QStringLiteral("NAME"), r.empName)
            .bind(QStringLiteral("EMP"), r.empNo).bind(QStringLiteral("IC"), r.newIc).bind(QStringLiteral("AMT"), amount);
        ins.exec();
        out.total += amount;
        ++out.recordCount;
        // The row is already stored and counted at this point; only the weighing for the hash is
        // skipped.
        if (g3)
            continue;
        try {
            const QString ac = r.bankAcNo.trimmed();
            // The weight is bank plus branch plus the first and last digit of the account. Bank
            // 10, branch 2 and account "301234567" give 10 + 2 + 3 + 7 = 22, so a payment of
            // 100.00 adds 2200.00. The account is trimmed first, or a stray blank would be taken
            // for its first or last digit.
            const qint64 weight = StrictInt(r.bankId) + StrictInt(r.bankBranch) + StrictInt(ac.left(1)) + StrictInt(ac.right(1));
            out.hashTotal += amount.mul(weight);
        } catch (const Error& e) {
            // Puts the employee code in front of the message so the user can find the faulty
            // record. Rows inserted before the failure are not removed here; the next fill for
            // this user deletes them.
            throw Error(QStringLiteral("EMPLOYEE CODE ") + r.empNo + QLatin1Char(' ') + e.message());
        }
    }
    if (g3)
        out.hashTotal = Money::parse(mizuhoG3Hash.trimmed()).value_or(Money());
    return out;
}

// Lays out the listing and fills it from BANKLIST. FillMizuhoListing must have run for the same
// user id just before, and its result must be passed as values, because the rows come from the
// table but the closing figures come from values.
report::PreparedReport MizuhoListingReport(db::Database& db, const BankExportParams& p, const CompanyParams& company,
                                           const MizuhoListing& values)
{
    report::Report r = letterReport("Bank Listing", "POSB Bank Report", 0.85);
    const bool plainMizuho = FormatOf(p).mizuhoPlainListing;
    r.pageHeader.height = 36;
    letterText(r.pageHeader, QStringLiteral("Mizuho Corporate Bank,Ltd "), 0, 0, 120, nullptr, Align::Left, 10, true);
    letterText(r.pageHeader, QStringLiteral("Singapore Branch"), 0, 5, 120);
    letterText(r.pageHeader, QStringLiteral("Value Date :"), 0, 12, 40);
    letterText(r.pageHeader, CompanyDateText(p.valueDate, company.dateFormat), 40, 12, 60, "valueDate");
    letterText(r.pageHeader, QStringLiteral("Customer Code :"), 0, 17, 40);
    letterText(r.pageHeader, company.get("CBANK_ACCOUNT_NO"), 40, 17, 60, "customerCode");
    letterText(r.pageHeader, QStringLiteral("Transaction Type : 22 -Salary Credit "), 0, 22, 120);
    const double cols[] = {0, 12, 32, 62, 122, 150, 172};
    const char* heads[] = {" Item", "Bank/Branch", "Account Number", "Beneficiary Name", "Amount", "Particulars", "Reference"};
    // A heading is as wide as the gap to the next column. The last one has no next column and gets
    // a fixed 24, which also keeps the index inside the array.
    for (int i = 0; i < 7; ++i)
        letterText(r.pageHeader, QString::fromLatin1(heads[i]), cols[i], 30, i == 6 ? 24 : cols[i + 1] - cols[i],
                   nullptr, i == 4 ? Align::Right : Align::Left);

    report::Group g;
    // The footer closes whenever REC changes between rows, so rows must arrive with equal REC
    // values together.
    g.field = QStringLiteral("REC");
    g.footer.height = 6;
    letterText(g.footer, QStringLiteral("Page total"), 62, 0, 50);
    letterSum(g.footer, "ACTUALNETTWAGE", 122, 26, "pageTotal", report::Element::kOwnGroup);
    r.groups << g;

    r.detail.height = 4.5;
    letterField(r.detail, "ID", 0, 12, "item");
    auto& bank = r.detail.add(report::ElementKind::Computed, {12, 0, 20, 4.5});
    // Joins bank and branch for each row as it is printed, for example "10/2". Both columns must
    // therefore stay in the column list below, though no field element shows them.
    bank.compute = [](const report::Row& row) {
        return row.value(QStringLiteral("BANK_ID")).asString() + QLatin1Char('/') + row.value(QStringLiteral("BANK_BRANCH")).asString();
    };
    bank.font = letterFont();
    bank.name = QStringLiteral("bankBranch");
    letterField(r.detail, "BANK_AC_NO", 32, 30, "account");
    letterField(r.detail, "EMP_NAME", 62, 60, "name");
    letterField(r.detail, "ACTUALNETTWAGE", 122, 26, "amount", Align::Right, "#,##0.00");
    // Plain listings print the fixed word SALARY and no reference. The others repeat the batch id
    // and the sender's reference on every line, as these belong to the run and not to a payment.
    letterText(r.detail, plainMizuho ? QStringLiteral("SALARY") : p.batchId, 150, 0, 22, "particulars");
    letterText(r.detail, plainMizuho ? QString() : p.senderReference, 172, 0, 24, "reference");

    r.summary.height = 50;
    letterText(r.summary, QStringLiteral("Grand total"), 62, 0, 50);
    letterSum(r.summary, "ACTUALNETTWAGE", 122, 26, "grandTotal", -1);
    double y = 8;
    // Writes one caption and value and moves y down by 5. It captures y by reference, so the order
    // of the calls is the order on the page.
    auto line = [&](const char* caption, const QString& value, const char* name) {
        letterText(r.summary, QString::fromLatin1(caption), 0, y, 50);
        letterText(r.summary, value, 50, y, 80, name);
        y += 5;
    };
    line("Number of Records :", QString::number(values.recordCount), "records");
    line("Total amount :", FormatNumber(QStringLiteral("###,000.00"), values.total), "total");
    line("Hash Total :", FormatNumber(QStringLiteral("########################0.00"), values.hashTotal), "hash");
    y += 5;
    line("Prepared by :-", QString(), "preparedBy");
    r.pageFooter.height = 6;
    letterText(r.pageFooter, QStringLiteral("Printed Date/Time: "), 0, 0, 35);
    auto& d = r.pageFooter.add(report::ElementKind::PrintDate, {35, 0, 25, 4.5});
    d.font = letterFont();
    auto& t = r.pageFooter.add(report::ElementKind::PrintTime, {60, 0, 25, 4.5});
    t.font = letterFont();

    // The column names, the selected columns and the values added per row must keep the same
    // order, since values are read by index.
    report::PreparedReport out(r, {QStringLiteral("ID"), QStringLiteral("REC"), QStringLiteral("BANK_ID"),
                                   QStringLiteral("BANK_BRANCH"), QStringLiteral("BANK_AC_NO"), QStringLiteral("EMP_NAME"),
                                   QStringLiteral("ACTUALNETTWAGE")});
    db::Query q(db, QStringLiteral("SELECT ID, REC, BANK_ID, BANK_BRANCH, BANK_AC_NO, EMP_NAME, ACTUALNETTWAGE FROM BANKLIST "
                                   "WHERE USERID = :U ORDER BY ID"));
    q.bind(QStringLiteral("U"), p.userId);
    for (q.open(); !q.eof(); q.next())
        out.add({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
    return out;
}

// Unlike the Mizuho listing this one needs no fill step: rows and total come straight from the
// payment source, and the values argument supplies only the company name.
report::PreparedReport SanwaListingReport(const BankExportParams& p, const CompanyParams& company,
                                          const BankListingValues& values, PaymentSource& source)
{
    report::Report r = letterReport("Sanwa Bank Listing", "Sanwa Bank Listing", 0.85);
    r.pageHeader.height = 22;
    letterText(r.pageHeader, QStringLiteral("Name of Company ") + values.companyName, 0, 0, 160, "company");
    letterText(r.pageHeader,
               QStringLiteral("Salary Credit for the month ") + MonthName(p.period.mid(4, 2).toInt()) + QLatin1Char(' ')
                   + p.period.left(4),
               0, 6, 160, "month");
    const double cols[] = {0, 12, 82, 100, 118, 160};
    const char* heads[] = {"No", "Name", "Bank ", "Branch", "Account No", "Amount($)"};
    for (int i = 0; i < 6; ++i)
        letterText(r.pageHeader, QString::fromLatin1(heads[i]), cols[i], 16, i == 5 ? 30 : cols[i + 1] - cols[i], nullptr,
                   i == 5 ? Align::Right : Align::Left);
    r.detail.height = 4.5;
    // Numbers the rows. The scope of -1 is the one used for grand totals, so the count is not tied
    // to a group.
    auto& no = r.detail.add(report::ElementKind::Count, {0, 0, 12, 4.5});
    no.font = letterFont();
    no.scope = -1;
    no.name = QStringLiteral("no");
    letterField(r.detail, "EMP_NAME", 12, 70, "name");
    letterField(r.detail, "BANK_ID", 82, 18, "bank");
    letterField(r.detail, "BANK_BRANCH", 100, 18, "branch");
    letterField(r.detail, "BANK_AC_NO", 118, 40, "account");
    letterField(r.detail, "ACTUALNETTWAGE", 160, 30, "amount", Align::Right, "#,##0.00");

    r.summary.height = 50;
    letterText(r.summary, QStringLiteral("TOTAL : "), 118, 0, 40);
    letterSum(r.summary, "ACTUALNETTWAGE", 160, 30, "grandTotal", -1);
    letterText(r.summary, QStringLiteral("PLEASE DEBIT OUR SGD ACCOUNT NO :"), 0, 10, 70);
    letterText(r.summary, company.get("CBANK_ACCOUNT_NO"), 70, 10, 60, "account");
    letterText(r.summary, QStringLiteral(" WITH YOU FOR THE TOTAL AMOUNT OF"), 0, 15, 70);
    // The total stands inside a sentence, where a Sum element cannot be placed, so it is worked
    // out here before the text is composed.
    Money total;
    for (int i = 0; i < source.size(); ++i)
        total += source.actualNettWage(source.row(i));
    letterText(r.summary,
               QStringLiteral("S$ ") + FormatNumber(QStringLiteral("#,##0.00"), total) + QStringLiteral(" PLUS CHARGES ON ")
                   + CompanyDateText(p.valueDate, company.dateFormat),
               0, 20, 160, "debit");
    letterText(r.summary, QStringLiteral("APPROVED AND AUTHORISED BY"), 0, 32, 80);
    letterText(r.summary, QStringLiteral("[COMPANY STAMP AND AUTHORISED SIGNATORY]"), 0, 42, 100);

    report::PreparedReport out(r, kSourceFields);
    sourceRows(source, out);
    return out;
}

// Prints the payments with one of two endings. With printControl the summary holds the control
// report with period, count and amount; without it, the number of employees and the grand total
// under the amount column.
report::PreparedReport OcbcListingReport(const BankExportParams& p, const CompanyParams& company,
                                         const BankListingValues& values, PaymentSource& source, bool printControl)
{
    Money controlTotal;
    qint64 count = 0;
    // Fills both variables by reference. They are used only by the control ending; the other
    // ending counts and sums the rows themselves.
    source.sumPaymentTotals(controlTotal, count);
    const QString controlAmount = FormatNumber(QStringLiteral("#,##0.00"), controlTotal);
    const QString controlCount = FormatWhole(QStringLiteral("####0.00"), count);
    // Fixed instead of taken from the company's settings, because the captions on this form state
    // DD/MM/YYYY.
    const QString dateFormat = QStringLiteral("DD/MM/YYYY");

    report::Report r = letterReport("OCBC Listing", "OCBC Listing", 0.85);
    // The last column starts at 210 and is 50 wide, so the lines run to 260 and need the page
    // turned.
    r.page.orientation = report::Orientation::Landscape;
    r.title.height = 50;
    letterText(r.title,
               FormatOf(p).ocbcListingTitle,
               0, 0, 120, "title", Align::Left, 10, true);
    letterText(r.title, QStringLiteral("TO : OVERSEA-CHINESE BANKING CORPORATION LIMITED"), 0, 6, 150);
    letterText(r.title, QStringLiteral("OCBC CENTER BRANCH"), 0, 11, 150);
    letterText(r.title, QStringLiteral("OUTWARD INTERBANK GIRO - DIRECT DEBITS/CREDITS LIST"), 0, 16, 150);
    letterText(r.title, QStringLiteral("FROM Customer Name"), 0, 23, 60);
    letterText(r.title, values.companyName, 60, 23, 150, "company");
    letterText(r.title, QStringLiteral("Bank No. and Account No."), 0, 28, 60);
    // The parts are trimmed before joining, so padded settings still give an unbroken number: "10
    // ", "2" and "345" become "10-2-345".
    letterText(r.title,
               company.get("CBANK_CODE").trimmed() + QLatin1Char('-') + company.get("CBANK_BRANCH").trimmed() + QLatin1Char('-')
                   + company.get("CBANK_ACCOUNT_NO").trimmed(),
               60, 28, 150, "account");
    letterText(r.title, QStringLiteral("Date of Submission(DD/MM/YYYY):"), 0, 33, 60);
    letterText(r.title, FormatDate(dateFormat, p.transferDate), 60, 33, 40, "submissionDate");
    letterText(r.title, QStringLiteral("Batch No.(Bank's Use)"), 110, 33, 45);
    letterText(r.title, p.batchId, 155, 33, 40, "batch");
    letterText(r.title, QStringLiteral("Value Date (DD/MM/YYYY)"), 0, 38, 60);
    letterText(r.title, FormatDate(dateFormat, p.valueDate), 60, 38, 40, "valueDate");

    r.pageHeader.height = 6;
    const double cols[] = {0, 20, 38, 78, 158, 178, 210};
    const char* heads[] = {"BANK NO", "BR. NO", "ACCOUNT NO.", "Name", "TR. CODE", "AMOUNT ", "PARTICULARS"};
    for (int i = 0; i < 7; ++i)
        letterText(r.pageHeader, QString::fromLatin1(heads[i]), cols[i], 0, i == 6 ? 50 : cols[i + 1] - cols[i], nullptr,
                   i == 5 ? Align::Right : Align::Left);
    r.detail.height = 4.5;
    letterField(r.detail, "BANK_ID", 0, 20, "bank");
    letterField(r.detail, "BANK_BRANCH", 20, 18, "branch");
    letterField(r.detail, "BANK_AC_NO", 38, 40, "accountNo");
    letterField(r.detail, "EMP_NAME", 78, 80, "name");
    // The transaction code is the same on every line and matches the legend printed in the page
    // footer.
    letterText(r.detail, QStringLiteral("22"), 158, 0, 20, "trCode");
    letterField(r.detail, "ACTUALNETTWAGE", 178, 30, "amount", Align::Right, "0.00");
    // The particulars repeat the run's company id; they do not vary by payment.
    letterText(r.detail, p.companyId, 210, 0, 50, "particulars");

    r.summary.height = 45;
    if (printControl) {
        letterText(r.summary, QStringLiteral("Overseas Chinese Banking Corporation Bank Diskette Control Report"), 0, 0, 200,
                   "controlTitle", Align::Left, 9, true);
        letterText(r.summary, QStringLiteral("Company"), 0, 7, 40);
        letterText(r.summary, values.companyName, 40, 7, 150, "controlCompany");
        letterText(r.summary, QStringLiteral("Period"), 0, 12, 40);
        // The wording is fixed, so it reads the same for a half-month and a whole-month run; only
        // month and year follow the period, "202403" giving month 3 and 2024.
        letterText(r.summary,
                   QStringLiteral("2nd half/whole of ") + MonthAbbreviation(p.period.mid(4, 2).toInt()) + QLatin1Char('-')
                       + p.period.left(4),
                   40, 12, 150, "controlPeriod");
        letterText(r.summary, QStringLiteral("Value Date"), 0, 17, 40);
        letterText(r.summary, FormatDate(dateFormat, p.valueDate), 40, 17, 60, "controlValueDate");
        letterText(r.summary, QStringLiteral("Control Count"), 0, 22, 40);
        letterText(r.summary, controlCount, 40, 22, 60, "controlCount");
        letterText(r.summary, QStringLiteral("Control Amount"), 0, 27, 40);
        letterText(r.summary, QStringLiteral("$") + controlAmount, 40, 27, 60, "controlAmount");
    } else {
        letterText(r.summary, QStringLiteral("Employee Total : ") + QString::number(source.size()), 78, 0, 80, "employeeTotal");
        letterSum(r.summary, "ACTUALNETTWAGE", 178, 30, "grandTotal", -1);
    }
    r.pageFooter.height = 16;
    letterText(r.pageFooter, QStringLiteral("______________________          ______________________"), 0, 0, 150);
    letterText(r.pageFooter, QStringLiteral("Authorised Signature            Authorised Signature"), 0, 5, 150);
    letterText(r.pageFooter, QStringLiteral("TRANSACTION CODE (Trn. Code)  22 - Salary Credit"), 0, 10, 150);

    report::PreparedReport out(r, kSourceFields);
    sourceRows(source, out);
    return out;
}

// Writes the letter that goes with the UOB disk. Letter 3 is titled G3INTAP and the other numbers
// IBGINTAP, and only letter 1 prints the hash total. The whole text is placed in the summary band
// by moving y down, so optional lines push the later ones along.
report::PreparedReport UobCoverLetter(int letter, const UobLetterEntries& entries, const BankExportParams& p,
                                      const CompanyParams& company, const BankListingValues& values,
                                      const QDate& today, bool jeqCollection)
{
    report::Report r = letterReport(letter == 3 ? "G3INTAP" : "IBGINTAP", "UOB Report", 1.0);
    // The collection wording needs both conditions; with another letter number jeqCollection has
    // no effect.
    const bool collection = letter == 1 && jeqCollection;
    auto& b = r.summary;
    b.height = 230;
    double y = 0;
    // Prints a caption at the left with its value at 90, then moves down by step. Optional blocks
    // add to y themselves, so a new line must do the same or the next one prints over it.
    auto row = [&](const QString& caption, const QString& value, const char* name, double step = 6) {
        letterText(b, caption, 0, y, 90);
        letterText(b, value, 90, y, 100, name);
        y += step;
    };
    letterText(b, QStringLiteral("Date : ") + FormatDate(QStringLiteral("DD/MM/YYYY"), today), 0, y, 100, "date");
    y += 8;
    row(QStringLiteral("Attention :"), entries.attention, "attention", 8);
    letterText(b, letter == 3 ? QStringLiteral("G3INTAP") : QStringLiteral("IBGINTAP"), 0, y, 60, "label", Align::Left, 9, true);
    y += 8;
    if (collection) {
        letterText(b, QStringLiteral("Appended below are the details in relation to the enclosed IBG diskettes/CDs :-"), 0, y, 190);
        y += 6;
        letterText(b, QStringLiteral("A        EXTERNAL LABEL ON THE ENCLOSED IBG DISKETTES/CDs"), 0, y, 190);
        y += 6;
    }
    row(QStringLiteral("Account Number :"), company.get("CBANK_ACCOUNT_NO"), "accountNo");
    row(QStringLiteral("Account Name :"), company.get("COMPANY"), "accountName");
    row(QStringLiteral("Value Date :"), CompanyDateText(p.valueDate, company.dateFormat), "valueDate");
    if (collection) {
        letterText(b, QStringLiteral("B             NO. OF/DETAILS OF ENCLOSED IBG DISKETTES/CDs "), 0, y, 190);
        y += 6;
    }
    // The number of originals is always "1", while the duplicates are printed as the user entered
    // them.
    row(collection ? QStringLiteral("No. of Original Diskette/CDs") : QStringLiteral("No. of Original Diskette"),
        QStringLiteral("1"), "originals");
    row(collection ? QStringLiteral("No. of Duplicate Diskette/CDs") : QStringLiteral("No. of Duplicate Diskette"),
        entries.disks, "duplicates");
    row(collection ? QStringLiteral("Total Amount of Collections") : QStringLiteral("Total Amount of payment"),
        FormatNumber(QStringLiteral("#,##0.00"), values.controlTotal), "totalAmount");
    row(QStringLiteral("Total No. of Records"), QString::number(values.recordCount), "records");
    if (letter == 1)
        row(QStringLiteral("Hash Total"), FormatNumber(QStringLiteral("0"), values.hashTotal), "hash");
    y += 4;
    if (collection) {
        letterText(b, QStringLiteral("We authorise you to credit the total amount plus service charges to our C/A No :"), 0, y, 190);
        letterText(b, company.get("CBANK_ACCOUNT_NO"), 150, y, 40, "creditAccount");
        y += 6;
        letterText(b,
                   QStringLiteral("Kindly process the IBG diskettes/CDs enclosed with this letter of instruction. Please "
                                  "clear the items contained in the IBG Diskettes/CDs through the INTERBANK GIRO SYSTEM."),
                   0, y, 190);
        y += 8;
    }
    row(QStringLiteral("Contact Name :"), entries.contactName, "contactName");
    row(QStringLiteral("Contact No :"), entries.contactNo, "contactNo");
    // Leaves room above the line for a handwritten signature.
    y += 15;
    letterText(b, QStringLiteral("______________________"), 0, y, 60);
    letterText(b, QStringLiteral("Authorised Signature"), 0, y + 5, 60, "signature");
    // The second signature stands beside the first at the same height, so y needs no change. Both
    // captions carry the name "signature", so a lookup by that name can meet two elements.
    if (entries.secondSignature) {
        letterText(b, QStringLiteral("______________________"), 100, y, 60);
        letterText(b, QStringLiteral("Authorised Signature"), 100, y + 5, 60, "signature");
    }
    // No columns and no rows are needed, since the letter's text is already fixed in the summary
    // band.
    report::PreparedReport out(r, {});
    return out;
}

// A one-page control sheet made only of ready totals. The count and amount come from values, so
// these must belong to the same run as p.
report::PreparedReport HsbcControlReport(const BankExportParams& p, const CompanyParams& company,
                                         const BankListingValues& values, const QString& databaseYear)
{
    report::Report r = letterReport("HKSB Report", "HKSB Report", 1.0);
    auto& b = r.summary;
    b.height = 60;
    letterText(b, QStringLiteral("Hong Kong and Shanghai Bank Diskette Control Report"), 0, 0, 190, "title", Align::Left, 10, true);
    double y = 10;
    auto row = [&](const char* caption, const QString& value, const char* name) {
        letterText(b, QString::fromLatin1(caption), 0, y, 50);
        letterText(b, value, 50, y, 120, name);
        y += 6;
    };
    row("Company", company.get("COMPANY"), "company");
    // The year is the caller's database year, not the first four digits of the period, so the two
    // can differ when the caller passes another year.
    row("Period", loginMonthYear(p.period, databaseYear), "period");
    row("Value Date", FormatDate(QStringLiteral("DD/MM/YYYY"), p.valueDate), "valueDate");
    row("Control Count", QString::number(values.recordCount), "controlCount");
    row("Control Amount", FormatNumber(QStringLiteral("$##,##00.00"), values.controlTotal), "controlAmount");
    return report::PreparedReport(r, {});
}

// Reads the lines of a finished bank file, not the payment records, so the listing shows what was
// really written. Header lines are skipped, the UTL line supplies the totals, and all other lines
// are stored whole in BANKLIST for KppListingReport to cut up.
KppTotals FillKppListing(db::Database& db, const QString& userId, const QStringList& fileLines)
{
    // Removes the rows of the user's last listing, whichever bank it was for.
    db::Query::run(db, QStringLiteral("DELETE FROM BANKLIST WHERE USERID = :U"), {{QStringLiteral("U"), userId}});
    KppTotals t;
    db::Query ins(db, QStringLiteral("INSERT INTO BANKLIST (USERID, ID, REC, BANK_ID, FIELD1) VALUES (:U, :ID, :REC, :B, :F)"));
    int id = 0;
    for (int i = 0; i < fileLines.size(); ++i) {
        const QString& line = fileLines.at(i);
        if (line.startsWith(QLatin1String("HDR")))
            continue;
        if (line.startsWith(QLatin1String("UTL"))) {
            // Replaces the general number error with a message naming the total that failed, as
            // the three fields sit in one line and would be hard to tell apart.
            auto number = [&](int from, int n, const char* message) {
                try {
                    return StrictInt(MidText(line, from, n).trimmed());
                } catch (const Error&) {
                    throw Error(QString::fromLatin1(message));
                }
            };
            // The fields lie at characters 45 to 57, 38 to 44 and 18 to 30. The credit total is in
            // cents: "0000000123456" is kept as 123456 and printed as 1,234.56. Without a UTL line
            // the totals keep their starting values.
            t.hashTotal = number(45, 13, "Hash total Error!");
            t.recordCount = number(38, 7, "Conversion error!");
            t.creditCents = number(18, 13, "Credit Error!");
            continue;
        }
        // Checked before storing, so a line with an unreadable amount stops the listing and does
        // not show up later as zero.
        if (!kppAmount(line))
            throw Error(QStringLiteral("Conversion error in amount field !"));
        // ID counts the stored lines, while REC and BANK_ID hold the line's zero-based position in
        // the file. After two header lines the first credit has ID 1 but REC "2".
        ins.bind(QStringLiteral("U"), userId).bind(QStringLiteral("ID"), qint64(++id)).bind(QStringLiteral("REC"), QString::number(i))
            .bind(QStringLiteral("B"), QString::number(i)).bind(QStringLiteral("F"), line);
        ins.exec();
    }
    return t;
}

// Prints the lines stored by FillKppListing, so that must have run for the user in p.userId. The
// columns are cut from the raw line by character position, and the closing totals are those of the
// file's UTL line, not sums over the rows.
report::PreparedReport KppListingReport(db::Database& db, const BankExportParams& p, const KppTotals& totals)
{
    report::Report r = letterReport("BKS ING Bank Listing", "BKS ING Bank Listing", 0.85);
    r.page.orientation = report::Orientation::Landscape;
    r.pageHeader.height = 22;
    letterText(r.pageHeader, QStringLiteral("KBS IBG CREDIT RECORD LIST"), 0, 0, 120, "title", Align::Left, 10, true);
    letterText(r.pageHeader, QStringLiteral("IBG/03"), 200, 0, 40);
    letterText(r.pageHeader, QStringLiteral("Final Transaction Copy"), 0, 6, 120);
    const double cols[] = {0, 14, 26, 52, 94, 122, 136, 148, 174, 216, 226, 252};
    const char* heads[] = {"Bank", "Branch", "Account", "Name", "Amount", "Orig Bank", "Branch", "Account", "Originator",
                           "Code", "Particulars", "Reference"};
    // Same width rule as in the other listings: up to the next column, with a fixed 25 for the
    // twelfth.
    for (int i = 0; i < 12; ++i)
        letterText(r.pageHeader, QString::fromLatin1(heads[i]), cols[i], 15, i == 11 ? 25 : cols[i + 1] - cols[i], nullptr,
                   i == 4 ? Align::Right : Align::Left);
    r.detail.height = 4.5;
    auto cut = [&](int from, int n, double x, double w, const char* name) {
        auto& e = r.detail.add(report::ElementKind::Computed, {x, 0, w, 4.5});
        // The positions are captured by value because the function is stored in the report and
        // runs after cut() has returned; references to its arguments would be dangling by then.
        e.compute = [from, n](const report::Row& row) { return MidText(row.value(QStringLiteral("FIELD1")).asString(), from, n); };
        e.font = letterFont();
        e.name = QString::fromLatin1(name);
    };
    // The cuts follow the line layout: 1-4 bank, 5-7 branch, 8-18 account, 19-38 name, 41-51
    // amount, then 52-55, 56-58, 59-69 and 70-89 for the originator's side. A change in the file
    // layout must be repeated here and in kppAmount.
    cut(1, 4, 0, 14, "bank");
    cut(5, 3, 14, 12, "branch");
    cut(8, 11, 26, 26, "account");
    cut(19, 20, 52, 42, "name");
    auto& amount = r.detail.add(report::ElementKind::Computed, {94, 0, 26, 4.5});
    amount.compute = [](const report::Row& row) {
        // The sign is taken off before formatting and shown as brackets, so -12.50 prints as
        // "(12.50)". The zero fallback is not reached for rows from FillKppListing, which rejects
        // unreadable amounts.
        const Money m = kppAmount(row.value(QStringLiteral("FIELD1")).asString()).value_or(Money());
        const QString t = FormatNumber(QStringLiteral("#,##0.00"), m.isNegative() ? -m : m);
        return m.isNegative() ? QLatin1Char('(') + t + QLatin1Char(')') : t;
    };
    amount.align = Align::Right;
    amount.font = letterFont();
    amount.name = QStringLiteral("amount");
    cut(52, 4, 122, 14, "origBank");
    cut(56, 3, 136, 12, "origBranch");
    cut(59, 11, 148, 26, "origAccount");
    cut(70, 20, 174, 42, "originator");
    letterText(r.detail, QStringLiteral("22"), 216, 0, 10, "trCode");
    // Batch id and reference are taken from the export parameters, not from the stored line, so
    // they must be those the file was written with.
    letterText(r.detail, p.batchId, 226, 0, 26, "particulars");
    letterText(r.detail, p.senderReference, 252, 0, 25, "reference");

    r.summary.height = 20;
    letterText(r.summary, QStringLiteral("Total Credit Records=") + QString::number(totals.recordCount), 0, 2, 80, "records");
    letterText(r.summary,
               QStringLiteral("Credit Total =") + FormatNumber(QStringLiteral("#,##0.00"), Money::fromCents(totals.creditCents)),
               80, 2, 80, "creditTotal");
    letterText(r.summary, QStringLiteral("HASH TOTAL =") + FormatWhole(QStringLiteral("#0"), totals.hashTotal), 160, 2, 80, "hash");

    report::PreparedReport out(r, {QStringLiteral("REC"), QStringLiteral("FIELD1")});
    // Sorting by ID restores the order of the file. REC is loaded but no element prints it.
    db::Query q(db, QStringLiteral("SELECT REC, FIELD1 FROM BANKLIST WHERE USERID = :U ORDER BY ID"));
    q.bind(QStringLiteral("U"), p.userId);
    for (q.open(); !q.eof(); q.next())
        out.add({q.value(0), q.value(1)});
    return out;
}

QStringList CompanyBankAddress(db::Database& db, const CompanyParams& company)
{
    // The sort puts the company's own branch first and the others after it in branch order, and
    // the limit keeps one row. If the company uses branch "003", that row wins; if it is missing
    // and "001" and "002" exist, the address of "001" is used.
    db::Query q(db, QStringLiteral("SELECT BK_ADDR1, BK_ADDR2, BK_ADDR3 FROM PAY_BANK WHERE BANK_ID = :B "
                                   "ORDER BY CASE WHEN BANK_BRANCH = :R THEN 0 ELSE 1 END, BANK_BRANCH")
                        + db.dialect().limit(1));
    q.bind(QStringLiteral("B"), company.get("CBANK_CODE").trimmed()).bind(QStringLiteral("R"), company.get("CBANK_BRANCH").trimmed());
    q.open();
    // A bank without a row gives an empty list, which ChaseCoverSheet can take as it is.
    if (q.eof())
        return {};
    return {q.text(QStringLiteral("BK_ADDR1")).trimmed(), q.text(QStringLiteral("BK_ADDR2")).trimmed(),
            q.text(QStringLiteral("BK_ADDR3")).trimmed()};
}

// Builds the sheet from the run's totals and the address lines, which CompanyBankAddress can
// supply. It prints no payments, so the count, amount and hash rely on values alone.
report::PreparedReport ChaseCoverSheet(const BankExportParams& p, const CompanyParams& company,
                                       const BankListingValues& values, const QStringList& bankAddress)
{
    report::Report r = letterReport("Bank Listing", "Bank Listing", 0.85);
    auto& b = r.summary;
    b.height = 170;
    letterText(b, QStringLiteral("Payroll IBG Payment "), 0, 0, 120, "title", Align::Left, 12, true);
    letterText(b, QStringLiteral(" ( To be Submitted with Each Diskette)"), 0, 7, 120);
    letterText(b, QStringLiteral("Remittance Department/IBG Section"), 0, 16, 120);
    letterText(b, QStringLiteral("JPMorgan Chase Bank"), 0, 21, 120);
    // A line the bank's row leaves empty is the company's to fill in by hand.
    const char* names[] = {"bankAddress1", "bankAddress2", "bankAddress3"};
    for (int i = 0; i < 3; ++i) {
        // value() gives an empty string past the end of the list, so a short or empty address
        // still yields three lines, each a rule to write on.
        const QString line = bankAddress.value(i).trimmed();
        letterText(b, line.isEmpty() ? QStringLiteral("________________________________") : line, 0, 26 + i * 5, 120, names[i]);
    }
    letterText(b, QStringLiteral("ATTENTION :"), 0, 44, 120);
    double y = 56;
    auto row = [&](const char* caption, const QString& value, const char* name) {
        letterText(b, QString::fromLatin1(caption), 0, y, 60);
        letterText(b, value, 60, y, 100, name);
        y += 7;
    };
    row("OWNER ID", p.companyId, "ownerId");
    // The date is first written in the company's format and then converted, so both calls must be
    // given the same format or day and month could be misread.
    row("VALUE DATE", ListingDateMMDDYY(CompanyDateText(p.valueDate, company.dateFormat), company.dateFormat), "valueDate");
    // The credit number is the record count filled to seven places: 42 prints as "0000042".
    row("CREDIT NUMBER", padLeft(QString::number(values.recordCount), 7, QLatin1Char('0')), "creditNumber");
    row("CREDIT AMOUNT", FormatNumber(QStringLiteral("#,##0.00"), values.controlTotal), "creditAmount");
    row("HASH TOTAL", FormatNumber(QStringLiteral("#################"), values.hashTotal), "hash");
    row("BANK CODE", company.get("CBANK_CODE"), "bankCode");
    row("BANK BRANCH", company.get("CBANK_BRANCH"), "bankBranch");
    row("DEBIT ACCOUNT NUMBER", company.get("CBANK_ACCOUNT_NO"), "debitAccount");
    // Eight rows of 7 starting at 56 end at 112, so the signatures start at 132. Added rows push
    // them down and need a taller band once they pass 170.
    y += 20;
    letterText(b, QStringLiteral("______________________          ______________________"), 0, y, 150);
    letterText(b, QStringLiteral("Authorized Signature            Company Seal"), 0, y + 5, 150);
    return report::PreparedReport(r, {});
}

report::PreparedReport GiroSummaryReport(const BankExportParams& p, const BankListingValues& values,
                                         PaymentSource& source, const QDate& today)
{
    Money total;
    qint64 count = 0;
    // Asks the source for its totals instead of walking through the rows, as this summary lists no
    // single payments.
    source.sumPaymentTotals(total, count);
    report::Report r = letterReport("Bank File Customized Report", "Giro Summary", 0.80);
    r.pageHeader.height = 32;
    letterText(r.pageHeader, QStringLiteral("GIRO SUMMARY"), 0, 0, 120, "title", Align::Left, 10, true);
    letterText(r.pageHeader, values.companyName, 0, 6, 120, "company");
    letterText(r.pageHeader, QStringLiteral("FINANCIAL MONTH :"), 0, 12, 40);
    letterText(r.pageHeader, p.period, 40, 12, 40, "month");
    letterText(r.pageHeader, QStringLiteral("Printed On :"), 120, 0, 30);
    letterText(r.pageHeader, FormatDate(QStringLiteral("DD/MM/YYYY"), today), 150, 0, 40, "printedOn");
    letterText(r.pageHeader, QStringLiteral("Printed By :"), 120, 6, 30);
    letterText(r.pageHeader, p.userId, 150, 6, 40, "printedBy");
    letterText(r.pageHeader, QStringLiteral("Page No :"), 120, 12, 30);
    r.pageHeader.add(report::ElementKind::PageNumber, {150, 12, 20, 4.5}).font = letterFont();
    letterText(r.pageHeader, QStringLiteral("Deduction Date"), 0, 24, 40);
    letterText(r.pageHeader, QStringLiteral("Amount"), 60, 24, 40, nullptr, Align::Right);
    letterText(r.pageHeader, QStringLiteral("No of Credit Transactions"), 110, 24, 60, nullptr, Align::Right);
    auto& b = r.summary;
    b.height = 16;
    // There is one deduction date per run, so the summary has a single line, and the grand total
    // below repeats the same amount and count.
    letterText(b, FormatDate(QStringLiteral("DD/MM/YYYY"), p.valueDate), 0, 0, 40, "deductionDate");
    letterText(b, FormatNumber(QStringLiteral("#,##0.00"), total), 60, 0, 40, "amount", Align::Right);
    letterText(b, QString::number(count), 110, 0, 60, "count", Align::Right);
    letterText(b, QStringLiteral("Grand Total : "), 0, 8, 40);
    letterText(b, FormatNumber(QStringLiteral("#,##0.00"), total), 60, 8, 40, "grandAmount", Align::Right);
    letterText(b, QString::number(count), 110, 8, 60, "grandCount", Align::Right);
    return report::PreparedReport(r, {});
}

// Fills in the bank's submission form, with the short codes and dates one character to a box and
// the longer values as plain text. The payment box is ticked as fixed text, whatever the run.
report::PreparedReport DbsAuthorisationLetter(const BankExportParams& p, const CompanyParams& company,
                                              const BankListingValues& values, Money listingTotal,
                                              const DbsLetterEntries& entries)
{
    report::Report r = letterReport("AUTHORISATION LETTER FOR SUBMISSION", "Bank Listing", 0.80);
    auto& b = r.summary;
    b.height = 250;
    letterText(b, QStringLiteral("AUTHORISATION LETTER FOR SUBMISSION"), 0, 0, 190, "title", Align::Centre, 12, true);
    letterText(b, QStringLiteral("To : DBS Bank"), 0, 10, 100);
    letterText(b, QStringLiteral("Organisation Name :"), 0, 18, 50);
    letterText(b, values.companyName, 50, 18, 140, "organisation");
    letterText(b, QStringLiteral("[X] Payment    [ ] Collection"), 0, 25, 100);
    double y = 34;
    // Draws the caption and n boxes, then moves down 9, more than the 7 of plain rows because the
    // boxes are taller than text.
    auto boxes = [&](const char* caption, const QString& text, int n, const char* name) {
        letterText(b, QString::fromLatin1(caption), 0, y, 60);
        letterBoxes(b, text, n, 60, y, name);
        y += 9;
    };
    // The parameter names do not match the captions: the company code comes from senderReference
    // and the batch number from companyId. Values longer than five characters keep their last
    // five.
    boxes("Company Code", p.senderReference, 5, "companyCode");
    boxes("Batch Number", p.companyId, 5, "batchNo");
    // The pattern gives exactly eight digits, one per box: 5 March 2024 fills them as 05032024.
    boxes("Submission Date (DDMMYYYY)", FormatDate(QStringLiteral("DDMMYYYY"), p.transferDate), 8, "submissionDate");
    boxes("Value Date (DDMMYYYY)", FormatDate(QStringLiteral("DDMMYYYY"), p.valueDate), 8, "valueDate");
    // Zeros fill the unused boxes, so 42 transactions show as 000042.
    boxes("Number of Transactions", padLeft(QString::number(values.recordCount), 6, QLatin1Char('0')), 6, "transactions");
    auto row = [&](const char* caption, const QString& value, const char* name) {
        letterText(b, QString::fromLatin1(caption), 0, y, 60);
        letterText(b, value, 60, y, 120, name);
        y += 7;
    };
    row("Hash Total", FormatNumber(QStringLiteral("########################0.00"), values.hashTotal), "hash");
    row("Account Number", company.get("CBANK_ACCOUNT_NO"), "accountNo");
    // The amount is the total handed in separately, not values.controlTotal, so the caller has to
    // pass the one that matches the listing.
    row("Amount", FormatNumber(QStringLiteral("#,##0.00"), listingTotal), "amount");
    row("Contact Name", entries.name, "contactName");
    row("Phone Number", entries.contactNo, "contactNo");
    y += 14;
    letterText(b, QStringLiteral("______________________          ______________________"), 0, y, 150);
    letterText(b, QStringLiteral("Authorised Signature(s)         Company Stamp"), 0, y + 5, 150);
    y += 18;
    letterText(b, QStringLiteral("For Bank Use"), 0, y, 60, nullptr, Align::Left, 8, true);
    letterText(b, QStringLiteral("Received by : ______________    Date/Time : ______________"), 0, y + 6, 190);
    letterText(b, QStringLiteral("Verified by : ______________    Processed by : ___________"), 0, y + 12, 190);
    return report::PreparedReport(r, {});
}

report::PreparedReport BankFileTextReport(const QStringList& fileLines)
{
    report::Report r = letterReport("BANKDISK", "BANKDISK", 1.0);
    r.page.orientation = report::Orientation::Landscape;
    r.detail.height = 4;
    auto& line = r.detail.add(report::ElementKind::Field, {0, 0, 277, 4});
    line.field = QStringLiteral("FIELD1");
    line.font = letterFont(7);
    line.name = QStringLiteral("line");
    report::PreparedReport out(r, {QStringLiteral("FIELD1")});
    for (const QString& l : fileLines)
        out.add({db::Value(l.left(130))});
    return out;
}

report::PreparedReport ErrorCheckingListingReport(const QStringList& messages)
{
    // Set up by hand and not through letterReport, so no amount formatter is installed. That suits
    // a listing whose only column is message text.
    report::Report r;
    r.name = QStringLiteral("ERROR CHECKING LISTING");
    r.caption = QStringLiteral("ERROR CHECKING LISTING");
    r.previewZoom = 1.0;
    r.page.orientation = report::Orientation::Landscape;
    // Narrow margins on all four sides make room for the rule and the messages, which are both 284
    // wide.
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    r.title.height = 10;
    letterText(r.title, QStringLiteral("ERROR CHECKING LISTING"), 0, 0, 150, "title", Align::Left, 10, true);
    auto& d = r.title.add(report::ElementKind::PrintDate, {180, 0, 30, 4.5});
    d.font = letterFont();
    d.name = QStringLiteral("printDate");
    auto& t = r.title.add(report::ElementKind::PrintTime, {210, 0, 25, 4.5});
    t.font = letterFont();
    auto& pg = r.title.add(report::ElementKind::PageNumber, {250, 0, 20, 4.5});
    pg.font = letterFont();
    pg.name = QStringLiteral("page");
    r.pageHeader.height = 7;
    auto& rule = r.pageHeader.add(report::ElementKind::Line, {0, 0.5, 284, 0});
    rule.penWidth = 0.5;
    letterText(r.pageHeader, QStringLiteral("MSG"), 0, 1.5, 60);
    r.detail.height = 4.5;
    auto& msg = r.detail.add(report::ElementKind::Memo, {0, 0, 284, 4.5});
    msg.field = QStringLiteral("MSG");
    // Lets the element grow, so a long message can take more than the single line of 4.5.
    msg.stretch = true;
    msg.font = letterFont();
    msg.name = QStringLiteral("msg");
    report::PreparedReport out(r, {QStringLiteral("MSG")});
    // One row per message in the order given. Without messages the listing has its headings and no
    // detail rows.
    for (const QString& m : messages)
        out.add({db::Value(m)});
    return out;
}

} // namespace velto::bankfile
