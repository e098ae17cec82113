#include "reports/bank/bank_listing.h"

#include "common/values/format.h"
#include "reports/register_selection.h"
#include "reports/report_titles.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

#include <QHash>

#include <optional>

namespace velto::reports {

namespace {

const report::Font kText{QStringLiteral("Arial"), 8};
const report::Font kHead{QStringLiteral("Arial"), 8, true};
const report::Font kTitleFont{QStringLiteral("Arial"), 11, true};

QString listingText(const db::Value& v, const QString& format)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return QString();
    case db::Value::Kind::Money: return common::formatMoney(format.isEmpty() ? QStringLiteral("#,##0.00") : format, v.asMoney());
    case db::Value::Kind::Int: return common::formatInt(format.isEmpty() ? QStringLiteral("#,##0") : format, v.asInt());
    case db::Value::Kind::Double: return common::formatFloat(format.isEmpty() ? QStringLiteral("0.##") : format, v.asDouble());
    default: return v.asString();
    }
}

report::Element& text(report::Band& b, const QString& t, QRectF r, report::Align a = report::Align::Left,
                      const report::Font& f = kText, const QString& name = QString())
{
    report::Element& e = b.text(t, r, a);
    e.font = f;
    e.name = name;
    return e;
}

report::Element& field(report::Band& b, const QString& f, QRectF r, report::Align a = report::Align::Left,
                       const QString& format = QString(), const QString& name = QString())
{
    report::Element& e = b.field(f, r, a, format);
    e.font = kText;
    e.name = name.isEmpty() ? f : name;
    return e;
}

report::Element& sum(report::Band& b, const QString& f, QRectF r, int scope, const QString& name,
                     const QString& format = QStringLiteral("#,##0.00"))
{
    report::Element& e = b.add(report::ElementKind::Sum, r);
    e.field = f;
    e.scope = scope;
    e.format = format;
    e.align = report::Align::Right;
    e.font = kHead;
    e.name = name;
    return e;
}

report::Element& count(report::Band& b, QRectF r, int scope, const QString& name)
{
    report::Element& e = b.add(report::ElementKind::Count, r);
    e.scope = scope;
    e.align = report::Align::Right;
    e.font = kHead;
    e.name = name;
    return e;
}

// Company name, title, query, user, print date and page of pages.
void pageHeading(report::Band& h, double width, const ReportSession& session, const QString& title)
{
    text(h, session.companyHeading.isEmpty() ? session.period.companyName : session.companyHeading, {0, 0, width - 60, 6},
         report::Align::Left, kTitleFont, QStringLiteral("company"));
    text(h, title, {0, 6, width - 60, 5}, report::Align::Left, kHead, QStringLiteral("title"));
    text(h, QStringLiteral("Query : ") + BuildReportSubtitle(session, nullptr), {0, 11, width - 60, 4}, report::Align::Left,
         kText, QStringLiteral("query"));
    text(h, QStringLiteral("USERID : ") + GetReportUserId(session), {0, 15, 80, 4}, report::Align::Left, kText,
         QStringLiteral("user"));
    report::Element& d = h.add(report::ElementKind::PrintDate, {width - 58, 0, 30, 4});
    d.font = kText;
    report::Element& t = h.add(report::ElementKind::PrintTime, {width - 28, 0, 28, 4});
    t.font = kText;
    t.format = QStringLiteral("hh:nn:ss");
    report::Element& p = h.add(report::ElementKind::PageOfPages, {width - 58, 4, 58, 4});
    p.text = QStringLiteral("Page %1 of %2");
    p.font = kText;
    p.align = report::Align::Right;
    p.name = QStringLiteral("page");
}

void signature(report::Band& b, double y, double width, const QString& prefix)
{
    text(b, QStringLiteral("Name & Signature of Authorised Officer : "), {0, y, 70, 4}, report::Align::Left, kText,
         prefix + QStringLiteral("Signature"));
    b.add(report::ElementKind::Line, {70, y + 4, 60, 0});
    text(b, QStringLiteral("Company Stamp:"), {width - 70, y, 25, 4}, report::Align::Left, kText, prefix + QStringLiteral("Stamp"));
    b.add(report::ElementKind::Line, {width - 45, y + 4, 45, 0});
}

