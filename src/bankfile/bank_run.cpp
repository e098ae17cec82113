#include "bankfile/bank_run.h"
#include "bankfile/customer_variants.h"

#include "common/report/report_paths.h"
#include "common/session/command_right.h"

#include "bankfile/bank_export_form.h"
#include "bankfile/bank_format.h"
#include "bankfile/bank_run_steps.h"
#include "bankfile/bank_settings.h"
#include "bankfile/bank_template.h"
#include "bankfile/bank_text.h"
#include "bankfile/bank_xml.h"
#include "bankfile/export_log.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "bankfile/template_writer.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace velto::bankfile {

namespace {
QString brDetailWrap(const CompanyParams& co, const QString& emp, const QString& section)
{
    return QStringLiteral(" Company ACC#") + co.get("CBANK_ACCOUNT_NO") + QStringLiteral("\n Employee # ") + emp
        + QStringLiteral(" invalid account Error in ") + section + QStringLiteral(" section!");
}

// The rows the run's mode pays: a salary run's (split by the account limit
// where the format and the customer ask it), a claim run's after marking
// the claims, the allotments or the SRS rows.
void openBankRunSource(PaymentSource& src, const BankExportParams& p, const BankFormat& format, ui::Progress& progress)
{
    if (p.mode == QLatin1String("SRS"))
        src.openSrsSource();
    else if (p.mode == QLatin1String("CLM")) {
        src.markClaimsForGiro(p.now);
        src.openClaimSource();
    }
    else if (p.mode == QLatin1String("AIR"))
        src.openAllotmentSource();
    else if (format.splitsByAccountLimit && p.variants.dbsSplitPayments)
        src.openDbsSplitSource(progress);
    else
        src.openSalarySource();
}

// The file with its header rebuilt from the totals of the whole run,
// written over the copy the output kept.
void placeWithRebuiltHeader(const BankTemplate& tmpl, BankFieldEvaluator& fields, const PaymentSource& src,
                            std::unique_ptr<BankOutput>& out, const BankExportParams& p)
{
    QString header;
    const PaymentRow* last = src.size() > 0 ? &src.row(src.size() - 1) : nullptr;
    for (const TemplateField* f : tmpl.record(QLatin1Char('H'), false)) {
        const int w = f->width();
        if (f->formulaCode == QLatin1String("SPC"))
            header += blanks(w);
        else if (f->formulaCode == QLatin1String("FIX"))
            header += f->value == QLatin1String("FILLZERO") ? QString(qMax(w, 0), QLatin1Char('0')) : fitText(f->value, w);
        else
            header += fields.value(*f, last);
    }
    const QByteArray bytes = out->copy();
    const int firstEnd = bytes.indexOf("\r\n");
    BankOutput rebuilt(p.fileName, p.diskRoom);
    rebuilt.write(header);
    if (firstEnd >= 0) {
        rebuilt.write(QStringLiteral("\r\n"));
        rebuilt.writeRaw(bytes.mid(firstEnd + 2));
    }
    out.reset();
    rebuilt.commit();
}
} // namespace

bool BankDriveReady(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QStorageInfo volume(folder);
    return volume.isValid() && volume.isReady() && QFileInfo(folder).isWritable();
}

BankExportRun::BankExportRun(db::Database& db, BankExportParams params, ui::Prompt& prompt, ui::Progress& progress,
                             BankRunSteps* steps)
    : db_(db), p_(std::move(params)), prompt_(prompt), progress_(progress), steps_(steps)
{
}

void BankExportRun::confineFileName()
{
    // "STD" and "ABW" write under the drive choice and name no file here.
    if (p_.fileName.trimmed().isEmpty())
        return;
    p_.fileName = common::ReportOutputPathChosen(p_.reportsFolder, p_.reportsCompany, p_.period, p_.fileName);
}

void BankExportRun::filesPlaced(const QStringList& files)
{
    if (p_.filesPlaced)
        p_.filesPlaced(files);
}

void BankExportRun::stop(const QString& message)
{
    throw Error(message);
}

QString BankExportMenuKey(const QString& mode, int tag)
{
    if (mode == QLatin1String("SRS"))
        return QStringLiteral("SRSBankExport1");
    if (tag == 99)
        return QStringLiteral("DBSBankListing1");
    return QStringLiteral("BankDiskette1");
}

