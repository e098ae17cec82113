#include "journal/writers/customer_template_sheets.h"

#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "journal/writers/automation_journal.h"
#include "journal/writers/cell_template.h"
#include "journal/writers/customer_variants.h"
#include "journal/writers/export_support.h"
#include "journal/writers/standard_journal.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <functional>

namespace velto::journal {

namespace customer_template_sheets {

QString ts(const char* s) { return QString::fromLatin1(s); }

using Kind = CustomerTemplateSheet;
using Value = std::optional<sheet::CellValue>;

struct Layout {
    QStringList sheets;
    int detailSheet = 0;
    const char* lineSql = "SELECT * FROM GLCOST ORDER BY GLCODE, ID";
    bool typed = false;           // cells as typed into the spreadsheet
    bool glIdSettingsWin = false; // a GL ID setting of the formula code's name gives the cell
};

Layout layoutOf(Kind k)
{
    switch (k) {
    case Kind::DebitCreditColumns:
    case Kind::PostingLines:
        return {{ts("General Journal")}, 0};
    case Kind::HeadersAndDetails:
        return {{ts("Journal_Headers"), ts("Journal_Details")}, 1};
    case Kind::OrderSheet:
        return {{ts("Order")}, 0, "SELECT * FROM GLCOST2 ORDER BY EMPCODE, GLCODE, ID"};
    case Kind::TypedLines:
        return {{ts("Sheet1")}, 0, "SELECT * FROM GLCOST ORDER BY GLCODE, ID", true};
    case Kind::TypedWithTotal:
    case Kind::DebitCreditTotals:
        return {{ts("Sheet1"), ts("Sheet2"), ts("Sheet3"), ts("Sheet4")}, 0, "SELECT * FROM GLCOST ORDER BY GLCODE, ID",
                true, true};
    }
    return {};
}

const char* const kPostingTitles[] = {"Posting Date", "Document Type", "Document No.", "Account Type", "Account No.",
                                      "Description", "Currency Code", "Gen. Posting Type", "Gen. Bus. Posting Group",
                                      "Gen. Prod. Posting Group", "GST Bus. Posting Group", "GST Prod. Posting Group",
                                      "Amount", "Amount (LCY)", "GST Amount", "Bal. Account Type", "Bal. Account No.",
                                      "Bal. Gen. Bus. Posting Group", "Bal. Gen. Prod. Posting Group"};
const char* const kHeaderTitles[] = {"BATCHID", "BTCHENTRY", "SRCELEDGER", "SRCETYPE", "FSCSYR",
                                     "SWEDIT",  "SWREVERSE", "JRNLDESC",   "FSCSPERD"};
// The GL ID's keys of the header values, not quite the titles above them.
const char* const kHeaderKeys[] = {"BATCHID", "BTCHENTR", "SRCELEDG", "SRCETYPE", "FSCSYR",
                                   "SWEDIT",  "SWREVERS", "JNRLDESC", "FSCSPERD"};
const char* const kOrderTitles[] = {"EMPID", "EMP_NAME", "DEAL_REF", "Doc Date", "PAY_CO_CD", "CHG_CO_CD", "POSTING DATE",
                                    "DOC CCY", "GLCODE", "AMT", "DRCR", "CPTID", "KOSTL", "SGTXT", "XREF3"};
// Columns O to R stay empty.
const std::pair<const char*, const char*> kTypedTitles[] = {
    {"A", "Line"},     {"B", "Line #"},    {"C", "Unit"},      {"D", "Ledger"},  {"E", "Account"}, {"F", "Oper Unit"},
    {"G", "Dept ID"},  {"H", "Project"},   {"I", "Affiliate"}, {"J", "Currency"}, {"K", "Amount"}, {"L", "N/R"},
    {"M", "Rate Type"}, {"N", "Rate"},     {"S", "Description"}, {"T", "Open Item Key"}};

template <std::size_t N>
void titleRow(sheet::Sheet& s, int row, const char* const (&titles)[N])
{
    for (std::size_t c = 0; c < N; ++c)
        PutText(s, row, int(c), ts(titles[c]));
}

Value textValue(const QString& t) { return sheet::CellValue::str(t); }

class TemplateSheetWriter {
public:
    TemplateSheetWriter(db::Database& db, const JournalExportRequest& r, Kind kind)
        : db_(db), r_(r), kind_(kind), layout_(layoutOf(kind)), lookups_(db)
    {
    }

