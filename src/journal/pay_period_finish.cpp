// The steps after the last employee: bank charges, the supplementary GL,
// the finishing pass and the result read back.

#include "journal/pay_period_run.h"

namespace velto::journal::payperiod {

// Completes the journal after the employees are posted and turns it into the result. The steps
// work on one shared line store, and their order matters: accounts are expanded and SDF is rounded
// first, supplementary accounts and bank charges follow, and finish then drops zero lines and
// settles side, sign and posting key. result saves the store and its companions in one transaction
// and hands back a sorted, totalled copy. postBankTransferFee belongs to the earlier stage: it is
// called for one employee while he is being posted, and books nothing unless his BANKAMT is
// positive.
void PayPeriodRun::postBankTransferFee(const EmployeeRow& e)
{
    if (e.sum(QStringLiteral("BANKAMT")) <= Money())
        return;
    const QString category = e.code("COMPANY_CODE").trimmed() + QLatin1Char('-') + e.code("DEPARTMENT_CODE").trimmed();
    // The text outlives one call of fee: when the credit side has a header but no line BTRX, its
    // posting keeps the description found for the debit.
    QString desc;
    auto fee = [&](const QString& side, const QString& cc) {
        JournalLine l;
        l.key.side = side;
        l.key.costCentre = cc;
        l.key.glLine = QStringLiteral("1000");
        const GlHeaderRow* h = setup_.header(side, category, QStringLiteral("BTRX"));
        if (!h)
            return false;
        if (const GlLineRow* line = setup_.line(side, QStringLiteral("BTRX")))
            desc = line->desc;
        l.key.account = h->glCode.trimmed();
        l.description = desc;
        store_.postMerged(MergeRules{}, l, opt_.bankTransferCharge);
        return true;
    };
    // The sides are independent: a missing header on one logs an error and the other is still
    // booked. The debit takes the company and department, such as "C1-HR", as its cost centre; the
    // credit has none.
    if (!fee(QStringLiteral("D"), category))
        store_.log(QStringLiteral("ERROR 1002. Unable to locate GL Line : BTRX DR/CR : DR Field Bank Charges DEPT ") + category);
    if (!fee(QStringLiteral("C"), QString()))
        store_.log(QStringLiteral("ERROR 1004. Unable to locate GL Line : BTRX  D/CR : CR Field : Bank Charges DEPT ") + category);
}

void PayPeriodRun::postBankCharges()
{
    if (!opt_.bankChargeOn)
        return;
    for (const EmployeeRow& e : employees_) {
        if (e.sum(QStringLiteral("BANKAMT")) == Money())
            continue;
        // Worked out afresh for each employee, because category_ still holds the one posted last.
        const QString category = employeeCategory(e);
        for (const QString side : {QStringLiteral("D"), QStringLiteral("C")}) {
            const GlLineRow* line = setup_.line(side, QStringLiteral("CHRG"));
            if (!line) {
                store_.log(QStringLiteral("Unable to locate GL Line : CHRG DR/CR : ") + side);
                continue;
            }
            LookupContext look{QString(), category, QString()};
            const GlHeaderRow* h = LocateGlHeaderLine(setup_, *line, look, store_);
            if (!h) {
                store_.log(QStringLiteral("Unable to locate Category : ") + category + QStringLiteral(" DR/CR : ") + side);
                continue;
            }
            JournalLine l;
            l.key.side = side;
            l.key.account = h->glCode;
            l.key.glLine = QStringLiteral("CHRG");
            // Only a debit on a profit and loss account carries the cost centre; the other charge
            // lines leave it empty.
            if (side == QLatin1String("D") && IsProfitLossAccount(setup_, h->glCode, category, store_))
                l.key.costCentre = e.code("COST_CENTRE_CODE");
            store_.postMerged(MergeRules{ctx_.trialBalance(), QString(), QString()}, l, opt_.bankCharge);
        }
    }
}

// Moves lines to the account GLSUPP names for their cost centre and standard account. Lines are
// changed in place and not merged again, so two of them may end on the same account. A pair
// without a row, or with an empty SUPP_GL, keeps its account.
void PayPeriodRun::applySupplementaryGl()
{
    db::Query q(db_, QStringLiteral("SELECT COST_CENTRE, STD_GL, SUPP_GL FROM GLSUPP"));
    QHash<QString, QString> supp;
    for (q.open(); !q.eof(); q.next())
        supp.insert(q.value(0).asString() + QChar(0x1f) + q.value(1).asString(), q.value(2).asString());
    if (supp.isEmpty())
        return;
    for (JournalLine& l : store_.lines()) {
        const auto it = supp.constFind(l.costCentre() + QChar(0x1f) + l.account());
        if (it != supp.cend() && !it.value().isEmpty())
            l.key.account = it.value();
    }
}

// The finishing pass: no zero line, every amount positive on its side.
void PayPeriodRun::finish()
{
    // Zero lines go before the numbering, so the numbers have no gaps.
    store_.removeIf([](const JournalLine& l) { return l.amount == Money(); });
    if (ctx_.variants.numberLines) {
        // Numbered in the journal's key order (side, cost centre, account,
        // employee) from 0, all in journal 1.
        std::vector<JournalLine*> order;
        for (JournalLine& l : store_.lines())
            order.push_back(&l);
        // Pointers are sorted, so the store keeps its own order. Numbers are given before negative
        // lines change sides below: a negative debit is numbered among the debits although it ends
        // as a credit.
        std::stable_sort(order.begin(), order.end(), [](const JournalLine* a, const JournalLine* b) {
            return std::tie(a->key.side, a->key.costCentre, a->key.account, a->empCode)
                   < std::tie(b->key.side, b->key.costCentre, b->key.account, b->empCode);
        });
        for (size_t i = 0; i < order.size(); ++i) {
            order[i]->journalNo = 1;
            order[i]->journalLineNo = int(i);
        }
    }
    for (JournalLine& l : store_.lines()) {
        if (l.side() == QLatin1String("X"))
            continue;
        const bool turned = l.amount < Money();
        // A debit of -50.00 becomes a credit of 50.00, with debit zero and credit 50.00. The
        // foreign amount turns with it so that both keep the same sign.
        if (turned) {
            l.amount = -l.amount;
            l.foreignAmount = -l.foreignAmount;
            l.key.side = FlipSide(l.key.side);
        }
        if (ctx_.variants.levyLineZero && l.glLine() == QLatin1String("FWL"))
            l.key.glLine = QStringLiteral("0000");
        l.debit = l.side() == QLatin1String("D") ? l.amount : Money();
        l.credit = l.side() == QLatin1String("D") ? Money() : l.amount;
        // A posting key the line brought with it fits the side it was posted on; once the line is
        // turned, the key is looked up again.
        if (l.ownPostingKey && !turned)
            continue;
        l.postingKey = AccountPostingKey(setup_, l.chartAccount.isEmpty() ? l.account() : l.chartAccount,
                                         l.debit > Money() ? QStringLiteral("D") : QStringLiteral("C"), store_);
    }
}

void PayPeriodRun::checkCostCentres()
{
    for (const EmployeeRow& e : employees_) {
        const auto& rows = e.costCentres;
        const QString cc = e.code("COST_CENTRE_CODE");
        // none_of is true for an empty list, so an employee without allocation rows is logged too.
        if (std::none_of(rows.begin(), rows.end(), [&](const CostCentreRow& r) { return r.costCentre == cc; }))
            store_.log(QStringLiteral("Cost centre does not matched with Update Employee# ") + e.empCode);
    }
}

JournalResult PayPeriodRun::result(bool aborted, bool unmapped)
{
    db_.begin();
    try {
        store_.write(db_, ctx_.userId());
        if (summary_)
            summary_->write(db_, ctx_.userId());
        // The delete has to come before the two writers below. With a summary it is left out, as
        // it would run after the summary's own write.
        if ((reference_ || ledger_) && !summary_)
            db::Query::run(db_, QStringLiteral("DELETE FROM GLCOST2 WHERE USERID = :U"), {{QStringLiteral("U"), ctx_.userId()}});
        if (reference_)
            reference_->writeDetails(db_, ctx_.userId());
        if (ledger_)
            ledger_->writeSecondJournal(db_, ctx_.userId());
        // The codes a customer keeps in his employees' free fields are
        // written by an export only: a preview changes no employee.
        if (builder_ && !ctx_.choices.startedByPreview)
            WriteEmployeeCodes(db_, builder_->state());
        if (!ctx_.choices.startedByPreview)
            for (auto& [emp, rows] : casualCostRows_)
                ReplaceCostCentreRows(db_, emp, ctx_.period, rows);
        db_.commit();
    } catch (...) {
        // All the writes share one transaction, so a failure in any of them undoes the rest before
        // the error goes on to the caller.
        db_.rollback();
        throw;
    }
    JournalResult r;
    r.aborted = aborted;
    r.unmappedItems = unmapped;
    r.errors = store_.errors();
    r.employeeCount = int(employees_.size());
    if (builder_)
        r.companyId = builder_->state().companyId;
    r.lines = store_.lines();
    // Only the copy is sorted. The totals rest on the debit and credit that finish sets on each
    // line.
    std::stable_sort(r.lines.begin(), r.lines.end(), [](const JournalLine& a, const JournalLine& b) { return a.key < b.key; });
    for (const JournalLine& l : r.lines) {
        r.debit += l.debit;
        r.credit += l.credit;
    }
    return r;
}

// The lines' completion once every employee is posted: the claims, the
// expanded accounts, SDF rounding, bank charges, payments and the
// finishing pass, then the GL ID's own totals.
void PayPeriodRun::completeLines()
{
    if (ctx_.variants.vacationAccrual)
        PostVacationAccrualOfWorkbook(VacationAccrualSetupOf(glOptions_), QDate(ctx_.year, ctx_.month, 1), prompt_, store_);
    if (ctx_.variants.claimGstLines)
        postClaimGstLines();
    if (opt_.detailOn() || glFilePlaceholders_)
        ExpandPayItemAccounts(db_, setup_, store_,
                              {ExpansionGroups(ctx_.choices.glGroupingField), ctx_.variants.expandedAmountText});

    // At most one of these branches runs: posting medical claims or numbering project lines rules
    // out the SDF correction below.
    if (opt_.postMedicalClaims)
        postMedicalClaimLines();
    else if (ctx_.variants.numberProjectLines)
        NumberProjectLines(store_);
    else if (!ctx_.variants.noFinishing && !ctx_.trialBalance()
        && opt_.sdfOption != QLatin1String("YES") && !opt_.hasNsdfRow) {
        if (opt_.detail != QLatin1String("PAYITEM") && opt_.hasSdfRow) {
            if (ctx_.variants.sdfByGroup)
                RoundSdfGroups(store_);
            else if (fwlOption_ != QLatin1String("FWL_CODE_ONLY")) {
                int sides = 0;
                const Money remainder = RoundSdfLines(store_, sdfPosted_, prompt_, &sides);
                if (ctx_.variants.sdfSummaryLines && summary_ && sides > 0)
                    AdjustSummarySdfLines(summary_->lines(), remainder);
            }
        } else {
            AdjustSdfLines(store_, setup_, sdfPosted_, opt_.detail);
        }
    }
    // Placed before the bank charges, so their lines keep the account of their own header.
    if (opt_.detailOn())
        applySupplementaryGl();
    postBankCharges();
    if (ctx_.variants.nettWagePaymentLines)
        PostNettWagePaymentLines(ctx_, setup_,
                                 ctx_.variants.paymentCategoryNone ? QStringLiteral("NONE") : QStringLiteral("CST"),
                                 employeeConditions(), store_);
    // Lines posted by the steps above still get their side and sign settled here; the totals and
    // the GST split below work on finished lines.
    if (!ctx_.variants.noFinishing)
        finish();
    if (opt_.checkCostCentre && !ctx_.variants.noCostCentreCheck)
        checkCostCentres();
    if (ctx_.variants.classificationHeadcount) {
        std::vector<HeadcountEmployee> counted;
        counted.reserve(employees_.size());
        for (const EmployeeRow& e : employees_) {
            HeadcountEmployee h{e.empCode, e.codeAt(kCodeEmpName), e.code("OCCUPATION_CODE"), e.sum(QStringLiteral("GROSS_WAGE")), {}};
            for (const CostCentreRow& c : e.costCentres)
                h.costCentres << c.costCentre;
            counted.push_back(std::move(h));
        }
        BuildClassificationHeadcount(ctx_, setup_, counted);
    }
    if (casualCodes_) {
        Money cpf, sdf;
        for (const EmployeeRow& e : employees_) {
            cpf += e.sum(QStringLiteral("TOTAL_CPF"));
            sdf += e.sumAt(kSumSdf);
        }
        casualCodes_->postTotals(cpf, sdf, store_);
    } else if (ctx_.variants.controlTotals) {
        ApplyControlTotals(setup_, glOptions_, store_);
    }
    if (ctx_.variants.gstSplit)
        SplitGstLines(setup_, opt_.gstCode, store_);
}

} // namespace velto::journal::payperiod
