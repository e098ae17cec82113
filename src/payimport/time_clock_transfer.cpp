#include "payimport/time_clock_transfer.h"

#include "common/values/import_bounds.h"
#include "common/values/rounding.h"
#include "payrules/time_clock_line.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "payimport/time_clock_import.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scripted_prompt.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <optional>

namespace velto::payrun {

namespace {

const QString kNotAvailable =
    QStringLiteral("The time-clock file cannot be processed: the time-clock import is not available.");

using LayoutField = TimeClockLayoutField;

// The quantity a layout field carries, by the table and code it aims at:
// days of a month, hours of a month, or an amount.
common::ImportQuantity quantityOf(const LayoutField& f)
{
    if (f.code == QLatin1String("PAYDAY"))
        return common::ImportQuantity::PayDays;
    if (f.table == QLatin1String("P_DTRXOT") || f.table == QLatin1String("P_DTRXSF") || f.table == QLatin1String("P_DTRXNH"))
        return common::ImportQuantity::Hours;
    if (f.table == QLatin1String("P_DTRXND") || f.table == QLatin1String("P_DTRXAS") || f.table == QLatin1String("P_DTRXRD"))
        return common::ImportQuantity::PayDays;
    if (f.table == QLatin1String("P_DTRXAW") && (f.code.startsWith(QLatin1Char('&')) || f.code.startsWith(QLatin1Char('%'))))
        return common::ImportQuantity::Hours;
    return common::ImportQuantity::Amount;
}

// Every value of a loaded line within its bounds before the file is taken
// (the days of the longest month: the load knows no period); a text that
// is no number is left to the run, which reports it.
void checkLineQuantities(const std::vector<LayoutField>& layout, const QString& line, int lineNo, const QString& empCode)
{
    QList<int> widths;
    for (const LayoutField& f : layout)
        widths << f.width;
    const QStringList fields = payrules::CutTimeClockLine(line, widths);
    for (size_t i = 0; i < layout.size(); ++i) {
        const LayoutField& f = layout[i];
        const QString text = fields.value(qsizetype(i)).trimmed();
        if (f.width < 1 || text.isEmpty() || f.code == QLatin1String("DUMMY") || f.code == QLatin1String("EMPCODE")
            || f.code == QLatin1String("DUMM~"))
            continue;
        Money value;
        try {
            value = payrules::TimeClockFieldValue(text);
        } catch (const Error&) {
            continue;
        }
        common::CheckImportQuantity(quantityOf(f), value.toString(2), lineNo, empCode);
    }
}

} // namespace

TimeClockTransfer::TimeClockTransfer(db::Database& db, const QString& userId, const common::CustomerProfile& customer,
                                     ui::Prompt& prompt)
    : db_(db), userId_(userId), customer_(customer), prompt_(prompt)
{
}

common::MenuRight TimeClockImportRight()
{
    return common::MenuRight::access(QStringLiteral("TimeClkInterface1"));
}

int AddShippedTimeClockFields(db::Database& db)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TCLKDTL WHERE CATEGORY = 'HD'")).asInt() > 0)
        return 0;
    struct Field {
        const char *code, *desc;
        int width;
    };
    static const Field fields[] = {{"EMPCODE", "Employee Code", 12},
                                   {"PAYDAY", "Pay Days", 8},
                                   {"ANLV_CUR", "Annual Leave Taken", 8},
                                   {"SICKLV_CUR", "Sick Leave Taken", 8}};
    db::Transaction t(db);
    db::Query add(db, QStringLiteral("INSERT INTO TCLKDTL (CATEGORY, [TABLE], ALLOW_DED_CODE, [TYPE], [DESC], WIDTH, [VALUE]) "
                                     "VALUES ('HD', 'P_HTRX', :C, '', :D, :W, '')"));
    for (const Field& f : fields) {
        add.bind(QStringLiteral("C"), QLatin1String(f.code)).bind(QStringLiteral("D"), QLatin1String(f.desc));
        add.bind(QStringLiteral("W"), f.width);
        add.exec();
    }
    t.commit();
    return int(std::size(fields));
}