    bool write(ui::Prompt& prompt, ui::Progress& progress)
    {
        RefuseBlankExportName(r_.file1);
        if (kind_ == Kind::TypedWithTotal)
            prompt.info(ts("Create older MOXU file!"));
        for (const QString& name : std::as_const(layout_.sheets))
            book_.addSheet(name);
        const QList<CellTemplateRow> rows =
            ReadCellTemplateSection(db_, ExportVariants::of(r_.glId, r_.layoutId).cellTemplateCode, ts("D"));
        writeTitles(rows);

        sheet::Sheet& s = book_.sheets()[layout_.detailSheet];
        db::Query lines(db_, ts(layout_.lineSql));
        const int count = int(db::Query::scalar(db_, ts("SELECT COUNT(*) FROM ")
                                                         + ts(kind_ == Kind::OrderSheet ? "GLCOST2" : "GLCOST")).asInt());
        Money total, debits, credits;
        int row = 2;
        {
            ui::ProgressScope scope(progress, count, ts(layout_.typed ? "Progressing... Please Wait" : "Exporting data"));
            for (lines.open(); !lines.eof(); lines.next(), ++row) {
                if (!progress.step()) {
                    prompt.warning(QString::fromLatin1(kExportStoppedMessage));
                    return false;
                }
                for (const CellTemplateRow& t : rows) {
                    QString numFormat;
                    const Value v = cellValue(t, lines, row - 1, numFormat);
                    if (!v)
                        continue;
                    const std::optional<sheet::CellPos> at = sheet::parseReference(t.cell.toUpper() + QString::number(row));
                    if (!at)
                        throw InputError(ts("Invalid cell in the journal layout: %1").arg(t.cell));
                    if (v->type != sheet::CellValue::Type::Text || !v->text.isEmpty())
                        s.set(*at, layout_.typed && v->type == sheet::CellValue::Type::Text ? TypedInput(v->text) : *v);
                    if (!numFormat.isEmpty())
                        s.format(*at).numFormat = numFormat;
                }
                total += lines.value(ts("DEBIT")).asMoney() - lines.value(ts("CREDIT")).asMoney();
                debits += lines.value(ts("DEBIT")).asMoney();
                credits += lines.value(ts("CREDIT")).asMoney();
            }
        }
        // The totals two rows below the last line, one empty row between.
        const int totalRow = row + 1;
        auto put = [&](const QString& column, Money m) {
            const std::optional<sheet::CellPos> at = sheet::parseReference(column.toUpper() + QString::number(totalRow));
            if (!at)
                return std::optional<sheet::CellPos>();
            s.set(*at, TypedInput(m.toString(2)));
            s.format(*at).numFormat = ts("#,##0.00");
            return at;
        };
        if (kind_ == Kind::TypedWithTotal && !rows.isEmpty())
            put(rows.last().cell, total);
        if (kind_ == Kind::DebitCreditTotals) {
            for (const CellTemplateRow& t : rows)
                if (t.formulaCode == QLatin1String("D_AMT"))
                    put(t.cell, debits);
            for (const CellTemplateRow& t : rows)
                if (t.formulaCode == QLatin1String("C_AMT"))
                    if (const auto at = put(t.cell, credits))
                        AutoFitColumns(s, at->col, at->col);
        }
        sheet::write(book_, r_.file1.trimmed(), sheet::Format::Xls);
        prompt.info(ts("File successfully generated in ") + r_.file1);
        return true;
    }

private:
    std::optional<QString> glIdParam(const QString& key)
    {
        if (!params_.contains(key))
            params_.insert(key, ExportGlParam(db_, r_.glId, key));
        return params_.value(key);
    }
    QString glIdParamText(const char* key) { return glIdParam(ts(key)).value_or(QString()); }

    void writeTitles(const QList<CellTemplateRow>& rows)
    {
        sheet::Sheet& first = book_.sheets()[0];
        switch (kind_) {
        case Kind::DebitCreditColumns:
            titleRow(first, 0, {"GLCODE", "DESCRIPTION", "DR.AMOUNT", "CR.AMOUNT"});
            break;
        case Kind::PostingLines:
            titleRow(first, 0, kPostingTitles);
            break;
        case Kind::HeadersAndDetails: {
            titleRow(first, 0, kHeaderTitles);
            int c = 0;
            for (const char* key : kHeaderKeys)
                PutText(first, 1, c++, glIdParamText(key));
            sheet::Sheet& details = book_.sheets()[1];
            for (const CellTemplateRow& t : rows)
                if (const auto at = sheet::parseReference(t.cell.toUpper() + ts("1")))
                    PutText(details, at->row, at->col, t.desc);
            break;
        }
        case Kind::OrderSheet:
            titleRow(first, 0, kOrderTitles);
            break;
        case Kind::TypedLines:
            for (const auto& [column, title] : kTypedTitles)
                PutText(first, 0, sheet::columnIndex(ts(column)), ts(title));
            break;
        case Kind::TypedWithTotal:
        case Kind::DebitCreditTotals:
            for (const CellTemplateRow& t : rows) {
                const QString title = kind_ == Kind::TypedWithTotal ? t.value : t.desc;
                if (const auto at = sheet::parseReference(t.cell.toUpper() + ts("1")); at && !title.isEmpty())
                    first.set(*at, TypedInput(title));
            }
            break;
        }
    }

