/*
 * Brings amounts for one pay code from a CSV, XLS or XLSX file into the pay records of a run,
 * recalculates the records it touches, and can clear a code again. Process() reads the file twice:
 * checkQuantities() first goes through it without writing, then the main loop takes rows in
 * windows, sends each accepted one through writeImportedAmount() to the prepared statements of
 * ImportWriter, and has the record recalculated. Both readings get their rows from
 * OpenImportRows(), which hides the file format behind one reader interface. A window shares one
 * transaction with a nested one per row, so the order of writes, commits and messages matters.
 * Clear() shares the right and the code list with Process() but leaves the clearing itself to the
 * run's helpers.
 */
#include "payimport/allowance_import.h"

#include "common/audit/audit.h"
#include "common/values/import_bounds.h"
#include "payengine/customer_variants.h"
#include "common/values/rounding.h"
#include "payrun/pay_run_clear.h"
#include "payrun/pay_run_start.h"
#include "payrun/run_error_log.h"
#include "payrun/run_form_support.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/logon/period_lock.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QScopeGuard>
#include <QTextStream>

namespace velto::payrun {

namespace {

// Starts with a space because it is appended directly to a table name. The three parameters are
// filled by ImportWriter::bindKey(), so a renamed parameter has to change in both places.
const QString kImportKeyWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

// Hands out the lines of a text file one at a time as they are asked for. A bad line therefore
// surfaces only when next() reaches it, after the rows before it were already given out.
class CsvImportRows : public ImportRowReader {
public:
    explicit CsvImportRows(const QString& fileName) : file_(fileName)
    {
        // Opening belongs to the constructor so that a missing or unreadable file fails before any
        // row is asked for; checkQuantities() meets this first, before the import has written
        // anything.
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Text))
            throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file_.errorString()));
        in_.setDevice(&file_);
    }
    std::optional<ImportRow> next() override
    {
        if (in_.atEnd())
            return std::nullopt;
        const QString line = in_.readLine();
        common::CheckImportText(line, ++line_);
        return ParseImportCsvLine(line);
    }

private:
    QFile file_;
    QTextStream in_;
    int line_ = 0;
};

// Reads rows from the first sheet of a workbook that is already loaded, taking only the columns
// named in the options. It owns the workbook, since next() goes on reading from it after the
// caller has returned.
class SheetImportRows : public ImportRowReader {
public:
    // steps: where each cell read is told; xls: the workbook is the older
    // format, whose reads are told with their cell address.
    SheetImportRows(sheet::Workbook book, const ImportOptions& o, bool withCurrency, ui::Prompt* steps = nullptr,
                    bool xls = false)
        : steps_(steps)
        , xls_(xls)
        , book_(std::move(book))
        , empCol_(sheet::columnIndex(o.employeeColumn.trimmed().toUpper()))
        , amountCol_(sheet::columnIndex(o.amountColumn.trimmed().toUpper()))
        , currencyCol_(withCurrency ? sheet::columnIndex(o.currencyColumn.trimmed().toUpper()) : -1)
    {
        // The employee and amount columns are both required, and the message names the employee
        // column when both are wrong. The currency column is not tested here: with a negative
        // index next() gives an empty currency.
        if (empCol_ < 0 || amountCol_ < 0)
            throw InputError(QStringLiteral("Invalid column: ")
                             + (empCol_ < 0 ? o.employeeColumn : o.amountColumn));
    }
    std::optional<ImportRow> next() override
    {
        // A workbook without sheets counts as an empty file, not as an error; first() below needs
        // at least one sheet.
        if (book_.sheets().isEmpty())
            return std::nullopt;
        const sheet::Sheet& first = book_.sheets().first();
        // Values in braces are evaluated from left to right, so the steps shown for a row come in
        // the order employee, amount, currency. Reading starts at row 0 and no row is skipped as a
        // heading.
        ImportRow r{cell(first, empCol_).toUpper(), cell(first, amountCol_),
                    currencyCol_ < 0 ? QString() : cell(first, currencyCol_)};
        ++row_;
        // The first row with neither employee nor amount ends the file, so rows below a gap are
        // not read. A row with just one of the two is still handed out and judged by the import.
        if (r.empNo.isEmpty() && r.amount.isEmpty())
            return std::nullopt;
        return r;
    }

private:
    QString cell(const sheet::Sheet& s, int col) const
    {
        // The address is told before the cell is read, so that the last message shown points at
        // the cell if the read fails. An XLS cell thus gives two messages and an XLSX cell one.
        if (steps_ && xls_)
            steps_->info(QStringLiteral("BEFORE READ XLS ADDRESS : ") + sheet::cellReference({row_, col}));
        const QString text = s.value(row_, col).toText();
        if (steps_)
            steps_->info((xls_ ? QStringLiteral("READ XLS : ") : QStringLiteral("READ DATA : ")) + text);
        return text;
    }

    ui::Prompt* steps_;
    bool xls_;
    sheet::Workbook book_;
    int empCol_, amountCol_, currencyCol_;
    int row_ = 0;
};

