#include "journal/writers/journal_export.h"

#include "common/values/text_routines.h"
#include "journal/writers/customer_variants.h"
#include "journal/writers/automation_journal.h"
#include "journal/writers/batch_input_sheet.h"
#include "journal/writers/borvinta_workbooks.h"
#include "journal/writers/column_mapped_report.h"
#include "journal/writers/cost_centre_columns.h"
#include "journal/writers/customer_template_sheets.h"
#include "journal/writers/delimited_text.h"
#include "journal/writers/distribution_workbooks.h"
#include "journal/writers/export_support.h"
#include "journal/writers/fixed_arrangements.h"
#include "journal/writers/fixed_column_journals.h"
#include "journal/writers/fixed_workbooks.h"
#include "journal/writers/journal_template_workbook.h"
#include "journal/writers/layout_sheet.h"
#include "journal/writers/standard_journal.h"
#include "journal/writers/template_journal.h"
#include "module/library_data.h"
#include "module/library_helpers.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QFileInfo>

namespace velto::journal {

namespace {

QString ex(const char* s) { return QString::fromLatin1(s); }

// The GLPARA row of (code, key), when there is one.
std::optional<QString> exportGlRow(db::Database& db, const QString& code, const char* key)
{
    return ExportGlParam(db, code, ex(key));
}

bool WriteStandard(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress);

// The writers this program has, by the routine's name the dispatch gives.
using WriterFn = bool (*)(db::Database&, const JournalExportRequest&, ui::Prompt&, ui::Progress&);
struct Writer {
    const char* name;
    WriterFn write;
};
const Writer kWriters[] = {
    {"WriteStandardJournal", WriteStandard},
    {"WriteTemplateJournal",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteTemplateJournal(db, r, QStringLiteral("TEMPLATE"), r.file1, p, g);
     }},
    {"WriteLayoutSheet",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteLayoutSheets(db, r, r.file1, p, g);
     }},
    {"DOBUXARN",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteFixedColumnJournal(db, r, FixedColumnSheet::CostCentreQuantities, p, g);
     }},
    {"DOGEL",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteFixedColumnJournal(db, r, FixedColumnSheet::JournalTypeSheet, p, g);
     }},
    {"DOMAVRI",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteFixedColumnJournal(db, r, FixedColumnSheet::SegmentedAccounts, p, g);
     }},
    {"DOPILVO", WriteNumberedJournal},
    {"DOPLOMIR", WriteCostCentreBarFiles},
    {"DOHOQ", WriteDivisionCsv},
    {"DOTWEMBO", WriteSignedElementCsv},
    {"DOJIV", WriteTabJournal},
    {"WriteBatchInputSheet", WriteBatchInputSheet},
    {"WriteHeadcountFile", WriteHeadcountFile},
    {"DOOSKE", WritePostingDateSheet},
    {"WriteJournalTemplate", WriteJournalTemplate},
    {"WriteAutomationJournal", WriteAutomationJournal},
    {"WriteMultiHeaderJournal", WriteMultiHeaderJournal},
    {"WriteTitledJournal", WriteTitledJournal},
    {"WriteJournalHeadFile", WriteTwoFileJournal},
    {"WriteSkevinJournal", WriteNegatedDebitJournal},
    {"DOTASKE", WriteTimeCardWorkbook},
    {"DOTASKEGL", WriteEmployeeJournalHeaders},
    {"WriteCostCentreJournal",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCostCentreColumnJournal(db, r, CostCentreColumnSheet::WithTotals, p, g);
     }},
    {"WriteGroupedCostCentreJournal",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCostCentreColumnJournal(db, r, CostCentreColumnSheet::Grouped, p, g);
     }},
    {"WriteLineHeaderSummary", WriteLineHeaderSummary},
    {"WriteDepartmentSummary", WriteDepartmentSummary},
    {"DOFANTOREK",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCustomerTemplateSheet(db, r, CustomerTemplateSheet::DebitCreditColumns, p, g);
     }},
    {"DOKEV",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCustomerTemplateSheet(db, r, CustomerTemplateSheet::PostingLines, p, g);
     }},
    {"DOWEN",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCustomerTemplateSheet(db, r, CustomerTemplateSheet::HeadersAndDetails, p, g);
     }},
    {"WriteOrderSheetJournal",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCustomerTemplateSheet(db, r, CustomerTemplateSheet::OrderSheet, p, g);
     }},
    {"DOVUN",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCustomerTemplateSheet(db, r, CustomerTemplateSheet::TypedLines, p, g);
     }},
    {"DOMOXU",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCustomerTemplateSheet(db, r, CustomerTemplateSheet::TypedWithTotal, p, g);
     }},
    {"DOWOSLIP",
     [](db::Database& db, const JournalExportRequest& r, ui::Prompt& p, ui::Progress& g) {
         return WriteCustomerTemplateSheet(db, r, CustomerTemplateSheet::DebitCreditTotals, p, g);
     }},
    {"WriteBorvintaWorkbooks", WriteTemplatePairWorkbooks},
    {"WritePayrollDistribution", WritePayrollDistribution},
    {"WriteSalarySummary", WriteShopSalarySummary},
    {"GenerateExcelReport", WriteMappedTableReport},
};

