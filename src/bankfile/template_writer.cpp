#include "bankfile/template_writer.h"
#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_run_steps.h"
#include "bankfile/bank_template.h"
#include "bankfile/bank_text.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

namespace velto::bankfile {

namespace {
QString twQuoted(const QString& t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}
const QLatin1String kLineEnd("\r\n");
void twBlanks(QString& line, int w)
{
    if (w > 0)
        line.resize(line.size() + w, QLatin1Char(' '));
}
// The workbook cell of a field: a fixed row holds its own text and a
// blank row nothing; the field codes' fallback (the code itself padded
// with "~") would put "FIX~~~" into the bank's sheet.
template <class Fields>
QString twSheetValue(Fields& fields, const TemplateField& f, const PaymentRow* row)
{
    if (f.formulaCode == QLatin1String("FIX"))
        return f.value;
    if (f.formulaCode == QLatin1String("SPC"))
        return QString();
    return fields.value(f, row);
}

} // namespace

BankOutput::BankOutput(const QString& path, DiskRoom* room)
    : path_(path), file_(std::make_unique<SafeFile>(path, room))
{
    buffer_.reserve(kBufferSize + 4096);
}

BankOutput::~BankOutput() = default;

void BankOutput::write(const QString& text)
{
    const qsizetype from = buffer_.size();
    appendWindows1252(text, buffer_);
    if (keep_)
        copy_.append(buffer_.constData() + from, buffer_.size() - from);
    if (buffer_.size() >= kBufferSize)
        writeBuffer();
}

void BankOutput::writeAscii(QLatin1String text)
{
    if (keep_)
        copy_.append(text.data(), text.size());
    buffer_.append(text.data(), text.size());
    if (buffer_.size() >= kBufferSize)
        writeBuffer();
}

void BankOutput::writeRaw(const QByteArray& bytes)
{
    if (keep_)
        copy_ += bytes;
    buffer_ += bytes;
    if (buffer_.size() >= kBufferSize)
        writeBuffer();
}

void BankOutput::writeBuffer()
{
    if (buffer_.isEmpty())
        return;
    file_->write(buffer_);
    buffer_.resize(0);   // keeps its room for the next lines
}

void BankOutput::flush()
{
    writeBuffer();
}

void BankOutput::commit()
{
    writeBuffer();
    file_->commit();
    file_.reset();
}

TemplateWriter::TemplateWriter(db::Database& db, const BankTemplate& tmpl, BankFieldEvaluator& fields,
                               PaymentSource& source, BankRunState& state, const BankExportParams& params,
                               ui::Progress& progress, ui::Prompt& prompt)
    : db_(db), t_(tmpl), fields_(fields), src_(source), st_(state), p_(params), progress_(progress), prompt_(prompt),
      fmt_(params.formatCode), format_(FormatOf(params)), records_(tmpl, format_), detail_(detailRules(format_)),
      detailFields_(records_.of(QLatin1Char('D')))
{
}

const PaymentRow* TemplateWriter::headerRow() const
{
    if (src_.size() == 0)
        return nullptr;
    // Before the details the source stands on its first row, after them on its last.
    return detailsDone_ ? &src_.row(src_.size() - 1) : &src_.row(0);
}

QString TemplateWriter::checkedValue(const TemplateField& f, const PaymentRow* row)
{
    const QString v = fields_.value(f, row);
    // The constant of a template row is the layout's own text, not a value.
    if (f.formulaCode == QLatin1String("FX1"))
        return v;
    QStringView body = v;
    QStringView delimiter;
    if (format_.has(BankFieldRule::TrimmedDelimitedValues)) {
        delimiter = f.delimiter;
    } else if (format_.has(BankFieldRule::TrimsWithTrailingComma)) {
        // Its values come with the comma that ends them.
        delimiter = u",";
        if (body.endsWith(QLatin1Char(',')))
            body.chop(1);
    }
    const QString fault = TextValueFault(body, delimiter);
    if (!fault.isEmpty())
        throw BankValueError(QStringLiteral("Employee# %1 field %2 (%3): ")
                                 .arg(row ? row->empNo : QStringLiteral("-"), f.fieldType, f.formulaCode)
                             + fault);
    return v;
}

QString TemplateWriter::fieldValue(const TemplateField& f, const PaymentRow* row)
{
    const QString v = checkedValue(f, row);
    if (sheet_)
        sheet_->writeCell(v);
    return v;
}

void TemplateWriter::writeLine(const QString& line, bool lineEnd, bool toSecond)
{
    if (out_) {
        out_->write(line);
        if (lineEnd)
            out_->writeAscii(kLineEnd);
    }
    if (toSecond && second_) {
        second_->write(line);
        second_->flush();
    }
}

void TemplateWriter::writeHeader()
{
    QString line;
    const PaymentRow* row = headerRow();
    for (const TemplateField* f : records_.of(QLatin1Char('H'))) {
        const int w = f->width();
        const QString& D = f->delimiter;
        const QString& V = f->value;
        if (f->formulaCode == QLatin1String("SPC")) {
            line += blanks(w);
            if (format_.has(BankFieldRule::QuotedDelimitedRecords))
                line += D.trimmed();
            if (sheet_)
                sheet_->writeCell(twSheetValue(fields_, *f, row));
        } else if (f->formulaCode == QLatin1String("FIX")) {
            if (format_.has(BankFieldRule::FieldFormatColumns) && !D.isEmpty())
                line += V + D;
            else if (V.size() > w)
                line += format_.has(BankFieldRule::QuotedConstants) ? twQuoted(cutText(V, w).trimmed()) + D : cutText(V, w) + D;
            else if (format_.has(BankFieldRule::QuotedConstants))
                line += twQuoted(padRight(V, w)) + D;
            else if (format_.has(BankFieldRule::HeaderConstantsTrimmed))
                line += V.trimmed() + D;
            else
                line += padRight(V, w);
            if (format_.has(BankFieldRule::ConstantsJoinDelimiter) && !D.isEmpty())
                line = line.trimmed() + D;
            if (sheet_)
                sheet_->writeCell(twSheetValue(fields_, *f, row));
        } else {
            const QString v = fieldValue(*f, row);
            if (format_.has(BankFieldRule::QuotedDelimitedRecords))
                line += twQuoted(v) + D;
            else if (format_.has(BankFieldRule::TrimmedDelimitedValues))
                line += v.trimmed() + D;
            else
                line += v;
        }
    }
    if (sheet_)
        sheet_->newRow();
    if (!line.isEmpty())
        writeLine(line, true, true);
}

QString TemplateWriter::writeRecord(QChar letter)
{
    QString line;
    const PaymentRow* row = headerRow();
    for (const TemplateField* f : records_.of(letter)) {
        const int w = f->width();
        const QString& D = f->delimiter;
        const QString& V = f->value;
        if (f->formulaCode == QLatin1String("SPC")) {
            line += format_.has(BankFieldRule::QuotedDelimitedRecords) ? D.trimmed() : blanks(w);
        } else if (f->formulaCode == QLatin1String("FIX")) {
            line += format_.has(BankFieldRule::QuotedConstants) ? twQuoted(V.trimmed()) + D : padRight(V, w);
            if (format_.has(BankFieldRule::ExtraRecordConstantsJoinDelimiter) && !D.isEmpty())
                line = line.trimmed() + D;
        } else {
            const QString v = checkedValue(*f, row);
            line += format_.has(BankFieldRule::QuotedDelimitedRecords) ? twQuoted(v) + D : v;
        }
    }
    if (!line.trimmed().isEmpty() && !format_.has(BankFieldRule::RecordAJoinsDetails))
        writeLine(line, true, false);
    return line;
}

TemplateWriter::DetailRules TemplateWriter::detailRules(const BankFormat& format)
{
    DetailRules d;
    d.spcDelimiter = format.has(BankFieldRule::BlanksFollowedByDelimiter);
    d.fieldColumns = format.has(BankFieldRule::FieldFormatColumns);
    d.quoted = format.has(BankFieldRule::QuotedConstants);
    d.trimShort = format.has(BankFieldRule::DetailShortConstantsTrimmed);
    d.trimLong = format.has(BankFieldRule::DetailLongConstantsTrimmed);
    d.trimLine = format.has(BankFieldRule::DetailConstantsTrimLine);
    d.trimLineLong = format.has(BankFieldRule::DetailLongConstantsTrimLine);
    d.amewt = format.has(BankFieldRule::QuotedDelimitedRecords);
    d.bbl = format.has(BankFieldRule::TrimmedDelimitedValues);
    return d;
}

void TemplateWriter::buildDetailLine(const PaymentRow& row, QString& line)
{
    line.resize(0);   // keeps the room of the last line
    const DetailRules& d = detail_;
    for (const TemplateField* f : detailFields_) {
        const int w = f->width();
        const QString& D = f->delimiter;
        const QString& V = f->value;
        if (f->formulaCode == QLatin1String("SPC")) {
            twBlanks(line, w);
            if (d.spcDelimiter)
                line += D.trimmed();
            if (sheet_)
                sheet_->writeCell(twSheetValue(fields_, *f, &row));
        } else if (f->formulaCode == QLatin1String("FIX")) {
            const bool delimited = d.fieldColumns && !D.isEmpty();
            if (delimited) {
                line += V + D;
            } else if (V.size() < w) {
                if (d.quoted)
                    line += twQuoted(V.trimmed()) + D;
                else if (d.trimShort)
                    line += V.trimmed() + D;
                else {
                    line += V;
                    twBlanks(line, w - int(V.size()));
                }
            } else {
                if (d.quoted)
                    line += twQuoted(cutText(V, w)) + D;
                else if (d.trimLong)
                    line += V.trimmed() + D;
                else
                    line += QStringView(V).left(qMax(w, 0));
            }
            if (!delimited && (d.trimLine || (V.size() >= w && d.trimLineLong)))
                line = line.trimmed() + D.trimmed();
            if (sheet_)
                sheet_->writeCell(twSheetValue(fields_, *f, &row));
        } else {
            const QString v = fieldValue(*f, &row);
            if (d.amewt)
                line += twQuoted(v) + D;
            else if (d.bbl)
                line += v.trimmed() + D;
            else
                line += v;
        }
    }
}

QString TemplateWriter::buildDetailLine(const PaymentRow& row)
{
    QString line;
    buildDetailLine(row, line);
    return line;
}

void TemplateWriter::warnTerminated(const PaymentRow& row)
{
    if (row.payGroup.isEmpty() || !row.lastPaymentDate.isValid() || row.nettWage.isZero())
        return;
    db::Query q(db_, QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
    q.bind(QStringLiteral("G"), row.payGroup).bind(QStringLiteral("P"), p_.period);
    q.open();
    if (q.eof())
        return;
    if (q.date(QStringLiteral("START_DATE")) > row.lastPaymentDate)
        prompt_.warning(QStringLiteral("Warning !,System found Employee : ") + row.empCode + QStringLiteral(" Terminated ")
                        + row.lastPaymentDate.toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral("\n\rPlease check this employee to avoid mistake !"));
}

bool TemplateWriter::writeDetails()
{
    const int n = src_.size();
    progress_.start(n, QStringLiteral("Exporting Bank format in progress!"));
    bool cancelled = false;
    const bool joinsRecordA = format_.has(BankFieldRule::RecordAJoinsDetails);
    const bool lastWithoutEnd = format_.has(BankFieldRule::LastLineWithoutEnd);
    const bool twoLines = (format_.has(BankFieldRule::RecordPForProductYes) && p_.productText == QLatin1String("YES")) || format_.has(BankFieldRule::RecordPAfterEachDetail);
    for (int i = 0; i < n; ++i) {
        if (!progress_.step()) {
            cancelled = true;
            break;
        }
        const PaymentRow& row = src_.row(i);
        if (src_.isSkipped(row))
            continue;
        currentEmployee_ = row.empNo;
        ++st_.detailCount;
        QString& line = line_;
        buildDetailLine(row, line);
        if (sheet_)
            sheet_->newRow();
        if (joinsRecordA)
            line += writeRecord(QLatin1Char('A'));
        const bool end = !(lastWithoutEnd && st_.detailCount >= n);
        writeLine(line, end, true);
        if (lastWithoutEnd && out_)
            out_->flush();
        ++st_.lineCounter;
        warnTerminated(row);
        if (twoLines)
            writeRecord(QLatin1Char('P'));
        else if (format_.has(BankFieldRule::RecordsPQRAfterEachDetail)) {
            writeRecord(QLatin1Char('P'));
            writeRecord(QLatin1Char('Q'));
            writeRecord(QLatin1Char('R'));
        }
    }
    progress_.end();
    detailsDone_ = true;
    return !cancelled;
}

bool TemplateWriter::writeFooter(QChar letter)
{
    QString line;
    const PaymentRow* row = headerRow();
    const auto rows = records_.of(letter);
    progress_.start(int(rows.size()), QStringLiteral("Exporting Footer section in progress!"));
    bool cancelled = false;
    for (const TemplateField* f : rows) {
        if (!progress_.step()) {
            cancelled = true;
            break;
        }
        const int w = f->width();
        const QString& D = f->delimiter;
        const QString& V = f->value;
        if (f->formulaCode == QLatin1String("SPC")) {
            line += blanks(w);
            if (format_.has(BankFieldRule::QuotedDelimitedRecords))
                line = line.trimmed() + D.trimmed();
        } else if (f->formulaCode == QLatin1String("FIX")) {
            if (format_.has(BankFieldRule::FieldFormatColumns) && !D.isEmpty()) {
                line += V + D;
            } else if (V.size() < w) {
                if (format_.has(BankFieldRule::FooterConstantsDelimited))
                    line += V + D;
                else if (format_.has(BankFieldRule::QuotedConstants))
                    line += twQuoted(V.trimmed()) + D;
                else if (format_.has(BankFieldRule::ConstantsJoinDelimiter))
                    line = line.trimmed() + V + D.trimmed();
                else
                    line += padRight(V, w);
            } else {
                if (format_.has(BankFieldRule::FooterLongConstantsJoined))
                    line = line.trimmed() + V + D.trimmed();
                else if (format_.has(BankFieldRule::QuotedDelimitedRecords))
                    line += twQuoted(cutText(V, w)) + D;
                else if (format_.has(BankFieldRule::FooterConstantsDelimited))
                    line += cutText(V, w) + D;
                else
                    line += cutText(V, w);
            }
        } else {
            const QString v = checkedValue(*f, row);
            if (format_.has(BankFieldRule::QuotedDelimitedRecords))
                line += twQuoted(v) + D;
            else if (format_.has(BankFieldRule::TrimmedDelimitedValues))
                line += v.trimmed() + D;
            else
                line += v;
        }
        if (sheet_) {
            sheet_->writeCell(twSheetValue(fields_, *f, row));
            sheet_->newRow();
        }
    }
    progress_.end();
    if (!rows.isEmpty() && !cancelled)
        writeLine(line, true, true);
    return !cancelled;
}

} // namespace velto::bankfile