bool importWeekCode(const QString& runCode)
{
    // The size test comes first because it guards runCode[0] against an empty code; it also keeps
    // a longer code such as "12" from passing as week 1.
    return runCode.size() == 1 && runCode[0] >= QLatin1Char('1') && runCode[0] <= QLatin1Char('5');
}

// Rows recalculated together: the width of the run's employee window.
constexpr int kImportWindowRows = 48;

// Text that is no number throws instead of counting as zero. Process() calls this inside the row's
// own transaction, so whatever the row had written before goes back with it.
Money importAmount(const QString& text)
{
    const std::optional<Money> value = Money::parse(text);
    if (!value)
        throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *value;
}

// The statements of one import, prepared once.
class ImportWriter {
public:
    // Prepares the statements for one period and run, which stay fixed for the writer's life; just
    // the employee, the code and the values are bound anew for a row. ISLOCK is selected only in a
    // database that has the column, as naming a missing column would make the whole header query
    // fail.
    ImportWriter(db::Database& db, const QString& period, const QString& runCode)
        : db_(db)
        , period_(period)
        , runCode_(runCode)
        , hasLocks_(db.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("ISLOCK")))
        , employee_(db, QStringLiteral("SELECT PAY_TYPE, TERMINATION_DATE FROM EMPLOYEE WHERE EMP_NO=:E"))
        , header_(db, QStringLiteral("SELECT RID, BASIC, TOTAL_NPL, OTAMT, DAILY_RATE, HOURLY_RATE")
                          + (hasLocks_ ? QStringLiteral(", ISLOCK") : QString()) + QStringLiteral(" FROM P_HTRX")
                          + kImportKeyWhere)
        , basic_(db, QStringLiteral("UPDATE P_HTRX SET BASIC=:B, PAYDAY=:D WHERE RID=:RID"))
        , basicOnly_(db, QStringLiteral("UPDATE P_HTRX SET BASIC=:B WHERE RID=:RID"))
        , mso_(db, QStringLiteral("UPDATE P_HTRX SET ANLV_BAL=:V WHERE RID=:RID"))
        , itemFind_(db, QStringLiteral("SELECT RID, AMOUNT FROM P_DTRXAW") + kImportKeyWhere
                            + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"))
        , itemAdd_(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT, RATE, FREQUENCY) "
                                      "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :A, :R, :F)"))
        , itemSet_(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:A, RATE=:R, FREQUENCY=:F WHERE RID=:RID"))
        , itemAmount_(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:A WHERE RID=:RID"))
        , mealAndTransport_(db, QStringLiteral("SELECT SUM(AMOUNT) AS T FROM P_DTRXAW") + kImportKeyWhere
                                    + QStringLiteral(" AND ALLW_DED_CODE IN ('MEAL', 'TRAN')"))
    {
    }

    struct EmployeeFacts {
        QString payType;
        QDate terminated;
    };
    // Copies the values out before the query is closed, so the result stays good when the same
    // statement is opened for the next employee. The pay type is trimmed because it is later
    // compared with exact codes such as "SE".
    EmployeeFacts employee(const QString& emp)
    {
        employee_.bind(QStringLiteral("E"), emp);
        employee_.open();
        EmployeeFacts f{employee_.text(QStringLiteral("PAY_TYPE")).trimmed(), employee_.date(QStringLiteral("TERMINATION_DATE"))};
        employee_.close();
        return f;
    }

    // The parts of the pay header that the import calculates with. rid is the key of the updates
    // below, so a header must have been read before anything is set on it.
    struct Header {
        qint64 rid = 0;
        Money basic, totalNpl, overtime, dailyRate, hourlyRate;
        bool locked = false;
    };
    // Gives nothing when the employee has no record in this run yet; Process() then has one made
    // and asks again.
    std::optional<Header> header(const QString& emp)
    {
        bindKey(header_, emp);
        header_.open();
        std::optional<Header> h;
        // The hasLocks_ test on the last value stops the evaluation early, so ISLOCK is not asked
        // of a result that does not contain it; such a record counts as unlocked.
        if (!header_.eof())
            h = Header{header_.integer(QStringLiteral("RID")),   header_.money(QStringLiteral("BASIC")),
                       header_.money(QStringLiteral("TOTAL_NPL")), header_.money(QStringLiteral("OTAMT")),
                       header_.money(QStringLiteral("DAILY_RATE")), header_.money(QStringLiteral("HOURLY_RATE")),
                       hasLocks_ && header_.boolean(QStringLiteral("ISLOCK"))};
        header_.close();
        return h;
    }

    // The days are written in either case. Without a basic, the statement leaves BASIC out, so the
    // stored amount stays as it was instead of being overwritten with zero.
    void setBasicAndDays(qint64 rid, std::optional<Money> basic, Money days)
    {
        if (basic) {
            basic_.bind(QStringLiteral("B"), *basic).bind(QStringLiteral("D"), days.toDouble()).bind(QStringLiteral("RID"), rid);
            basic_.exec();
        } else {
            db::Query::run(db_, QStringLiteral("UPDATE P_HTRX SET PAYDAY=:D WHERE RID=:RID"),
                           {{QStringLiteral("D"), days.toDouble()}, {QStringLiteral("RID"), rid}});
        }
    }
    // Leaves PAYDAY alone, unlike setBasicAndDays(): for a salaried employee the imported figure
    // is the salary and says nothing about days.
    void setBasic(qint64 rid, Money basic)
    {
        basicOnly_.bind(QStringLiteral("B"), basic).bind(QStringLiteral("RID"), rid);
        basicOnly_.exec();
    }
    void setMso(qint64 rid, Money value)
    {
        mso_.bind(QStringLiteral("V"), value.toDouble()).bind(QStringLiteral("RID"), rid);
        mso_.exec();
    }

    // A SUM without grouping returns one row even when no item matches, so there is no end-of-data
    // test here. It reads the items as they are now, inside the row's transaction.
    Money mealAndTransport(const QString& emp)
    {
        bindKey(mealAndTransport_, emp);
        mealAndTransport_.open();
        const Money total = mealAndTransport_.money(QStringLiteral("T"));
        mealAndTransport_.close();
        return total;
    }

    // The row of the code: updated when there is one, else appended.
    void setItem(const QString& emp, const QString& code, Money amount, std::optional<std::pair<Money, Money>> rateAndFrequency)
    {
        bindKey(itemFind_, emp);
        itemFind_.bind(QStringLiteral("CODE"), code);
        itemFind_.open();
        // When the code has several rows, the one with the lowest [NO], then the lowest RID, is
        // the one updated; the others keep their amounts. The RID is copied before the query is
        // closed.
        const std::optional<qint64> rid = itemFind_.eof() ? std::nullopt : std::optional<qint64>(itemFind_.integer(QStringLiteral("RID")));
        itemFind_.close();
        if (!rid) {
            bindKey(itemAdd_, emp);
            itemAdd_.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("A"), amount);
            // A new row without a rate and frequency gets zero in both columns. An existing row in
            // the same case keeps the ones it has, since itemAmount_ sets the amount alone.
            itemAdd_.bind(QStringLiteral("R"), rateAndFrequency ? rateAndFrequency->first : Money());
            itemAdd_.bind(QStringLiteral("F"), rateAndFrequency ? rateAndFrequency->second : Money());
            itemAdd_.exec();
        } else if (rateAndFrequency) {
            itemSet_.bind(QStringLiteral("A"), amount).bind(QStringLiteral("R"), rateAndFrequency->first);
            itemSet_.bind(QStringLiteral("F"), rateAndFrequency->second).bind(QStringLiteral("RID"), *rid);
            itemSet_.exec();
        } else {
            itemAmount_.bind(QStringLiteral("A"), amount).bind(QStringLiteral("RID"), *rid);
            itemAmount_.exec();
        }
    }

private:
    // Has to run before a statement that contains kImportKeyWhere is opened. The insert of an item
    // uses the same three parameter names, so it is served as well.
    void bindKey(db::Query& q, const QString& emp)
    {
        q.bind(QStringLiteral("PERIOD"), period_).bind(QStringLiteral("CYCLE"), runCode_).bind(QStringLiteral("EMPCODE"), emp);
    }

    db::Database& db_;
    QString period_, runCode_;
    // Must stay declared before the queries: members are initialised in the order of their
    // declaration, and header_ builds its statement from this value.
    bool hasLocks_;
    db::Query employee_, header_, basic_, basicOnly_, mso_, itemFind_, itemAdd_, itemSet_, itemAmount_, mealAndTransport_;
};

