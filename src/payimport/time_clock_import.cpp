#include "payimport/time_clock_import.h"

#include "common/session/customer_profile.h"
#include "payengine/customer_variants.h"
#include "common/values/import_bounds.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

namespace velto::payrun {

namespace {

const QString kClockRunWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

// The overtime type and shift status each item code of the files stands
// for; 0 when the code is not one of them.
int clockOvertimeType(const QString& item)
{
    if (item == QLatin1String("OT10"))
        return 1;
    if (item == QLatin1String("OT15"))
        return 2;
    if (item == QLatin1String("OT20"))
        return 3;
    return 0;
}

int clockDelimitedShiftStatus(const QString& item)
{
    static const char* const codes[] = {"S2", "S4", "S7", "S8", "FLAT7", "FLAT8"};
    for (int i = 0; i < 6; ++i)
        if (item == QLatin1String(codes[i]))
            return i + 1;
    return 0;
}

Money clockNumber(const QString& text, const QString& line)
{
    if (text.trimmed().isEmpty())
        return Money();
    const std::optional<Money> value = Money::parse(text);
    if (!value)
        throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text) + QStringLiteral(" value ")
                         + text + QStringLiteral(" Strings ") + line);
    return *value;
}

// Hours, shift counts and lateness of a month: 0 to 744.
Money clockHours(Money value, int lineNo, const QString& empCode)
{
    common::CheckImportQuantity(common::ImportQuantity::Hours, value.toString(2), lineNo, empCode);
    return value;
}

// The statements the two readers share, prepared once per file.
class ClockRecordWriter {
public:
    ClockRecordWriter(db::Database& db, const TimeClockImportTarget& target)
        : target_(target)
        , selection_(target.selection.cbegin(), target.selection.cend())
        , header_(db, QStringLiteral("SELECT RID, HOURLY_RATE FROM P_HTRX") + kClockRunWhere)
        , overtime_(db, QStringLiteral("UPDATE P_DTRXOT SET OTHRS=:V") + kClockRunWhere + QStringLiteral(" AND OTTYPE=:T"))
        , shift_(db, QStringLiteral("UPDATE P_DTRXSF SET SHIFT_NO=:V") + kClockRunWhere + QStringLiteral(" AND SHIFT_STATUS=:T"))
        , lateness_(db, QStringLiteral("UPDATE P_DTRXNH SET FREQUENCY=:V") + kClockRunWhere
                            + QStringLiteral(" AND NPL_HOUR_TYPE=:T"))
        , payDays_(db, QStringLiteral("UPDATE P_HTRX SET PAYDAY=:D, BASIC=:B") + kClockRunWhere)
        , memoFind_(db, QStringLiteral("SELECT RID FROM MEMO WHERE USERID=:U AND EMPCODE=:E"))
        , memoAdd_(db, QStringLiteral("INSERT INTO MEMO (USERID, EMPCODE) VALUES (:U, :E)"))
    {
        db::Query::run(db, QStringLiteral("DELETE FROM MEMO WHERE USERID=:U"), {{QStringLiteral("U"), target.userId}});
    }

    bool selected(const QString& emp) const { return selection_.contains(emp); }

    // The run's header of the employee: whether it exists, and its hourly
    // rate.
    bool header(const QString& emp, Money* hourlyRate = nullptr)
    {
        bindKey(header_, emp);
        header_.open();
        const bool found = !header_.eof();
        if (found && hourlyRate)
            *hourlyRate = header_.money(QStringLiteral("HOURLY_RATE"));
        header_.close();
        return found;
    }

    void setOvertime(const QString& emp, int type, Money hours) { detail(overtime_, emp, type, hours); }
    void setShift(const QString& emp, int status, Money count) { detail(shift_, emp, status, count); }
    void setLateness(const QString& emp, Money hours)
    {
        bindKey(lateness_, emp);
        lateness_.bind(QStringLiteral("T"), QStringLiteral("NPL Hr-C")).bind(QStringLiteral("V"), hours.toDouble());
        lateness_.exec();
    }
    void setPayDays(const QString& emp, Money days, Money basic)
    {
        bindKey(payDays_, emp);
        payDays_.bind(QStringLiteral("D"), days.toDouble()).bind(QStringLiteral("B"), basic);
        payDays_.exec();
    }

