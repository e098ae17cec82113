#include "journal/writers/journal_report.h"

#include "common/values/format.h"

namespace velto::journal {

namespace {

using report::Align;
using report::Element;
using report::ElementKind;

QString rp(const char* s) { return QString::fromLatin1(s); }

QString reportMoney(Money m) { return common::formatMoney(rp("#,##0.00"), m); }

// Amounts as "#,##0.00", other values as they read.
QString journalText(const db::Value& v, const QString& format)
{
    if (v.kind() == db::Value::Kind::Money)
        return reportMoney(v.asMoney());
    return report::plainText(v, format);
}

void titleBand(report::Report& r, const JournalReportTitle& t, const QString& heading, double width)
{
    r.pageHeader.text(t.companyName, {0, 0, width, 6}, Align::Centre).name = rp("company");
    r.pageHeader.text(heading, {0, 6, width, 6}, Align::Centre).name = rp("heading");
    r.pageHeader.text(rp("GL ID : ") + t.glId + rp("    Period : ") + t.period, {0, 12, width, 5}).name = rp("glId");
    Element& page = r.pageHeader.add(ElementKind::PageOfPages, {width - 40, 12, 40, 5});
    page.text = rp("Page %1 of %2");
    page.align = Align::Right;
}

} // namespace

QString OutOfBalanceText(const JournalResult& r)
{
    if (r.balanced())
        return QString();
    return rp("Journal out of balance: debit %1, credit %2, difference %3")
        .arg(reportMoney(r.debit), reportMoney(r.credit), reportMoney(r.difference()));
}

report::PreparedReport JournalLinesReport(const JournalResult& res, const JournalReportTitle& title)
{
    report::Report r;
    r.name = rp("GL Journal");
    r.caption = rp("GL Journal");
    r.page.orientation = report::Orientation::Landscape;
    r.formatter = journalText;
    const double width = 277;
    titleBand(r, title, rp("GENERAL LEDGER JOURNAL"), width);
    struct Col {
        const char* field;
        const char* title;
        double x, w;
        bool money;
    };
    const Col cols[] = {
        {"DEBIT_CREDIT", "D/C", 0, 10, false},      {"GLCODE", "GL Code", 11, 32, false},
        {"COST_CENTRE", "Cost Centre", 44, 25, false}, {"GLLINE", "Line", 70, 14, false},
        {"DESCR", "Description", 85, 90, false},     {"EMPCODE", "Employee", 176, 22, false},
        {"DEBIT", "Debit", 199, 38, true},           {"CREDIT", "Credit", 239, 38, true},
    };
    r.pageHeader.height = 25;
    QStringList fields;
    for (const Col& c : cols) {
        fields << rp(c.field);
        r.pageHeader.text(rp(c.title), {c.x, 19, c.w, 5}, c.money ? Align::Right : Align::Left);
        r.detail.field(rp(c.field), {c.x, 0, c.w, 5}, c.money ? Align::Right : Align::Left).name = rp(c.field);
    }
    r.detail.height = 5;
    r.summary.height = 12;
    r.summary.text(rp("Total"), {176, 1, 22, 5}).name = rp("totalCaption");
    r.summary.text(reportMoney(res.debit), {199, 1, 38, 5}, Align::Right).name = rp("totalDebit");
    r.summary.text(reportMoney(res.credit), {239, 1, 38, 5}, Align::Right).name = rp("totalCredit");
    r.summary.text(OutOfBalanceText(res), {0, 6, width, 5}).name = rp("balance");

    report::PreparedReport p(std::move(r), fields);
    for (const JournalLine& l : res.lines)
        p.add({db::Value(l.side()), db::Value(l.account()), db::Value(l.costCentre()), db::Value(l.glLine()),
               db::Value(l.description), db::Value(l.empCode), db::Value(l.debit), db::Value(l.credit)});
    return p;
}

std::optional<report::PreparedReport> JournalErrorReport(const JournalResult& res, const JournalReportTitle& title)
{
    QStringList messages = res.errors;
    if (!res.balanced())
        messages << OutOfBalanceText(res);
    if (messages.isEmpty())
        return std::nullopt;
    report::Report r;
    r.name = rp("ERROR LOG REPORT");
    r.caption = rp("ERROR LOG REPORT");
    const double width = 190;
    titleBand(r, title, rp("ERROR LOG REPORT"), width);
    r.pageHeader.height = 20;
    r.detail.height = 5;
    Element& msg = r.detail.add(ElementKind::Memo, {0, 0, width, 5});
    msg.field = rp("MSG");
    msg.stretch = true;
    msg.name = rp("MSG");
    report::PreparedReport p(std::move(r), {rp("MSG")});
    for (const QString& m : messages)
        p.add({db::Value(m)});
    return p;
}

} // namespace velto::journal