JournalWriterChoice chooseWriter(const QString& layoutId, const QString& firstFile, bool standardTemplate);

const Writer* writerNamed(const QString& name)
{
    for (const Writer& w : kWriters)
        if (name == QLatin1String(w.name))
            return &w;
    return nullptr;
}

constexpr const char* kStandardWriter = "WriteStandardJournal";
constexpr const char* kTemplateWriter = "WriteTemplateJournal";
constexpr const char* kLayoutSheetWriter = "WriteLayoutSheet";

// The layout IDs the dispatch names, each with its writer; any other gets
// the standard journal.
struct ListedWriter {
    const char* layoutId;
    const char* writer;
};
constexpr ListedWriter kListedWriters[] = {
    {"GEL", "DOGEL"},
    {"MAVRI", "DOMAVRI"},
    {"BUXARN", "DOBUXARN"},
    {"FANTOREK", "DOFANTOREK"},
    {"PILVO", "DOPILVO"},
    {"KEV", "DOKEV"},
    {"WEN", "DOWEN"},
    {"TASKE", "DOTASKE"},
    {"TASKEGL", "DOTASKEGL"},
    {"HALMIREN", "WriteMultiHeaderJournal"},
    {"VUN", "DOVUN"},
    {"MOXU2", "WriteOrderSheetJournal"},
    {"MOXU", "DOMOXU"},
    {"WOSLIP", "DOWOSLIP"},
    {"PLOMIR", "DOPLOMIR"},
    {"HOQ", "DOHOQ"},
    {"TWEMBO", "DOTWEMBO"},
    {"JIV", "DOJIV"},
    {"OSKE", "DOOSKE"},
    {"JQ", "WriteLineHeaderSummary"},
    {"FAZ", "WriteDepartmentSummary"},
    {"MESTORAV", "WriteTitledJournal"},
    {"DAROST", "WriteHeadcountFile"},
    {"SKEVIN", "WriteSkevinJournal"},
    {"KEDRIL", "WriteSalarySummary"},
    {"PIX", "WritePayrollDistribution"},
    {"JOC", "WriteBatchInputSheet"},
    {"FERU", "WriteJournalTemplate"},
    {"HEPRU", "WriteAutomationJournal"},
    {"BLENO", "WriteAutomationJournal"},
    {"ZUNT", "WriteAutomationJournal"},
    {"FANSIDE", "WriteAutomationJournal"},
    {"SO-PU", "WriteAutomationJournal"},
    {"BORVINTA", "WriteBorvintaWorkbooks"},
    {"XXX", "GenerateExcelReport"},
};

} // namespace