BankRunResult BankExportRun::run()
{
    common::RequireRight(db_, {p_.userId, p_.userRole, p_.maintenanceUserId},
                         common::MenuRight::access(p_.rightKey.isEmpty() ? BankExportMenuKey(p_.mode) : p_.rightKey));
    const QString& c = p_.formatCode;
    if (c.isEmpty()) {
        prompt_.info(QStringLiteral("Bank not yet selected"));
        return {};
    }
    const BankFormat& format = formatOf();
    BankFormatRun rules{db_, p_, prompt_};
    auto ask = [&](const BankFormat::Rule& rule) {
        if (rule)
            rule(rules);
    };
    ask(format.beforePayrollCheck);
    if (steps_) {
        steps_->payrollCheck(p_, !p_.sortVisible ? 0 : p_.sort == QLatin1String("By Name") ? 2 : 1);
        steps_->audit(QStringLiteral("Generate Bank Giro Logged"));
    }
    ask(format.checkEntries);
    ExportErrorLog log(db_, p_.userId);
    log.clear();
    ask(format.prepare);

    // The entries the name took in (a reference, a company id) may not move
    // it out of its folder.
    confineFileName();

    const BankTemplate tmpl = LoadBankTemplate(db_, c);
    rules.header = &tmpl.header;
    auto needSteps = [&]() {
        if (!steps_)
            stop(QStringLiteral("The writer of format %1 is not available.").arg(c));
    };
    if (format.writer == BankWriterKind::Xml || tmpl.header.bankFormat == QLatin1String("XML")) {
        needSteps();
        const QString file = steps_->writeXml(p_, format.xmlKind.isEmpty() ? QStringLiteral("TEMPLATE") : format.xmlKind);
        BankRunResult r;
        if (file.isEmpty())
            return r;
        r.written = true;
        r.files << file;
        filesPlaced(r.files);
        steps_->showAndList(p_, r.files);
        steps_->afterFile(p_, r.files);
        return r;
    }
    ask(format.checkTemplate);
    if (!LoadCompanyParams(db_, p_.period.left(4)).found)
        prompt_.info(QStringLiteral("Company parameter not found !"));
    ask(format.checkBeforeDrive);
    if (p_.driveVisible && format.needsDrive && !BankDriveReady(p_.outputFolder)) {
        prompt_.info(QStringLiteral("Drive Not Ready"));
        return {};
    }
    ask(format.placeFile);
    confineFileName();

    BankRunResult result = writeTextFile();
    result.errorLog = log.messages();
    return result;
}

const BankFormat& BankExportRun::formatOf() const
{
    return FormatOf(p_);
}

