#include "payrules/mso_util.h"

#include "common/files/excel_writer.h"
#include "common/values/rounding.h"
#include "platform/db/query.h"

#include <QDate>

#include <algorithm>

namespace velto::payrules {

namespace {

const Money kWageCap = Money::fromUnits(7000);
const Money kAwMonths = Money::fromUnits(5);

// a × b of two four-decimal values, to the grain.
Money msoTimes(Money a, Money b)
{
    return Money::fromRaw(roundedDivide(a.raw() * b.raw(), Money::Scale, Rounding::HalfAwayFromZero));
}

// a / b to the grain; 0 when b is 0.
Money msoRatio(Money a, Money b)
{
    if (b.isZero()) return Money();
    return Money::fromRaw(roundedDivide(a.raw() * Money::Scale, b.raw(), Rounding::HalfAwayFromZero));
}

Money twoPercent(Money x) { return x.div(qint64(50)); }

} // namespace

struct MsoUtil::Impl {
    db::Database& db;
    Mode mode;
    db::Query ytdSums;
    db::Query yearParameters;
    db::Query payGroupPeriod;
    db::Query salary;
    db::Query employee;

    QString oeaIra;
    Money msoMax, msoAddMax;

    QString empCode, empName, payGroup;
    Money accumulatedAdditionalWage, accumulatedFactor, remainingFactor, accumulatedAdditionalMso, lastAdditionalMso;
    QList<MsoPeriod> months;

    Impl(db::Database& d, Mode m)
        : db(d)
        , mode(m)
        , ytdSums(d, QStringLiteral("SELECT SUM(MSOADDWAGE) AS MSOADDWAGE, SUM(MSOWAGE) AS MSOWAGE FROM YTDEMPL "
                                    "WHERE EMPCODE = :EMPCODE AND PERIOD >= :PERIOD1 AND PERIOD <= :PERIOD2"))
        , yearParameters(d, QStringLiteral("SELECT OEA_IRA, MSOMAX, MSOADDMAX FROM PAYPARA1 WHERE [YEAR] = :YEAR"))
        , payGroupPeriod(d, QStringLiteral("SELECT END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"))
        , salary(d, QStringLiteral("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = :EMP_NO AND PAY_EFFECTIVE_DATE <= :DATE "
                                   "ORDER BY PAY_EFFECTIVE_DATE DESC"))
        , employee(d, QStringLiteral("SELECT EMP_NAME, PAY_GROUP, FUND_CLASS FROM EMPLOYEE WHERE EMP_NO = :E"))
    {
    }

    // Whole dollars: up under OEA_IRA "1", half away from zero otherwise;
    // nothing is due on a wage of 0 or less.
    Money msoRound(Money x) const
    {
        if (x <= Money()) return Money();
        return oeaIra == QLatin1String("1") ? common::RoundUpWhole(x) : common::RoundHalfUpWhole(x);
    }

    struct Sums {
        Money addWage, wage;
    };
    Sums sums(const QString& from, const QString& to)
    {
        ytdSums.bind(QStringLiteral("EMPCODE"), empCode).bind(QStringLiteral("PERIOD1"), from).bind(QStringLiteral("PERIOD2"), to);
        ytdSums.open();
        Sums s;
        if (!ytdSums.eof()) {
            s.addWage = ytdSums.money(QStringLiteral("MSOADDWAGE"));
            s.wage = ytdSums.money(QStringLiteral("MSOWAGE"));
        }
        ytdSums.close();
        return s;
    }

    // The newest career salary effective by the end of the employee's
    // pay-group period p.
    Money salaryAtPeriodEnd(const QString& p)
    {
        payGroupPeriod.bind(QStringLiteral("G"), payGroup).bind(QStringLiteral("P"), p);
        payGroupPeriod.open();
        const QDate end = payGroupPeriod.eof() ? QDate() : payGroupPeriod.date(QStringLiteral("END_DATE"));
        payGroupPeriod.close();
        if (!end.isValid()) return Money();
        salary.bind(QStringLiteral("EMP_NO"), empCode).bind(QStringLiteral("DATE"), end);
        salary.open();
        const Money s = salary.eof() ? Money() : salary.money(QStringLiteral("NEW_SALARY"));
        salary.close();
        return s;
    }

