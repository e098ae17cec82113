#include "reports/udr/text_layout.h"

#include "reports/udr/payroll_columns.h"
#include "common/values/date_routines.h"
#include "platform/money.h"
#include "platform/report/csv_cell.h"

namespace velto::reports::udr {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }
QString blanks(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }
QString padRight(const QString& s, int w) { return s.size() >= w ? s : s + blanks(w - int(s.size())); }
QString padLeft(const QString& s, int w) { return s.size() >= w ? s : blanks(w - int(s.size())) + s; }
const QString EmptyDate = QStringLiteral("  /  /    ");

class Writer {
public:
    Writer(const TextLayoutInput& in, const WorkRows& rows, bool exportPass)
        : in_(in), o_(in.options), rows_(rows), export_(exportPass), cols_(in.columns)
    {
        const int k = o_.sortKey;
        levels_ = (k == 12 || k == 14 || k == 15) ? 2 : (k >= 3 && k <= 11) || k == 13 ? 1 : 0;
        const QString g1 = k <= 12 ? S("field1") : S("field4");
        const QString g2 = k == 12 ? S("field2") : S("field5");
        g1_ = rows.indexOf(g1);
        g2_ = levels_ == 2 ? rows.indexOf(g2) : -1;
        g1Name_ = g1;
        g2Name_ = levels_ == 2 ? g2 : QString();
        for (const ReportColumn& c : cols_) at_.push_back(rows.indexOf(c.field2));
        const size_t n = size_t(cols_.size());
        grand_.assign(n, Money());
        first_.assign(n, Money());
        second_.assign(n, Money());
    }

    QStringList run()
    {
        const bool summaryNoGroup = !o_.detailed && !o_.groupedBySubtotal;
        const int key = o_.sortKey;
        counter_ = 1;
        page_ = 1;
        pageHeading();
        if (!rows_.rows.empty()) {
            cur1_ = groupValue(rows_.rows.front(), g1_);
            cur2_ = groupValue(rows_.rows.front(), g2_);
        }
        if (!summaryNoGroup && key > 2 && o_.groupedBySubtotal) openHeading();
        for (const auto& row : rows_.rows) {
            if (!(!o_.groupedBySubtotal && o_.detailed) && levels_ > 0) {
                const QString v1 = groupValue(row, g1_), v2 = groupValue(row, g2_);
                if (levels_ == 2 && v1 != cur1_) {
                    prev1_ = cur1_; prev2_ = cur2_;
                    cur1_ = v1; cur2_ = v2;
                    closeGroup(second_, false, true, true);
                    label_ = S("S");
                    if (summaryNoGroup) dashRow();
                    closeGroup(first_, true, false, false);
                    if (summaryNoGroup) writeLine(S(" "));
                } else if (levels_ == 2 && v2 != cur2_) {
                    prev1_ = cur1_; prev2_ = cur2_;
                    cur1_ = v1; cur2_ = v2;
                    closeGroup(second_, true, true, false);
                } else if (levels_ == 1 && v1 != cur1_) {
                    prev1_ = cur1_; prev2_ = cur2_;
                    cur1_ = v1; cur2_ = v2;
                    closeGroup(first_, true, false, false);
                }
            }
            detailLine(row);
            ++inGroup_;
            ++inFirst_;
            ++printed_;
        }
        prev1_ = cur1_;
        prev2_ = cur2_;
        const bool twoLevelKey = key == 12 || key == 14 || key == 15;
        if (!twoLevelKey || !o_.groupedBySubtotal) {
            if (summaryNoGroup) {
                if (key != 13) closeGroup(second_, false, true, false);
                label_ = S("S");
                dashRow();
                closeGroup(first_, false, false, false);
            }
        } else {
            if (o_.detailed) dashRow();
            totalLine(second_);
            writeLine(S("NUMBER OF EMPLOYEES IN GROUP = ") + QString::number(inGroup_));
            writeLine(QString());
        }
        if (o_.groupedBySubtotal) {
            if (o_.detailed) {
                if (key <= 2) label_ = S("G");
                if (!twoLevelKey) dashRow();
            } else {
                dashRow();
            }
            if (!twoLevelKey) {
                totalLine(first_);
                writeLine(QString());
            } else {
                if (o_.detailed) dashRow();
                label_ = S("S");
                totalLine(first_);
                writeLine(QString());
            }
            if (key > 2)
                writeLine(S("NUMBER OF EMPLOYEES IN ") + prev1_ + S(" GROUP = ") + QString::number(inFirst_));
            else
                writeLine(S("NUMBER OF EMPLOYEES IN GROUP = ") + QString::number(inGroup_));
            writeLine(QString());
            writeLine(QString());
        }
        if (key > 2) {
            prev1_.clear();
            prev2_.clear();
            label_ = S("G");
            dashRow();
            totalLine(grand_);
            repeatRow(QLatin1Char('='));
            writeLine(QString());
            writeLine(S("TOTAL NUMBER OF EMPLOYEES PRINTED = ") + QString::number(printed_));
            writeLine(S("TOTAL GROUPS PRINTED  = ") + QString::number(groupsPrinted_));
            writeLine(QString());
        }
        return out_;
    }

private:
    bool inRange(int page) const
    {
        if (o_.pageFrom <= 0 && o_.pageTo <= 0) return true;
        return page >= o_.pageFrom && (o_.pageTo <= 0 || page <= o_.pageTo);
    }

