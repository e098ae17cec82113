#include "employee/cost_centre_allocation.h"
#include "common/values/date_routines.h"
#include "employee/customer_variants.h"

#include "common/session/stored_settings.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <cmath>

namespace velto::employee {

namespace {

QString costCustomSetting(db::Database& db, const char* parameter)
{
    return common::GetCustomSetting(db, QStringLiteral("COSTCTR"), QLatin1String(parameter)).trimmed();
}

// Four-decimal fixed point of a percentage, as the total check counts it.
qint64 percentUnits(double percent)
{
    return qint64(std::llround(percent * 10000.0));
}

QString monthPeriod(int year, int month)
{
    return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

CostAllocationSettings CostAllocationSettings::read(db::Database& db, const common::CustomerProfile& customer)
{
    CostAllocationSettings s;
    const QString f1 = costCustomSetting(db, "FIELDNAME1");
    const QString f2 = costCustomSetting(db, "FIELDNAME2");
    if (Variants::of(customer).costAllocationByCompany) {
        s.caption1 = QStringLiteral("Cost Centre");
        s.category2 = QStringLiteral("COM");
        s.caption2 = QStringLiteral("Company");
    } else if (!f1.isEmpty()) {
        s.field1 = f1;
        if (f1 == QLatin1String("SECTION_CODE")) {
            s.category1 = QStringLiteral("SEC");
            s.caption1 = QStringLiteral("Section");
        } else if (f1 == QLatin1String("JOB_LEVEL")) {
            s.category1 = QStringLiteral("LVL");
            s.caption1 = QStringLiteral("JobLevel");
        } else if (f1 == QLatin1String("JOB_GTRADE")) {
            s.category1 = QStringLiteral("JOB");
            s.caption1 = QStringLiteral("JobGrade");
        }
        if (!f2.isEmpty())
            s.field2 = f2;
        if (s.field2 == QLatin1String("LOCATION_CODE")) {
            s.category2 = QStringLiteral("LOC");
            s.caption2 = QStringLiteral("Location");
        } else {
            s.caption2 = QStringLiteral("Department");
        }
    } else if (const QString field = costCustomSetting(db, "FIELD"); !field.isEmpty()) {
        s.category2 = field;
        s.fieldDesc = costCustomSetting(db, "FIELDDESC");
        s.caption2 = s.fieldDesc;
    }

    if (db.tableExists(QStringLiteral("CUSTOM"))) {
        db::Query q(db, QStringLiteral("SELECT PARAMETER, PARAMETER_VALUE FROM CUSTOM WHERE PROGRAM = 'IMPCST' ORDER BY ID"));
        for (q.open(); !q.eof(); q.next()) {
            s.importOffered = true;
            const QString parameter = q.text(QStringLiteral("PARAMETER")).trimmed();
            const QString value = q.text(QStringLiteral("PARAMETER_VALUE")).trimmed();
            if (parameter == QLatin1String("CSV"))
                s.importFormat = ImportFormat::Comma;
            else if (value == QLatin1String("PIPE"))
                s.importFormat = ImportFormat::Pipe;
            else if (value == QLatin1String("TAB"))
                s.importFormat = ImportFormat::Tab;
            if (value == QLatin1String("PERCENT"))
                s.normalisePercent = true;
            if (parameter == QLatin1String("CONVERT_HRS"))
                s.convertHours = true;
        }
    }
    s.importByBatchNo = Variants::of(customer).importsCostByBatchNo;
    return s;
}

CostCentreAllocation::CostCentreAllocation(db::Database& db, QString userId, common::CustomerProfile customer,
                                           CostAllocationSettings settings)
    : db_(db)
    , userId_(std::move(userId))
    , customer_(std::move(customer))
    , settings_(std::move(settings))
{
}

QString CostCentreAllocation::nextPeriod(const QString& period)
{
    return common::NextPeriod(period);
}

QString CostCentreAllocation::previousPeriod(const QString& period)
{
    return common::PrevPeriod(period);
}

QList<CostAllocationEmployee> CostCentreAllocation::employees(int year, const common::SqlFilter& filter, bool byName)
{
    // The pay groups' first and last day of the year.
    QHash<QString, std::pair<QDate, QDate>> yearOf;
    {
        db::Query q(db_, QStringLiteral("SELECT PAY_GROUP, PERIOD, START_DATE, END_DATE FROM PGRP_TRX WHERE PERIOD IN (:P1, :P12)"));
        q.bind(QStringLiteral("P1"), monthPeriod(year, 1)).bind(QStringLiteral("P12"), monthPeriod(year, 12));
        for (q.open(); !q.eof(); q.next()) {
            auto& span = yearOf[q.text(QStringLiteral("PAY_GROUP")).trimmed()];
            if (q.text(QStringLiteral("PERIOD")).endsWith(QLatin1String("01")))
                span.first = q.date(QStringLiteral("START_DATE"));
            else
                span.second = q.date(QStringLiteral("END_DATE"));
        }
    }
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, "
                       "EMPLOYEE.LAST_PAYMENT_DATE FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                       "AND EMPSERV.USERID = "));
    f.appendText(f.addParam(userId_) + QStringLiteral(" "));
    f.append(filter);
    f.appendText(byName ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO")
                        : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    QList<CostAllocationEmployee> out;
    for (q.open(); !q.eof(); q.next()) {
        const auto span = yearOf.value(q.text(QStringLiteral("PAY_GROUP")).trimmed());
        const QDate lastPaid = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
        const QDate hired = q.date(QStringLiteral("HIRED_DATE"));
        if (lastPaid.isValid() && span.first.isValid() && lastPaid < span.first)
            continue;
        if (hired.isValid() && span.second.isValid() && hired > span.second)
            continue;
        out.append({q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("EMP_NAME")).trimmed()});
    }
    return out;
}

QHash<QString, QString> CostCentreAllocation::codeDescriptions()
{
    QHash<QString, QString> out;
    db::Query q(db_, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C"));
    q.bind(QStringLiteral("C"), settings_.category1);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESC")).trimmed().left(25));
    return out;
}

void CostCentreAllocation::clearWork()
{
    db::Query::run(db_, QStringLiteral("DELETE FROM WKCOST WHERE [USER] = :U"), {{QStringLiteral("U"), userId_}});
}

QList<CostAllocationRow> CostCentreAllocation::loadWork(const QString& empNo, const QString& period)
{
    QList<CostAllocationRow> rows;
    db::Query q(db_, QStringLiteral("SELECT COST_CENTRE, DEPARTMENT, [PERCENT] FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P "
                                    "ORDER BY COST_CENTRE"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("P"), period);
    for (q.open(); !q.eof(); q.next())
        rows.append({q.text(QStringLiteral("COST_CENTRE")).trimmed(), q.text(QStringLiteral("DEPARTMENT")).trimmed(),
                     q.dbl(QStringLiteral("PERCENT"))});
    setWorkRows(rows);
    return rows;
}

QList<CostAllocationRow> CostCentreAllocation::workRows()
{
    QList<CostAllocationRow> rows;
    db::Query q(db_, QStringLiteral("SELECT COST_CENTRE, DEPARTMENT, [PERCENT] FROM WKCOST WHERE [USER] = :U ORDER BY COST_CENTRE"));
    q.bind(QStringLiteral("U"), userId_);
    for (q.open(); !q.eof(); q.next())
        rows.append({q.text(QStringLiteral("COST_CENTRE")).trimmed(), q.text(QStringLiteral("DEPARTMENT")).trimmed(),
                     q.dbl(QStringLiteral("PERCENT"))});
    return rows;
}

void CostCentreAllocation::setWorkRows(const QList<CostAllocationRow>& rows)
{
    db::Transaction t(db_);
    clearWork();
    db::Query ins(db_, QStringLiteral("INSERT INTO WKCOST ([USER], COST_CENTRE, DEPARTMENT, [PERCENT]) VALUES (:U, :C, :D, :P)"));
    QSet<QString> seen;
    for (const CostAllocationRow& r : rows) {
        // One row per cost centre: the work table is keyed by it.
        if (seen.contains(r.costCentre))
            throw InputError(QStringLiteral("Cost centre ") + r.costCentre + QStringLiteral(" is entered twice!"));
        seen.insert(r.costCentre);
        ins.bind(QStringLiteral("U"), userId_).bind(QStringLiteral("C"), r.costCentre).bind(QStringLiteral("D"), r.department);
        ins.bind(QStringLiteral("P"), r.percent);
        ins.exec();
    }
    t.commit();
}

void CostCentreAllocation::writeRows(const QString& empNo, const QString& period, const QList<CostAllocationRow>& rows)
{
    // The account and text a journal books a cost centre's share on (where
    // the company keeps them) are not the form's to edit: a cost centre the
    // rows keep keeps them.
    const bool accountsKept = db_.columnExists(QStringLiteral("COSTCTR"), QStringLiteral("GLCODE"))
                              && db_.columnExists(QStringLiteral("COSTCTR"), QStringLiteral("DESCR"));
    QHash<QString, std::pair<db::Value, db::Value>> accounts;
    if (accountsKept) {
        db::Query q(db_, QStringLiteral("SELECT COST_CENTRE, GLCODE, DESCR FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P"));
        q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("P"), period);
        for (q.open(); !q.eof(); q.next())
            accounts.insert(q.value(0).asString().trimmed(), {q.value(1), q.value(2)});
    }
    db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P"),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), period}});
    db::Query ins(db_, accountsKept ? QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, [PERCENT], DEPARTMENT, GLCODE, DESCR) "
                                                     "VALUES (:E, :P, :C, :PCT, :D, :G, :T)")
                                    : QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, [PERCENT], DEPARTMENT) "
                                                     "VALUES (:E, :P, :C, :PCT, :D)"));
    for (const CostAllocationRow& r : rows) {
        ins.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("P"), period).bind(QStringLiteral("C"), r.costCentre);
        ins.bind(QStringLiteral("PCT"), r.percent).bind(QStringLiteral("D"), r.department);
        if (accountsKept) {
            const auto kept = accounts.value(r.costCentre.trimmed());
            ins.bind(QStringLiteral("G"), kept.first).bind(QStringLiteral("T"), kept.second);
        }
        ins.exec();
    }
}

