#include "bankfile/bank_listings.h"
#include "bankfile/bank_format.h"

#include "bankfile/bank_text.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "common/records/pay_group_period.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::bankfile {

namespace {

const QStringList kListingFields = {QStringLiteral("ID"), QStringLiteral("REC"), QStringLiteral("BANK_ID"),
                                    QStringLiteral("BANK_BRANCH"), QStringLiteral("BANK_AC_NO"), QStringLiteral("EMP_NAME"),
                                    QStringLiteral("EMPCODE"), QStringLiteral("NEW_IC"), QStringLiteral("ACTUALNETTWAGE")};

void listingClear(db::Database& db, const QString& userId)
{
    db::Query::run(db, QStringLiteral("DELETE FROM BANKLIST WHERE USERID = :U"), {{QStringLiteral("U"), userId}});
}

void listingInsert(db::Database& db, const QString& userId, int id, const QString& rec, const PaymentRow& r,
                   const QString& newIc, Money amount)
{
    db::Query::run(db,
                   QStringLiteral("INSERT INTO BANKLIST (USERID, ID, REC, BANK_ID, BANK_BRANCH, BANK_AC_NO, EMP_NAME, "
                                  "EMPCODE, NEW_IC, ACTUALNETTWAGE) VALUES (:U, :ID, :REC, :BID, :BR, :AC, :NAME, :EMP, "
                                  ":IC, :AMT)"),
                   {{QStringLiteral("U"), userId}, {QStringLiteral("ID"), qint64(id)}, {QStringLiteral("REC"), rec},
                    {QStringLiteral("BID"), r.bankId}, {QStringLiteral("BR"), r.bankBranch}, {QStringLiteral("AC"), r.bankAcNo},
                    {QStringLiteral("NAME"), r.empName}, {QStringLiteral("EMP"), r.empNo}, {QStringLiteral("IC"), newIc},
                    {QStringLiteral("AMT"), amount}});
}

void listingRows(db::Database& db, const QString& userId, const QString& order, report::PreparedReport& out)
{
    db::Query q(db, QStringLiteral("SELECT ID, REC, BANK_ID, BANK_BRANCH, BANK_AC_NO, EMP_NAME, EMPCODE, NEW_IC, "
                                   "ACTUALNETTWAGE FROM BANKLIST WHERE USERID = :U ORDER BY ")
                        + order);
    q.bind(QStringLiteral("U"), userId);
    for (q.open(); !q.eof(); q.next()) {
        QList<db::Value> row;
        for (int i = 0; i < kListingFields.size(); ++i)
            row << q.value(i);
        out.add(row);
    }
}

QString listingAmount(const db::Value& v, const QString& format)
{
    if (format.isEmpty())
        return report::plainText(v, format);
    return FormatNumber(format, v.asMoney());
}

report::Font listingFont(double points = 8, bool bold = false)
{
    report::Font f;
    f.family = QStringLiteral("Courier New");
    f.points = points;
    f.bold = bold;
    return f;
}

using ListingElement = report::Element;

ListingElement& listingText(report::Band& b, const QString& text, double x, double w, report::Align a = report::Align::Left)
{
    auto& e = b.text(text, {x, 0, w, 4.5}, a);
    e.font = listingFont();
    return e;
}

} // namespace

QString ListingDateYYMMDD(const QString& t, const QString& dateFormat)
{
    const QString f = dateFormat.trimmed().toUpper();
    if (f == QLatin1String("DD/MM/YYYY"))
        return t.mid(8, 2) + t.mid(3, 2) + t.mid(0, 2);
    if (f == QLatin1String("MM/DD/YYYY"))
        return t.mid(8, 2) + t.mid(0, 2) + t.mid(3, 2);
    return QString();
}

QString ListingDateMMDDYY(const QString& t, const QString& dateFormat)
{
    const QString f = dateFormat.trimmed().toUpper();
    if (f == QLatin1String("DD/MM/YYYY"))
        return t.mid(3, 2) + t.mid(0, 2) + t.mid(8, 2);
    if (f == QLatin1String("MM/DD/YYYY"))
        return t.mid(0, 2) + t.mid(3, 2) + t.mid(8, 2);
    return QString();
}

QString CompanyDateText(const QDate& date, const QString& dateFormat)
{
    if (dateFormat.trimmed().toUpper() == QLatin1String("MM/DD/YYYY"))
        return FormatDate(QStringLiteral("MM/DD/YYYY"), date);
    return FormatDate(QStringLiteral("DD/MM/YYYY"), date);
}

