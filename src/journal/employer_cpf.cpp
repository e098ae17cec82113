#include "journal/employer_cpf.h"

#include "journal/gl_setup.h"
#include "journal/line_services.h"
#include "journal/line_store.h"
#include "platform/db/query.h"
#include "statutory/cpf_arith.h"
#include "statutory/cpf_limits.h"
#include "statutory/cpf_rates.h"

#include <algorithm>

namespace velto::journal {

Money AgeInYearsAt(const QDate& date, int runYear, int runMonth)
{
    if (!date.isValid())
        return Money();
    const qint64 months = qint64(runYear) * 12 + runMonth - (qint64(date.year()) * 12 + date.month());
    return Money::fromUnits(months).div(qint64(12), 2);
}

QString EmployerCpfCategory(const QString& fundClass, Money yearsSinceApproval)
{
    if (fundClass == QLatin1String("CLASS1"))
        return QStringLiteral("S");
    for (const char* own : {"COW", "CSM", "NPE", "PEN"})
        if (fundClass == QLatin1String(own))
            return fundClass;
    if (fundClass == QLatin1String("PR") || fundClass == QLatin1String("PR_ER")) {
        if (yearsSinceApproval <= Money::fromUnits(1))
            return QStringLiteral("PR1");
        if (yearsSinceApproval <= Money::fromUnits(2))
            return QStringLiteral("PR2");
        return QStringLiteral("PR3");
    }
    return QString();
}

EmployerCpfRates::EmployerCpfRates(db::Database& db, const QString& period, int runYear, int runMonth)
    : db_(db), period_(period), table_(statutory::CpfRateTableForPeriod(period)),
      rateYear_(statutory::CpfRateKey(period, runYear)), runYear_(runYear), runMonth_(runMonth)
{
}

EmployerCpfRate EmployerCpfRates::rateOf(const CpfRateEmployee& e) const
{
    EmployerCpfRate r;
    const Money age = AgeInYearsAt(e.dob, runYear_, runMonth_);
    const QString category = EmployerCpfCategory(e.fundClass, AgeInYearsAt(e.prApproved, runYear_, runMonth_));
    if (category.isEmpty())
        return r;
    // The rates before July 2007 (the table CPF, employer less employee
    // share) are not held: the line says so rather than taking 0.
    const bool held = period_ >= QLatin1String("200707");
    auto rows = rows_.find(category);
    if (held && rows == rows_.end())
        rows = rows_.insert(category, statutory::LoadCpfRateRows(db_, table_, rateYear_, category));
    const std::optional<statutory::CpfRateRow> row =
        held ? statutory::PickCpfRateRow(rows.value(), age.toDouble()) : std::nullopt;
    if (!row) {
        // Never a rate of 0 taken for a row the tables lack: the line says so.
        r.error = QStringLiteral("Error 1000. Unable to locate CPF table!  Employee# ") + e.empCode + QStringLiteral(" CLASS ")
                  + category + QStringLiteral(" Age ") + age.toString(2) + QStringLiteral(" CPFYEAR ")
                  + QString::number(rateYear_);
        return r;
    }
    // From 201009 the top band's ordinary-wage rate, before it the additional-wage one.
    const Money stored = period_ >= QLatin1String("201009") ? row->s5ErOw : row->s5AwEr;
    r.percent = Money::fromRaw(statutory::CpfRate::fromStored(stored).micro());
    return r;
}

namespace {

// Whole dollars of amount x percent / 100, cut towards zero.
Money CpfOf(Money amount, Money percent)
{
    // raw x raw is at scale 10^8, the percent a further 100.
    const __int128 product = __int128(amount.raw()) * percent.raw();
    return Money::fromUnits(qint64(product / (__int128(Money::Scale) * Money::Scale * 100)));
}

// Whole dollars of a x b / c, cut towards zero, exactly; c is not 0.
Money TruncatedShare(Money a, Money b, Money c)
{
    const __int128 product = __int128(a.raw()) * b.raw();
    return Money::fromUnits(qint64(product / (__int128(c.raw()) * Money::Scale)));
}

} // namespace

EmployerCpfByItem SplitEmployerCpfByItem(const EmployerCpfByItemInput& in)
{
    EmployerCpfByItem out;
    if (in.totalCpf.isZero())
        return out;
    const auto account = [&](const QString& code) -> const ItemCpfAccount* {
        for (const ItemCpfAccount& a : in.accounts)
            if (a.item.compare(code, Qt::CaseInsensitive) == 0)
                return &a;
        return nullptr;
    };
    const auto is = [](const CpfWageItem& i, const char* c) { return i.code == QLatin1String(c); };
    // "O": an ordinary-wage item with an account (and VARCPFER); "A": an
    // additional-wage item with one; "OW": what is not counted among the
    // ordinary wages before the items.
    const auto ordinary = [&](const CpfWageItem& i) {
        return is(i, "VARCPFER") || (i.isFund == QLatin1String("O") && account(i.code));
    };
    const auto additional = [&](const CpfWageItem& i) { return i.isFund == QLatin1String("A") && account(i.code); };
    const auto notCountedBefore = [&](const CpfWageItem& i) {
        return i.isFund == QLatin1String("A") || (i.isFund == QLatin1String("O") && account(i.code));
    };

    Money flexi, scia, varAmount, owTotal, awCounted, result;
    for (const CpfWageItem& i : in.items) {
        if (is(i, "VARCPFER"))
            continue;
        if (is(i, "VARAMT"))
            varAmount = i.amount;
        if (!notCountedBefore(i))
            owTotal += i.amount;
        if (is(i, "FLEXI SC"))
            flexi = i.amount;
        if (is(i, "SC/IA"))
            scia = i.amount;
    }
    // SC/IA counts inside FLEXI SC from here on.
    flexi = flexi + scia - varAmount;
    scia = Money();
    owTotal += in.basic + in.noPayLeave + in.overtime + in.shift + in.restDay;

    const auto post = [&](const CpfWageItem& i, Money cpf) {
        const ItemCpfAccount* a = account(i.code);
        out.lines.push_back({i.code, a ? a->glCode : QString(), a ? a->type : QString(), cpf});
        result += cpf;
    };
    for (const CpfWageItem& i : in.items) {
        Money amount = i.amount;
        if (is(i, "FLEXI SC"))
            amount = flexi;
        else if (is(i, "SC/IA"))
            amount = scia;
        if (ordinary(i)) {
            if (is(i, "VARCPFER")) {
                result += i.amount;
                continue;
            }
            if (is(i, "FLEXI SC") && amount < Money())
                continue;
            if (owTotal + amount <= in.owCeiling) {
                const Money cpf = std::min(CpfOf(amount, in.ratePercent), in.runningAmount);
                post(i, cpf);
                owTotal += amount;
            } else {
                amount = in.owCeiling - owTotal;
                if (amount <= Money())
                    continue;
                post(i, CpfOf(amount, in.ratePercent));
                owTotal += amount;
            }
        } else if (additional(i)) {
            if (awCounted + amount > in.awPaid)
                amount = in.awPaid - awCounted;
            const Money cpf = CpfOf(amount, in.ratePercent);
            if (cpf <= Money())
                continue;
            post(i, cpf);
            awCounted += amount;
        }
    }
    // Signed as the lines are: a negative item's CPF is a credit, and the
    // employer CPF line gives up exactly what the item lines hold.
    out.total = result;
    return out;
}

std::vector<CpfPart> OvertimeCpfSplit(Money amount, Money overtime, Money cpfWage, const QString& account,
                                      const QString& otAccount)
{
    std::vector<CpfPart> parts;
    Money overtimePart;
    if (!overtime.isZero() && !cpfWage.isZero()) {
        const __int128 product = __int128(overtime.raw()) * amount.raw();
        overtimePart = Money::fromUnits(qint64(product / (__int128(cpfWage.raw()) * Money::Scale)));
    }
    if (amount != overtimePart)
        parts.push_back({account, QString(), QString(), amount - overtimePart});
    if (!overtimePart.isZero())
        parts.push_back({otAccount, QString(), QString(), overtimePart});
    return parts;
}

Money ProratedCpf(Money value, Money percent)
{
    if (percent == Money::fromUnits(100))
        return value;
    return CpfOf(value, percent);
}

BonusRunCpfShares EmployerCpfForBonusShares(const BonusRunCpfInput& in)
{
    Money bonus, special;
    if (in.allPayRuns) {
        bonus = in.bonusRun.value_or(Money());
        if (in.specialRun && in.specialAccount)
            special = *in.specialRun;
        else if (in.specialRun)
            bonus += *in.specialRun;
    }
    BonusRunCpfShares s;
    s.bonus = CpfOf(bonus, in.allocPercent);
    if (in.specialAccount)
        special = CpfOf(special, in.allocPercent);
    if (in.specialApart)
        s.special = special;
    s.rest = in.amount - s.bonus - s.special;
    return s;
}

std::vector<CpfPart> BonusLineCpfSplit(const BonusCpfInput& in)
{
    std::vector<CpfPart> parts;
    Money remaining = in.bonusCpf;
    QString bonusyAccount, lastAccount, lastItem;
    for (const ItemCpfAccount& row : in.rows) {
        if (remaining.isZero())
            break;
        if (row.type == QLatin1String("1"))
            continue;
        Money itemTotal;
        bool found = false;
        for (const auto& [code, total] : in.itemTotals)
            if (code == row.item) {
                itemTotal += total;
                found = true;
            }
        if (found) {
            if (row.item == QLatin1String("BONUSY")) {
                bonusyAccount = row.glCode;
            } else {
                lastAccount = row.glCode;
                lastItem = row.item;
            }
        }
        if (itemTotal.isZero())
            continue;
        if (in.shareOnBonusLine) {
            const Money share = in.totalCpf.isZero() ? Money() : TruncatedShare(in.bonusCpf, in.amount, in.totalCpf);
            const QString account = in.grantCategory                  ? in.account
                                    : in.bonusLineAccount.isEmpty() ? row.glCode
                                                                    : in.bonusLineAccount;
            const QString tag = QStringLiteral("BOCPF");
            return {{account, row.item, tag, share}, {in.account, QString(), tag, in.amount - share}};
        }
        // Whole dollars of the item at the rate, half away from zero, exactly.
        const __int128 product = __int128(itemTotal.raw()) * in.ratePercent.raw();
        const __int128 unit = __int128(Money::Scale) * Money::Scale * 100;
        __int128 units = product / unit;
        const __int128 rest = product % unit;
        if ((rest < 0 ? -rest : rest) * 2 >= unit)
            units += product < 0 ? -1 : 1;
        const Money part = Money::fromUnits(qint64(units));
        if (remaining - part < Money()) {
            parts.push_back({row.glCode, row.item, QString(), remaining});
            remaining = Money();
            break;
        }
        parts.push_back({row.glCode, row.item, QString(), part});
        remaining -= part;
    }
    if (remaining > Money()) {
        if (!bonusyAccount.isEmpty())
            parts.push_back({bonusyAccount, QStringLiteral("BONUSY"), QString(), remaining});
        else
            parts.push_back({lastAccount, lastItem, QString(), remaining});
    }
    parts.push_back({in.account, QString(), QString(), in.amount - in.bonusCpf});
    return parts;
}



std::vector<ItemCpfAccount> ReadItemCpfAccounts(db::Database& db)
{
    std::vector<ItemCpfAccount> rows;
    db::Query a(db, QStringLiteral("SELECT ALLW_DED_CODE, [TYPE], GLCODE FROM GLBONUCPFER ORDER BY ALLW_DED_CODE, [TYPE]"));
    for (a.open(); !a.eof(); a.next())
        rows.push_back({a.value(0).asString(), a.value(1).asString(), a.value(2).asString()});
    return rows;
}

EmployeeCpfRates::EmployeeCpfRates(db::Database& db, const QString& period, int runYear, int runMonth)
    : rates_(db, period, runYear, runMonth)
{
    db::Query e(db, QStringLiteral("SELECT EMP_NO, DOB, FUND_LEVY, PR_APPROVE_DATE FROM EMPLOYEE"));
    for (e.open(); !e.eof(); e.next()) {
        const QString emp = e.value(0).asString();
        employees_.insert(emp, {emp, e.value(1).asDate(), e.value(2).asString().trimmed(), e.value(3).asDate()});
    }
}

EmployerCpfRate EmployeeCpfRates::rateOf(const QString& empCode) const
{
    CpfRateEmployee who = employees_.value(empCode);
    who.empCode = empCode;
    return rates_.rateOf(who);
}

EmployerCpfItemLines::EmployerCpfItemLines(db::Database& db, const GlSetup& setup, const QString& period, int runYear,
                                           int runMonth, bool trialBalance)
    : setup_(setup), rates_(db, period, runYear, runMonth), trialBalance_(trialBalance),
      // The period's own ceiling, as the pay run capped the wages with it.
      owCeiling_(statutory::GetCpfLimit(period, QStringLiteral("OWLIMIT")))
{
    accounts_ = ReadItemCpfAccounts(db);
    db::Query y(db, QStringLiteral("SELECT EMPCODE, ACTUAL_AW_PAID FROM YTDEMPL WHERE PERIOD = :P"));
    y.bind(QStringLiteral("P"), period);
    for (y.open(); !y.eof(); y.next())
        awPaid_[y.value(0).asString()] += y.value(1).asMoney();
}

EmployerCpfItemLines::~EmployerCpfItemLines() = default;

Money EmployerCpfItemLines::post(const ItemCpfEmployee& e, Money runningAmount, LineStore& store, SummaryJournal* summary)
{
    if (e.totalCpf.isZero())
        return Money();
    const EmployerCpfRate rate = rates_.rateOf(e.empCode);
    if (!rate.percent) {
        if (!rate.error.isEmpty())
            store.log(rate.error);
        return Money();
    }
    EmployerCpfByItemInput in;
    in.ratePercent = *rate.percent;
    in.owCeiling = owCeiling_;
    in.awPaid = awPaid_.value(e.empCode);
    in.basic = e.basic;
    in.noPayLeave = e.noPayLeave;
    in.overtime = e.overtime;
    in.shift = e.shift;
    in.restDay = e.restDay;
    in.totalCpf = e.totalCpf;
    in.runningAmount = runningAmount;
    in.accounts = accounts_;
    for (const auto& [code, amount] : e.items) {
        const PayItemDef* def = setup_.payItem(code);
        const QString fund = def ? def->isFund : QString();
        if (fund == QLatin1String("O") || fund == QLatin1String("A") || code == QLatin1String("VARAMT")
            || code == QLatin1String("VARCPFER"))
            in.items.push_back({code, fund, amount});
    }
    std::sort(in.items.begin(), in.items.end(), [](const CpfWageItem& a, const CpfWageItem& b) { return a.code < b.code; });
    const EmployerCpfByItem split = SplitEmployerCpfByItem(in);

    const QString section = setup_.hasCode(QStringLiteral("SEC"), e.sectionCode)
                                ? setup_.codeField(QStringLiteral("SEC"), e.sectionCode, QStringLiteral("MAPCODE"))
                                : e.sectionCode;
    QString description;
    for (const ItemCpfLine& l : split.lines) {
        const Money amount = l.cpf;
        if (const PayItemDef* def = setup_.payItem(l.item))
            description = QStringLiteral("EMPLOYER CPF - ") + def->desc;
        else
            store.log(QStringLiteral("ERROR 103. Unable to locate GLLINE ") + l.item);
        if (summary) {
            const auto body = setup_.bodyByItem.constFind(l.item);
            const std::pair<QString, QString>* debit = nullptr;
            if (body != setup_.bodyByItem.cend())
                for (const auto& row : *body)
                    if (row.first == QLatin1String("D")) {
                        debit = &row;
                        break;
                    }
            const GlLineRow* line = debit ? setup_.line(QStringLiteral("D"), debit->second) : nullptr;
            if (!debit)
                store.log(QStringLiteral("ERROR 100. Unable to locate GLLINE ") + l.item);
            else if (!line)
                store.log(QStringLiteral("ERROR 101. Unable to locate GLLINE ") + l.item);
            else
                summary->AddSummaryLine(l.type == QLatin1String("1")   ? QStringLiteral("1.Payroll - P&L")
                                        : l.type == QLatin1String("2") ? QStringLiteral("2.Payroll - Balance Sheet")
                                                                       : QStringLiteral("3.Deduction"),
                                        description, amount, e.sectionCode, QStringLiteral("SEC"),
                                        QString::number(line->seqNo) + QStringLiteral(".1"), line->line);
        }
        JournalLine posting;
        posting.key.side = QStringLiteral("D");
        posting.key.account = QString(l.glCode).replace(QStringLiteral("XXXX"), section).left(l.glCode.length());
        posting.key.glLine = l.item;
        posting.description = description;
        if (trialBalance_) {
            posting.empCode = e.empCode;
            store.post(-1, posting, amount.rounded(2));
        } else {
            store.postMerged(MergeRules{}, posting, amount.rounded(2));
        }
    }
    return split.total;
}

std::vector<CpfPart> CycleCpfSplit(const CycleCpfInput& in)
{
    std::vector<CpfPart> parts;
    Money splitPosted;
    const int choice = in.selectPeriod;
    std::vector<QString> cycles;
    if (choice == 3 || choice == 4 || choice == 5)
        cycles.push_back(QStringLiteral("E"));
    if (choice == 1 || choice == 5)
        cycles.push_back(QStringLiteral("B"));
    if (choice == 2 || choice == 5)
        cycles.push_back(QStringLiteral("S"));
    for (const QString& cycle : cycles) {
        const auto cpf = in.cycleCpf.constFind(cycle);
        if (cpf == in.cycleCpf.cend() || cpf->isZero())
            continue;
        const Money share = in.totalCpf.isZero() ? Money() : TruncatedShare(in.amount, *cpf, in.totalCpf);
        const QHash<QString, Money> paid = in.cycleItems.value(cycle);
        int rowCount = 0;
        Money itemSum;
        for (const ItemCpfAccount& r : in.rows)
            if (r.type == cycle) {
                ++rowCount;
                itemSum += paid.value(r.item);
            }
        int matched = 0;
        Money posted;
        for (const ItemCpfAccount& r : in.rows) {
            if (r.type != cycle || !paid.contains(r.item))
                continue;
            ++matched;
            Money part = itemSum.isZero() ? Money() : TruncatedShare(share, paid.value(r.item), itemSum);
            if (matched == rowCount)
                part = share - posted;
            parts.push_back({r.glCode, r.item, cycle == QLatin1String("S") ? QStringLiteral("CN") : QStringLiteral("BX"), part});
            posted += part;
            splitPosted += part;
        }
    }
    parts.push_back({in.account, QString(), QString(), in.amount - splitPosted});
    return parts;
}

} // namespace velto::journal