    void writeLine(const QString& text)
    {
        ++counter_;
        if (inRange(page_)) out_ << text;
        if (counter_ < TextLinesPerPage - 10) return;
        counter_ = 1;
        if (o_.file && inRange(page_)) out_ << S("*");
        ++page_;
        pageHeading();
    }

    static QString quoted(const QString& content) { return report::csvCell(content, true) + QLatin1Char(','); }

    QString textCell(const QString& value, int width) const
    {
        if (width <= 0) return QString();
        QString c = value.trimmed() == QLatin1String(",") ? blanks(int(value.size())) : value.left(width);
        c = padRight(c + QLatin1Char(' '), width + 1);
        return export_ ? quoted(c) : c;
    }

    QString repeatCell(QChar ch, int width) const
    {
        if (width <= 0) return QString();
        const QString c = QString(width, ch) + QLatin1Char(' ');
        return export_ ? quoted(c) : c;
    }

    QString numberCell(Money v, const ReportColumn& c) const
    {
        if (c.width2 <= 0) return QString();
        if (o_.negativeAsPositive) v = v.abs();
        const QString t = padLeft(v.toString(c.fixAllw == QLatin1String("R") ? 4 : 2), c.width2) + QLatin1Char(' ');
        return export_ ? t + S(" ,") : t;
    }

    static QString dateText(const db::Value& v)
    {
        const QDate d = v.asDate();
        return d.isValid() && d != QDate(1899, 12, 30) ? d.toString(S("dd/MM/yyyy")) : EmptyDate;
    }

    QString groupValue(const std::vector<db::Value>& row, int index) const
    {
        if (index < 0) return QString();
        const db::Value& v = row[size_t(index)];
        if (v.kind() == db::Value::Kind::Date) return dateText(v);
        return v.asString();
    }

