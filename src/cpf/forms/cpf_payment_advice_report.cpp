#include "cpf/forms/cpf_payment_advice_report.h"
#include "cpf/forms/cpf_session_contexts.h"

#include "common/report/report_output.h"
#include "common/session/session.h"
#include "common/values/format.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

namespace velto::cpf {

using report::Align;
using report::Band;
using report::Element;

namespace {

QString adviceRptText(const char* s) { return QString::fromLatin1(s); }
QString adviceRptAmount(Money m) { return common::formatMoney(adviceRptText("#,##0.00"), m); }
QString adviceRptCount(int n) { return common::formatMoney(adviceRptText("#,##0"), Money::fromUnits(qAbs(n))); }

constexpr double kAdviceLine = 5.5;

struct AdviceBand {
    Band& band;
    double y = 0;
    Element& put(const QString& text, double x, double w, Align a = Align::Left, const char* name = nullptr,
                 double points = 9, bool bold = false)
    {
        Element& e = band.text(text, QRectF(x, y, w, kAdviceLine), a);
        e.font.points = points;
        e.font.bold = bold;
        if (name)
            e.name = adviceRptText(name);
        return e;
    }
    void rule(double x, double w)
    {
        band.add(report::ElementKind::Line, QRectF(x, y + 1, w, 0));
    }
    void next(double lines = 1) { y += kAdviceLine * lines; band.height = y; }
};

report::Report adviceRptPage(const QDateTime& printedAt)
{
    report::Report r;
    r.name = adviceRptText("CPF_ADVISE");
    r.caption = adviceRptText("CPF Advise Report");
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Portrait;
    r.page.marginLeft = r.page.marginTop = r.page.marginRight = r.page.marginBottom = 6.35;
    r.previewZoom = 0.85;
    r.printedAt = printedAt;
    return r;
}

} // namespace

report::Document CpfPaymentAdviceDocument(const CpfPaymentAdviceTotals& t, const QDateTime& printedAt,
                                          const CpfBoardContact& board)
{
    const QDateTime at = printedAt.isValid() ? printedAt : QDateTime::currentDateTime();
    const bool showMso = t.mso.count > 0;

    report::Report one = adviceRptPage(at);
    AdviceBand p{one.title};
    p.put(adviceRptText("Central Provident Fund Board"), 0, 197, Align::Centre, nullptr, 12, true);
    p.next();
    p.put(board.address1, 0, 197, Align::Centre, "boardAddress1");
    p.next();
    p.put(board.address2, 0, 197, Align::Centre, "boardAddress2");
    p.next();
    p.put(adviceRptText("Tel: ") + board.phone, 0, 197, Align::Centre, "boardPhone");
    p.next();
    p.put(adviceRptText("PAYMENT ADVICE"), 0, 197, Align::Centre, "adviceTitle", 10, true);
    p.next(2);
    p.put(adviceRptText("REF NO : "), 0, 20);
    p.put(t.reference, 20, 80, Align::Left, "reference");
    p.next();
    p.put(t.company, 0, 120, Align::Left, "company");
    p.next();
    p.put(t.address1, 0, 120);
    p.put(adviceRptText("SUBM. MODE.  :"), 125, 30);
    p.put(t.submissionMode, 155, 42, Align::Left, "submissionMode");
    p.next();
    p.put(t.address2, 0, 120);
    p.put(at.date().toString(adviceRptText("dd/MM/yyyy")), 155, 42, Align::Left, "printDate");
    p.next();
    p.put(t.postalCode.isEmpty() ? t.address3 : t.address3 + adviceRptText(" (") + t.postalCode + adviceRptText(" )"), 0, 120);
    p.next(2);
    p.put(adviceRptText("PART 1  : PAYMENT DETAILS FOR ") + t.periodTitle, 0, 120, Align::Left, "part1", 9, true);
    p.put(adviceRptText("AMOUNT"), 120, 35, Align::Right, nullptr, 9, true);
    p.put(adviceRptText("NO OF"), 160, 37, Align::Right, nullptr, 9, true);
    p.next();
    p.put(adviceRptText("EMPLOYEES"), 160, 37, Align::Right, nullptr, 9, true);
    p.next(1.5);
    struct Line {
        QString title;
        QString amount;
        QString count;
        const char* name;
    };
    const QList<Line> lines = {
        {t.contributionTitle, common::formatMoney(adviceRptText("##,##0.00"), t.cpf.amount.abs()), adviceRptCount(t.cpf.count), "cpf"},
        {adviceRptText("B/F CPF late payment interest"), QString(), QString(), nullptr},
        {adviceRptText("Interest charged on last payment"), QString(), QString(), nullptr},
        {adviceRptText("CPF Contribution late payment interest"), adviceRptAmount(t.cpfInterest.abs()), QString(), "cpfInterest"},
        {adviceRptText("Foreign Worker Levy"), adviceRptAmount(t.fwl.amount), adviceRptCount(t.fwl.count), "fwl"},
        {adviceRptText("Foreign Worker Levy late payment interest"), adviceRptAmount(t.fwlInterest.abs()), QString(), "fwlInterest"},
        {adviceRptText("Skill Development Levy (SDL)"), adviceRptAmount(t.sdlPaid()), adviceRptCount(t.sdl.count), "sdl"},
        {adviceRptText("Donation to Community Chest"), adviceRptAmount(t.comc.amount), adviceRptCount(t.comc.count), "comc"},
        {adviceRptText("Mosque Building & Mendaki Fund (MBMF)"), adviceRptAmount(t.mosq.amount.abs()), adviceRptCount(t.mosq.count), "mosq"},
        {adviceRptText("SINDA Fund"), adviceRptAmount(t.sinda.amount.abs()), adviceRptCount(t.sinda.count), "sinda"},
        {adviceRptText("CDAC Fund"), adviceRptAmount(t.cdac.amount.abs()), adviceRptCount(t.cdac.count), "cdac"},
        {adviceRptText("Eurasian Community Fund ( ECF)"), adviceRptAmount(t.eucf.amount.abs()), adviceRptCount(t.eucf.count), "eucf"},
    };
    const auto putLine = [](AdviceBand& b, const Line& l, const QString& prefix) {
        b.put(l.title, 0, 120);
        if (l.name) {
            b.put(l.amount, 120, 35, Align::Right).name = prefix + adviceRptText(l.name);
            if (!l.count.isNull())
                b.put(l.count, 160, 37, Align::Right).name = prefix + adviceRptText(l.name) + adviceRptText("Count");
        }
        b.next();
    };
    for (const Line& l : lines)
        putLine(p, l, QString());
    p.rule(120, 35);
    p.next(0.5);
    p.put(adviceRptText("TOTAL"), 0, 120, Align::Left, nullptr, 9, true);
    p.put(adviceRptAmount(t.totalDue()), 120, 35, Align::Right, "totalDue", 9, true);
    p.next();
    p.rule(120, 35);
    p.next(0.5);
    const Line msoLine{adviceRptText("Medisave Contribution (MSO)"), common::formatMoney(adviceRptText("0.00"), t.mso.amount),
                       common::formatMoney(adviceRptText("0"), Money::fromUnits(t.mso.count)), "mso"};
    if (showMso) {
        putLine(p, msoLine, QString());
        p.rule(120, 35);
        p.next(0.5);
    }
    p.next(2);
    p.put(adviceRptText("THE EMPLOYER HEREBY GUARANTEES THE ACCURACY"), 0, 120);
    p.next();
    p.put(adviceRptText("OF THE CPF RETURNS FOR ") + t.periodTitle, 0, 120);
    p.next();
    p.put(adviceRptText("AS SHOWN ON THE SUBMITTED DISKETTE."), 0, 120);
    p.next(3);
    p.rule(120, 77);
    p.next(0.5);
    p.put(adviceRptText("EMPLOYER'S AUTHORIZED SIGNATORY"), 120, 77, Align::Centre);
    p.next();

    report::Report two = adviceRptPage(at);
    AdviceBand q{two.title};
    q.put(adviceRptText("CPF RETURN VIA 3-1/2\" DISKETTE"), 0, 197, Align::Centre, "returnTitle", 11, true);
    q.next();
    q.rule(0, 197);
    q.next(1.5);
    q.put(adviceRptText("For the period ") + t.periodTitle, 0, 120);
    q.put(adviceRptText("No. of Employees"), 160, 37, Align::Right, nullptr, 9, true);
    q.next(1.5);
    const QList<Line> summary = {
        {adviceRptText("Total CPF"), common::formatMoney(adviceRptText("##,##0.00"), t.cpf.amount.abs()), adviceRptCount(t.cpf.count), "cpf"},
        {adviceRptText("Foreign Worker Levy"), adviceRptAmount(t.fwl.amount), adviceRptCount(t.fwl.count), "fwl"},
        {adviceRptText("Skill Development Levy (SDL)"), adviceRptAmount(t.sdlPaid()), adviceRptCount(t.sdl.count), "sdl"},
        {adviceRptText("Donation to Community Chest"), adviceRptAmount(t.comc.amount), adviceRptCount(t.comc.count), "comc"},
        {adviceRptText("Total MBMF"), adviceRptAmount(t.mosq.amount.abs()), adviceRptCount(t.mosq.count), "mosq"},
        {adviceRptText("Total SINDA"), adviceRptAmount(t.sinda.amount.abs()), adviceRptCount(t.sinda.count), "sinda"},
        {adviceRptText("Total CDAC"), adviceRptAmount(t.cdac.amount.abs()), adviceRptCount(t.cdac.count), "cdac"},
        {adviceRptText("Total EUCF"), adviceRptAmount(t.eucf.amount.abs()), adviceRptCount(t.eucf.count), "eucf"},
        {adviceRptText("CPF Contribution late payment interest"), adviceRptAmount(t.cpfInterest.abs()), QString(), "cpfInterest"},
        {adviceRptText("Foreign Worker Levy late payment interest"), adviceRptAmount(t.fwlInterest.abs()), QString(), "fwlInterest"},
    };
    const QString p2 = adviceRptText("p2_");
    for (const Line& l : summary) {
        putLine(q, l, p2);
        if (QLatin1String(l.name) == QLatin1String("sdl")) {
            q.y -= kAdviceLine;
            q.put(adviceRptText("(Was ") + adviceRptAmount(t.sdl.amount) + adviceRptText(" )"), 60, 55, Align::Left, "p2_sdlNote");
            q.next();
        }
    }
    q.rule(120, 35);
    q.next(0.5);
    q.put(adviceRptText("Total Due"), 0, 120, Align::Left, nullptr, 9, true);
    q.put(adviceRptAmount(t.totalDue()), 120, 35, Align::Right, "p2_totalDue", 9, true);
    q.next(1.5);
    q.put(QString::number(qAbs(t.cpf.count)) + adviceRptText(" Employees "), 0, 120, Align::Left, "p2_employees");
    q.next();
    if (showMso)
        putLine(q, msoLine, p2);

    report::Document doc;
    for (const report::Report* r : {&one, &two}) {
        report::RowListSource none{QStringList()};
        report::Document part = report::layout(*r, none);
        if (doc.pages.isEmpty()) {
            doc.name = part.name;
            doc.caption = part.caption;
            doc.page = part.page;
            doc.previewZoom = part.previewZoom;
        }
        doc.pages.append(part.pages);
    }
    return doc;
}

CpfPaymentAdviceReport::CpfPaymentAdviceReport(db::Database& db, const common::Session& session, ui::Prompt& prompt,
                                               QString reportRoot, std::function<void(const report::Document&)> showPreview,
                                               QWidget* parent)
    : db_(db)
    , session_(session)
    , prompt_(prompt)
    , reportRoot_(std::move(reportRoot))
    , showPreview_(std::move(showPreview))
    , parent_(parent)
{
}

void CpfPaymentAdviceReport::PrintAdvice(const CpfPalParams& params, const QString& kind, const QString& mode)
{
    ui::runAction(prompt_, [&] {
        totals_ = ComputeCpfPaymentAdvice(db_, CpfSubmissionContextOf(session_), prompt_, kind, mode, params);
        document_ = CpfPaymentAdviceDocument(totals_, printedAt_, board_);
        if (showPreview_)
            showPreview_(document_);
        else
            report::preview(document_, parent_);
        pdfPath_ = common::PrintReportToPdfFile([this] { return document_; }, reportRoot_, session_.CompanyCode,
                                                session_.EditPeriod, QStringLiteral("CPF_ADVISE.pdf"));
    });
}

} // namespace velto::cpf