Money FillPosbListing(db::Database& db, const QString& userId, PaymentSource& source, ui::Prompt* prompt)
{
    listingClear(db, userId);
    Money total;
    for (int i = 0; i < source.size(); ++i) {
        const PaymentRow& r = source.row(i);
        const Money amount = source.actualNettWage(r);
        try {
            listingInsert(db, userId, i + 1, QString::number(i / 50 + 1), r, r.newIc, amount);
        } catch (const Error& e) {
            if (!prompt)
                throw;
            prompt->error(e.message() + QStringLiteral("\nEmployee# ") + r.empNo);
            continue;
        }
        total += amount;
    }
    return total;
}

report::PreparedReport PosbListingReport(db::Database& db, const BankExportParams& p, const CompanyParams& company,
                                         const BankListingValues& values, bool companyVersion)
{
    using report::Align;
    report::Report r;
    r.name = QStringLiteral("POSB Bank Report");
    r.caption = QStringLiteral("POSB Bank Report");
    r.previewZoom = 0.85;
    r.formatter = listingAmount;
    const QString dateFormat = companyVersion ? QStringLiteral("DD/MM/YYYY") : company.dateFormat;
    const QString valueText = ListingDateYYMMDD(CompanyDateText(p.valueDate, dateFormat), dateFormat);
    const QString expiryText = ListingDateYYMMDD(CompanyDateText(p.transferDate, dateFormat), dateFormat);
    const bool posb = FormatOf(p).listingTransactionDate;

    r.pageHeader.height = 26;
    listingText(r.pageHeader, QStringLiteral("Company : ") + values.companyName, 0, 120).name = QStringLiteral("company");
    listingText(r.pageHeader, QStringLiteral("Company Code : ") + (posb ? p.companyId : p.senderReference), 0, 120).rect.moveTop(5);
    auto& td = listingText(r.pageHeader, (posb ? QStringLiteral("Transaction Date :") : QStringLiteral("Value Date :")) + valueText, 0, 120);
    td.rect.moveTop(10);
    td.name = QStringLiteral("transactionDate");
    const double cols[] = {0, 14, 50, 80, 104, 164};
    const char* heads[] = {" Item", "Account", "NRIC#", "Emp-No", "Employee's Name", "Amount"};
    for (int i = 0; i < 6; ++i)
        listingText(r.pageHeader, QString::fromLatin1(heads[i]), cols[i], i == 5 ? 26 : cols[i + 1] - cols[i],
                    i == 5 ? Align::Right : Align::Left)
            .rect.moveTop(20);

    report::Group g;
    g.field = QStringLiteral("REC");
    g.newPage = true;
    g.footer.height = 6;
    listingText(g.footer, QStringLiteral("Page total"), 104, 50);
    auto& pageSum = g.footer.add(report::ElementKind::Sum, {150, 0, 40, 4.5});
    pageSum.field = QStringLiteral("ACTUALNETTWAGE");
    pageSum.format = QStringLiteral("#,##0.00");
    pageSum.align = Align::Right;
    pageSum.font = listingFont();
    pageSum.name = QStringLiteral("pageTotal");
    r.groups << g;

    r.detail.height = 4.5;
    auto& item = r.detail.add(report::ElementKind::Computed, {0, 0, 12, 4.5});
    item.compute = [](const report::Row& row) { return row.value(QStringLiteral("ID")).asString(); };
    item.font = listingFont();
    item.name = QStringLiteral("item");
    auto& account = r.detail.add(report::ElementKind::Computed, {14, 0, 36, 4.5});
    account.compute = [](const report::Row& row) {
        const QString ac = row.value(QStringLiteral("BANK_AC_NO")).asString();
        return ac.size() <= 6 ? row.value(QStringLiteral("BANK_BRANCH")).asString() + ac : ac;
    };
    account.font = listingFont();
    account.name = QStringLiteral("account");
    auto field = [&](const char* f, double x, double w, const char* name, Align a = Align::Left, const char* fmt = "") {
        auto& e = r.detail.field(QString::fromLatin1(f), {x, 0, w, 4.5}, a, QString::fromLatin1(fmt));
        e.font = listingFont();
        e.name = QString::fromLatin1(name);
    };
    field("NEW_IC", 50, 30, "nric");
    field("EMPCODE", 80, 24, "empNo");
    field("EMP_NAME", 104, 60, "name");
    field("ACTUALNETTWAGE", 150, 40, "amount", Align::Right, "#,##0.00");

    r.summary.height = 60;
    listingText(r.summary, QStringLiteral("Grand total"), 104, 50);
    auto& grand = r.summary.add(report::ElementKind::Sum, {150, 0, 40, 4.5});
    grand.field = QStringLiteral("ACTUALNETTWAGE");
    grand.format = QStringLiteral("#,##0.00");
    grand.scope = -1;
    grand.align = Align::Right;
    grand.font = listingFont();
    grand.name = QStringLiteral("grandTotal");
    double y = 10;
    auto line = [&](const QString& caption, const QString& value, const char* name) {
        listingText(r.summary, caption, 0, 50).rect.moveTop(y);
        auto& v = listingText(r.summary, value, 50, 80);
        v.rect.moveTop(y);
        v.name = QString::fromLatin1(name);
        y += 5;
    };
    Money total;
    {
        db::Query q(db, QStringLiteral("SELECT SUM(ACTUALNETTWAGE) FROM BANKLIST WHERE USERID = :U"));
        q.bind(QStringLiteral("U"), p.userId);
        q.open();
        total = q.eof() ? Money() : q.value(0).asMoney();
    }
    line(QStringLiteral("Number of Records :"), QString::number(values.recordCount), "records");
    line(QStringLiteral("Total amount :"), FormatNumber(QStringLiteral("###,000.00"), total), "total");
    line(QStringLiteral("Hash Total :"), FormatNumber(QStringLiteral("########################0.00"), values.hashTotal), "hash");
    line(posb ? QStringLiteral("Transaction Date :") : QStringLiteral("Value Date :"), valueText, "valueDate");
    if (posb)
        line(QStringLiteral("Expiry Date :"), expiryText, "expiryDate");
    y += 10;
    listingText(r.summary, QStringLiteral("______________________          ______________________"), 0, 150).rect.moveTop(y);
    listingText(r.summary, QStringLiteral("Authorised Signature            Authorised Signature"), 0, 150).rect.moveTop(y + 5);

    report::PreparedReport out(r, kListingFields);
    listingRows(db, p.userId, QStringLiteral("ID"), out);
    return out;
}

