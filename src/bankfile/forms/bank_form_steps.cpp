#include "bankfile/forms/bank_form_steps.h"
#include "bankfile/bank_format.h"
#include "bankfile/customer_variants.h"

#include "bankfile/bank_export_form.h"
#include "bankfile/bank_letters.h"
#include "bankfile/bank_listings.h"
#include "bankfile/forms/bank_letter_dialogs.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "bankfile/payroll_check.h"
#include "common/audit/audit.h"
#include "common/forms/TFormViewer.h"
#include "common/session/session.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace velto::bankfile {

BankFormSteps::BankFormSteps(common::Session& session, ui::Prompt& prompt, ui::Progress& progress, QWidget* parent,
                             BankFormHooks hooks)
    : session_(session), prompt_(prompt), progress_(progress), parent_(parent), hooks_(std::move(hooks)), sheet_(prompt)
{
}

void BankFormSteps::show(const report::PreparedReport& r)
{
    if (hooks_.showReport)
        hooks_.showReport(r);
    else
        report::preview(report::layout(r), parent_);
}

void BankFormSteps::payrollCheck(const BankExportParams& params, int sortOverride)
{
    PayrollCheckRequest rq;
    rq.userId = params.userId;
    rq.period = params.period;
    rq.sortOverride = sortOverride;
    rq.logonFilter = session_.EmployeeFilter + session_.QueryProfileFilter;
    const QList<PayrollCheckRow> rows = RunPayrollCheck(session_.database(), rq, progress_);
    if (!rows.isEmpty())
        show(PayrollCheckReport(rows, session_.CompanyName, params.period, session_.QueryDescription, params.userId));
}

void BankFormSteps::audit(const QString& operation)
{
    common::AppendAuditDet(session_.auditTables().TableAuditHD, session_.userContext(), session_.periodContext(), operation, QString());
}

QString BankFormSteps::writeXml(const BankExportParams& params, const QString& kind)
{
    if (!hooks_.writeXml)
        throw Error(QStringLiteral("The writer of format %1 is not available.").arg(params.formatCode));
    return hooks_.writeXml(params, kind);
}

QString BankFormSteps::writeMt100(const BankExportParams& params)
{
    if (!hooks_.writeMt100)
        throw Error(QStringLiteral("The writer of format %1 is not available.").arg(params.formatCode));
    return hooks_.writeMt100(params);
}

void BankFormSteps::afterFile(const BankExportParams& params, const QStringList& files)
{
    if (hooks_.afterFile)
        hooks_.afterFile(params, files);
}

void BankFormSteps::runValues(qint64 recordCount, Money controlTotal, Money hashTotal, const QString& mizuhoHash)
{
    recordCount_ = recordCount;
    controlTotal_ = controlTotal;
    hashTotal_ = hashTotal;
    mizuhoHash_ = mizuhoHash;
}

QDate BankFormSteps::today() const
{
    return hooks_.today.isValid() ? hooks_.today : QDate::currentDate();
}