QString sortCondition(const BankListingOptions& o, bool grouped)
{
    const QString head = grouped ? QStringLiteral("K.BANK_ID, K.BANK_BRANCH, ") : QString();
    switch (o.sortItem) {
    case 1: return head + QStringLiteral("EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO, K.BANK_AC_NO");
    case 2: return head + QStringLiteral("EMPLOYEE.EMP_NO, K.BANK_AC_NO");
    default: return head + QStringLiteral("K.BANK_AC_NO, EMPLOYEE.EMP_NO");
    }
}

QString bankListingSql(const BankListingOptions& o, bool cheque, bool grouped, bool byUser)
{
    QString sql = QStringLiteral(
        "SELECT K.BANK_ID, K.BANK_BRANCH, K.BANK_AC_NO, SUM(K.[PERCENT]) AS PCT, EMPLOYEE.EMP_NAME, EMPLOYEE.REFERENCE_NO, "
        "EMPLOYEE.PARTICULARS, EMPLOYEE.EMP_NO, SUM(K.AMOUNT) AS AMOUNT, EMPLOYEE.NEW_IC, EMPLOYEE.PASSPORT_NO, "
        "EMPLOYEE.INCOME_TAX_AC_NO FROM EMP_BKDS K JOIN EMPLOYEE ON K.EMPCODE = EMPLOYEE.EMP_NO WHERE ");
    QStringList where;
    if (!o.includeZero)
        where << QStringLiteral("K.AMOUNT > 0");
    if (o.kind == BankListingKind::TT)
        where << QStringLiteral("K.BANK_ID = 'TT'");
    else if (cheque)
        where << QStringLiteral("K.BANK_ID = 'CHEQ'");
    else
        where << QStringLiteral("K.BANK_ID NOT IN ('TT', 'CASH', 'CHEQ')");
    if (byUser)
        where << QStringLiteral("K.USERID = :U");
    sql += where.join(QStringLiteral(" AND "))
        + QStringLiteral(" GROUP BY K.BANK_ID, K.BANK_BRANCH, K.BANK_AC_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.REFERENCE_NO, "
                         "EMPLOYEE.PARTICULARS, EMPLOYEE.EMP_NO, EMPLOYEE.NEW_IC, EMPLOYEE.PASSPORT_NO, "
                         "EMPLOYEE.INCOME_TAX_AC_NO ORDER BY ")
        + sortCondition(o, grouped);
    return sql;
}

// The listing's rows: one per account of an employee, in the order asked.
void bankListingRows(db::Database& db, const QString& sql, const BankListingOptions& o, bool cheque,
                     const std::optional<QString>& userId, report::PreparedReport& prepared)
{
    // Bank names read once.
    QHash<QString, QString> names, branchNames;
    {
        db::Query b(db, QStringLiteral("SELECT BANK_ID, BANK_BRANCH, BANK_NAME FROM PAY_BANK ORDER BY RID"));
        for (b.open(); !b.eof(); b.next()) {
            const QString id = b.text(QStringLiteral("BANK_ID"));
            if (!names.contains(id))
                names.insert(id, b.text(QStringLiteral("BANK_NAME")));
            const QString key = id + QLatin1Char('\x1f') + b.text(QStringLiteral("BANK_BRANCH"));
            if (!branchNames.contains(key))
                branchNames.insert(key, b.text(QStringLiteral("BANK_NAME")));
        }
    }

    prepared.fields = {QStringLiteral("ITEM"),   QStringLiteral("BANK_ID"),  QStringLiteral("BANK_BRANCH"),
                       QStringLiteral("BANK_AC_NO"), QStringLiteral("IDENTITY"), QStringLiteral("EMP_NO"),
                       QStringLiteral("EMP_NAME"), QStringLiteral("PCT"),      QStringLiteral("AMOUNT"),
                       QStringLiteral("BANK_NAME")};
    {
        db::Query q(db, sql);
        if (userId)
            q.bind(QStringLiteral("U"), *userId);
        int item = 0;
        for (q.open(); !q.eof(); q.next()) {
            const QString bankId = q.text(QStringLiteral("BANK_ID")), branch = q.text(QStringLiteral("BANK_BRANCH"));
            QString identity = cheque ? q.text(QStringLiteral("NEW_IC")) : QString();
            if (!cheque) {
                identity = q.text(QStringLiteral("NEW_IC"));
                if (identity.isEmpty())
                    identity = q.text(QStringLiteral("INCOME_TAX_AC_NO"));
                if (identity.isEmpty())
                    identity = q.text(QStringLiteral("PASSPORT_NO"));
                if (o.printBankName) {
                    auto it = branchNames.constFind(bankId + QLatin1Char('\x1f') + branch);
                    if (it != branchNames.constEnd())
                        identity = *it;
                }
            }
            const QString pct = o.printPercentage
                                    ? QStringLiteral("( ") + common::floatToStr(q.dbl(QStringLiteral("PCT"))) + QStringLiteral(" %)")
                                    : QString();
            const QString bankName = bankId == QLatin1String("7171") ? QStringLiteral("DBS BANK") : names.value(bankId);
            prepared.add({db::Value(qint64(++item)), db::Value(bankId), db::Value(QLatin1Char(' ') + branch),
                          db::Value(QLatin1Char(' ') + q.text(QStringLiteral("BANK_AC_NO"))), db::Value(identity),
                          db::Value(QLatin1Char(' ') + q.text(QStringLiteral("EMP_NO"))), db::Value(q.text(QStringLiteral("EMP_NAME"))),
                          db::Value(pct), db::Value(q.money(QStringLiteral("AMOUNT"))), db::Value(bankName)});
        }
    }
}