// The imported amount into the employee's record by the code it is for:
// the basic (and pay days) of an hourly or daily rated employee, the MSO,
// the top-up to the amount, overtime hours at the hourly rate, or the item.
void writeImportedAmount(ImportWriter& writer, const QString& code, const QString& number,
                         const ImportWriter::EmployeeFacts& facts, const ImportWriter::Header& header, Money amount,
                         const Variants& variants)
{
    if (code == QLatin1String("BASIC")) {
        const QString& payType = facts.payType;
        // For these employees the imported figure is a quantity. With pay type H..., 160 hours at
        // 12.50 give a basic of 2000.00 and 160 in PAYDAY; with D..., 22 days at 80.00 give
        // 1760.00 and 22. Any other type gets its days set and keeps its basic.
        if (payType != QLatin1String("SE") && payType != QLatin1String("SN")) {
            std::optional<Money> basic;
            if (payType.startsWith(QLatin1Char('H')))
                basic = common::RoundDec(2, amount.mul(header.hourlyRate.toDouble(), 4));
            else if (payType.startsWith(QLatin1Char('D')))
                basic = common::RoundDec(2, amount.mul(header.dailyRate.toDouble(), 4));
            // Still empty here when the pay type starts with neither H nor D, which makes the call
            // write the days alone.
            writer.setBasicAndDays(header.rid, basic, amount);
        } else if (variants.importedBasicOfSalaried) {
            // SE and SN take the figure itself as the basic, and only where the customer variant
            // allows it. Without the variant nothing is written, yet the caller recalculates the
            // record and counts the row as imported.
            writer.setBasic(header.rid, amount);
        }
    } else if (code == QLatin1String("$MSO")) {
        // Stored as it was read, without the rounding to two decimals that the items below get.
        writer.setMso(header.rid, amount);
    } else if (code == QLatin1String("PI") && variants.importedPayTopUp) {
        // The file gives the total the employee should reach, and the item holds what is missing.
        // With 3000 imported, basic 2000, overtime 150, no NPL and 250 of MEAL and TRAN, 2400 is
        // paid and the item becomes 600. With 2000 imported the difference is -400 and the item
        // becomes 0. An imported zero leaves the item untouched. Without the variant, PI is an
        // ordinary item.
        if (!amount.isZero()) {
            const Money paid = header.basic + header.totalNpl + header.overtime + writer.mealAndTransport(number);
            Money topUp = common::RoundDec(2, amount - paid);
            if (topUp.isNegative())
                topUp = Money();
            writer.setItem(number, code, topUp, std::nullopt);
        }
    } else if (code == QLatin1String("$OTRATE") || code == QLatin1String("$OTRATE2")) {
        // The hours are rounded before they are priced, so the amount agrees with the hours stored
        // beside it: 10.256 hours at 8.00 become 10.26 hours and 82.08, not 82.05. Both codes use
        // the header's hourly rate, and the rate and hours go into RATE and FREQUENCY.
        const Money hours = common::RoundDec(2, amount);
        const Money rate = header.hourlyRate;
        writer.setItem(number, code, common::RoundDec(2, rate.mul(hours.toDouble(), 4)), std::pair{rate, hours});
    } else {
        writer.setItem(number, code, common::RoundDec(2, amount), std::nullopt);
    }
}