    void remember(const QString& emp)
    {
        if (emp.isEmpty())
            return;
        const QString code = emp.left(12);
        memoFind_.bind(QStringLiteral("U"), target_.userId).bind(QStringLiteral("E"), code);
        memoFind_.open();
        const bool known = !memoFind_.eof();
        memoFind_.close();
        if (known)
            return;
        memoAdd_.bind(QStringLiteral("U"), target_.userId).bind(QStringLiteral("E"), code);
        memoAdd_.exec();
    }

private:
    void bindKey(db::Query& q, const QString& emp)
    {
        q.bind(QStringLiteral("PERIOD"), target_.period).bind(QStringLiteral("CYCLE"), target_.runCode);
        q.bind(QStringLiteral("EMPCODE"), emp);
    }
    // A missing detail row changes nothing.
    void detail(db::Query& q, const QString& emp, int type, Money value)
    {
        bindKey(q, emp);
        q.bind(QStringLiteral("T"), type).bind(QStringLiteral("V"), value.toDouble());
        q.exec();
    }

    const TimeClockImportTarget& target_;
    QSet<QString> selection_;
    db::Query header_, overtime_, shift_, lateness_, payDays_, memoFind_, memoAdd_;
};

void openClockFile(QFile& file, const QString& fileName)
{
    file.setFileName(fileName.trimmed());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName.trimmed(), file.errorString()));
}

} // namespace

DelimitedTimeClockLine ParseDelimitedTimeClockLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    return {fields.value(0).trimmed(), fields.value(1).trimmed(), fields.value(2).trimmed()};
}

FixedTimeClockLine ParseFixedTimeClockLine(const QString& line)
{
    return {line.mid(0, 6).trimmed(), line.mid(22, 5).trimmed(), line.mid(28, 7).trimmed()};
}

Money CappedShiftCount(int shiftStatus, Money count)
{
    const Money cap = shiftStatus == 5 ? Money::fromCents(6429) : shiftStatus == 6 ? Money::fromCents(6875) : Money();
    return !cap.isZero() && count > cap ? cap : count;
}

QString TimeClockCountText(const TimeClockFileCount& count)
{
    return QStringLiteral("Time-clock file: %1 line(s) read, %2 imported.").arg(count.read).arg(count.imported);
}

TimeClockFileCount ImportDelimitedTimeClockFile(db::Database& db, const TimeClockImportTarget& target,
                                                const QString& fileName, ui::Progress& progress)
{
    ClockRecordWriter writer(db, target);
    QFile file;
    openClockFile(file, fileName);
    QTextStream in(&file);
    TimeClockFileCount count;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        common::CheckImportText(line, lineNo);
        if (line.trimmed().isEmpty())
            continue;
        ++count.read;
        const DelimitedTimeClockLine l = ParseDelimitedTimeClockLine(line);
        writer.remember(l.empCode);
        if (!writer.selected(l.empCode) || !writer.header(l.empCode))
            continue;
        if (const int type = clockOvertimeType(l.item)) {
            const Money hours = clockHours(clockNumber(l.value, line), lineNo, l.empCode);
            progress.setText(QStringLiteral("Updating Overtime....."));
            writer.setOvertime(l.empCode, type, hours);
            ++count.imported;
        } else if (const int status = clockDelimitedShiftStatus(l.item)) {
            const Money shifts = clockHours(clockNumber(l.value, line), lineNo, l.empCode);
            progress.setText(QStringLiteral("Updating shift....."));
            writer.setShift(l.empCode, status, CappedShiftCount(status, shifts));
            ++count.imported;
        }
    }
    return count;
}