    void computeMonth(const QString& p, Money a, Money y, Money o)
    {
        MsoPeriod m;
        m.period = p;
        const Money s = salaryAtPeriodEnd(p);
        m.salary = s;
        m.wageCap = kWageCap;
        m.ordinaryWage = o;
        m.earnedOrdinaryWage = std::min(o, kWageCap);
        m.additionalWage = a;
        m.ytdAdditionalWage = y;
        Money b = a;

        const Money r = kAwMonths - accumulatedFactor;
        remainingFactor = r;
        m.remainingCap = common::RoundDec(2, msoTimes(r, s));
        const Money f = common::RoundDec(2, msoRatio(a, s));
        // Above the wage cap the additional wage counts as months of the
        // capped salary.
        if (s >= kWageCap) b = common::RoundDec(2, msoTimes(kWageCap, f));
        if (s >= kWageCap && f >= Money::fromUnits(1)) {
            b = f > r ? common::RoundDec(2, msoTimes(kWageCap, r)) : common::RoundDec(2, msoTimes(kWageCap, f));
            m.additionalWage = b;
        } else if (f > r) {
            b = common::RoundDec(2, msoTimes(Money::fromUnits(r.units()), kWageCap));
            m.additionalWage = b;
        }

        Money earned = std::min(b, m.remainingCap);
        if (earned < Money()) earned = Money();
        m.earnedAdditionalWage = earned;
        accumulatedAdditionalWage += earned;
        m.accumulatedEarnedAdditionalWage = accumulatedAdditionalWage;
        m.bonusFactor = msoRatio(earned, s);
        accumulatedFactor += m.bonusFactor;
        m.accumulatedFactor = accumulatedFactor;

        m.additionalMso = std::min(msoRound(twoPercent(earned)), msoAddMax - accumulatedAdditionalMso);
        accumulatedAdditionalMso += m.additionalMso;
        m.ordinaryMso = std::min(msoRound(twoPercent(o)), msoMax);
        months.append(m);
    }