// Whether the company's period lock of the year covers the period.
bool PeriodLockedIn(db::Database& db, const QString& year, const QString& period)
{
    db::Query lock(db, QStringLiteral("SELECT [LOCK], LOCKPERIOD FROM PAYPARA1 WHERE [YEAR]=:Y"));
    lock.bind(QStringLiteral("Y"), year);
    lock.open();
    // A year without a parameter row counts as not locked; the end-of-data test also keeps the
    // lock columns from being read in that case.
    const bool locked = !lock.eof()
        && shell::IsPeriodLocked(lock.text(QStringLiteral("LOCK")), lock.text(QStringLiteral("LOCKPERIOD")), period);
    lock.close();
    return locked;
}

// The error that stopped the import, with the count of the rows before the
// line that stopped it, which are in.
void RethrowWithImportedCount(const std::exception_ptr& error, int committed)
{
    try {
        // Rethrowing is how a stored exception gets back its type. An Error comes out as an
        // InputError with the count added to its message; any other exception leaves the function
        // unchanged.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        throw InputError(e.message() + QStringLiteral("\n%1 record(s) were imported before the line that stopped the "
                                                      "import.")
                                           .arg(committed));
    }
}

} // namespace

ImportFileKind ImportFileKindOf(const QString& fileName)
{
    // The name is searched, not just its ending, and the order of the tests decides. ".XLSX" has
    // to be tested before ".XLS", which it contains; a name such as "a.csv.xls" is taken as CSV.
    // Quotes and letter case make no difference.
    const QString name = QString(fileName).remove(QLatin1Char('"')).toUpper();
    if (name.contains(QLatin1String(".XLSX")))
        return ImportFileKind::Xlsx;
    if (name.contains(QLatin1String(".CSV")))
        return ImportFileKind::Csv;
    if (name.contains(QLatin1String(".XLS")))
        return ImportFileKind::Xls;
    return ImportFileKind::Invalid;
}

// Takes the first field as the employee and the last as the amount, so in "E01,Tan,50" the middle
// one is dropped and the result is E01 with 50. Four or more fields are refused. The currency is
// always empty for this format.
ImportRow ParseImportCsvLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() > 3)
        throw InputError(QStringLiteral("Too many delimiter found!.Please remove the extra delimiter."));
    // A line without a comma is kept whole as the amount, with no employee number, so the caller
    // still sees the row and decides what becomes of it.
    if (fields.size() == 1)
        return {QString(), line, QString()};
    return {fields.first(), fields.last(), QString()};
}