void CostCentreAllocation::save(const QString& empNo, const QString& period, const QList<CostAllocationRow>& rows)
{
    qint64 total = 0;
    for (const CostAllocationRow& r : rows) {
        if (r.percent == 0)
            throw InputError(QStringLiteral("invalid zero value record found!"));
        total += percentUnits(r.percent);
    }
    if (total != 1000000)
        throw InputError(QStringLiteral("Must be 100 Percent %"));
    db::Transaction t(db_);
    writeRows(empNo, period, rows);
    if (Variants::of(customer_).costAllocationUpdatesProgramCodes)
        updateProgramCodes(empNo, rows);
    t.commit();
}

void CostCentreAllocation::updateProgramCodes(const QString& empNo, const QList<CostAllocationRow>& rows)
{
    if (rows.isEmpty())
        return;
    QList<CostAllocationRow> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.costCentre < b.costCentre; });
    const QString own = db::Query::scalar(db_, QStringLiteral("SELECT COST_CENTRE_CODE FROM EMPLOYEE WHERE EMP_NO = :E"),
                                          {{QStringLiteral("E"), empNo}})
                            .asString()
                            .trimmed();
    QString prog1 = sorted.first().department, prog2, second;
    for (int i = 0; i < sorted.size(); ++i) {
        if (i > 0)
            prog2 = sorted[i].department;
        if (!sorted[i].costCentre.isEmpty() && sorted[i].costCentre != own)
            second = sorted[i].costCentre;
    }
    QString sql = QStringLiteral("UPDATE EMPLOYEE SET PROG_CODE1 = :P1");
    if (sorted.size() > 1)
        sql += QStringLiteral(", PROG_CODE2 = :P2");
    if (!second.isEmpty())
        sql += QStringLiteral(", COSTCTR_CODE2 = :C2");
    db::Query q(db_, sql + QStringLiteral(" WHERE EMP_NO = :E"));
    q.bind(QStringLiteral("P1"), prog1).bind(QStringLiteral("E"), empNo);
    if (sorted.size() > 1)
        q.bind(QStringLiteral("P2"), prog2);
    if (!second.isEmpty())
        q.bind(QStringLiteral("C2"), second);
    q.exec();
}

