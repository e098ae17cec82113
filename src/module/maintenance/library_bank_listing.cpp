#include "module/maintenance/library_bank_listing.h"

#include "platform/db/query.h"

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

} // namespace

QList<BankCodeRow> BankCodeRows(db::Database& db)
{
    db::Query q(db, L("SELECT BANK_ID, BANK_BRANCH, BANK_NAME FROM PAY_BANK ORDER BY BANK_ID, BANK_BRANCH"));
    QList<BankCodeRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(L("BANK_ID")), q.text(L("BANK_BRANCH")), q.text(L("BANK_NAME"))});
    return out;
}

report::PreparedReport LibraryBankListing(db::Database& db, const BankListingParams& p)
{
    using namespace report;
    const char* const fields[] = {"BANK_ID", "BANK_BRANCH", "BANK_NAME", "BK_TEL", "BK_FAX", "BK_OFFICER"};
    const char* const heads[] = {"Bank", "Branch", "Name", "Telephone", "Fax", "Contact Person"};
    db::Query q(db, L("SELECT BANK_ID, BANK_BRANCH, BANK_NAME, BK_TEL, BK_FAX, BK_OFFICER FROM PAY_BANK "
                      "WHERE BANK_ID >= :F AND BANK_ID <= :T ORDER BY BANK_ID, BANK_BRANCH"));
    q.bind(L("F"), p.fromBank).bind(L("T"), p.toBank);
    QStringList names{L("LINE")};
    for (const char* f : fields)
        names << L(f);
    PreparedReport out(Report(), names);
    int line = 0;
    for (q.open(); !q.eof(); q.next()) {
        QList<db::Value> v{QString::number(++line) + QLatin1Char('.')};
        for (const char* f : fields)
            v << q.value(L(f));
        out.add(v);
    }

    Report& r = out.report;
    r.name = L("Bank Listing Report");
    r.caption = L("Bank Listing Report");
    r.printedAt = p.printedAt;
    Band& h = r.pageHeader;
    h.text(p.companyHeading, {0, 0, 190, 6}, Align::Centre).name = L("company");
    h.text(L("Bank Listing"), {0, 6, 190, 6}, Align::Centre).name = L("title");
    h.text(L("Page"), {150, 12, 12, 5});
    h.add(ElementKind::PageNumber, {162, 12, 28, 5}).name = L("page");
    h.text(L("Date"), {150, 17, 12, 5});
    h.add(ElementKind::PrintDate, {162, 17, 28, 5}).format = L("dd/MM/yyyy");
    const double x[] = {10, 25, 42, 110, 137, 162, 190};
    for (int i = 0; i < 6; ++i) {
        h.text(L(heads[i]), {x[i], 24, x[i + 1] - x[i], 5}).font.bold = true;
        r.detail.field(L(fields[i]), {x[i], 0, x[i + 1] - x[i], 5}).name = L(fields[i]);
    }
    r.detail.field(L("LINE"), {0, 0, 10, 5}).name = L("LINE");
    h.height = 31;
    h.add(ElementKind::Line, {0, 30, 190, 0});
    r.detail.height = 5;
    return out;
}

} // namespace velto::module