// A workbook is read completely before this returns, while a CSV file is only opened, so errors in
// CSV lines come later, from next(). Without a prompt in steps the reading is silent, as in
// checkQuantities().
std::unique_ptr<ImportRowReader> OpenImportRows(const ImportOptions& options, bool withCurrency, ui::Prompt* steps)
{
    const QString path = QString(options.fileName).remove(QLatin1Char('"')).trimmed();
    const auto step = [steps](const QString& text) {
        if (steps)
            steps->info(text);
    };
    switch (ImportFileKindOf(options.fileName)) {
    case ImportFileKind::Csv:
        return std::make_unique<CsvImportRows>(path);
    case ImportFileKind::Xlsx: {
        step(QStringLiteral("RUNS EXCELX"));
        step(QStringLiteral("CREATE FORM"));
        step(QStringLiteral("FILENAME ") + path);
        sheet::Workbook book = sheet::readXlsx(path);
        step(QStringLiteral("READ EXCEL"));
        return std::make_unique<SheetImportRows>(std::move(book), options, withCurrency, steps, false);
    }
    case ImportFileKind::Xls: {
        step(QStringLiteral("CREATE TXLSWorkbook"));
        step(QStringLiteral("OPEN XLS : ") + path);
        return std::make_unique<SheetImportRows>(sheet::readXls(path), options, withCurrency, steps, true);
    }
    case ImportFileKind::Invalid:
        // Leaves the switch for the throw at the end, which also keeps the function from running
        // out without a result.
        break;
    }
    throw InputError(QStringLiteral("Invalid file format!"));
}

// Text for the user; "3" gives "Week 3 Pay Cycle", and an unknown code gives an empty text rather
// than an error.
QString ImportCycleText(const QString& runCode)
{
    if (runCode == QLatin1String("M"))
        return QStringLiteral("Mid Month Pay Cycle");
    if (runCode == QLatin1String("E"))
        return QStringLiteral("End Month Pay Cycle");
    if (runCode == QLatin1String("B"))
        return QStringLiteral("Bonus Pay Cycle");
    if (runCode == QLatin1String("S"))
        return QStringLiteral("Special Pay Cycle");
    if (importWeekCode(runCode))
        return QStringLiteral("Week %1 Pay Cycle").arg(runCode);
    return QString();
}

// Also serves as the list of codes that Process() and Clear() accept, so a code marked inactive is
// refused there. Only "F" leaves a code out, and in a database without the IS_ACTIVE column every
// code of the year is listed.
QStringList ImportAllowanceCodes(db::Database& db, const QString& year)
{
    const bool hasActive = db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("IS_ACTIVE"));
    db::Query q(db, QStringLiteral("SELECT ALLOW_CODE") + (hasActive ? QStringLiteral(", IS_ACTIVE") : QString())
                        + QStringLiteral(" FROM ALLOWNCE WHERE [YEAR]=:Y ORDER BY ALLOW_CODE"));
    q.bind(QStringLiteral("Y"), year);
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        if (!hasActive || q.text(QStringLiteral("IS_ACTIVE")).trimmed() != QLatin1String("F"))
            out << q.text(QStringLiteral("ALLOW_CODE")).trimmed();
    return out;
}

AllowanceImport::AllowanceImport(RunLogon logon, ui::Prompt& prompt, ui::Progress& progress, const PayRunSteps& steps)
    : s_(std::move(logon)), prompt_(prompt), progress_(progress), steps_(steps)
{
}

// Process() and Clear() both demand this right before they read or change anything.
common::MenuRight AllowanceImportRight()
{
    return common::MenuRight::access(QStringLiteral("BonusDataImport1"));
}