namespace {

QStringList fileLinesOf(const QString& file)
{
    QFile f(file);
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray bytes = f.readAll();
    for (const QByteArray& l : bytes.split('\n')) {
        QByteArray line = l;
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLatin1(line);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void BankFormSteps::showAndList(const BankExportParams& params, const QStringList& files)
{
    const BankFormat& format = FormatOf(params);
    for (const QString& f : files) {
        if (hooks_.showFile)
            hooks_.showFile(f);
        else if (format.showsFile)
            common::ShowReportViewer(QStringLiteral("BANK"), f, parent_);
    }
    db::Database& db = session_.database();
    const CompanyParams company = LoadRunCompanyParams(db, params);
    // With a company code chosen at logon the listings name that company.
    const QString companyName = !params.companyCode.trimmed().isEmpty() && company.found ? company.get("COMPANY")
                                                                                         : session_.CompanyName;
    BankListingValues values{recordCount_, hashTotal_, companyName, controlTotal_, mizuhoHash_};
    // The values belong to this run's file: a later run that hands in none
    // (the XML writers) prints none.
    runValues(0, Money(), Money(), QString());
    BankExportParams listing = params;
    PaymentSource source(db, listing);
    source.setRecordFilter(false);
    // The listing reads the rows of the run's own source.
    auto open = [&] {
        if (params.mode == QLatin1String("SRS"))
            source.openSrsSource();
        else if (params.mode == QLatin1String("CLM"))
            source.openClaimSource();
        else if (params.mode == QLatin1String("AIR"))
            source.openAllotmentSource();
        else
            source.openSalarySource();
    };
    // The staff-group listing of every format without one of its own.
    auto general = [&] {
        listing.formatCode = QStringLiteral("ALL");
        open();
        const Money total = FillDbsListing(db, params, source, prompt_);
        show(StaffGroupListingReport(db, params, company, values));
        if (format.dbsAuthorisationLetter) {
            DbsLetterEntries e;
            if (hooks_.askDbsLetter)
                hooks_.askDbsLetter(e);
            else
                AskDbsLetterEntries(parent_, e);
            show(DbsAuthorisationLetter(params, company, values, total, e));
        }
    };
    switch (format.listing) {
    case BankListing::Mizuho:
        open();
        try {
            const MizuhoListing m = FillMizuhoListing(db, params, source, mizuhoHash_);
            show(MizuhoListingReport(db, params, company, m));
        } catch (const Error& e) {
            prompt_.error(e.message());   // ends the listing, not the export
        }
        return;
    case BankListing::HsbcControl:
        show(HsbcControlReport(params, company, values, session_.PeriodYear.isEmpty() ? params.period.left(4) : session_.PeriodYear));
        if (!params.workFolder.isEmpty())
            QFile::remove(QDir(params.workFolder).filePath(QStringLiteral("temp.txt")));
        return;
    case BankListing::Sanwa:
        open();
        if (source.countPaymentRecords(1) > 0)
            show(SanwaListingReport(params, company, values, source));
        return;
    case BankListing::Ocbc:
        open();
        show(OcbcListingReport(params, company, values, source, params.printControlReport));
        return;
    case BankListing::UobLetter:
    case BankListing::UobG3Letter: {
        UobLetterEntries e;
        e.contactNo = company.get("CTEL_NO");
        // The letter prints when its dialog closes.
        if (hooks_.askUobLetter)
            hooks_.askUobLetter(e);
        else
            AskUobLetterEntries(parent_, e);
        open();
        BankListingValues letter = values;
        letter.recordCount = source.countPaymentRecords(1);
        const bool jeq = params.variants.collectionPayments;
        show(UobCoverLetter(format.listing == BankListing::UobG3Letter ? 3 : 1, e, params, company, letter, today(), jeq));
        general();
        return;
    }
    case BankListing::Posb:
        open();
        FillPosbListing(db, params.userId, source, &prompt_);
        show(PosbListingReport(db, params, company, values));
        // Then the file itself, to print from the preview.
        show(BankFileTextReport(fileLinesOf(files.value(0))));
        return;
    case BankListing::Kpp:
        try {
            const KppTotals t = FillKppListing(db, params.userId, fileLinesOf(files.value(0)));
            show(KppListingReport(db, params, t));
        } catch (const Error& e) {
            prompt_.error(e.message());
        }
        return;
    case BankListing::ChaseCover:
        show(ChaseCoverSheet(params, company, values, CompanyBankAddress(db, company)));
        return;
    case BankListing::None:
        return;
    case BankListing::StaffGroup:
        break;
    }
    general();
    if (format.giroSummary && params.variants.btmuGiroSummary) {
        listing.formatCode = params.formatCode;
        open();
        show(GiroSummaryReport(params, values, source, today()));
    }
}

void BankFormSteps::printErrorLog(const QStringList& messages)
{
    show(ExportErrorReport(QStringLiteral("ERROR LISTING"), messages));
}

} // namespace velto::bankfile

namespace velto::bankfile {

void PreviewErrorLogPrinter::print(const QString& title, const QStringList& messages)
{
    Q_UNUSED(title);
    if (messages.isEmpty())
        return;
    const report::PreparedReport r = ErrorCheckingListingReport(messages);
    if (show_)
        show_(r);
    else
        report::preview(report::layout(r), parent_);
}

} // namespace velto::bankfile