QDate PeriodEnd(int year, int month)
{
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

ExportFileNames ProposeExportFileNames(db::Database& db, const ExportNameInput& in)
{
    ExportFileNames out;
    const ExportVariants v = ExportVariants::of(in.glId, in.layoutId);
    out.maxLength = exportGlRow(db, in.glId, "IS_MAX_WIDTH").has_value();
    out.groupListShown = v.groupList;
    auto template_ = [&](const QString& stored) {
        QString name = common::TrimBoth(stored);
        if (in.expandTags)
            name = in.expandTags(name);
        return module::KeepPrintableChars(name);
    };
    if (const auto f = exportGlRow(db, in.glId, "FILENAME"))
        out.first = template_(*f);
    if (in.firstReportType)
        if (const auto f = exportGlRow(db, in.glId, "FILEJN"))
            out.first = template_(*f);

    const QDate end = in.year > 0 && in.month > 0 ? PeriodEnd(in.year, in.month) : QDate();
    auto dated = [&](const QString& stored, const char* tag, const char* pattern) {
        return common::ReplaceAllText(common::TrimBoth(stored), ex(tag), end.toString(ex(pattern)));
    };
    using Rule = ExportVariants::NameRule;
    switch (v.nameRule) {
    case Rule::TwoNamedFiles:
        if (const auto f = exportGlRow(db, in.glId, "FILENAME1"))
            out.first = *f;
        if (const auto f = exportGlRow(db, in.glId, "FILENAME2"))
            out.second = *f;
        break;
    case Rule::PeriodEndFiles:
        if (const auto f = exportGlRow(db, in.glId, "FILE1"))
            out.first = dated(*f, "YYYYMMDD", "yyyyMMdd");
        if (const auto f = exportGlRow(db, in.glId, "FILE2"))
            out.second = dated(*f, "YYYYMMDD", "yyyyMMdd");
        break;
    case Rule::FileByReportType:
        out.first = module::LibraryData::GetGlParam(db, in.glId, ex("FILE") + in.reportTypeValue);
        break;
    case Rule::Folder:
        out.folderShown = true;
        break;
    case Rule::YearMonthFile:
        if (in.reportTypeValue == QLatin1String("1")) {
            if (const auto f = exportGlRow(db, in.glId, "FILE1"))
                out.first = dated(*f, "YYMM", "yyMM");
        } else if (in.reportTypeValue == QLatin1String("2")) {
            if (const auto f = exportGlRow(db, in.glId, "FILE2"))
                out.first = dated(*f, "YYMM", "yyMM");
        }
        break;
    case Rule::CsvFile:
        out.first = ex("C:\\GLREPORT.CSV");
        break;
    case Rule::HeadcountFile:
        out.first = ex("C:\\HEADCOUNT.TXT");
        break;
    case Rule::None:
        break;
    }
    out.secondShown = v.secondFile;
    out.payDateShown = v.payDate;
    return out;
}

JournalWriterChoice ChooseJournalWriter(const QString& layoutId, const QString& firstFile, bool standardTemplate)
{
    JournalWriterChoice c = chooseWriter(layoutId, firstFile, standardTemplate);
    c.available = writerNamed(c.writer) != nullptr;
    // The writer once drove a spreadsheet program and closed the form after it.
    c.closesForm = c.writer == QLatin1String("WriteAutomationJournal");
    return c;
}

namespace {
JournalWriterChoice chooseWriter(const QString& layoutId, const QString& firstFile, bool standardTemplate)
{
    const QString completed = ex("-- Export Completed --");
    const QString fileCompleted = ex("-Export file completed -");
    if (ExportVariants::of(QString(), layoutId).threeLayoutSheets)
        return {ex(kLayoutSheetWriter), completed, false};
    if (QFileInfo(QString(firstFile).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix().toUpper()
        == QLatin1String("XLSX"))
        return {ex(kLayoutSheetWriter), completed, false};
    if (layoutId == QLatin1String("FENDU"))
        return {ex("WriteCostCentreJournal"), fileCompleted, false};
    if (layoutId == QLatin1String("NARPIS"))
        return {ex("WriteGroupedCostCentreJournal"), fileCompleted, false};
    if (layoutId == QLatin1String("ZN"))
        return {ex("WriteJournalHeadFile"), fileCompleted, false};
    if (layoutId == QLatin1String("PALUDERO"))
        return {ex("WriteJournalHeadFile"), fileCompleted, false};
    if (standardTemplate)
        return {ex(kTemplateWriter), QString(), false};
    for (const ListedWriter& w : kListedWriters)
        if (layoutId == QLatin1String(w.layoutId))
            return {ex(w.writer), QString(), false};
    return {ex(kStandardWriter), QString(), false};
}
} // namespace

bool RunJournalExport(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress,
                      JournalWriterChoice* chosen)
{
    const bool standardTemplate = exportGlRow(db, r.layoutId, "STDEXCEL") == std::optional<QString>(ex("YES"));
    const JournalWriterChoice choice = ChooseJournalWriter(r.layoutId, r.file1, standardTemplate);
    if (!choice.available)
        throw Error(ex("The journal layout %1 needs the writer %2, which this program does not have yet.")
                        .arg(r.layoutId, choice.writer));
    if (chosen)
        *chosen = choice;
    for (const QString& f : {r.file1, r.file2})
        if (!f.isEmpty())
            QFile::remove(f);
    const bool written = writerNamed(choice.writer)->write(db, r, prompt, progress);
    if (written && !choice.doneMessage.isEmpty())
        prompt.info(choice.doneMessage);
    return written;
}

namespace {
bool WriteStandard(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress)
{
    StandardJournalInput in;
    in.layoutId = r.layoutId;
    in.companyId = r.companyId;
    in.userId = r.userId;
    in.year = r.year;
    in.month = r.month;
    in.fileName = r.file1;
    in.fromRowOne = ExportVariants::of(r.glId, r.layoutId).standardJournalFromRowOne;
    return WriteStandardJournal(db, in, prompt, progress);
}
} // namespace

} // namespace velto::journal