TimeClockFileCount ImportFixedTimeClockFile(db::Database& db, const TimeClockImportTarget& target,
                                            const QString& fileName, ui::Progress& progress)
{
    ClockRecordWriter writer(db, target);
    QFile file;
    openClockFile(file, fileName);
    QTextStream in(&file);
    db::Query employee(db, QStringLiteral("SELECT E.PAY_TYPE, E.SECTION_CODE, M.CHAR10 FROM EMPLOYEE E "
                                          "LEFT JOIN EMPMISC M ON M.EMP_NO = E.EMP_NO WHERE E.EMP_NO=:E"));
    progress.start(3000, QString());
    TimeClockFileCount count;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        progress.setText(QStringLiteral("Read record Line# %1").arg(lineNo));
        if (!progress.step())
            break;
        common::CheckImportText(line, lineNo);
        if (!line.trimmed().isEmpty())
            ++count.read;
        const FixedTimeClockLine l = ParseFixedTimeClockLine(line);
        if (!writer.selected(l.empCode))
            continue;
        employee.bind(QStringLiteral("E"), l.empCode);
        employee.open();
        const QString payType = employee.text(QStringLiteral("PAY_TYPE"));
        const QString section = employee.text(QStringLiteral("SECTION_CODE")).trimmed();
        const bool mifare = employee.text(QStringLiteral("CHAR10")).trimmed() == QLatin1String("MIFARE");
        employee.close();
        Money hourlyRate;
        if (mifare || !writer.header(l.empCode, &hourlyRate))
            continue;
        // The file carries hundredths; the records take the value to the
        // cent. Every item is hours or a count of a month.
        const Money value = clockHours(clockNumber(l.value, line).div(qint64(100), 2), lineNo, l.empCode);
        if (const int type = clockOvertimeType(l.item)) {
            writer.setOvertime(l.empCode, type, value);
            ++count.imported;
        } else if (l.item == QLatin1String("NRM")) {
            if (payType.startsWith(QLatin1Char('H'))) {
                writer.setPayDays(l.empCode, value, common::RoundDec(2, value.mul(hourlyRate.toDouble(), 4)));
                ++count.imported;
            }
        } else if (l.item == QLatin1String("FLAT")) {
            if (section == QLatin1String("TC04") || section == QLatin1String("TC05")) {
                writer.setShift(l.empCode, section == QLatin1String("TC04") ? 1 : 2, value);
                ++count.imported;
            }
        } else if (l.item == QLatin1String("LATE")) {
            writer.setLateness(l.empCode, value);
            ++count.imported;
        }
        writer.remember(l.empCode);
    }
    progress.end();
    return count;
}

QStringList TimeClockRecordsToRecalculate(db::Database& db, const TimeClockImportTarget& target)
{
    db::Query memo(db, QStringLiteral("SELECT M.EMPCODE FROM MEMO M WHERE M.USERID=:U AND EXISTS (SELECT 1 FROM P_HTRX H "
                                      "WHERE H.PERIOD=:PERIOD AND H.CYCLE=:CYCLE AND H.EMPCODE=M.EMPCODE)"));
    memo.bind(QStringLiteral("U"), target.userId).bind(QStringLiteral("PERIOD"), target.period);
    memo.bind(QStringLiteral("CYCLE"), target.runCode);
    QSet<QString> named;
    for (memo.open(); !memo.eof(); memo.next())
        named.insert(memo.text(QStringLiteral("EMPCODE")));
    QStringList out;
    for (const QString& emp : target.selection)
        if (named.contains(emp))
            out << emp;
    return out;
}

QString StoredTimeClockFileName(db::Database& db)
{
    const QString stored =
        db::Query::scalar(db, QStringLiteral("SELECT TIMECLKFILE FROM PAYPARA ORDER BY RID")).asString().trimmed();
    return stored.isEmpty() ? QStringLiteral("C:\\BREVANIX\\LV5\\SALARY.TXT") : stored;
}

void StoreTimeClockFileName(db::Database& db, const QString& fileName)
{
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA SET TIMECLKFILE=:F WHERE RID=(SELECT MIN(RID) FROM PAYPARA)"),
                   {{QStringLiteral("F"), fileName.left(150)}});
}

QString TimeClockKindOf(const common::CustomerProfile& customer)
{
    const Variants v = Variants::of(customer);
    if (v.quarveTimeClock)
        return QStringLiteral("QUARVE");
    if (v.yjzTimeClock)
        return QStringLiteral("YJZ");
    return QStringLiteral("TIMECLK");
}

} // namespace velto::payrun