void CostCentreAllocation::allocate(const QString& empNo, const QString& period, const QList<CostAllocationRow>& rows)
{
    save(empNo, period, rows);
    const int year = period.left(4).toInt();
    QList<CostAllocationRow> copied;
    for (const CostAllocationRow& r : rows) {
        if (r.costCentre.isEmpty())
            break;
        copied.append(r);
    }
    db::Transaction t(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2"),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("P1"), period}, {QStringLiteral("P2"), monthPeriod(year, 12)}});
    for (int m = period.mid(4, 2).toInt(); m <= 12; ++m)
        writeRows(empNo, monthPeriod(year, m), copied);
    t.commit();
}

QStringList CostCentreAllocation::initialiseCostCentres(int year, ui::Progress& progress)
{
    const QList<CostAllocationEmployee> list = employees(year);
    QStringList failures;
    progress.start(int(list.size()), QStringLiteral("Initialize Cost Centre "));
    for (const CostAllocationEmployee& e : list) {
        if (!progress.step())
            break;
        try {
            db::Transaction t(db_);
            QList<CostAllocationRow> december;
            db::Query q(db_, QStringLiteral("SELECT COST_CENTRE, DEPARTMENT, [PERCENT] FROM COSTCTR WHERE EMPCODE = :E "
                                            "AND PERIOD = :P ORDER BY COST_CENTRE"));
            q.bind(QStringLiteral("E"), e.empNo).bind(QStringLiteral("P"), monthPeriod(year, 12));
            for (q.open(); !q.eof(); q.next()) {
                const QString cc = q.text(QStringLiteral("COST_CENTRE")).trimmed();
                if (cc.isEmpty())
                    break;
                december.append({cc, q.text(QStringLiteral("DEPARTMENT")).trimmed(), q.dbl(QStringLiteral("PERCENT"))});
            }
            q.close();
            db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2"),
                           {{QStringLiteral("E"), e.empNo}, {QStringLiteral("P1"), monthPeriod(year + 1, 1)},
                            {QStringLiteral("P2"), monthPeriod(year + 1, 12)}});
            for (int m = 1; m <= 12; ++m)
                writeRows(e.empNo, monthPeriod(year + 1, m), december);
            t.commit();
        } catch (const Error& err) {
            failures << QStringLiteral("Employee# ") + e.empNo + QStringLiteral(" ") + err.message();
        }
    }
    progress.end();
    return failures;
}