    // The value of a template row on a line (n: the line's position from
    // 1); nullopt: the cell is not written.
    Value cellValue(const CellTemplateRow& t, const db::Query& line, int n, QString& numFormat)
    {
        const QString& code = t.formulaCode;
        auto is = [&](const char* c) { return code == QLatin1String(c); };
        const QString side = line.value(ts("DEBIT_CREDIT")).asString();
        const bool credit = side == QLatin1String("C");
        const Money amount = line.value(ts("AMOUNT")).asMoney();
        const Money absolute = amount.abs();
        auto field = [&](const char* column) { return textValue(line.value(ts(column)).asString()); };
        if (layout_.glIdSettingsWin)
            if (const std::optional<QString> p = glIdParam(code))
                return textValue(ts("'") + *p);

        switch (kind_) {
        case Kind::DebitCreditColumns:
            if (is("FIX"))
                return textValue(t.value);
            if (is("PARA")) {
                const QString key = t.value.trimmed();
                const std::optional<QString> p = glIdParam(key);
                if (!p)
                    return textValue(QString());
                if (key == QLatin1String("DREF"))
                    return textValue(*p + ts(" ") + QString::number(n));
                if (key == QLatin1String("CUR") || key == QLatin1String("REF") || key == QLatin1String("PDATE")
                    || key == QLatin1String("BATCHID"))
                    return textValue(*p);
                return textValue(QString());
            }
            if (is("ACT#"))
                return field("GLCODE");
            if (is("DAMT"))
                return side == QLatin1String("D") ? Value(sheet::CellValue::num(absolute)) : textValue(QString());
            if (is("CAMT"))
                return credit ? Value(sheet::CellValue::num(absolute)) : textValue(QString());
            if (is("GLDES"))
                return field("GLDESC");
            if (is("AMT")) {
                if (credit)
                    return textValue(amount.isNegative() ? ts("-") + absolute.toString(2) : QString());
                return textValue(amount > Money() ? amount.toString(2) : QString());
            }
            break;
        case Kind::PostingLines:
        case Kind::HeadersAndDetails:
            if (is("FIX"))
                return textValue(t.value);
            if (is("ACT#"))
                return field("GLCODE");
            if (is("AMT"))
                return textValue((credit ? ts("-") : QString()) + common::formatMoney(ts("#,##0.00"), absolute));
            if (kind_ == Kind::PostingLines) {
                if (is("DATE"))
                    return textValue(now().date().toString(ts("dd/MM/yyyy")));
                if (is("DNO"))
                    return textValue(glIdParamText("DOCNO"));
                if (is("ACT")) {
                    const QHash<QString, QString>* a = lookups_.account(line.value(ts("GLCODE")).asString());
                    if (!a)
                        return textValue(QString());
                    return textValue(a->value(ts("CONTROL")).trimmed() == QLatin1String("B") ? ts("Bank Account")
                                                                                           : ts("G/L Account"));
                }
                if (is("GLDES")) {
                    const QHash<QString, QString>* a = lookups_.account(line.value(ts("GLCODE")).asString());
                    return textValue(a ? a->value(ts("DESC")) : QString());
                }
            } else {
                if (is("CST"))
                    return field("COST_CENTRE");
                if (is("CSTDE")) {
                    const auto d = lookups_.codeField(ts("CST"), line.value(ts("COST_CENTRE")).asString(), ts("DESC"));
                    return d ? textValue(*d) : Value();
                }
            }
            break;
        case Kind::OrderSheet:
            if (is("FIELD"))
                return field(t.value.trimmed().toLatin1().constData());
            if (is("ACT#"))
                return field("GLCODE");
            if (is("DEP"))
                return field("DEPARTMENT");
            if (is("CST"))
                return field("COST_CENTRE");
            if (is("AMT-"))
                return textValue((credit ? ts("-") : QString()) + absolute.toString(2));
            if (is("JNDT")) {
                const std::optional<QString> p = glIdParam(code);
                return p ? textValue(*p) : Value();
            }
            if (is("CHAR1") || is("CHAR2") || is("EMP_NAME") || is("EMPCODE"))
                return field(code.toLatin1().constData());
            if (is("FIX"))
                return textValue(t.value);
            if (is("DR_CR"))
                return field("DEBIT_CREDIT");
            if (is("GLDES"))
                return field("GLDESC");
            break;
        case Kind::TypedLines:
            if (is("LN"))
                return textValue(QString::number(n));
            if (is("ADDT") || is("FIX") || is("JNDT") || is("CUR") || is("REFD") || is("BKID"))
                return textValue(ts("'") + glIdParam(code).value_or(t.value));
            if (is("ACT#"))
                return field("GLCODE");
            if (is("DEPM")) {
                const auto m = lookups_.codeField(ts("DEP"), line.value(ts("DEPARTMENT")).asString(), ts("MAPCODE"));
                return m ? textValue(ts("'") + *m) : Value();
            }
            if (is("DEP"))
                return field("DEPARTMENT");
            if (is("AMT")) {
                numFormat = ts("#,##0.00");
                return textValue(credit ? ts("(") + absolute.toString(2) + ts(")") : absolute.toString(2));
            }
            if (is("DATE"))
                return textValue(common::MonthNameText(r_.month, true) + QString::number(r_.year % 100).rightJustified(2, QLatin1Char('0'))
                                 + ts(" PAYROLL"));
            break;
        case Kind::TypedWithTotal:
            if (is("LN"))
                return textValue(QString::number(n));
            if (is("ACT#"))
                return field("GLCODE");
            if (is("DEP"))
                return field("DEPARTMENT");
            if (is("AMT") || is("AMT-")) {
                numFormat = ts("#,##0.00");
                if (!credit)
                    return textValue(absolute.toString(2));
                return textValue(is("AMT") ? ts("(") + absolute.toString(2) + ts(")") : ts("-") + absolute.toString(2));
            }
            if (is("FIELD"))
                return field(t.value.trimmed().toLatin1().constData());
            if (is("GLDES"))
                return field("GLDESC");
            if (is("CHAR1") || is("CHAR2")) {
                const auto m = employeeExtra(line.value(ts("EMPCODE")).asString(), code);
                return m ? textValue(*m) : Value();
            }
            if (is("FIX"))
                return textValue(t.value);
            if (is("EMPNO"))
                return field("EMPCODE");
            if (is("EMPNM"))
                return field("CHAR2");
            if (is("FREE"))
                return field("CHAR1");
            if (is("PRO"))
                return field("PROJECT");
            if (is("DIV"))
                return field("DIVISION");
            if (is("LOC"))
                return field("LOCATION");
            if (is("DR_CR"))
                return textValue(credit ? ts("C") : side == QLatin1String("D") ? ts("D") : QString());
            break;
        case Kind::DebitCreditTotals:
            if (is("DDATE"))
                return textValue(ts("'") + line.value(ts("CHAR1")).asString());
            if (is("DESC"))
                return field("DESCR");
            if (is("GLDES"))
                return field("GLDESC");
            if (is("ACT#"))
                return field("GLCODE");
            if (is("FIX"))
                return textValue(t.value);
            if (is("D_AMT") || is("C_AMT")) {
                numFormat = ts("#,##0.00");
                return textValue(line.value(ts(is("D_AMT") ? "DEBIT" : "CREDIT")).asMoney().toString(2));
            }
            break;
        }
        return textValue(ts("ERRR"));
    }