// The result stays not started when the code is refused, the pay period is missing or the user
// declines. committed counts the rows whose transaction went through, not the rows read; a row
// skipped with a log line is not in it.
ImportResult AllowanceImport::Process(const ImportOptions& o)
{
    ImportResult result;
    db::Database& db = s_.db;
    common::RequireRight(db, common::Actor::of(s_.user), AllowanceImportRight());
    const QString code = o.code.trimmed();
    const QString& period = s_.period.editPeriod;
    // BASIC and $MSO go to the pay header instead of an item, so they are accepted without being
    // in the year's code list. Every other code has to be listed.
    if (code != QLatin1String("BASIC") && code != QLatin1String("$MSO")
        && !ImportAllowanceCodes(db, s_.period.periodYear).contains(code)) {
        prompt_.info(QStringLiteral("Sorry,Invalid Code selected !"));
        return result;
    }
    // Nothing is written for a file that cannot be read.
    if (ImportFileKindOf(o.fileName) == ImportFileKind::Invalid) {
        prompt_.error(QStringLiteral("Invalid file format!"));
        result.started = true;
        return result;
    }

    const QStringList selection = SelectRunEmployees(s_, QString());
    // Comes before the error log, audit and cycle rows are written, so a file refused for its
    // values leaves all of them as they were.
    checkQuantities(o, selection);
    const auto step = [&](const QString& text) {
        if (o.showSteps)
            prompt_.info(text);
    };
    step(QStringLiteral("BEFORE Delete errorlog!"));
    ClearErrorLog(db, s_.user.userId);
    step(QStringLiteral("Delete errorlog!"));
    if (!HasYearParameters(s_.yearParameters(), s_.period.periodYear))
        prompt_.info(QStringLiteral("Database Year not defined ! "));
    common::AppendAuditDet(s_.audit().TableAuditHD, s_.user, s_.period, QStringLiteral("Process Import Record  [Cycle] :") + o.runCode,
                           QString());

    const QString reprocess = QStringLiteral("Reprocess Transaction, Do you want to Proceed ?");
    // Wrapped in a function so that the question appears only when one of the branches below needs
    // it. Anything but a clear Yes counts as declining.
    const auto declined = [&] {
        return prompt_.ask(reprocess, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning)
               != ui::Button::Yes;
    };
    if (o.runCode == QLatin1String("B")) {
        if (!EnsureCycleRow(db, period, QStringLiteral("B"), QString()))
            db::Query::run(db, QStringLiteral("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES (:P, 'B')"), {{QStringLiteral("P"), period}});
        // The totals of the other cycles take FLAG and DEDUCT_FUND from the CYCLE rows, so both
        // are set before any record is recalculated.
        db::Query::run(db, QStringLiteral("UPDATE CYCLE SET FLAG='C', DEDUCT_FUND=:F WHERE PERIOD=:P AND CYCLE='B'"),
                       {{QStringLiteral("P"), period}, {QStringLiteral("F"), o.contributeFunds ? QStringLiteral("T") : QStringLiteral("F")}});
    }
    // The mid and end month cycles must have been initialised beforehand, and the user is always
    // asked. For the other cycles the question depends on what EnsureCycleRow() returns.
    if (o.runCode == QLatin1String("M") || o.runCode == QLatin1String("E")) {
        if (!EnsureCycleRow(db, period, o.runCode, QString())) {
            prompt_.info(QStringLiteral("Pay period not initialized yet !"));
            return result;
        }
        if (declined())
            return result;
    } else if (EnsureCycleRow(db, period, o.runCode, QStringLiteral("APPEND")) && declined()) {
        return result;
    }
    result.started = true;
    shell::LockPriorPeriod(s_.db, s_.yearParameters(), s_.audit, s_.user, s_.period);

    PayRunOptions runOptions;
    runOptions.period = period;
    runOptions.runCode = o.runCode;
    runOptions.runYear = s_.period.periodYear.toInt();
    runOptions.employeeCodes = selection;
    PayRecordRecalculation recalculation(db, s_.run, runOptions, steps_, prompt_);
    ImportWriter writer(db, period, o.runCode);

    // Finds the employee code as the database writes it from the number in capitals. The loop
    // needs both: a number that is not there is logged, while one that differs only in case stops
    // the import.
    QHash<QString, QString> byCapitals;
    for (const QString& emp : selection)
        byCapitals.insert(emp.toUpper(), emp);
    const QString logUser = ErrorLogUser(s_.user.userId);
    db::Query log(db, QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:U, :M)"));
    const auto logLine = [&](const QString& text) {
        log.bind(QStringLiteral("U"), logUser).bind(QStringLiteral("M"), text);
        log.exec();
    };
    // The period begins with four digits of the year and two of the month, so 202403 gives 1 March
    // 2024. With resigned employees excluded, one who left on 29 February is skipped and one who
    // left on 1 March is still imported.
    const QDate monthStart(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    const bool periodLocked = PeriodLockedIn(db, s_.period.periodYear, period);

    const bool withCurrency = db.columnExists(QStringLiteral("P_DTRXAW"), QStringLiteral("CURR_CODE"));
    const std::unique_ptr<ImportRowReader> rows = OpenImportRows(o, withCurrency, o.showSteps ? &prompt_ : nullptr);
    progress_.start(0, QStringLiteral("Update Allowance items :"));
    // Ends the progress display on every way out, exceptions included.
    const auto closeProgress = qScopeGuard([this] { progress_.end(); });
    // Rows are taken a window at a time: the recalculations of a window
    // read their employees' rows together, in one transaction with a
    // savepoint a row. A row that fails rolls back alone; before a message
    // is shown, and when the import stops, the rows done are committed.
    // With each step shown, the rows are read one at a time so that the
    // reading steps come in the order the file is read.
    const int windowRows = o.showSteps ? 1 : kImportWindowRows;
    // Opened by the first row that gets as far as writing, so a window in which every row is
    // skipped starts no transaction.
    std::optional<db::Transaction> batch;
    int batchRows = 0;
    const auto commitBatch = [&] {
        if (!batch)
            return;
        batch->commit();
        batch.reset();
        // Counted only after commit() has returned, because this is the number the user is told
        // when the import stops.
        result.committed += batchRows;
        batchRows = 0;
    };
    const Variants variants = Variants::of(s_.run.customer);
    QList<ImportRow> chunk;
    QStringList codes;
    std::exception_ptr readError;
    bool atEnd = false;
    try {
        while (!atEnd) {
            chunk.clear();
            codes.clear();
            try {
                while (chunk.size() < windowRows) {
                    std::optional<ImportRow> next = rows->next();
                    if (!next) {
                        atEnd = true;
                        break;
                    }
                    // Kept parallel to chunk: the row at index i has its code at the same index,
                    // which is what the recalculation's window relies on. Both lists are cleared
                    // together.
                    codes << next->empNo.trimmed().toUpper();
                    chunk << std::move(*next);
                }
            } catch (...) {
                // A bad line ends the import once the rows before it are in.
                readError = std::current_exception();
                atEnd = true;
            }
            bool stopped = false;
            for (qsizetype i = 0; i < chunk.size() && !stopped; ++i) {
                const ImportRow* row = &chunk.at(i);
                progress_.setText(QStringLiteral("Update Allowance items :") + row->empNo);
                // A false return means a stop was asked for. atEnd ends the outer loop as well,
                // but the commit after this loop still runs, so the rows already done stay in.
                if (!progress_.step()) {
                    stopped = true;
                    atEnd = true;
                    continue;
                }
                const QString number = row->empNo.trimmed().toUpper();
                const auto found = byCapitals.constFind(number);
                if (found == byCapitals.constEnd()) {
                    logLine(QStringLiteral("Unable to locate Employee# ") + number);
                    continue;
                }
                // Thrown outside the row's own try block, so it ends the whole import instead of
                // failing one row. With "ab12" in the database and "AB12" in the file, the lookup
                // succeeds and this comparison fails.
                if (*found != number)
                    throw InputError(QStringLiteral("Employee# ") + number + QStringLiteral(" not matched!"));
                const ImportWriter::EmployeeFacts facts = writer.employee(number);
                if (o.excludeResigned && facts.terminated.isValid() && facts.terminated < monthStart) {
                    logLine(QStringLiteral("Employee# ") + number + QStringLiteral(" record skipped. Resignation Date : ")
                            + facts.terminated.toString(QStringLiteral("dd/MM/yyyy")));
                    continue;
                }
                const std::optional<ImportWriter::Header> existing = writer.header(number);
                // Tested before the row's transaction and before a missing header is made, so a
                // locked period or record sees no write from this row.
                if (periodLocked || (existing && existing->locked)) {
                    logLine(QStringLiteral("Employee# ") + number + QStringLiteral(" - Record locked. "));
                    continue;
                }
                if (!batch)
                    batch.emplace(db);
                // Taken before this row's own writes: what the window read of him
                // is stale once the import writes his rows.
                EmployeeWindow window;
                window.codes = &codes;
                window.index = int(i);
                window.end = int(codes.size());
                window.startWrites = db.writeSequence();
                try {
                    // Nested in the batch. When something below throws, this object is destroyed
                    // before the handler runs, so the row is already undone when the handler
                    // commits the batch.
                    db::Transaction t(db);
                    std::optional<ImportWriter::Header> header = existing;
                    // An employee without a record gets a header first, and it is read again
                    // because the writes need its RID and rates. If the amount then proves
                    // unusable, the new header is rolled back too.
                    if (!header) {
                        recalculation.WritePayHeaderRates(number);
                        header = writer.header(number);
                    }
                    if (!header)
                        throw Error(QStringLiteral("Employee# ") + number + QStringLiteral(" has no pay record of the run."));
                    writeImportedAmount(writer, code, number, facts, *header, importAmount(row->amount), variants);
                    step(QStringLiteral("PROCESS RECALC            : ") + number);
                    recalculation.RecalculateEmployee(number, window);
                    step(QStringLiteral("PROCESS RECALC COMPLETED. : ") + number);
                    t.commit();
                    ++batchRows;
                } catch (const ui::UnexpectedPrompt&) {
                    throw;
                } catch (const Error& e) {
                    // Leaves no batch open, so the next row that writes begins a new one and the
                    // loop goes on with it.
                    commitBatch();
                    prompt_.error(e.message());
                }
            }
            commitBatch();
        }
    } catch (const ui::UnexpectedPrompt&) {
        throw;
    } catch (...) {
        // The rows before the one that stopped the import stay imported.
        // A failure of the commit itself leaves the first error to tell.
        try {
            commitBatch();
        } catch (const Error&) {
        }
        // After the inner handler has ended, this is again the exception that stopped the import,
        // not one from the commit. It has to be taken here, while the outer handler is still
        // active.
        readError = std::current_exception();
    }
    if (readError)
        RethrowWithImportedCount(readError, result.committed);
    return result;
}

void AllowanceImport::checkQuantities(const ImportOptions& o, const QStringList& selection)
{
    // A value outside its bounds refuses the whole file before anything
    // of it is written; a line that is no number at all is left to the
    // import, which fails that row alone.
    db::Database& db = s_.db;
    const QString code = o.code.trimmed();
    const QString& period = s_.period.editPeriod;
    // Calendar days of the period's month, 29 for 202402, handed to the quantity check below.
    const int periodDays = QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1).daysInMonth();
    QSet<QString> listed;
    for (const QString& emp : selection)
        listed.insert(emp);
    db::Query payType(db, QStringLiteral("SELECT PAY_TYPE FROM EMPLOYEE WHERE EMP_NO = :E"));
    const bool withCurrency = db.columnExists(QStringLiteral("P_DTRXAW"), QStringLiteral("CURR_CODE"));
    const std::unique_ptr<ImportRowReader> rows = OpenImportRows(o, withCurrency);
    int line = 0;
    for (;;) {
        std::optional<ImportRow> row;
        try {
            row = rows->next();
        } catch (const common::ImportLineError&) {
            throw;
        } catch (const Error&) {
            return;   // the import stops at that line, as it does
        }
        if (!row)
            return;
        ++line;
        const QString number = row->empNo.trimmed().toUpper();
        // listed holds the codes as the database writes them, and number is in capitals. An
        // employee whose code has small letters is therefore passed over here too, and the import
        // stops at him.
        if (!listed.contains(number))
            continue;   // not written: logged by the import
        common::ImportQuantity kind = common::ImportQuantity::Amount;
        if (code == QLatin1String("$OTRATE") || code == QLatin1String("$OTRATE2")) {
            kind = common::ImportQuantity::Hours;
        } else if (code == QLatin1String("BASIC")) {
            payType.bind(QStringLiteral("E"), number);
            payType.open();
            // Only BASIC needs the pay type, so the query is not run for other codes. An employee
            // without a row gets an empty type, which counts as pay days below.
            const QString type = payType.eof() ? QString() : payType.text(QStringLiteral("PAY_TYPE")).trimmed();
            payType.close();
            // The basic of an hourly-paid employee is his hours; of one paid
            // by the month or day, his pay days (SE and SN: the salary).
            if (type.startsWith(QLatin1Char('H')))
                kind = common::ImportQuantity::Hours;
            else if (type != QLatin1String("SE") && type != QLatin1String("SN"))
                kind = common::ImportQuantity::PayDays;
        }
        common::CheckImportQuantity(kind, row->amount, line, number, periodDays);
    }
}