void CostCentreAllocation::resetAllocationsFromMaster(int year, ui::Progress& progress)
{
    if (!db::isSafeIdentifier(settings_.field1) || !db::isSafeIdentifier(settings_.field2))
        throw InputError(QStringLiteral("Invalid cost centre field setting"));
    const auto column = [&](const QString& field) {
        // JOBLEVEL is offered under the name the settings use.
        return field.compare(QLatin1String("JOB_LEVEL"), Qt::CaseInsensitive) == 0 ? QStringLiteral("JOBLEVEL") : field;
    };
    struct Master {
        QString empNo, first, second;
    };
    QList<Master> staff;
    {
        db::Query q(db_, QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.%1 AS FIRSTCODE, EMPLOYEE.%2 AS SECONDCODE "
                                        "FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :U "
                                        "ORDER BY EMPLOYEE.EMP_NO")
                             .arg(column(settings_.field1), column(settings_.field2)));
        q.bind(QStringLiteral("U"), userId_);
        for (q.open(); !q.eof(); q.next())
            staff.append({q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("FIRSTCODE")).trimmed(),
                          q.text(QStringLiteral("SECONDCODE")).trimmed()});
    }
    db::Transaction t(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE PERIOD >= :P"), {{QStringLiteral("P"), monthPeriod(year, 1)}});
    progress.start(int(staff.size()), QStringLiteral("Process Emp# "));
    for (const Master& m : staff) {
        if (!progress.step())
            break;
        progress.setText(QStringLiteral("Process Emp# ") + m.empNo);
        for (int month = 1; month <= 12; ++month)
            writeRows(m.empNo, monthPeriod(year, month), {{m.first, m.second, 100.0}});
    }
    progress.end();
    t.commit();
}