Money FillDbsListing(db::Database& db, const BankExportParams& p, PaymentSource& source, ui::Prompt& prompt)
{
    listingClear(db, p.userId);
    Money total;
    int id = 0;
    for (int i = 0; i < source.size(); ++i) {
        const PaymentRow& r = source.row(i);
        if (r.bankId == QLatin1String("TT"))
            continue;
        const Money amount = source.actualNettWage(r).rounded(2);
        if (amount.isZero())
            continue;
        db::Query emp(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
        emp.bind(QStringLiteral("E"), r.empNo);
        emp.open();
        QString status;
        if (!emp.eof())
            status = common::CpfEmployeeStatus(db, emp, p.period, QStringLiteral("L"), prompt, nullptr);
        const QString group = status == QLatin1String("E") ? QStringLiteral("A")
                              : status == QLatin1String("N") || status == QLatin1String("O") ? QStringLiteral("B")
                                                                                             : QStringLiteral("C");
        listingInsert(db, p.userId, ++id, group, r, r.newIc.isEmpty() ? r.empNo : r.newIc, amount);
        total += amount;
    }
    return total;
}

report::PreparedReport StaffGroupListingReport(db::Database& db, const BankExportParams& p, const CompanyParams& company,
                                               const BankListingValues& values)
{
    using report::Align;
    report::Report r;
    r.name = QStringLiteral("Bank Listing");
    r.caption = QStringLiteral("Bank Listing");
    r.previewZoom = 0.80;
    r.formatter = listingAmount;
    const BankFormat& format = FormatOf(p);

    r.pageHeader.height = 30;
    double y = 0;
    auto head = [&](const QString& caption, const QString& value) {
        listingText(r.pageHeader, caption + value, 0, 150).rect.moveTop(y);
        y += 4.5;
    };
    if (format.dbsListing)
        head(QStringLiteral("BATCH RECALL NO.  :"), p.companyId);
    head(QStringLiteral("ORIGINATOR NAME   :"), values.companyName);
    head(QStringLiteral("PARTICULARS  :"), QStringLiteral("PAY"));
    head(QStringLiteral("TRANS CODE    :"), format.listingTransCodeFromMailInstruction ? p.mailInstruction : QStringLiteral("22"));
    if (format.listingShowsValueDate)
        head(QStringLiteral("VALUE DATE : "), FormatDate(QStringLiteral("DD/MM/YYYY"), p.valueDate));
    Q_UNUSED(company);
    const double cols[] = {0, 10, 22, 34, 64, 120, 146, 166};
    const char* heads[] = {"No", "BANK", "BRANCH", "ACCOUNT ", "NAME", "AMOUNT", "REFERENCE", "EMPLOYEE NO#"};
    for (int i = 0; i < 8; ++i)
        listingText(r.pageHeader, QString::fromLatin1(heads[i]), cols[i], i == 7 ? 30 : cols[i + 1] - cols[i]).rect.moveTop(25);

    report::Group g;
    g.field = QStringLiteral("REC");
    g.header.height = 6;
    auto& title = g.header.add(report::ElementKind::Computed, {0, 0, 190, 4.5});
    title.compute = [](const report::Row& row) {
        const QString rec = row.value(QStringLiteral("REC")).asString();
        const char* kind = rec == QLatin1String("A") ? "EXISTING" : rec == QLatin1String("B") ? "NEWLY HIRED" : "TERMINATED";
        return QStringLiteral("*************** THE FOLLOWING EMPLOYEES ARE %1 STAFFS *************** ").arg(QLatin1String(kind));
    };
    title.font = listingFont();
    title.name = QStringLiteral("groupTitle");
    r.groups << g;

    r.detail.height = 4.5;
    auto& no = r.detail.add(report::ElementKind::Count, {0, 0, 10, 4.5});
    no.font = listingFont();
    no.scope = 0;
    no.name = QStringLiteral("no");
    auto field = [&](const char* f, double x, double w, const char* name, Align a = Align::Left, const char* fmt = "") {
        auto& e = r.detail.field(QString::fromLatin1(f), {x, 0, w, 4.5}, a, QString::fromLatin1(fmt));
        e.font = listingFont();
        e.name = QString::fromLatin1(name);
    };
    field("BANK_ID", 10, 12, "bank");
    field("BANK_BRANCH", 22, 12, "branch");
    field("BANK_AC_NO", 34, 30, "account");
    field("EMP_NAME", 64, 56, "name");
    field("ACTUALNETTWAGE", 120, 24, "amount", Align::Right, "#,##0.00");
    listingText(r.detail, QStringLiteral("PAY"), 146, 20);
    field("EMPCODE", 166, 30, "empNo");

    r.summary.height = 8;
    listingText(r.summary, QStringLiteral("Grand Total : "), 64, 50);
    auto& grand = r.summary.add(report::ElementKind::Sum, {120, 0, 24, 4.5});
    grand.field = QStringLiteral("ACTUALNETTWAGE");
    grand.format = QStringLiteral("#,##0.00");
    grand.scope = -1;
    grand.align = Align::Right;
    grand.font = listingFont();
    grand.name = QStringLiteral("grandTotal");

    QString order = QStringLiteral("REC, BANK_ID, BANK_BRANCH, BANK_AC_NO, ID");
    if (p.sort == QLatin1String("By Name"))
        order = QStringLiteral("REC, EMP_NAME, ID");
    else if (p.sort == QLatin1String("By Empcode"))
        order = QStringLiteral("REC, EMPCODE, ID");
    report::PreparedReport out(r, kListingFields);
    listingRows(db, p.userId, order, out);
    return out;
}

report::PreparedReport ExportErrorReport(const QString& title, const QStringList& messages)
{
    report::Report r;
    r.name = title;
    r.caption = QStringLiteral("Report");
    r.title.height = 10;
    r.title.text(title, {0, 0, 190, 6}).font = listingFont(10, true);
    r.pageHeader.height = 6;
    listingText(r.pageHeader, QStringLiteral("MSG"), 0, 190);
    r.detail.height = 4.5;
    auto& msg = r.detail.add(report::ElementKind::Memo, {0, 0, 190, 4.5});
    msg.field = QStringLiteral("MSG");
    msg.stretch = true;
    msg.font = listingFont();
    msg.name = QStringLiteral("msg");
    r.pageFooter.height = 6;
    r.pageFooter.add(report::ElementKind::PrintDate, {0, 0, 40, 4.5}).font = listingFont();
    r.pageFooter.add(report::ElementKind::PrintTime, {40, 0, 30, 4.5}).font = listingFont();
    r.pageFooter.add(report::ElementKind::PageNumber, {170, 0, 20, 4.5}).font = listingFont();
    report::PreparedReport out(r, {QStringLiteral("MSG")});
    for (const QString& m : messages)
        out.add({db::Value(m)});
    return out;
}

} // namespace velto::bankfile