    Money accumulate(const QString& code, const QString& period, const RunWages& w)
    {
        empCode = code;
        empName.clear();
        payGroup.clear();
        accumulatedAdditionalWage = accumulatedFactor = remainingFactor = accumulatedAdditionalMso = lastAdditionalMso = Money();
        months.clear();

        QString fundClass;
        employee.bind(QStringLiteral("E"), code);
        employee.open();
        if (!employee.eof()) {
            empName = employee.text(QStringLiteral("EMP_NAME"));
            payGroup = employee.text(QStringLiteral("PAY_GROUP"));
            fundClass = employee.text(QStringLiteral("FUND_CLASS")).trimmed();
        }
        employee.close();
        if (fundClass.isEmpty() || fundClass == QLatin1String("F")) return Money();

        const QString year = period.left(4);
        oeaIra.clear();
        msoMax = msoAddMax = Money();
        yearParameters.bind(QStringLiteral("YEAR"), year);
        yearParameters.open();
        if (!yearParameters.eof()) {
            oeaIra = yearParameters.text(QStringLiteral("OEA_IRA")).trimmed();
            msoMax = yearParameters.money(QStringLiteral("MSOMAX"));
            msoAddMax = yearParameters.money(QStringLiteral("MSOADDMAX"));
        }
        yearParameters.close();

        const int last = period.mid(4, 2).toInt();
        for (int n = 1; n <= last; ++n) {
            const QString p = year + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            const Sums own = sums(p, p);
            Money o = own.wage;
            Money a = own.addWage;
            const Money y = n == 1 ? Money() : sums(year + QStringLiteral("01"), year + QStringLiteral("%1").arg(n - 1, 2, 10, QLatin1Char('0'))).addWage;
            if (mode == Mode::RunWages && n == last) {
                o = w.runOrdWage + w.otherCyclesOrdWage;
                a = w.runAddWage + w.otherCyclesAddWage;
            }
            computeMonth(p, a, y, o);
        }
        if (months.isEmpty()) return -w.otherCyclesMso;
        lastAdditionalMso = months.last().additionalMso;
        return lastAdditionalMso + months.last().ordinaryMso - w.otherCyclesMso;
    }
};

MsoUtil::MsoUtil(db::Database& db, Mode mode)
    : d(std::make_unique<Impl>(db, mode))
{
}

MsoUtil::~MsoUtil() = default;

Money MsoUtil::AccumulateMsoWages(const QString& empCode, const QString& period, const RunWages& wages)
{
    return d->accumulate(empCode, period, wages);
}

const QList<MsoPeriod>& MsoUtil::months() const { return d->months; }
Money MsoUtil::yearMsoAdd() const { return d->accumulatedAdditionalMso; }
Money MsoUtil::lastAdditionalMso() const { return d->lastAdditionalMso; }

void MsoUtil::ExportMsoListing(common::ExcelWriter& xls, const QString& fileName, const QString& kind,
                               const QStringList& employees, const QString& period)
{
    const QString sheet = QStringLiteral("Sheet1");
    xls.XlsCreateWorkbook(QStringLiteral("xlsx"));
    xls.XlsEnsureSheets({sheet}, true);
    int row = 1;
    const QList<db::Value> headings = {
        QStringLiteral("Employee#"), QStringLiteral("Name"), QStringLiteral("Period"), QStringLiteral("Basic Wages"),
        QStringLiteral("OW Capping"), QStringLiteral("Ord Wages"), QStringLiteral("Earned Ord Wages"),
        QStringLiteral("[BONU] Add Wages"), QStringLiteral("Annual AW Capping"), QStringLiteral("Ytd Add Wages"),
        QStringLiteral("Earned Add Wages"), QStringLiteral("Accumulated Earned Add Wages"),
        QStringLiteral("Earned Bonus Factor"), QStringLiteral("Accumulated Bonus Factor"), QStringLiteral("Ord MSO$"),
        QStringLiteral("Add MSO$")};
    xls.XlsWriteRow(sheet, QStringLiteral("A1"), headings, 0);
    // Bold and underlined headings.
    xls.XlsSetFontStyle(sheet, QStringLiteral("A1"), QStringLiteral("P1"), 0);
    xls.XlsSetFontStyle(sheet, QStringLiteral("A1"), QStringLiteral("P1"), 2);
    ++row;

    auto writeMonths = [&] {
        for (const MsoPeriod& m : d->months) {
            const QString a = QStringLiteral("A") + QString::number(row);
            xls.XlsWriteRow(sheet, a,
                            {d->empCode, d->empName, m.period, m.salary, m.wageCap, m.ordinaryWage, m.earnedOrdinaryWage,
                             m.additionalWage, m.remainingCap, m.ytdAdditionalWage, m.earnedAdditionalWage,
                             m.accumulatedEarnedAdditionalWage, m.bonusFactor, m.accumulatedFactor, m.ordinaryMso,
                             m.additionalMso},
                            0);
            xls.XlsSetNumberFormat(sheet, QStringLiteral("D") + QString::number(row), QStringLiteral("P") + QString::number(row),
                                   QStringLiteral("#,##0.00"));
            ++row;
        }
    };
    if (kind == QLatin1String("Single")) {
        writeMonths();
    } else {
        for (const QString& e : employees) {
            d->accumulate(e, period, {});
            writeMonths();
            ++row;
        }
    }
    xls.XlsAutoFit(sheet, QStringLiteral("A1"), QStringLiteral("O") + QString::number(std::max(1, row - 1)), 0);
    xls.XlsSaveAs(fileName, true);
}

} // namespace velto::payrules