QList<double> CostCentreAllocation::normalisedPercentages(const QList<double>& values)
{
    if (values.isEmpty() || values.first() == 0)
        return {};
    Money total;
    for (double v : values)
        total += Money::fromDouble(v);
    if (total.isZero())
        return {};
    QList<double> out;
    Money others;
    for (int i = 0; i < values.size(); ++i) {
        if (i + 1 == values.size()) {
            out.append((Money::fromUnits(100) - others).toDouble());
            break;
        }
        // value / total x 100 in hundredths, half away from zero, in whole
        // numbers so that no binary fraction moves a half.
        const __int128 num = __int128(Money::fromDouble(values[i]).raw()) * 10000;
        qint64 q = qint64(num / total.raw());
        const __int128 rest = num % total.raw();
        if (2 * (rest < 0 ? -rest : rest) >= (total.raw() < 0 ? -__int128(total.raw()) : __int128(total.raw())))
            q += ((num < 0) != (total.raw() < 0)) ? -1 : 1;
        const Money share = Money::fromCents(q);
        others += share;
        out.append(share.toDouble());
    }
    return out;
}

QStringList CostCentreAllocation::importFile(const QString& path, const QString& period, int year, ui::Progress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw InputError(QStringLiteral("Cannot open ") + path);
    QStringList lines;
    {
        QTextStream in(&file);
        while (!in.atEnd())
            lines << in.readLine();
    }
    QSet<QString> listed;
    for (const CostAllocationEmployee& e : employees(year))
        listed.insert(e.empNo);
    QHash<QString, QString> byBatch;
    if (settings_.importByBatchNo) {
        db::Query q(db_, QStringLiteral("SELECT EMP_NO, BATCH_NO FROM EMPLOYEE"));
        for (q.open(); !q.eof(); q.next())
            byBatch.insert(q.text(QStringLiteral("BATCH_NO")).trimmed(), q.text(QStringLiteral("EMP_NO")).trimmed());
    }
    const auto employeeOf = [&](const QString& id) {
        return settings_.importByBatchNo ? byBatch.value(id.trimmed()) : id.trimmed();
    };

    struct Stored {
        QString empNo, costCentre, description;
        QString value;
        bool addCode = false;
    };
    QList<Stored> stored;
    using Format = CostAllocationSettings::ImportFormat;
    for (const QString& line : lines) {
        if (settings_.importFormat == Format::Fixed) {
            if (line.size() < 13)
                continue;
            const QString emp = employeeOf(line.left(12));
            for (int at = 12; at + 46 <= line.size(); at += 46) {
                const QString group = line.mid(at, 46);
                const QString cc = group.left(8).trimmed();
                QString value = group.mid(38, 8).trimmed();
                Stored s{emp, cc, group.mid(8, 30).trimmed(), QString(), true};
                if (cc.isEmpty() || value.isEmpty()) {
                    stored.append({emp, cc, s.description, QString(), true});   // code only
                    continue;
                }
                if (settings_.convertHours)
                    value = common::HhMmToDecimalHours(value);
                bool ok = false;
                const double v = value.toDouble(&ok);
                s.value = ok && v != 0 ? value : QString();
                stored.append(s);
            }
        } else if (settings_.importFormat == Format::Comma) {
            const QStringList f = line.split(QLatin1Char(','));
            if (f.size() < 2)
                continue;
            const QString emp = employeeOf(f.value(0));
            const QString cc = f.value(1).trimmed();
            const QString value = common::HhMmToDecimalHours(f.value(3).trimmed()).trimmed();
            const bool store = !cc.isEmpty() && value != QLatin1String("0.00");
            stored.append({emp, cc, f.value(2).trimmed(), store ? value : QString(), true});
        } else {
            static const QRegularExpression tab(QStringLiteral("\t"));
            static const QRegularExpression tabOrPipe(QStringLiteral("[\t|]"));
            const QStringList f = line.split(settings_.importFormat == Format::Pipe ? tabOrPipe : tab);
            if (f.size() < 3)
                continue;
            const QString emp = employeeOf(f.value(1));
            const QString cc = f.value(2).trimmed();
            const QString value = f.value(3).trimmed();
            const bool store = !cc.isEmpty() && value != QLatin1String("0.00");
            stored.append({emp, cc, QString(), store ? value : QString(), false});
        }
    }

    // Only employees the file stores something for lose their rows of the
    // period, so a line skipped here leaves the employee as he was.
    QStringList order;
    QHash<QString, QList<Stored>> perEmployee;
    for (const Stored& s : stored) {
        if (!listed.contains(s.empNo))
            continue;
        if (!perEmployee.contains(s.empNo))
            order << s.empNo;
        perEmployee[s.empNo].append(s);
    }
    QStringList notices;
    progress.start(int(order.size()), QStringLiteral("Process Emp# "));
    db::Query find(db_, QStringLiteral("SELECT COUNT(*) AS N FROM CODE WHERE CATEGORY = 'CST' AND CODE = :C"));
    db::Query addCode(db_, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('CST', :C, :D)"));
    db::Query upsert(db_, QStringLiteral("UPDATE COSTCTR SET [PERCENT] = :V, MAN_DAYS = :M WHERE EMPCODE = :E AND PERIOD = :P "
                                         "AND COST_CENTRE = :C"));
    db::Query insert(db_, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, [PERCENT], MAN_DAYS) "
                                         "VALUES (:E, :P, :C, :V, :M)"));
    for (const QString& emp : order) {
        if (!progress.step())
            break;
        progress.setText(QStringLiteral("Process Emp# ") + emp);
        db::Transaction t(db_);
        const QList<Stored>& rows = perEmployee[emp];
        bool storesAny = false;
        for (const Stored& s : rows)
            storesAny = storesAny || !s.value.isEmpty();
        if (storesAny)
            db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P"),
                           {{QStringLiteral("E"), emp}, {QStringLiteral("P"), period}});
        for (const Stored& s : rows) {
            if (s.addCode && !s.costCentre.isEmpty()) {
                find.bind(QStringLiteral("C"), s.costCentre);
                find.open();
                const bool exists = find.integer(QStringLiteral("N")) > 0;
                find.close();
                if (!exists) {
                    addCode.bind(QStringLiteral("C"), s.costCentre).bind(QStringLiteral("D"), s.description);
                    addCode.exec();
                }
            }
            if (s.value.isEmpty())
                continue;
            bool ok = false;
            const double v = s.value.toDouble(&ok);
            if (!ok)
                throw InputError(QStringLiteral("Employee# ") + emp + QStringLiteral(" invalid value ") + s.value);
            upsert.bind(QStringLiteral("V"), v).bind(QStringLiteral("M"), Money::fromDouble(v)).bind(QStringLiteral("E"), emp);
            upsert.bind(QStringLiteral("P"), period).bind(QStringLiteral("C"), s.costCentre);
            upsert.exec();
            if (upsert.rowsAffected() == 0) {
                insert.bind(QStringLiteral("E"), emp).bind(QStringLiteral("P"), period).bind(QStringLiteral("C"), s.costCentre);
                insert.bind(QStringLiteral("V"), v).bind(QStringLiteral("M"), Money::fromDouble(v));
                insert.exec();
            }
        }
        // The employee's rows as percentages, or a notice when they do not
        // add up.
        QList<std::pair<QString, double>> now;
        db::Query q(db_, QStringLiteral("SELECT COST_CENTRE, MAN_DAYS, [PERCENT] FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P "
                                        "ORDER BY COST_CENTRE"));
        q.bind(QStringLiteral("E"), emp).bind(QStringLiteral("P"), period);
        for (q.open(); !q.eof(); q.next())
            now.append({q.text(QStringLiteral("COST_CENTRE")), q.money(QStringLiteral("MAN_DAYS")).toDouble()});
        q.close();
        if (settings_.normalisePercent || settings_.importByBatchNo) {
            QList<double> values;
            for (const auto& r : now)
                values << r.second;
            const QList<double> shares = normalisedPercentages(values);
            db::Query set(db_, QStringLiteral("UPDATE COSTCTR SET [PERCENT] = :V WHERE EMPCODE = :E AND PERIOD = :P AND COST_CENTRE = :C"));
            for (int i = 0; i < shares.size(); ++i) {
                set.bind(QStringLiteral("V"), shares[i]).bind(QStringLiteral("E"), emp).bind(QStringLiteral("P"), period);
                set.bind(QStringLiteral("C"), now[i].first);
                set.exec();
            }
        } else {
            Money total;
            for (const auto& r : now)
                total += Money::fromDouble(r.second);
            if (total > Money() && total != Money::fromUnits(100))
                notices << QStringLiteral("Percentage must be 100% for Employee#") + emp + QStringLiteral(" Percent ")
                               + total.toString(2);
        }
        t.commit();
    }
    progress.end();
    return notices;
}

} // namespace velto::employee