BankRunResult BankExportRun::writeTextFile()
{
    const QString& c = p_.formatCode;
    const BankFormat& format = formatOf();
    const BankTemplate tmpl = LoadBankTemplate(db_, c);
    ExportErrorLog log(db_, p_.userId);
    const CompanyParams company = LoadRunCompanyParams(db_, p_);
    if (!company.found)
        prompt_.info(MissingCompanyRowMessage(p_.companyCode));

    BankRunState st;
    st.companyName = company.get("COMPANY");
    st.paymentLineCount = format.paymentLines ? format.paymentLines(p_) : 1;
    st.sequenceBase = format.sequenceBase;

    PaymentSource src(db_, p_);
    if (format.writer == BankWriterKind::Mt100) {
        // The MT100-style writer reads its own salary rows, asks for its
        // own file and runs no tool: of the source's opening only a claim
        // run's marking of the claims has an effect.
        if (p_.mode == QLatin1String("CLM"))
            src.markClaimsForGiro(p_.now);
        if (!steps_)
            stop(QStringLiteral("The writer of format %1 is not available.").arg(c));
        const QString file = steps_->writeMt100(p_);
        BankRunResult r;
        if (file.isEmpty())
            return r;
        r.written = true;
        r.files << file;
        filesPlaced(r.files);
        return r;
    }
    openBankRunSource(src, p_, format, progress_);

    // Outputs under temporary names: nothing is in place until the end.
    std::unique_ptr<BankOutput> out, second;
    QString hkbTemp;
    QStringList stdFiles;
    const bool isStd = format.writer == BankWriterKind::ThreeFiles;
    const bool toSheet = format.writer == BankWriterKind::Sheet;
    const bool rebuiltHeader = format.writer == BankWriterKind::RebuiltHeader;
    std::vector<std::unique_ptr<BankOutput>> stdOutputs;
    if (isStd) {
        for (const char* name : {"girohr.txt", "girodr.txt", "girotr.txt"}) {
            stdFiles << QDir(p_.outputFolder).filePath(QString::fromLatin1(name));
            stdOutputs.push_back(std::make_unique<BankOutput>(stdFiles.last(), p_.diskRoom));
        }
    } else if (format.writer == BankWriterKind::TwoFiles) {
        hkbTemp = QDir(p_.workFolder).filePath(QStringLiteral("temp.txt"));
        out = std::make_unique<BankOutput>(hkbTemp, p_.diskRoom);
        second = std::make_unique<BankOutput>(p_.fileName, p_.diskRoom);
    } else if (!toSheet) {
        out = std::make_unique<BankOutput>(p_.fileName, p_.diskRoom);
        if (rebuiltHeader)
            out->keepCopy();
    }
    BankOutput* current = isStd ? stdOutputs[0].get() : out.get();

    BankFieldEvaluator fields(db_, p_, tmpl.header, src, st, company, log);
    TemplateWriter writer(db_, tmpl, fields, src, st, p_, progress_, prompt_);
    writer.setOutputs(current, second.get());
    BankSpreadsheet* sheet = nullptr;
    if (toSheet) {
        sheet = steps_ ? steps_->spreadsheet() : nullptr;
        if (!sheet)
            stop(QStringLiteral("The writer of format %1 is not available.").arg(c));
        sheet->open(format, p_.fileName);
        writer.setSpreadsheet(sheet);
    }

    st.hash1 = Money();
    st.hash2 = Money();
    if (format.beforeRecords)
        format.beforeRecords(p_, fields, st);

    // The suffix is read when the section fails: it names the row at fault.
    auto section = [&](auto&& body, auto&& suffix) {
        try {
            body();
        } catch (const BankValueError&) {
            throw;
        } catch (const FileWriteError&) {
            throw;   // the disk's failure, not an account's
        } catch (const Error& e) {
            throw Error(e.message() + suffix());
        }
    };
    if (format.writesHeader) {
        section([&] { writer.writeHeader(); }, [] { return QStringLiteral("invalid account error in header section!"); });
        ++st.lineCounter;
    }
    if (format.writesOpeningRecord) {
        section([&] { writer.writeRecord(QLatin1Char('A')); },
                [] { return QStringLiteral(" invalid account error in header section!"); });
        ++st.lineCounter;
    }
    if (isStd)
        writer.setOutputs(stdOutputs[1].get());
    st.detailCount = format.detailCountStart;
    bool complete = true;
    section(
        [&] {
            if (format.writesBatchRecord && !writer.writeRecord(QLatin1Char('B')).trimmed().isEmpty())
                ++st.lineCounter;
            complete = writer.writeDetails();
        },
        [&] { return brDetailWrap(company, writer.currentEmployee(), QStringLiteral("detail")); });
    if (!complete)
        return {};   // cancelled: the outputs are discarded
    if (isStd)
        writer.setOutputs(stdOutputs[2].get());
    section(
        [&] {
            ++st.lineCounter;
            if (format.writesClosingRecord)
                complete = writer.writeFooter(QLatin1Char('X')) && complete;
            if (format.writesFooter)
                complete = writer.writeFooter(QLatin1Char('F')) && complete;
        },
        [&] { return brDetailWrap(company, writer.currentEmployee(), QStringLiteral("footer")); });
    if (!complete)
        return {};

    if (!st.accountErrors.isEmpty())
        throw Error(QStringLiteral("The bank file was not written: %1 employee account(s) are blank, invalid or longer "
                                   "than their field. See the error log.")
                        .arg(st.accountErrors.size()));

    BankRunResult r;
    if (sheet) {
        // The workbook is the file the bank reads and takes the file name
        // alone: the text lines are never written under it.
        sheet->save();
        r.files << p_.fileName;
    } else if (rebuiltHeader) {
        // The header carries totals final only now: the file is put in place
        // with its rebuilt header, or not at all.
        placeWithRebuiltHeader(tmpl, fields, src, out, p_);
        r.files << p_.fileName;
    } else if (isStd) {
        // The three files go together: one that cannot be put in place takes
        // the others with it.
        QStringList placed;
        try {
            for (auto& o : stdOutputs) {
                o->commit();
                placed << o->path();
            }
        } catch (const FileWriteError&) {
            for (const QString& f : placed)
                QFile::remove(f);
            throw;
        }
        r.files = stdFiles;
    } else if (second) {
        out->commit();
        try {
            second->commit();
        } catch (const FileWriteError&) {
            QFile::remove(hkbTemp);
            throw;
        }
        r.files << p_.fileName;
    } else {
        out->commit();
        r.files << p_.fileName;
    }
    r.written = true;
    filesPlaced(r.files);
    if (!hkbTemp.isEmpty())
        QFile::remove(hkbTemp);

    Money total;
    qint64 count = 0;
    src.sumPaymentTotals(total, count);
    r.controlTotal = total;   // currency units; the field codes keep theirs in cents
    r.recordCount = st.recordCount ? st.recordCount : src.countPaymentRecords(st.paymentLineCount);
    r.mizuhoHash = st.mizuhoHash;

    if (format.afterWritten)
        format.afterWritten(db_, st);
    db::Query::run(db_, QStringLiteral("UPDATE TRNNO SET BANK_PATH = :P"), {{QStringLiteral("P"), r.files.value(0)}});
    if (steps_) {
        const QString flag = db::Query::scalar(db_, QStringLiteral("SELECT BANK_ERROR_LOG FROM PAYPARA")).asString();
        if (log.count() > 0 && flag == QLatin1String("Y"))
            steps_->printErrorLog(log.messages());
        steps_->runValues(r.recordCount, r.controlTotal, st.hash1, st.mizuhoHash);
        steps_->showAndList(p_, r.files);
        steps_->afterFile(p_, r.files);
    }
    return r;
}

} // namespace velto::bankfile