    void pageHeading()
    {
        if (page_ > 1 && o_.firstPageHeaderOnly) return;
        if (export_ && o_.excludeHeadingInExport) return;
        const QString q = export_ ? S("\"") : QString();
        const QString cpf = in_.cpfReference.trimmed().isEmpty() ? S("  ") : S("  CPF Ref#(") + in_.cpfReference + S(") ");
        writeLine(q + padRight((export_ ? report::csvFormulaSafe(in_.companyName) : in_.companyName) + cpf + in_.printedAt.toString(S("dd/MM/yyyy HH:mm:ss")), 70) + S(" PAGE : ") +
                  QString::number(page_));
        writeLine(QString());
        const int month = in_.loginPeriod.mid(4, 2).toInt();
        writeLine(q + S("CUSTOM REPORT : REPORT FOR THE MONTH OF ") + common::MonthName(month).toUpper() + S(" Period : ") +
                  in_.loginPeriod + S(" Cycle : ") + o_.payPeriod.cycleText());
        writeLine(q + S("REPORT TITLE  : ") + in_.header.title + S(" REPORT"));
        writeLine(q + (o_.queryCode.trimmed().isEmpty() ? S("QUERY         : ALL ") : S("QUERY         : ") + o_.queryCode));
        writeLine(QString());
        if (in_.header.financial()) {
            QString line;
            for (const ReportColumn& c : cols_) {
                const QString f = QString::number(c.fromPeriod), t = QString::number(c.toPeriod);
                const QString text = c.fromPeriod > 100000
                                         ? f.mid(2, 2) + QLatin1Char('/') + f.mid(4, 2) +
                                               (c.toPeriod > 100000 ? QLatin1Char('-') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4, 2) : QString())
                                         : S(" ");
                line += textCell(text, c.width2);
            }
            writeLine(line);
        }
        QString heading;
        for (const ReportColumn& c : cols_) heading += textCell(c.heading, c.width2);
        writeLine(heading);
        dashRow();
    }

    void repeatRow(QChar ch)
    {
        QString line;
        for (const ReportColumn& c : cols_) line += repeatCell(ch, c.width2);
        writeLine(line);
    }
    void dashRow() { repeatRow(QLatin1Char('-')); }

    void detailLine(const std::vector<db::Value>& row)
    {
        QString line;
        for (int i = 0; i < cols_.size(); ++i) {
            const ReportColumn& c = cols_[i];
            const db::Value v = at_[size_t(i)] >= 0 ? row[size_t(at_[size_t(i)])] : db::Value();
            if (c.type1 == QLatin1String("N")) {
                Money m = AmountOf(v);
                if (o_.negativeAsPositive) m = m.abs();
                grand_[size_t(i)] += m;
                first_[size_t(i)] += m;
                second_[size_t(i)] += m;
                line += numberCell(m, c);
            } else if (IsRateFormulaField(c.field)) {
                line += textCell(in_.rateFormulaNames.value(v.asString().trimmed()), c.width2);
            } else if (c.type1 == QLatin1String("D")) {
                line += textCell(dateText(v), c.width2);
            } else {
                line += textCell(v.asString(), c.width2);
            }
        }
        if (o_.detailed) writeLine(line);
    }

    void totalLine(std::vector<Money>& totals)
    {
        const bool summaryNoGroup = !o_.detailed && !o_.groupedBySubtotal;
        QString line;
        for (int i = 0; i < cols_.size(); ++i) {
            const ReportColumn& c = cols_[i];
            if (i == 0) {
                const QString label = label_ == QLatin1String("G") ? S("GRAND TOTAL")
                                      : label_ == QLatin1String("S") ? S("SUB TOTAL") : QString();
                line += label.isEmpty() ? blanks(c.width2 + 1)
                                        : padRight(label.left(c.width2) + (export_ ? S(", ") : S(" ")), c.width2 + 1);
                continue;
            }
            if (c.width2 <= 0) continue;
            if (c.type1 == QLatin1String("N")) {
                line += padLeft(totals[size_t(i)].toString(2), c.width2) + QLatin1Char(' ') + (export_ ? S("  ,") : QString());
            } else if (summaryNoGroup && c.field2.toLower() == g1Name_) {
                line += padRight(prev1_, c.width2 + 1);
            } else if (summaryNoGroup && !g2Name_.isEmpty() && c.field2.toLower() == g2Name_ && label_ != QLatin1String("S")) {
                line += padRight(prev2_, c.width2 + 1);
            } else {
                line += export_ ? quoted(blanks(c.width2 + 1)) : blanks(c.width2 + 1);
            }
        }
        writeLine(line);
        label_.clear();
    }

    // Closes the current group with the totals of its level.
    void closeGroup(std::vector<Money>& totals, bool openNext, bool secondLevel, bool partOfFirstChange)
    {
        const bool summaryNoGroup = !o_.detailed && !o_.groupedBySubtotal;
        ++groupsPrinted_;
        if (summaryNoGroup) {
            totalLine(totals);
            std::fill(totals.begin(), totals.end(), Money());
            if (o_.sortKey <= 12) firstLevelCounts();
        } else {
            dashRow();
            totalLine(totals);
            std::fill(totals.begin(), totals.end(), Money());
            if (secondLevel) {
                writeLine(QString());
                writeLine(S("NUMBER OF EMPLOYEES IN GROUP = ") + QString::number(inGroup_));
                writeLine(QString());
                inGroup_ = 0;
            } else {
                firstLevelCounts();
            }
        }
        const bool fewLeft = TextLinesPerPage - 10 - counter_ < 10;
        if ((!partOfFirstChange || fewLeft) && o_.newPageAfterGroup && !export_) {
            counter_ = 1;
            ++page_;
            pageHeading();
        }
        if (openNext && !summaryNoGroup) openHeading();
    }

    void firstLevelCounts()
    {
        writeLine(QString());
        writeLine(S("NUMBER OF EMPLOYEES IN ") + prev1_ + S(" GROUP = ") + QString::number(inFirst_));
        writeLine(QString());
        inFirst_ = 0;
        inGroup_ = 0;
    }

    void openHeading()
    {
        writeLine(QString());
        const QString line = levels_ == 2 ? S("GROUP : ") + cur1_ + S(" & : ") + cur2_ : S(" GROUP : ") + cur1_;
        writeLine(line);
        writeLine(QString(line.size(), QLatin1Char('-')));
        inGroup_ = 0;
    }

    const TextLayoutInput& in_;
    const UdrRunOptions& o_;
    const WorkRows& rows_;
    const bool export_;
    const QList<ReportColumn>& cols_;
    std::vector<int> at_;
    int levels_ = 0;
    int g1_ = -1, g2_ = -1;
    QString g1Name_, g2Name_;
    std::vector<Money> grand_, first_, second_;
    QString cur1_, cur2_, prev1_, prev2_;
    int inGroup_ = 0, inFirst_ = 0, printed_ = 0, groupsPrinted_ = 1;
    QString label_;
    int counter_ = 1, page_ = 1;
    QStringList out_;
};

} // namespace

bool IsRateFormulaField(const QString& field)
{
    const QString f = field.trimmed();
    return f == QLatin1String("DAYRATE_FMLR_CODE") || f == QLatin1String("NPLRATE_FMLR_CODE");
}

QStringList WriteCustomReport(const TextLayoutInput& in, const WorkRows& rows, bool exportPass)
{
    return Writer(in, rows, exportPass).run();
}

} // namespace velto::reports::udr
