// The employer CPF's lines: split by part, by bonus item and by pay run.

#include "journal/pay_period_run.h"

namespace velto::journal::payperiod {

// PostEmployerCpfLine: a debit line of the part, merged with the lines of
// the same account, tag and pay item (the pay item kept in EMPCODE), each
// posting its own line in the trial listing.
void PayPeriodRun::postEmployerCpfLine(const EmployeeRow& e, const QString& costCentre, const CpfPart& part)
{
    JournalLine l;
    l.key.side = QStringLiteral("D");
    l.key.costCentre = costCentre;
    l.key.account = part.account;
    l.key.glLine = part.lineTag;
    if (!part.payItem.isEmpty()) {
        const PayItemDef* def = setup_.payItem(part.payItem);
        l.description = QStringLiteral("CPF - ") + (def ? def->desc : part.payItem);
    } else if (const GlAccount* a = setup_.account(part.account)) {
        l.description = a->desc;
    }
    if (ctx_.trialBalance()) {
        l.empCode = e.empCode;
        store_.post(-1, l, part.amount.rounded(2));
        return;
    }
    l.empCode = part.payItem;
    store_.postMerged(MergeRules{}, l, part.amount.rounded(2), part.payItem);
}

// PostBonusLineCpf: outside the bonus runs the employer CPF is one line
// "BCPF"; in them the bonus and special runs' employer CPF goes over the
// bonus items at the employee's rate and the rest stays on the account.
void PayPeriodRun::postBonusLineCpf(const EmployeeRow& e, const QString& costCentre, const QString& account, Money amount,
                                    Money allocPercent)
{
    const int choice = ctx_.choices.selectPeriod;
    if (choice != kBonusRun && choice != kAllPayRuns) {
        postEmployerCpfLine(e, costCentre, {account, QString(), QStringLiteral("BCPF"), amount});
        return;
    }
    if (!employeeRates_) {
        employeeRates_ = std::make_unique<EmployeeCpfRates>(db_, ctx_.period, ctx_.year, ctx_.month);
        bonusCpfAccounts_ = ReadItemCpfAccounts(db_);
    }
    BonusCpfInput in;
    in.amount = amount;
    for (const Money& cpf : bonusAndSpecialRunCpf(e.empCode))
        in.bonusCpf += ProratedCpf(cpf, allocPercent);
    const EmployerCpfRate rate = employeeRates_->rateOf(e.empCode);
    if (!rate.error.isEmpty())
        store_.log(rate.error);
    in.ratePercent = rate.percent.value_or(Money());
    in.account = account;
    in.rows = bonusCpfAccounts_;
    in.itemTotals = e.items;
    in.shareOnBonusLine = ctx_.variants.bonusCpfShareOnBonusLine;
    in.totalCpf = e.sum(QStringLiteral("CPFEMPER"));
    const GlHeaderRow* bc = setup_.header(QStringLiteral("D"), category_, QStringLiteral("BC"));
    in.bonusLineAccount = bc ? bc->glCode : QString();
    in.grantCategory = category_ == QLatin1String("GRANT");
    for (const CpfPart& p : BonusLineCpfSplit(in))
        postEmployerCpfLine(e, costCentre, p);
}

// PostCycleCpfSplit: the employer CPF of the bonus line shared out by pay
// run over each run's bonus items, the rest on the account.
void PayPeriodRun::postCycleCpfSplit(const EmployeeRow& e, const QString& costCentre, const QString& account, Money amount,
                                     Money allocPercent)
{
    if (!cycleItems_) {
        cycleItems_.emplace();
        db::Query q(db_, QStringLiteral("SELECT EMPCODE, CYCLE, CPFEMPER FROM P_HTRX WHERE PERIOD = :P"));
        q.bind(QStringLiteral("P"), ctx_.period);
        for (q.open(); !q.eof(); q.next())
            (*cycleItems_)[q.value(0).asString()].cpf[q.value(1).asString().toUpper()] += q.value(2).asMoney();
        db::Query d(db_, QStringLiteral("SELECT EMPCODE, CYCLE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD = :P"));
        d.bind(QStringLiteral("P"), ctx_.period);
        for (d.open(); !d.eof(); d.next())
            (*cycleItems_)[d.value(0).asString()].items[d.value(1).asString().toUpper()][d.value(2).asString()] += d.value(3).asMoney();
        if (bonusCpfAccounts_.empty())
            bonusCpfAccounts_ = ReadItemCpfAccounts(db_);
    }
    const CycleRuns& runs = (*cycleItems_)[e.empCode];
    CycleCpfInput in;
    in.amount = amount;
    in.totalCpf = e.sum(QStringLiteral("CPFEMPER"));
    in.selectPeriod = ctx_.choices.selectPeriod;
    in.account = account;
    for (auto it = runs.cpf.cbegin(); it != runs.cpf.cend(); ++it)
        in.cycleCpf.insert(it.key(), ProratedCpf(it.value(), allocPercent));
    in.rows = bonusCpfAccounts_;
    in.cycleItems = runs.items;
    const QString cc = setup_.mapCostCentre(costCentre);
    for (const CpfPart& p : CycleCpfSplit(in)) {
        if (p.lineTag.isEmpty()) {
            postEmployerCpfLine(e, cc, p);
            continue;
        }
        if (!setup_.account(p.account))
            store_.log(QStringLiteral("Unable to locate ") + p.account);
        // PostBonusCpfSplitLine: merged by the account and tag.
        JournalLine l;
        l.key = {QStringLiteral("D"), cc, p.account, QString(), QString(), p.lineTag, QString()};
        l.description = p.lineTag == QLatin1String("CN") ? QStringLiteral("CPF - COMMISSION ") : QStringLiteral("CPF - BONUS ");
        if (ctx_.trialBalance())
            l.empCode = e.empCode;
        store_.postMerged(MergeRules{ctx_.trialBalance(), QString(), QString()}, l, p.amount);
    }
}

// The customer's layout takes the posting, but for the items it leaves to
// the employer CPF lines.
// The employee as the line builder and the generic poster read him: his
// pay record's codes and his EMPMISC fields of the run.
PosterEmployee PayPeriodRun::posterEmployee(const EmployeeRow& e) const
{
    const PosterEmployeeFields f = posterFields_.value(e.empCode);
    PosterEmployee pe{e.empCode, e.codeAt(kCodeEmpName), e.codeAt(kCodeCompany), e.codeAt(kCodeDepartment),
                      f.hasMisc, f.char1, f.char2, f.freeFieldSet, f.chequeNumber};
    pe.sectionCode = e.codeAt(kCodeSection);
    pe.categoryCode = e.code("CATEGORY_CODE");
    pe.jobLevel = e.codeAt(kCodeJobLevel);
    pe.divisionCode = e.codeAt(kCodeDivision);
    pe.currencyCode = e.codeAt(kCodeCurrency);
    pe.branchCode = e.code("BRANCH_CODE");
    pe.locationCode = e.code("LOCATION_CODE");
    pe.jobGradeCode = e.code("JOB_GRADE_CODE");
    pe.costCentreCode = e.codeAt(kCodeCostCentre);
    pe.occupationCode = e.code("OCCUPATION_CODE");
    pe.miscChar15 = f.char15;
    pe.ioValue = f.ioValue;
    pe.miscChar11 = f.char11;
    pe.miscBoolean1 = f.boolean1;
    pe.foreignTextValue = f.foreignText;
    pe.miscNumeric1 = f.numeric1;
    if (!f.payRecords.empty()) {
        pe.payRecords = f.payRecords;
        pe.banks = e.banks;
    }
    return pe;
}

// The employer CPF of the employee's bonus ("B") and special ("S") pay
// runs of the period, read once for the run.
QHash<QString, Money> PayPeriodRun::bonusAndSpecialRunCpf(const QString& empCode)
{
    if (!cycleCpf_) {
        cycleCpf_.emplace();
        db::Query q(db_, QStringLiteral("SELECT EMPCODE, CYCLE, CPFEMPER FROM P_HTRX WHERE PERIOD = :P AND CYCLE IN ('B', 'S')"));
        q.bind(QStringLiteral("P"), ctx_.period);
        for (q.open(); !q.eof(); q.next())
            (*cycleCpf_)[q.value(0).asString()][q.value(1).asString()] += q.value(2).asMoney();
    }
    return cycleCpf_->value(empCode);
}

PayPeriodRun::BonusCpfSplit PayPeriodRun::bonusCpfSplit(const EmployeeRow& e, const QString& category, Money amount,
                                                       const CostCentreRow* alloc, bool specialApart)
{
    auto headerOf = [&](const char* tag) {
        const GlHeaderRow* h = setup_.header(QStringLiteral("D"), category, QLatin1String(tag));
        return h ? h : setup_.header(QStringLiteral("D"), QStringLiteral("NONE"), QLatin1String(tag));
    };
    BonusCpfSplit s;
    s.bonusHeader = headerOf("BO");
    s.specialHeader = headerOf("SP");
    const QHash<QString, Money> cycles = bonusAndSpecialRunCpf(e.empCode);
    BonusRunCpfInput in;
    in.amount = amount;
    in.allPayRuns = ctx_.choices.selectPeriod == kAllPayRuns;
    if (cycles.contains(QStringLiteral("B")))
        in.bonusRun = cycles.value(QStringLiteral("B"));
    if (cycles.contains(QStringLiteral("S")))
        in.specialRun = cycles.value(QStringLiteral("S"));
    in.specialAccount = s.specialHeader && !s.specialHeader->glCode.isEmpty();
    in.allocPercent = alloc ? alloc->percent : Money::fromUnits(100);
    in.specialApart = specialApart;
    s.shares = EmployerCpfForBonusShares(in);
    return s;
}

void PayPeriodRun::logMissingBonusLine(const EmployeeRow& e, const QString& category)
{
    store_.log(QStringLiteral("Unable to locate GL header Line : BO  Category :") + category + QStringLiteral(" Employee# ") + e.empCode);
}

// PostEmployerCpfForBonus: the bonus run's (and the special run's) share
// of the employer CPF on the lines "BO" (and "SP"), the rest on the line.
void PayPeriodRun::postEmployerCpfForBonus(const EmployeeRow& e, const GlLineRow& line, const PosterEmployee& pe,
                                           const PosterPosting& pp, const CostCentreRow* alloc, const GlAccount* acct)
{
    const bool byLayout = ctx_.variants.builder.bonusCpfByLayout;
    const BonusCpfSplit split = bonusCpfSplit(e, pp.category, pp.amount, alloc, !byLayout);
    const GlHeaderRow* bo = split.bonusHeader;
    if (!bo)
        logMissingBonusLine(e, pp.category);
    const GlHeaderRow* sp = split.specialHeader;
    const BonusRunCpfShares& shares = split.shares;
    const QString boAccount = bo ? bo->glCode : QString();
    if (byLayout) {
        if (!bonusLayout_) {
            bonusLayout_ = std::make_unique<LayoutWriter>(LineLayout::EmpMiscChar, LayoutRulesOf(ctx_, false), setup_, store_, &prompt_);
            if (empMisc_.isEmpty())
                empMisc_ = ReadEmpMiscCodes(db_);
        }
        GlLineRow boLine = line;
        boLine.line = QStringLiteral("BO");
        if (!shares.rest.isZero())
            postLayoutLine(*bonusLayout_, e, line, pp.payItem, shares.rest, alloc, pp.account, acct);
        if (!shares.bonus.isZero())
            postLayoutLine(*bonusLayout_, e, boLine, pp.payItem, shares.bonus, alloc, boAccount, setup_.account(boAccount));
        return;
    }
    if (!bonusPoster_)
        bonusPoster_ = std::make_unique<GenericPoster>(GenericPoster::RulesOf(opt_, glOptions_, ctx_.trialBalance()), setup_, store_);
    auto post = [&](Money amount, const QString& account, const QString& tag, const QString& description) {
        if (amount.isZero())
            return;
        PosterPosting p = pp;
        p.amount = amount;
        p.account = account;
        p.lineCode = tag;
        p.description = description;
        bonusPoster_->post(pe, p);
    };
    post(shares.rest, pp.account, pp.lineCode, pp.description);
    post(shares.bonus, boAccount, QStringLiteral("BO"), QStringLiteral("Employer'CPF for Bonus"));
    // The special run's share on the account of its own line.
    const GlLineRow* spLine = setup_.line(QStringLiteral("D"), QStringLiteral("SP"));
    post(shares.special, sp ? sp->glCode : QString(), QStringLiteral("SP"), spLine ? spLine->desc : QString());
}

// The category ledger's employer CPF: split as the bonus journal splits it
// (the bonus runs' share on the line "BO" when every pay run is
// journalled), each part booked through the month ledger as the other pay
// items are, so that the second journal's category summary holds it too.
void PayPeriodRun::postCategoryLedgerCpf(const EmployeeRow& e, const LedgerEmployee& le, const LedgerPosting& lp,
                                         const QString& category, const CostCentreRow* alloc)
{
    const BonusCpfSplit split = bonusCpfSplit(e, category, lp.amount, alloc, false);
    // Its journal refuses export with an error: only a bonus share that
    // has no line to go to is one.
    if (!split.bonusHeader && !split.shares.bonus.isZero())
        logMissingBonusLine(e, category);
    if (!split.shares.rest.isZero()) {
        LedgerPosting rest = lp;
        rest.amount = split.shares.rest;
        ledger_->postMonthLedgerLine(le, rest);
    }
    if (!split.shares.bonus.isZero()) {
        GlLineRow boLine = *lp.line;
        boLine.line = QStringLiteral("BO");
        LedgerPosting bonus = lp;
        bonus.amount = split.shares.bonus;
        bonus.account = split.bonusHeader ? split.bonusHeader->glCode : QString();
        bonus.line = &boLine;
        bonus.header = split.bonusHeader;
        ledger_->postMonthLedgerLine(le, bonus);
    }
}

} // namespace velto::journal::payperiod