QStringList TimeClockTransfer::LoadTimeClockFile(const QString& fileName)
{
    common::RequireRight(db_, {userId_, {}, {}}, TimeClockImportRight());
    const std::vector<LayoutField> layout = ReadTimeClockLayout(db_, Variants::of(customer_));
    if (layout.empty())
        throw Error(QStringLiteral("The time-clock layout (TCLKDTL) has no fields."));
    const int codeWidth = qMax(0, layout.front().width);
    db::Query::run(db_, QStringLiteral("DELETE FROM MEMO WHERE USERID=:U"), {{QStringLiteral("U"), userId_}});

    QFile file(fileName.trimmed());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName.trimmed(), file.errorString()));
    QTextStream in(&file);
    db::Query add(db_, QStringLiteral("INSERT INTO MEMO (USERID, EMPCODE, MEMO) VALUES (:U, :E, :M)"));
    int lineNo = 0;
    int read = 0;
    try {
        while (!in.atEnd()) {
            QString line = in.readLine();
            ++lineNo;
            common::CheckImportText(line, lineNo);
            if (line.isEmpty())
                continue;
            ++read;
            try {
                if (line.contains(QLatin1Char(',')))
                    line = payrules::ConvertTimeClockCsvLine(line);
                checkLineQuantities(layout, line, lineNo, line.left(codeWidth).trimmed());
                add.bind(QStringLiteral("U"), userId_).bind(QStringLiteral("E"), line.left(codeWidth).trimmed().left(12));
                add.bind(QStringLiteral("M"), line);
                add.exec();
            } catch (const common::ImportLineError&) {
                throw;
            } catch (const Error& e) {
                prompt_.error(e.message() + QStringLiteral(" Empcode : ") + line.left(codeWidth));
                break;
            }
        }
    } catch (const common::ImportLineError&) {
        // Nothing of the file is run.
        db::Query::run(db_, QStringLiteral("DELETE FROM MEMO WHERE USERID=:U"), {{QStringLiteral("U"), userId_}});
        throw;
    }
    file.close();

    // The code of each line, or the employee of its batch number.
    struct Row {
        qint64 rid;
        QString code;
    };
    std::vector<Row> rows;
    {
        db::Query q(db_, QStringLiteral("SELECT RID, MEMO FROM MEMO WHERE USERID=:U ORDER BY RID"));
        q.bind(QStringLiteral("U"), userId_);
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("MEMO")).left(codeWidth).trimmed()});
    }
    const bool byBatch = Variants::of(customer_).timeClockByBatch;
    db::Query batch(db_, QStringLiteral("SELECT EMP_NO FROM EMPLOYEE WHERE UPPER(BATCH_NO)=UPPER(:B) ORDER BY EMP_NO"));
    db::Query write(db_, QStringLiteral("UPDATE MEMO SET EMPCODE=:E WHERE RID=:RID"));
    for (Row& r : rows) {
        if (byBatch) {
            batch.bind(QStringLiteral("B"), r.code);
            batch.open();
            if (batch.eof())
                throw Error(QStringLiteral("Unable to locate Batch No :") + r.code);
            r.code = batch.text(QStringLiteral("EMP_NO"));
            batch.close();
        }
        write.bind(QStringLiteral("E"), r.code.left(12)).bind(QStringLiteral("RID"), r.rid);
        write.exec();
    }

    QStringList codes;
    db::Query q(db_, QStringLiteral("SELECT EMPCODE FROM MEMO WHERE USERID=:U ORDER BY EMPCODE, RID"));
    q.bind(QStringLiteral("U"), userId_);
    for (q.open(); !q.eof(); q.next())
        codes << q.text(QStringLiteral("EMPCODE"));
    q.close();
    // A file of another delimiter or layout names nobody: the user is told
    // rather than the run going on without it.
    TimeClockFileCount count;
    count.read = read;
    count.imported = int(db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM MEMO M WHERE M.USERID=:U AND EXISTS "
                                                               "(SELECT 1 FROM EMPLOYEE E WHERE E.EMP_NO=M.EMPCODE)"),
                                           {{QStringLiteral("U"), userId_}})
                             .asInt());
    if (count.imported == 0)
        prompt_.warning(TimeClockCountText(count));
    return codes;
}

TimeClockTransfer::TimeClockTransfer(db::Database& db, const QString& userId, const common::CustomerProfile& customer,
                                     ui::Prompt& prompt, const TimeClockRecalculation& recalculation)
    : db_(db), userId_(userId), customer_(customer), prompt_(prompt)
{
    recalculation_.emplace(recalculation);
}

void TimeClockTransfer::ImportTimeClockFile(const QString& kind, const QString& fileName, const QString& period,
                                            const QString& runCode, const QStringList& selection, RunWindow& window)
{
    common::RequireRight(db_, {userId_, {}, {}}, TimeClockImportRight());
    if (!recalculation_)
        throw Error(kNotAvailable);
    const TimeClockImportTarget target{userId_.left(8), period, runCode, selection};
    TimeClockFileCount count;
    {
        db::Transaction t(db_);
        if (kind == QLatin1String("YJZ"))
            count = ImportDelimitedTimeClockFile(db_, target, fileName, recalculation_->progress);
        else if (kind == QLatin1String("QUARVE"))
            count = ImportFixedTimeClockFile(db_, target, fileName, recalculation_->progress);
        else
            throw Error(QStringLiteral("Unknown time-clock file kind: ") + kind);
        t.commit();
    }
    // A file of the wrong layout imports nothing: the user is told so.
    window.addLine(TimeClockCountText(count));
    if (count.imported == 0)
        prompt_.warning(TimeClockCountText(count));

    PayRunOptions options;
    options.period = period;
    options.runCode = runCode;
    options.runYear = (recalculation_->session.sessionYear.isEmpty() ? period.left(4)
                                                                     : recalculation_->session.sessionYear).toInt();
    options.employeeCodes = selection;
    PayRecordRecalculation recalculation(db_, recalculation_->session, options, recalculation_->steps, prompt_);
    for (const QString& emp : TimeClockRecordsToRecalculate(db_, target)) {
        try {
            db::Transaction t(db_);
            recalculation.RecalculateEmployee(emp);
            t.commit();
            window.addLine(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] ok!"));
        } catch (const ui::UnexpectedPrompt&) {
            throw;
        } catch (const Error& e) {
            window.addLine(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] - ") + e.message());
        }
    }
}

} // namespace velto::payrun