// Refused codes and declined questions end here without clearing anything. After that the run
// decides the extent: a bonus or special run is cleared for the selected employees, any other
// loses just the one code and is recalculated.
AllowanceImport::ClearOutcome AllowanceImport::Clear(const ImportOptions& o, RunClearing& clearing, RunWindow& window)
{
    db::Database& db = s_.db;
    common::RequireRight(db, common::Actor::of(s_.user), AllowanceImportRight());
    const QString code = o.code.trimmed();
    const QString& period = s_.period.editPeriod;
    // There is no exception for BASIC and $MSO as in Process(): they write to the header, and this
    // clears only codes from the year's list.
    if (!ImportAllowanceCodes(db, s_.period.periodYear).contains(code)) {
        prompt_.info(QStringLiteral("Sorry,Invalid Code selected !"));
        return ClearOutcome::InvalidCode;
    }
    if (prompt_.ask(QStringLiteral("Are you sure to clear ") + code + QStringLiteral(" Record ?"),
                    {ui::Button::Yes, ui::Button::No}, ui::Button::Yes, ui::Icon::Information)
        != ui::Button::Yes)
        return ClearOutcome::Declined;
    // The weekly cycles are not cleared here: say so rather than audit a
    // clear that does not happen.
    if (importWeekCode(o.runCode)) {
        prompt_.info(ImportCycleText(o.runCode) + QStringLiteral(": nothing was cleared."));
        return ClearOutcome::Declined;
    }
    common::AppendAuditDet(s_.audit().TableAuditHD, s_.user, s_.period,
                           QStringLiteral("Clear Special Record Allowance code : ") + code + QStringLiteral(" Log in"), QString());
    const QStringList selection = SelectRunEmployees(s_, QString());
    if (!HasYearParameters(s_.yearParameters(), s_.period.periodYear))
        prompt_.info(QStringLiteral("Database Year not defined ! "));
    if (o.runCode == QLatin1String("B") || o.runCode == QLatin1String("S")) {
        // The code is not passed on, since the clearing here is of the run and not of one item.
        // The reminder follows only when the period has an end month cycle.
        clearing.ClearRun(s_, period, o.runCode, selection, window);
        if (EnsureCycleRow(db, period, QStringLiteral("E"), QString()))
            prompt_.info(QStringLiteral("Please double check the CPF contribution is correct as you have cleared the ")
                         + (o.runCode == QLatin1String("B") ? QStringLiteral("Bonus") : QStringLiteral("Special"))
                         + QStringLiteral(" Runs!"));
        return ClearOutcome::Cleared;
    }
    PayRunOptions runOptions;
    runOptions.period = period;
    runOptions.runCode = o.runCode;
    runOptions.runYear = s_.period.periodYear.toInt();
    runOptions.employeeCodes = selection;
    // The window is handed on as the caller gave it, and the selection goes along in the options,
    // so employees outside it are not named to the recalculation.
    ClearAllowanceCodeAndRecalculate(db, s_.run, runOptions, steps_, prompt_, code, window);
    return ClearOutcome::Cleared;
}

} // namespace velto::payrun