// Bank and branch groups of the bank listing.
QList<report::Group> bankListingGroups(const BankListingOptions& o, double W, bool custom)
{
    const bool signatures = !o.noSignature;
    report::Group bank;
    bank.field = QStringLiteral("BANK_ID");
    bank.newPage = o.bankSubtotal;
    bank.reprintHeader = true;
    bank.header.height = o.bankSubtotal ? 6 : 0;
    bank.header.visible = o.bankSubtotal;
    if (o.bankSubtotal) {
        text(bank.header, QStringLiteral("Bank Name:"), {0, 1, 20, 4}, report::Align::Left, kHead);
        field(bank.header, QStringLiteral("BANK_NAME"), {20, 1, 80, 4}, report::Align::Left, QString(), QStringLiteral("bankName"));
        text(bank.header, QStringLiteral("Bank-Code :"), {110, 1, 22, 4}, report::Align::Left, kHead);
        field(bank.header, QStringLiteral("BANK_ID"), {132, 1, 30, 4}, report::Align::Left, QString(), QStringLiteral("bankCode"));
        report::Band& f = bank.footer;
        f.height = signatures ? 20 : 8;
        f.add(report::ElementKind::Line, {W - 40, 0.5, 40, 0});
        count(f, {60, 1.5, 20, 4}, report::Element::kOwnGroup, QStringLiteral("bankCount"));
        text(f, custom ? QStringLiteral("Customer in Group") : QStringLiteral("Employee in Bank"), {82, 1.5, 40, 4});
        text(f, QStringLiteral("Bank Total"), {W - 70, 1.5, 30, 4}, report::Align::Right, kHead);
        sum(f, QStringLiteral("AMOUNT"), {W - 40, 1.5, 40, 4}, report::Element::kOwnGroup, QStringLiteral("bankTotal"));
        if (signatures)
            signature(f, 12, W, QStringLiteral("bank"));
    } else {
        bank.footer.visible = false;
    }
    report::Group branch;
    branch.field = QStringLiteral("BANK_BRANCH");
    branch.header.visible = false;
    branch.footer.visible = o.branchSubtotal;
    if (o.branchSubtotal) {
        report::Band& f = branch.footer;
        f.height = 7;
        f.add(report::ElementKind::Line, {W - 40, 0.5, 40, 0});
        if (!o.hideBranchCount) {
            field(f, QStringLiteral("BANK_BRANCH"), {0, 1.5, 20, 4}, report::Align::Left, QString(), QStringLiteral("branchCode"));
            count(f, {60, 1.5, 20, 4}, report::Element::kOwnGroup, QStringLiteral("branchCount"));
            text(f, custom ? QStringLiteral("Customer in Group") : QStringLiteral("Employee in Group"), {82, 1.5, 40, 4});
        }
        text(f, custom ? QStringLiteral("Customer in Group") : QStringLiteral("Branch Total"), {W - 70, 1.5, 30, 4},
             report::Align::Right, kHead);
        sum(f, QStringLiteral("AMOUNT"), {W - 40, 1.5, 40, 4}, report::Element::kOwnGroup, QStringLiteral("branchTotal"));
    }
    return {bank, branch};
}

} // namespace