    // CHAR1 or CHAR2 of the employee's EMPMISC row; nullopt without it.
    std::optional<QString> employeeExtra(const QString& emp, const QString& column)
    {
        const QString key = emp + QLatin1Char('|') + column;
        if (!extras_.contains(key)) {
            db::Query q(db_, ts("SELECT CHAR1, CHAR2 FROM EMPMISC WHERE EMP_NO = :E"));
            q.bind(ts("E"), emp);
            q.open();
            extras_.insert(emp + ts("|CHAR1"), q.eof() ? std::nullopt : std::optional<QString>(q.value(0).asString()));
            extras_.insert(emp + ts("|CHAR2"), q.eof() ? std::nullopt : std::optional<QString>(q.value(1).asString()));
        }
        return extras_.value(key);
    }

    QDateTime now() const { return r_.now.isValid() ? r_.now : QDateTime::currentDateTime(); }

    db::Database& db_;
    const JournalExportRequest& r_;
    Kind kind_;
    Layout layout_;
    ExportLookups lookups_;
    sheet::Workbook book_;
    QHash<QString, std::optional<QString>> params_;
    QHash<QString, std::optional<QString>> extras_;
};

} // namespace customer_template_sheets

bool WriteCustomerTemplateSheet(db::Database& db, const JournalExportRequest& r, CustomerTemplateSheet kind,
                                ui::Prompt& prompt, ui::Progress& progress)
{
    customer_template_sheets::TemplateSheetWriter w(db, r, kind);
    return w.write(prompt, progress);
}

} // namespace velto::journal
