#include "journal/writers/fixed_workbooks.h"

#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "journal/writers/cell_template.h"
#include "journal/writers/export_support.h"
#include "journal/writers/standard_journal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

namespace velto::journal {

namespace {

QString fw(const char* s) { return QString::fromLatin1(s); }

void titles(sheet::Sheet& s, std::initializer_list<const char*> t)
{
    int col = 0;
    for (const char* c : t)
        s.set(0, col++, sheet::CellValue::str(fw(c)));
}

// The rows of a workbook: a progress step each; false when the user stopped.
class Rows {
public:
    Rows(ui::Progress& progress, int count, ui::Prompt& prompt)
        : scope_(progress, count, fw("Progressing... Please Wait")), progress_(progress), prompt_(prompt)
    {
    }
    bool step()
    {
        if (progress_.step())
            return true;
        prompt_.warning(QString::fromLatin1(kExportStoppedMessage));
        return false;
    }

private:
    ui::ProgressScope scope_;
    ui::Progress& progress_;
    ui::Prompt& prompt_;
};

// The time-card captions' colours, Windows' yellow (65535) behind and blue
// (16711680) letters, as the palette of the file has them.
constexpr int kCaptionFill = 13;
constexpr int kCaptionLetters = 12;

void colourCaptions(sheet::Sheet& s)
{
    for (int col = 0; col <= s.lastCol(); ++col) {
        sheet::CellFormat& f = s.format({0, col});
        f.fillColour = kCaptionFill;
        f.fontColour = kCaptionLetters;
    }
}

int count(db::Database& db, const QString& sql, const QString& userId = QString())
{
    return int((userId.isNull() ? db::Query::scalar(db, sql) : db::Query::scalar(db, sql, {{fw("U"), userId}})).asInt());
}

bool save(const sheet::Workbook& book, const JournalExportRequest& r, ui::Prompt& prompt)
{
    sheet::write(book, r.file1.trimmed(), sheet::Format::Xls);
    prompt.info(fw("File successfully generated in ") + r.file1.trimmed());
    return true;
}

QDate today(const JournalExportRequest& r) { return (r.now.isValid() ? r.now : QDateTime::currentDateTime()).date(); }

} // namespace

bool WritePostingDateSheet(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress)
{
    RefuseBlankExportName(r.file1);
    const QString stored = ExportGlParam(db, r.glId, fw("POSTDATE")).value_or(QString()).trimmed();
    const QDate posting = stored.isEmpty() ? today(r) : ShortDateOf(stored);
    QString currency = ExportGlParam(db, r.glId, fw("CUR")).value_or(QString()).trimmed();
    if (currency.isEmpty())
        currency = fw("SGD");
    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(fw("GLREPORT"));
    titles(s, {"Debit/Credit", "Posting date", "Currency", "GL Account", "Indicator 1", "Customer Number/Vendor", "Amount",
               "Reference", "Invoice Number", "Indicator 2", "Profit Centre/Interoder", "Assignment", "Name(One time)",
               "City(One time)"});
    Rows rows(progress, count(db, fw("SELECT COUNT(*) FROM GLCOST")), prompt);
    db::Query lines(db, fw("SELECT * FROM GLCOST ORDER BY GLDESC, ID"));
    int row = 1;
    for (lines.open(); !lines.eof(); lines.next(), ++row) {
        if (!rows.step())
            return false;
        auto field = [&](const char* c) { return lines.value(fw(c)).asString(); };
        const QString desc = field("GLDESC").trimmed();
        PutText(s, row, 0, field("DEBIT_CREDIT").trimmed() == QLatin1String("C") ? fw("Credit") : fw("Debit"));
        PutText(s, row, 1, common::formatDate(fw("dd/mm/yy"), posting));
        PutText(s, row, 2, currency);
        PutText(s, row, 3, field("GLCODE").trimmed());
        PutText(s, row, 4, field("CHAR2").trimmed());
        PutText(s, row, 5, field("EMPCODE").trimmed());
        Money amount = lines.value(fw("AMOUNT")).asMoney();
        // The employer's CPF is whole dollars in the accounting package.
        if (desc.toUpper() == QLatin1String("CPF EMPLOYER"))
            amount = amount.rounded(0);
        s.set(row, 6, sheet::CellValue::num(amount));
        PutText(s, row, 7, desc);
        PutText(s, row, 9, field("CHAR1").trimmed());
        PutText(s, row, 10, field("COST_CENTRE_DESC"));
    }
    return save(book, r, prompt);
}

bool WriteNegatedDebitJournal(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress)
{
    RefuseBlankExportName(r.file1);
    // The pay code is grouped where the company's work table has it.
    const bool payCode = db.columnExists(fw("GLCOST"), fw("PAYCODE"));
    const QString code = payCode ? fw("PAYCODE") : fw("''");
    const QString keys = fw("GLCODE, DEPARTMENT, CHAR2, LINE, CHAR1, HEADER, ") + code + fw(", DEBIT_CREDIT");
    const QString sql = fw("SELECT GLCODE, DEPARTMENT, CHAR2, LINE, CHAR1, HEADER, ") + code
                        + fw(" AS PAYCODE, DEBIT_CREDIT, SUM(AMOUNT) AS AMOUNT FROM GLCOST GROUP BY ") + keys
                        + fw(" ORDER BY ") + keys;
    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(fw("Journal"));
    titles(s, {"Customer number", "Currency", "Account Code", "Account Sequence", "Branch", "Amount", "Narrative",
               "Retail account", "Transaction code", "Department code"});
    Rows rows(progress, count(db, fw("SELECT COUNT(*) FROM (") + sql + fw(") G")), prompt);
    db::Query lines(db, sql);
    int row = 1;
    for (lines.open(); !lines.eof(); lines.next(), ++row) {
        if (!rows.step())
            return false;
        auto field = [&](const char* c) { return lines.value(fw(c)).asString(); };
        PutText(s, row, 0, field("CHAR2"));
        PutText(s, row, 1, fw("SGD"));
        PutText(s, row, 2, field("GLCODE"));
        s.set(row, 3, sheet::CellValue::num(double(lines.value(fw("LINE")).asInt())));
        PutText(s, row, 4, fw("023"));
        const Money amount = lines.value(fw("AMOUNT")).asMoney();
        s.set(row, 5, sheet::CellValue::num(field("DEBIT_CREDIT") == QLatin1String("C") ? amount : -amount));
        PutText(s, row, 6, field("CHAR1"));
        PutText(s, row, 7, field("HEADER"));
        PutText(s, row, 8, field("PAYCODE"));
        PutText(s, row, 9, field("DEPARTMENT"));
    }
    return save(book, r, prompt);
}

bool WriteTimeCardWorkbook(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress)
{
    RefuseBlankExportName(r.file1);
    // A row of the layout's own code, whatever the GL ID.
    const QString date = ExportGlParam(db, r.layoutId, fw("REFD")).value_or(QString());
    sheet::Workbook book;
    sheet::Sheet& cards = book.addSheet(fw("TimeCard"));
    sheet::Sheet& detail = book.addSheet(fw("TimeCard_Time_Detail"));
    titles(cards, {"Sequence Number", "Timecard Number", "Transaction date", "Employee Number", "Reference", "Description",
                   "Total Cost", "Total Hours", "Currency"});
    titles(detail, {"Sequence Number", "Line Number", "Timecard Number", "Contract Number", "Project Name", "Category",
                    "Billing Type", "Hours", "Unit Cost", "Total Cost", "Payroll Account", "WIP Account", "Comments"});
    colourCaptions(cards);
    colourCaptions(detail);
    const QString groupSql = fw("SELECT LINE, EMPCODE, SUM(AMOUNT) AS AMOUNT FROM GLCOST WHERE USERID = :U "
                                "GROUP BY LINE, EMPCODE ORDER BY LINE, EMPCODE");
    Rows rows(progress, count(db, fw("SELECT COUNT(*) FROM GLCOST WHERE USERID = :U"), r.userId), prompt);
    db::Query groups(db, groupSql);
    groups.bind(fw("U"), r.userId);
    db::Query lines(db, fw("SELECT * FROM GLCOST WHERE USERID = :U AND LINE = :LINE AND EMPCODE = :E ORDER BY LINE, EMPCODE, ID"));
    int cardRow = 1, detailRow = 1;
    for (groups.open(); !groups.eof(); groups.next(), ++cardRow) {
        const qint64 line = groups.value(0).asInt();
        const QString emp = groups.value(1).asString();
        cards.set(cardRow, 0, sheet::CellValue::num(double(cardRow)));
        PutText(cards, cardRow, 1, QString::number(line));
        PutText(cards, cardRow, 2, date);
        PutText(cards, cardRow, 3, emp);
        cards.set(cardRow, 6, sheet::CellValue::num(1.0));
        cards.set(cardRow, 7, sheet::CellValue::num(groups.value(2).asMoney()));
        PutText(cards, cardRow, 8, fw("SGD"));
        lines.bind(fw("U"), r.userId).bind(fw("LINE"), line).bind(fw("E"), emp);
        for (lines.open(); !lines.eof(); lines.next(), ++detailRow) {
            if (!rows.step())
                return false;
            auto field = [&](const char* c) { return lines.value(fw(c)).asString(); };
            detail.set(detailRow, 0, sheet::CellValue::num(double(detailRow)));
            detail.set(detailRow, 1, sheet::CellValue::num(double(detailRow) * 100));
            PutText(detail, detailRow, 2, QString::number(line));
            PutText(detail, detailRow, 3, field("COST_CENTRE"));
            PutText(detail, detailRow, 4, field("COST_CENTRE_DESC"));
            PutText(detail, detailRow, 5, field("CHAR2"));
            detail.set(detailRow, 6, sheet::CellValue::num(2.0));
            detail.set(detailRow, 7, sheet::CellValue::num(1.0));
            const Money amount = lines.value(fw("AMOUNT")).asMoney();
            detail.set(detailRow, 8, sheet::CellValue::num(amount));
            detail.set(detailRow, 9, sheet::CellValue::num(amount));
            PutText(detail, detailRow, 10, field("GLCODE"));
            PutText(detail, detailRow, 11, field("CHAR1"));
        }
        lines.close();
    }
    return save(book, r, prompt);
}

bool WriteEmployeeJournalHeaders(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt,
                                 ui::Progress& progress)
{
    RefuseBlankExportName(r.file1);
    sheet::Workbook book;
    sheet::Sheet& heads = book.addSheet(fw("Journal_Headers"));
    sheet::Sheet& details = book.addSheet(fw("Journal_Details"));
    const QString todayText = common::formatDate(fw("dd/mm/yyyy"), today(r));
    auto month = [&](sheet::Sheet& s, int row, int col) {
        if (r.month < 10)
            PutText(s, row, col, fw("0") + QString::number(r.month));
        else
            s.set(row, col, sheet::CellValue::num(double(r.month)));
    };
    Rows rows(progress, count(db, fw("SELECT COUNT(*) FROM GLCOST")), prompt);
    db::Query groups(db, fw("SELECT CHAR1, SUM(DEBIT), SUM(CREDIT), COUNT(*) FROM GLCOST GROUP BY CHAR1 ORDER BY CHAR1"));
    int row = 1;
    for (groups.open(); !groups.eof(); groups.next(), ++row) {
        const Money debit = groups.value(1).asMoney(), credit = groups.value(2).asMoney();
        const qint64 n = groups.value(3).asInt();
        PutText(heads, row, 0, QString::number(row).rightJustified(6, QLatin1Char('0')));
        PutText(heads, row, 5, QString::number(r.year));
        month(heads, row, 6);
        PutText(heads, row, 9, fw("Salary on ") + common::MonthName(r.month));
        heads.set(row, 10, sheet::CellValue::num(debit));
        heads.set(row, 11, sheet::CellValue::num(credit));
        PutText(heads, row, 13, todayText);
        heads.set(row, 17, sheet::CellValue::num(debit - credit));
        heads.set(row, 22, sheet::CellValue::num(double(n)));
        PutText(heads, row, 23, QString::number(n));
    }
    db::Query lines(db, fw("SELECT * FROM GLCOST ORDER BY CHAR1, ID"));
    int sequence = 0;
    QString previous;
    row = 1;
    for (lines.open(); !lines.eof(); lines.next(), ++row) {
        if (!rows.step())
            return false;
        auto field = [&](const char* c) { return lines.value(fw(c)).asString(); };
        const QString char1 = field("CHAR1").trimmed();
        if (char1 != previous) {
            ++sequence;
            previous = char1;
        }
        PutText(details, row, 0, QString::number(sequence).rightJustified(6, QLatin1Char('0')));
        PutText(details, row, 2, field("LINE"));
        PutText(details, row, 5, field("GLCODE"));
        const Money amount = lines.value(fw("AMOUNT")).asMoney();
        details.set(row, 7, sheet::CellValue::num(amount));
        details.set(row, 10, sheet::CellValue::num(amount));
        PutText(details, row, 14, todayText);
        month(details, row, 17);
        PutText(details, row, 19, field("GLDESC"));
        PutText(details, row, 20, field("CHAR2"));
        PutText(details, row, 21, todayText);
    }
    return save(book, r, prompt);
}

} // namespace velto::journal