QString BankListingPdfName(BankListingKind kind)
{
    if (kind == BankListingKind::Cheque)
        return QStringLiteral("CHEQUE_LISTING");
    if (kind == BankListingKind::Cash)
        return QStringLiteral("CASHLISTING");
    return QStringLiteral("BANKLISTING");
}

QString BankNameOf(db::Database& db, const QString& bankId)
{
    if (bankId == QLatin1String("7171"))
        return QStringLiteral("DBS BANK");
    db::Query q(db, QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = :B ORDER BY RID"));
    q.bind(QStringLiteral("B"), bankId);
    q.open();
    return q.eof() ? QString() : q.text(QStringLiteral("BANK_NAME"));
}

QString BankListingCompanyHeading(db::Database& db, const ReportSession& session, ui::Prompt& prompt)
{
    const QString logon = session.companyHeading.isEmpty() ? session.period.companyName : session.companyHeading;
    if (!session.multiCompanyMode)
        return logon;
    const QString selected = session.period.selectedCompanyCode.trimmed();
    db::Query q(db, selected.isEmpty() ? QStringLiteral("SELECT COMPANY FROM PAYPARA1 WHERE [YEAR] = :K")
                                       : QStringLiteral("SELECT COMPANY FROM PAYPARA2 WHERE CODE = :K"));
    q.bind(QStringLiteral("K"), selected.isEmpty() ? session.period.editPeriod.left(4) : selected);
    q.open();
    if (q.eof()) {
        prompt.info(QStringLiteral("DATABASE YEAR not DEFINED !"));
        return logon;
    }
    return q.text(QStringLiteral("COMPANY"));
}

report::PreparedReport PrepareBankListing(db::Database& db, const ReportSession& session, const BankListingOptions& o)
{
    EnsureBankSplitTable(db);
    const bool cheque = o.kind == BankListingKind::Cheque;
    const bool grouped = !cheque && o.kind != BankListingKind::ForeignCurrency && (o.branchSubtotal || o.bankSubtotal);
    const bool byUser = db.columnExists(QStringLiteral("EMP_BKDS"), QStringLiteral("USERID"));

    const QString sql = bankListingSql(o, cheque, grouped, byUser);
    report::PreparedReport prepared;
    bankListingRows(db, sql, o, cheque, byUser ? std::optional<QString>(session.user.userId) : std::nullopt, prepared);

    report::Report& r = prepared.report;
    const bool landscape = cheque && o.landscapeCheque;
    r.name = cheque ? QStringLiteral("CHEQUE_LISTING") : QStringLiteral("BANKLISTING");
    r.caption = QStringLiteral("Bank/Cheque Report");
    r.previewZoom = 0.85;
    r.page.paper = report::Paper::A4;
    r.page.orientation = landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
    r.formatter = listingText;
    // The lines a page the bank and the signing officer count on: 40 for
    // cheques, 60 for the foreign-currency list, 50 for the bank listing.
    r.detailLinesPerPage = cheque ? 40 : o.kind == BankListingKind::ForeignCurrency ? 60 : 50;
    const double W = (landscape ? 297 : 210) - 20;
    const bool custom = o.customerHeadings;
    const QString empNoHead = custom ? QStringLiteral("Cust-No") : QStringLiteral("Emp-No");
    const QString nameHead = custom ? QStringLiteral("Customer Name") : QStringLiteral("Employee's Name");
    QString identityHead = o.printBankName ? QStringLiteral("Bank Name#") : QStringLiteral("NRIC# / PP#");
    if (custom)
        identityHead.clear();
    // The box hides the identity column of whichever layout prints.
    const bool identityShown = !o.hideNric;

    const QString titleText = (cheque ? QStringLiteral("CHEQUE LISTING FOR THE MONTH OF") : QStringLiteral("BANK REPORT FOR THE MONTH OF"))
        + PeriodTitleSuffix(o.period);
    report::Band& h = r.pageHeader;
    h.height = 32;
    pageHeading(h, W, session, titleText);
    double y = 20;
    if (cheque) {
        static const char* const sortLines[] = {"Sorted by Cheque No ", "Sorted by Employee Name", "Sorted by Employee No# "};
        text(h, QString::fromLatin1(sortLines[qBound(0, o.sortItem, 2)]), {0, 19, 80, 4}, report::Align::Left, kText,
             QStringLiteral("sortLine"));
        text(h, QStringLiteral("Bank-Code : CHEQ"), {90, 19, 60, 4}, report::Align::Left, kText, QStringLiteral("bankCode"));
        y = 25;
    }
    // Columns: item, bank, branch, account, identity, employee, name, percent, amount.
    struct Col {
        QString head, field;
        double x, w;
        report::Align a;
    };
    QList<Col> cols;
    if (cheque) {
        cols = {{QStringLiteral(" Item"), QStringLiteral("ITEM"), 0, 12, report::Align::Left},
                {landscape ? QStringLiteral("Cheque#") : QStringLiteral("Cheque#/Bank Ac No#"), QStringLiteral("BANK_AC_NO"), 12,
                 38, report::Align::Left}};
        if (identityShown)
            cols.append({custom ? QString() : QStringLiteral("NRIC# / PP#"), QStringLiteral("IDENTITY"), 50, 28, report::Align::Left});
        cols.append({empNoHead, QStringLiteral("EMP_NO"), 78, 20, report::Align::Left});
        cols.append({nameHead, QStringLiteral("EMP_NAME"), 98, W - 98 - 52, report::Align::Left});
    } else {
        cols = {{QStringLiteral(" Item"), QStringLiteral("ITEM"), 0, 10, report::Align::Left},
                {QStringLiteral(" Bank ID"), QStringLiteral("BANK_ID"), 10, 14, report::Align::Left},
                {QStringLiteral(" Branch"), QStringLiteral("BANK_BRANCH"), 24, 12, report::Align::Left},
                {QStringLiteral("Bank A/C#"), QStringLiteral("BANK_AC_NO"), 36, 30, report::Align::Left}};
        if (identityShown)
            cols.append({identityHead, QStringLiteral("IDENTITY"), 66, 26, report::Align::Left});
        cols.append({empNoHead, QStringLiteral("EMP_NO"), 92, 18, report::Align::Left});
        cols.append({nameHead, QStringLiteral("EMP_NAME"), 110, W - 110 - 52, report::Align::Left});
    }
    cols.append({QString(), QStringLiteral("PCT"), W - 52, 24, report::Align::Right});
    cols.append({QStringLiteral("Amount"), QStringLiteral("AMOUNT"), W - 28, 28, report::Align::Right});
    for (const Col& c : cols)
        text(h, c.head, {c.x, y, c.w, 4}, c.a, kHead);
    h.add(report::ElementKind::Line, {0, y + 5, W, 0});

    r.detail.height = 4.6;
    for (const Col& c : cols)
        field(r.detail, c.field, {c.x, 0, c.w, 4.4}, c.a);

    const double footerHeight = o.footerSpace && (!cheque || !landscape) ? 76.2 : 0;   // three inches
    r.pageFooter.height = footerHeight;

    const bool signatures = !o.noSignature;
    if (grouped)
        r.groups = bankListingGroups(o, W, custom);

    report::Band& s = r.summary;
    s.height = 8;
    s.add(report::ElementKind::Line, {W - 40, 0.5, 40, 0});
    count(s, {60, 1.5, 20, 4}, -1, QStringLiteral("totalCount"));
    text(s, custom ? QStringLiteral("Total Customer Count") : QStringLiteral("Total Employee count"), {82, 1.5, 45, 4});
    text(s, cheque ? QStringLiteral("Cheque Total") : QStringLiteral("Grand Total"), {W - 70, 1.5, 30, 4}, report::Align::Right, kHead);
    sum(s, QStringLiteral("AMOUNT"), {W - 40, 1.5, 40, 4}, -1, QStringLiteral("grandTotal"));
    // The bank footer carries the signatures while it prints.
    if (signatures && !(grouped && o.bankSubtotal)) {
        s.height = 20;
        signature(s, 12, W, QStringLiteral("summary"));
    }
    return prepared;
}

report::PreparedReport PrepareCashListing(db::Database& db, const ReportSession& session, const BankListingOptions& o)
{
    EnsureBankSplitTable(db);
    const bool byUser = db.columnExists(QStringLiteral("EMP_BKDS"), QStringLiteral("USERID"));
    QString sql = QStringLiteral("SELECT K.EMPCODE, EMPLOYEE.EMP_NAME, K.AMOUNT, K.MNY100, K.MNY50, K.MNY10, K.MNY5, K.MNY2, "
                                 "K.MNY1, K.MNY50C, K.MNY20C, K.MNY10C, K.MNY5C, K.MNY1C FROM EMP_BKDS K "
                                 "JOIN EMPLOYEE ON K.EMPCODE = EMPLOYEE.EMP_NO WHERE K.BANK_ID = 'CASH'");
    if (byUser)
        sql += QStringLiteral(" AND K.USERID = :U");
    if (!o.includeZero)
        sql += QStringLiteral(" AND K.AMOUNT > 0");
    sql += o.sortItem == 1 ? QStringLiteral(" ORDER BY K.EMPCODE, K.RID") : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, K.EMPCODE, K.RID");
    report::PreparedReport prepared;
    db::Query q(db, sql);
    if (byUser)
        q.bind(QStringLiteral("U"), session.user.userId);
    q.open();
    QStringList fields = q.columnNames();
    for (QString& f : fields)
        f = f.toUpper();
    prepared.fields = fields;
    for (; !q.eof(); q.next()) {
        QList<db::Value> v;
        v.append(db::Value(q.text(QStringLiteral("EMPCODE"))));
        v.append(db::Value(q.text(QStringLiteral("EMP_NAME"))));
        v.append(db::Value(q.money(QStringLiteral("AMOUNT"))));
        for (const char* c : CashBreakdown::columns())
            v.append(db::Value(q.integer(QString::fromLatin1(c))));
        prepared.add(std::move(v));
    }

    report::Report& r = prepared.report;
    r.name = QStringLiteral("CASHLISTING");
    r.caption = QStringLiteral("Cash Listing");
    r.previewZoom = 0.85;
    r.page.paper = report::Paper::Letter;
    r.formatter = listingText;
    const double W = 216 - 20;
    pageHeading(r.pageHeader, W, session,
                QStringLiteral("CASH LISTING FOR THE MONTH OF") + PeriodCycleTitle(o.period, QString()));
    r.pageHeader.elements[2].text = QStringLiteral("QUERY :") + BuildReportSubtitle(session, nullptr);
    r.pageHeader.elements[3].text = QStringLiteral("USERID :") + GetReportUserId(session);
    r.pageHeader.height = 28;
    const QStringList heads = {"$100", "$50", "$10", "$5", "$2", "$1", "50c", "20c", "10c", "5c", "1c"};
    const double y = 21, countX = 88, cw = (W - countX) / 11;
    text(r.pageHeader, QStringLiteral("Emp's No"), {0, y, 18, 4}, report::Align::Left, kHead);
    text(r.pageHeader, QStringLiteral("Name"), {18, y, 44, 4}, report::Align::Left, kHead);
    text(r.pageHeader, QStringLiteral("Amount"), {62, y, 24, 4}, report::Align::Right, kHead);
    for (int i = 0; i < 11; ++i)
        text(r.pageHeader, heads[i], {countX + i * cw, y, cw, 4}, report::Align::Right, kHead);
    r.pageHeader.add(report::ElementKind::Line, {0, y + 5, W, 0});

    r.detail.height = 4.6;
    field(r.detail, QStringLiteral("EMPCODE"), {0, 0, 18, 4.4});
    field(r.detail, QStringLiteral("EMP_NAME"), {18, 0, 44, 4.4});
    field(r.detail, QStringLiteral("AMOUNT"), {62, 0, 24, 4.4}, report::Align::Right, QStringLiteral("#,##0.00"));
    for (int i = 0; i < 11; ++i)
        field(r.detail, QString::fromLatin1(CashBreakdown::columns()[i]), {countX + i * cw, 0, cw, 4.4}, report::Align::Right,
              QStringLiteral("#,##0"));

    report::Band& s = r.summary;
    s.height = 28;
    s.add(report::ElementKind::Line, {0, 0.5, W, 0});
    text(s, QStringLiteral("TOTAL"), {18, 1.5, 40, 4}, report::Align::Left, kHead);
    sum(s, QStringLiteral("AMOUNT"), {62, 1.5, 24, 4}, -1, QStringLiteral("totalAmount"));
    for (int i = 0; i < 11; ++i)
        sum(s, QString::fromLatin1(CashBreakdown::columns()[i]), {countX + i * cw, 1.5, cw, 4}, -1,
            QStringLiteral("total") + QString::fromLatin1(CashBreakdown::columns()[i]), QStringLiteral("0"));
    text(s, QStringLiteral("Number of Employee in Group"), {18, 7, 50, 4});
    count(s, {62, 7, 24, 4}, -1, QStringLiteral("lineCount"));
    signature(s, 18, W, QStringLiteral("summary"));
    return prepared;
}

} // namespace velto::reports
