// The posting of one employee: his GL lines, each item's category, header,
// side and cost centre, and the writer the GL line mode sends it to.

#include "journal/pay_period_run.h"

namespace velto::journal::payperiod {

// Posts one employee's pay to the journal. postEmployee prepares his cost centre rows, category
// and nett wage split, then uses his costed rows, the GLFILE driver or a walk over the GL lines.
// In that walk postLine gathers item amounts, route shares them over cost centres, and
// postPayItemLine finds category, header, account and centre and hands the posting to the first
// writer that takes it. Members such as category_, nett_, timesheetHours_, fundTotal_ and
// itemIsRecurring_ carry the current employee's or item's state between these methods, so
// employees must be posted one after another.
QString PayPeriodRun::employeeCategory(const EmployeeRow& e) const
{
    if (opt_.mapByCode == QLatin1String("CODE"))
        return setup_.codeField(opt_.mapCategory, e.code("JOB_GRADE_CODE"), QStringLiteral("MAPCODE"));
    const QString& g = ctx_.choices.glGroupingField;
    if (g == QLatin1String("CLASSIFICATION_CODE") || g == QLatin1String("SECTION_CODE"))
        return e.codeOf(g);
    if (g == QLatin1String("OCCP"))
        return e.code("OCCUPATION_CODE");
    if (ctx_.choices.groupByJobGrade)
        return e.code("JOB_GRADE_CODE");
    if (ctx_.choices.groupByCategory)
        return e.code("CATEGORY_CODE");
    if (ctx_.choices.groupByDivision)
        return e.code("DIVISION_CODE");
    return QStringLiteral("CST");
}

// Reads a pay record amount by its slot. The nett wage slots come from nett_, which postEmployee
// fills for the current employee, so asking for another employee's would give the wrong split.
// kNotHeader gives zero; other slots index the record's sums.
Money PayPeriodRun::headerAmount(const EmployeeRow& e, const QString& item, int slot) const
{
    switch (slot) {
    case kNettBank: return nett_.bank;
    case kNettCash: return nett_.cash;
    case kNettCheque: return nett_.cheque;
    case kNotHeader: return Money();
    default: break;
    }
    const Money v = e.sumAt(size_t(slot));
    // The employee's CPF is returned as a size: a stored -200.00 comes back as 200.00.
    if (item == QLatin1String("CPFEMPEE") && v < Money())
        return -v;
    return v;
}

// The header of a line for a category, found once per category: a line
// without one is looked up (and logged) at each posting.
const GlHeaderRow* PayPeriodRun::headerOf(size_t lineIndex, const GlLineRow& line, const QString& category,
                                          LookupContext& look)
{
    // Postings come category after category: the last one's headers are
    // kept at hand.
    if (!lastHeaders_ || category != lastHeaderCategory_) {
        // The cached vector runs parallel to setup_.lines, one entry per line, which is why
        // lineIndex can address it. An entry is the category's own header, else the one of "NONE",
        // else null. Changing setup_.lines after the first posting would break the match.
        auto it = headerCache_.find(category);
        if (it == headerCache_.end()) {
            std::vector<const GlHeaderRow*> headers;
            headers.reserve(setup_.lines.size());
            for (const GlLineRow& l : setup_.lines) {
                const GlHeaderRow* h = setup_.header(l.side, category, l.line);
                headers.push_back(h ? h : setup_.header(l.side, QStringLiteral("NONE"), l.line));
            }
            it = headerCache_.insert(category, std::move(headers));
        }
        lastHeaderCategory_ = category;
        // Inserting into a QHash can move its values, so the pointer is taken again after each
        // insert made here. An insert into headerCache_ from elsewhere would have to reset
        // lastHeaders_.
        lastHeaders_ = &it.value();
    }
    const GlHeaderRow* h = (*lastHeaders_)[lineIndex];
    // A header whose account is not in the chart is treated like a missing one and goes to the
    // slower lookup, at every posting.
    if (!h || !setup_.account(h->glCode))
        return LocateGlHeaderLine(setup_, line, look, store_);
    return h;
}

// Collects the pay record sums and items that cpfByItem_ works from; postLine calls it when a line
// reaches CPFEMPER.
ItemCpfEmployee PayPeriodRun::itemCpfEmployee(const EmployeeRow& e)
{
    ItemCpfEmployee c;
    c.empCode = e.empCode;
    c.sectionCode = e.codeAt(kCodeSection);
    c.basic = e.sum(QStringLiteral("BASIC"));
    c.noPayLeave = e.sum(QStringLiteral("TOTAL_NPL"));
    c.overtime = e.sum(QStringLiteral("OTAMT"));
    c.shift = e.sum(QStringLiteral("SHIFTAMT"));
    c.restDay = e.sum(QStringLiteral("RESTAMT"));
    c.totalCpf = e.sum(QStringLiteral("TOTAL_CPF"));
    c.items = e.items;
    return c;
}

// Runs the whole posting of one employee. The row is not const because his cost centre rows, and
// for casual labour his casual amounts, are filled in here and read again later by route, the cost
// centre check and the headcount. Preparation has to come first: the methods below read category_,
// nett_ and timesheetHours_ without checking whose they are.
void PayPeriodRun::postEmployee(EmployeeRow& e)
{
    timesheetHours_ = costing_ && costing_->costEmployee(e.empCode);
    if (casualCodes_) {
        e.costCentres = CasualHourRows(db_, e.empCode, ctx_.period, ctx_.cycles);
        // Kept so that result can store these rows when the run is an export; here they only serve
        // the posting.
        casualCostRows_.push_back({e.empCode, e.costCentres});
    } else if (casual_) {
        e.casual = casual_->DoCasualAllocation(e.empCode, ctx_.period, ctx_.cycles);
        e.costCentres = ReadCostCentreRows(db_, e.empCode, ctx_.period);
    } else if (history_) {
        history_->DoAllocation(e.empCode, ctx_.period, e.code("PAY_GROUP"), e.code("JOBLEVEL"), e.code("DEPARTMENT_CODE"), store_);
        // The rows are read after the allocation has run, not before, so that the posting uses its
        // outcome.
        e.costCentres = ReadCostCentreRows(db_, e.empCode, ctx_.period);
    }
    // Summed over all employees; completeLines compares it with the posted SDF lines when it
    // rounds or adjusts them.
    sdfPosted_ += e.sumAt(kSumSdf);
    category_ = employeeCategory(e);
    nett_ = SplitNettWage(e.empCode, e.sumAt(kSumNettWage), e.sumAt(kSumBank), e.sumAt(kSumCash), e.sumAt(kSumCheque), e.banks,
                          ctx_.variants.nettWholeToBank, store_);
    // Posted by his cost-distributed rows, else the GLFILE journals post
    // him through their own driver; a costed employee without rows the
    // standard way.
    if (postCostingRows(e)) {
        progress_.setText(QStringLiteral("Process GLFile1 Employee #") + e.empCode);
    } else if (glFileDriver_ && !(costingRows_ && (timesheetHours_ || ctx_.variants.costingRowsAlways))) {
        postGlFileEmployee(e);
    } else {
        for (size_t i = 0; i < setup_.lines.size(); ++i) {
            const GlLineRow& line = setup_.lines[i];
            // Each GL line has its own try block, so an error in one does not stop the next. What
            // the failing line had already posted stays in the store. Only velto::Error is caught;
            // other exceptions end the run.
            try {
                postLine(e, i);
            } catch (const velto::Error& err) {
                // The rest of the line's items are not posted; the error line
                // keeps the journal from being exported short.
                store_.log(err.message() + QStringLiteral(" Employee# ") + e.empCode + QStringLiteral(" Line : ") + line.line);
            }
        }
    }
    // From here on the steps apply whichever of the three ways posted his pay.
    if (opt_.bankTransferCharge > Money())
        postBankTransferFee(e);
    if (ctx_.variants.publicHolidayAccrual) {
        const SalaryAndWeek sw = salaries_.value(e.empCode);
        PostPublicHolidayAccrual(setup_,
                                 {e.empCode, e.code("PAY_TYPE"), category_, e.codeAt(kCodeCostCentre), e.codeAt(kCodeDepartment),
                                  sw.salary, sw.daysPerWeek, e.costCentres},
                                 publicHolidays_, store_);
    }
    if (ctx_.variants.workedHoursStatistic)
        PostWorkedHoursStatistic(setup_, e.codeAt(kCodeCostCentre),
                                 WorkedHours(e.sum(QStringLiteral("PAYDAY")), overtimeHours_.value(e.empCode)), store_);
}

// Returns false, with nothing posted, when the run has no costed rows or he has no time-sheet
// hours, unless the variant asks for the rows regardless of hours. Otherwise the writer's answer
// tells whether he had rows.
bool PayPeriodRun::postCostingRows(const EmployeeRow& e)
{
    if (!costingRows_ || !(ctx_.variants.costingRowsAlways || timesheetHours_))
        return false;
    return costingRows_->postRows({e.empCode, e.code("CATEGORY_CODE"), e.codeAt(kCodeEmpName)});
}

// Walks the items of one GL line and adds up what the employee has for them. With perItem_ set, a
// running amount is routed as soon as it is not zero; otherwise the sum is routed once at the end.
// Items of 1000.00, 200.00 and 50.00 thus give three postings, or a single one of 1250.00. An item
// that needs treatment of its own is routed alone and skips the sum by continue.
void PayPeriodRun::postLine(const EmployeeRow& e, size_t lineIndex)
{
    const GlLineRow& line = setup_.lines[lineIndex];
    const std::vector<ItemInfo>& infos = itemInfos_[lineIndex];
    Money running;
    int gathered = 0;   // the items whose amounts the running amount holds
    for (const ItemInfo& walked : infos) {
        const QString& code = walked.code;
        if (fwlOption_ == QLatin1String("FWL_CODE_ONLY") && code != QLatin1String("FWL"))
            continue;
        if (fwlOption_ == QLatin1String("EXCLUDE_FWL_CODE") && code == QLatin1String("FWL"))
            continue;
        // With detail on, the nett wage is not posted from the credit lines.
        if (opt_.detailOn() && line.side == QLatin1String("C") && walked.nett)
            continue;
        // True means the mapping has dealt with the item, even if it posted nothing, so it must
        // not be gathered as well.
        if ((!setup_.glTypes.empty() || (opt_.allowanceDetail && opt_.postMedicalClaims)) && tryGlTypeMapping(e, code, line))
            continue;
        // Reset for each item because postingCentre reads it much later. When a gathered sum is
        // routed after the loop, it holds the value of an item walked last, not of the whole line.
        itemIsRecurring_ = false;
        if (walked.def) {
            if (!opt_.includeAbsence && walked.def->isAbsent == QLatin1String("X"))
                continue;
            itemIsRecurring_ = walked.def->isRecurring == QLatin1String("T");
        }
        // The item MSO is posted as the pay record's ANLV_BAL.
        const ItemInfo& item = code == QLatin1String("MSO") ? msoItem_ : walked;
        // Cleared so that an earlier fund item does not make orientPosting turn the side of a
        // later one.
        fundTotal_ = Money();
        if (ctx_.variants.posting.basicByPayItem && code == QLatin1String("BASIC")) {
            // The pay item BASIC is posted on its own, once: the pay
            // record's BASIC it stands for is not gathered with the line.
            if (const Money* basic = e.item(code)) {
                route(e, lineIndex, item, *basic, true);
                continue;
            }
        }
        if (item.slot != kNotHeader) {
            running += headerAmount(e, item.code, item.slot);
            // On a special run under this variant the nett wage counts as nothing, and whatever
            // the line had gathered is dropped with it.
            if (item.nett && ctx_.variants.posting.nettZeroOnSpecialRun && ctx_.choices.selectPeriod == kSpecialRun)
                running = Money();
            // The poster books part of the employer CPF by item and returns what it took; only the
            // remainder stays on this line.
            if (cpfByItem_ && item.code == QLatin1String("CPFEMPER"))
                running -= cpfByItem_->post(itemCpfEmployee(e), running, store_, summary_.get());
        } else if (!perItem_ && ((opt_.shiftOtDetail && (code.startsWith(QLatin1String("#SHIFT")) || code.startsWith(QLatin1String("#OT"))))
                                 || code == QLatin1String("#AWCPFER") || code == QLatin1String("#OWCPFER"))) {
            // A pseudo item posts what the line gathered so far with it.
            const QString key = code.startsWith(QLatin1String("#SHIFT")) ? QStringLiteral("#SHIFT") + code.mid(6, 1)
                                : code.startsWith(QLatin1String("#OT"))  ? QStringLiteral("#OT") + code.mid(3, 2).trimmed()
                                                                         : code;
            running += e.pseudoAmount(key);
            // The sum counts as one item only if nothing was gathered before it. Both counters
            // then start again, so later items of the line form a new posting.
            route(e, lineIndex, item, running, gathered == 0);
            running = Money();
            gathered = 0;
            continue;
        } else {
            const Money* row = e.item(code);
            if (!row)
                continue;
            const Money amount = *row;
            // An item against its sign is routed alone so that orientPosting can turn just that
            // item. Were a "+" item of -30.00 added to a sum of 500.00, the line would show 470.00
            // and no line on the other side.
            if (!perItem_ && item.def
                && ((item.def->glIdentifier == QLatin1String("+") && amount < Money())
                    || (item.def->glIdentifier == QLatin1String("-") && amount > Money()))) {
                route(e, lineIndex, item, amount, true);
                continue;
            }
            if (claimPoster_) {
                // The claims of the item post it in place of its amount.
                const auto claims = claimsOf_.constFind(e.empCode + QChar(0x1f) + code);
                if (claims != claimsOf_.cend()) {
                    postItemClaims(e, lineIndex, code, amount, claims.value());
                    continue;
                }
            }
            if (ctx_.variants.posting.flexiLessVariable && code == QLatin1String("FLEXI SC")) {
                // What the line gathered before it stays on the line.
                running += amount - EmployeePayItemTotal(db_, e.empCode, ctx_.period, QStringLiteral("VARAMT"));
            } else if (item.fund) {
                // The size goes into the sum while fundTotal_ keeps the sign: orientPosting turns
                // the side only when the fund amount was above zero.
                running += amount < Money() ? -amount : amount;
                fundTotal_ = amount;
            } else if (ctx_.variants.claims.gstByBusinessType && claimsOf_.contains(e.empCode + QChar(0x1f) + code)) {
                // The amount gathered is what the claim posting returns, not the item's own
                // amount.
                running += postProjectClaimGst(e, code, amount);
            } else if (opt_.postMedicalClaims) {
                // The employer's share of the item's claims is posted by the
                // claim lines.
                Money employerClaims;
                // With an item of 300.00 and an employer share of 120.00 in its claims, 180.00
                // stays on this line; completeLines posts the claim lines later.
                for (const ClaimRow& c : claims_)
                    if (c.empCode == e.empCode && c.item == code)
                        employerClaims += c.employer;
                running += amount - employerClaims;
            } else {
                running += amount;
            }
        }
        ++gathered;
        // Zero is never routed: the item is counted, and the next amount is added to the same
        // running sum.
        if (perItem_ && running != Money()) {
            route(e, lineIndex, item, running, gathered == 1);
            running = Money();
            gathered = 0;
        }
    }
    // The line's last item stands for the whole sum, so its code and flags steer the routing, the
    // centre and the writer.
    if (!perItem_ && running != Money() && !infos.empty())
        route(e, lineIndex, infos.back(), running, gathered == 1);
}

// Decides how an amount is spread over cost centres and calls postPayItemLine for each part. The
// checks go from the most particular rule to the general one, and the first that applies ends the
// method; only the last shares by percentage. oneItem tells that the amount belongs to a single
// item, which the sign rules and the costed rows depend on.
void PayPeriodRun::route(const EmployeeRow& e, size_t lineIndex, const ItemInfo& item, Money amount, bool oneItem)
{
    // Rounding comes before the zero test, so 0.004 is dropped here and never opens a line.
    amount = amount.rounded(2);
    if (amount == Money())
        return;
    if (opt_.costCentreDirect) {
        postPayItemLine(e, lineIndex, item, amount, nullptr, oneItem);
        return;
    }
    if (opt_.includeAbsence && item.def && item.def->isAbsent == QLatin1String("X") && amount < Money())
        amount = -amount;
    // A costed item of an employee with time-sheet hours: its rows by cost
    // centre (the amount of one item only, never a line's gathered amount).
    if (timesheetHours_ && oneItem && costing_->isCostedPayItem(item.code)) {
        const GlLineRow& line = setup_.lines[lineIndex];
        LookupContext look{e.empCode, category_, item.code};
        if (const GlHeaderRow* header = headerOf(lineIndex, line, category_, look)) {
            const GlAccount* acct = setup_.account(header->glCode);
            costingRows_->postCostedLines(e.empCode, item.code, line.side, header->glCode, line.line, line.desc,
                                          acct ? acct->control : QString());
        }
        // Left even when no header was found: the item counts as costed and is not shared by
        // percentage instead.
        return;
    }
    if (casual_) {
        // Casual labour: the item's amounts as the departments earned them.
        Money total;
        for (const CasualAmount& c : e.casual)
            if (c.payCode == item.code)
                total += c.amount;
        // The casual amounts win over the pay record. If they add up to 480.00 and the record says
        // 500.00, the difference is logged and the 480.00 is posted by department. A total of zero
        // falls through to the rules below.
        if (total != Money()) {
            if (total != amount)
                store_.log(QStringLiteral("Amount not tally with Casual record! : Code : ") + item.code);
            for (const CasualAmount& c : e.casual)
                if (c.payCode == item.code)
                    postPayItemLine(e, lineIndex, item, c.amount, nullptr, oneItem, &c.department);
            return;
        }
    }
    if (casualCodes_) {
        const QString last = e.costCentres.empty() ? QString() : e.costCentres.back().costCentre;
        casualCodes_->split(setup_, setup_.lines[lineIndex], e.empCode, item.code, amount, e.costCentres, last,
                            ctx_.trialBalance(), store_);
        return;
    }
    if (ctx_.variants.noCostCentreSplit) {
        // A null allocation row means the amount is not shared; the methods further down then
        // count it as 100 percent.
        postPayItemLine(e, lineIndex, item, amount, nullptr, oneItem);
        return;
    }
    const std::vector<CostCentreRow>& rows = e.costCentres;
    std::vector<Money> percents;
    Money total;
    for (const CostCentreRow& r : rows) {
        percents.push_back(r.percent);
        total += r.percent;
    }
    // The parts come in the order of the rows, so the same index joins a part to its cost centre.
    const std::vector<Money> parts = SplitByPercent(amount, percents);
    for (size_t i = 0; i < rows.size(); ++i)
        postPayItemLine(e, lineIndex, item, parts[i], &rows[i], oneItem);
    // Checked after posting and only logged: rows of 60 and 30 are posted and also give the error.
    // An employee without rows has a total of 0, so nothing is posted and the error says why.
    if (total != Money::fromUnits(100))
        store_.log(QStringLiteral("Empcode ") + e.empCode + QStringLiteral(" CostCtr must be 100% !"));
}

// The LINEDESC text of a line: its tags read the line's values alone, so
// each set of them is worked out once.
QString PayPeriodRun::lineDescription(const EmployeeRow& e, const GlLineRow& line, const QString& account,
                                      const QString& cc, const QString& allocCc, const QString& dept)
{
    const QString& section = e.codeAt(kCodeSection);
    const QString& payCc = e.codeAt(kCodeCostCentre);
    const QString& division = e.codeAt(kCodeDivision);
    // The key has to hold every value that lineTags takes from the arguments or the employee. A
    // tag reading anything else that differs between employees would return the text of whoever
    // was posted first, so such a value must be added here too.
    const LineDescKey key{{account, cc, allocCc, dept, line.desc, section, payCc, division}};
    const auto known = lineDescTexts_.constFind(key);
    if (known != lineDescTexts_.cend())
        return known.value();
    const QString text = lineDesc_->expand(lineTags(e, line, account, cc, allocCc, dept), setup_);
    lineDescTexts_.insert(key, text);
    return text;
}

// Gathers the values a line template can refer to. Besides the arguments and three codes of the
// employee, they are fixed for the run, including today_ and now_, so all lines of a journal show
// the same time.
LineTagContext PayPeriodRun::lineTags(const EmployeeRow& e, const GlLineRow& line, const QString& account, const QString& cc,
                                      const QString& allocCc, const QString& dept) const
{
    const QString& section = e.codeAt(kCodeSection);
    const QString& payCc = e.codeAt(kCodeCostCentre);
    const QString& division = e.codeAt(kCodeDivision);
    LineTagContext t;
    t.glCode = account;
    t.costCentre = cc;
    t.sourceCostCentre = allocCc;
    t.department = dept;
    t.descText = line.desc;
    t.lineDesc = line.desc;
    t.sectionCode = section;
    t.costCentreCode = payCc;
    t.divisionCode = division;
    t.glId = ctx_.glId;
    t.year = ctx_.year;
    t.month = ctx_.month;
    t.selectPeriod = ctx_.choices.selectPeriod;
    t.companyId = ctx_.choices.companyCode;
    t.glOptions = glOptions_;
    t.divisionMapCode = ctx_.variants.divisionMapCode;
    t.today = today_;
    t.now = now_;
    return t;
}

// The category a posting's header is found by: the options' fields, the
// GL ID's rule, else the library's grouping; or, for a GL ID that posts
// by the working department, that department (workingDept).
QString PayPeriodRun::postingCategory(const EmployeeRow& e, const GlLineRow& line, const CostCentreRow* alloc,
                                      const QString* casualDept, QString& workingDept) const
{
    // Every posting starts from nothing: no text of another line is kept.
    QString category = category_;
    workingDept.clear();
    const bool mapJob = opt_.mapByCode == QLatin1String("CODE");
    // The order gives the credit option precedence on credit lines. With only groupByDr set,
    // credit lines are composed from the debit fields as well.
    if (opt_.groupByCr && line.side == QLatin1String("C"))
        category = ComposeCategory(setup_, e.codes(), opt_.crFields, mapJob);
    else if (opt_.groupByDr)
        category = ComposeCategory(setup_, e.codes(), opt_.drFields, mapJob, casualDept ? *casualDept : QString());
    else if (const PostingVariants& pv = ctx_.variants.posting; pv.category != PostingVariants::Category::Standard)
        category = GlIdCategory(pv.category, e.codes(), alloc ? alloc->department : QString()).value_or(category);
    else
        switch (grouping_) {
        case Grouping::Department: category = e.codeAt(kCodeDepartment); break;
        case Grouping::Division: category = e.codeAt(kCodeDivision); break;
        case Grouping::CostCentre: category = e.codeAt(kCodeCostCentre); break;
        // With the history allocation the category follows the row being posted, so one employee's
        // parts may find different headers.
        case Grouping::JobLevel: category = history_ && alloc ? alloc->costCentre : e.codeAt(kCodeJobLevel); break;
        case Grouping::Company: category = e.codeAt(kCodeCompany); break;
        case Grouping::None:
            if (pv.groupingFieldAsCategory && !ctx_.choices.glGroupingField.trimmed().isEmpty())
                category = e.codeOf(ctx_.choices.glGroupingField);
            else if (pv.workingDepartment != PostingVariants::WorkingDepartment::None)
                // Posted by the pay record's cost centre there is no row
                // being allocated: the employee's first one stands for it.
                workingDept = WorkingDepartment(pv.workingDepartment,
                                                alloc ? alloc : e.costCentres.empty() ? nullptr : &e.costCentres.front());
            else if (pv.fallback != PostingVariants::Fallback::Standard)
                category = FallbackCategory(pv.fallback, ctx_.choices.glGroupingField, e.codes()).value_or(category);
            break;
        }
    return category;
}

// Settles side and sign in place before a writer sees them. A nett wage of -200.00 on a credit
// line becomes a debit of 200.00, and a "+" item of -30.00 on a debit line a credit of 30.00. A
// "-" item of -30.00 has its expected sign and stays a debit of -30.00, which finish turns later.
// The second block works on the outcome of the first, so its tests see the changed amount.
void PayPeriodRun::orientPosting(const ItemInfo& itemInfo, bool oneItem, QString& side, Money& amount) const
{
    // Sides and signs: a payment is never negative; an item against its
    // sign moves to the other side.
    if (itemInfo.nett) {
        if (amount < Money()) {
            amount = -amount;
            side = QStringLiteral("D");
        }
    } else if (const PayItemDef* def = oneItem ? itemInfo.def : nullptr) {
        // An item against the sign its GL identifier gives it moves to the
        // other side with its size: a negative debit is a credit, never a
        // positive debit. A line's gathered amount is no one item's.
        if ((def->glIdentifier == QLatin1String("+") && amount < Money())
            || (def->glIdentifier == QLatin1String("-") && amount > Money())) {
            side = FlipSide(side);
            if (amount < Money())
                amount = -amount;
        }
    }
    // Neither turn is made when every pay run is journalled or when items are posted one by one.
    if (ctx_.choices.selectPeriod != kAllPayRuns && !perItem_) {
        if (itemInfo.fundSide && fundTotal_ > Money())
            side = FlipSide(side);
        if (itemInfo.positiveOnly && amount < Money()) {
            amount = -amount;
            side = FlipSide(side);
        }
    }
}

// Posts one amount for one cost centre. It finds category, header, account and centre, then offers
// the posting to the writers in a fixed order; each that takes it returns, so a new branch must be
// placed with care for those after it. alloc is null when the amount is not shared, and casualDept
// is set only for casual amounts.
void PayPeriodRun::postPayItemLine(const EmployeeRow& e, size_t lineIndex, const ItemInfo& itemInfo, Money amount,
                                   const CostCentreRow* alloc, bool oneItem, const QString* casualDept)
{
    const GlLineRow& line = setup_.lines[lineIndex];
    const QString& item = itemInfo.code;
    QString workingDept;   // the department a direct debit starts with
    const QString category = postingCategory(e, line, alloc, casualDept, workingDept);

    LookupContext look{e.empCode, category, item};
    const GlHeaderRow* header = headerOf(lineIndex, line, category, look);
    // Without a header there is no account to post to; the amount is left out, and the lookup was
    // given the employee and item for its message.
    if (!header)
        return;
    const QString account = header->glCode;
    const GlAccount* acct = setup_.account(account);
    const bool balanceSheet = acct && acct->glType == QLatin1String("B");

    const QString allocCc = alloc ? alloc->costCentre : QString();
    const QString allocDept = alloc ? alloc->department : QString();
    const PostingCentre centre = postingCentre(e, line, acct, alloc, workingDept, casualDept);
    QString cc = centre.costCentre;
    const QString dept = centre.department;
    // With class grouping a standard centre is mapped here and once more below; debit-side lines
    // on balance sheet accounts get only the second mapping.
    if (centre.standard && classGrouping_ && !(line.side != QLatin1String("C") && balanceSheet))
        cc = setup_.mapCostCentre(cc);
    cc = setup_.mapCostCentre(cc);
    // The layout is asked before orientPosting, so it receives the line's own side and the amount
    // with its original sign. False means it leaves this line or item to the writers below.
    if (layout_ && postLayoutLine(*layout_, e, line, item, amount, alloc, account, acct, &centre))
        return;

    // Empty unless items are posted one by one; on a standard line it keeps the items from merging
    // with each other.
    const QString lineItemCode = perItem_ ? item : QString();
    QString side = line.side;
    orientPosting(itemInfo, oneItem, side, amount);

    JournalLine posting;
    posting.key.side = side;
    posting.key.costCentre = cc;
    posting.key.account = account;
    posting.key.glLine = line.line;
    posting.key.department = opt_.deptOn || ctx_.variants.posting.lineDepartment ? dept : QString();
    posting.description = acct ? acct->desc : QString();
    if (lineDesc_)
        posting.description = lineDescription(e, line, account, cc, allocCc, dept);
    if (line.control == QLatin1String("BASIC"))
        posting.headcount = 1;

    // The stored ledger employee gives the values read beforehand, and the codes of the pay record
    // are written over it. An employee not found there starts from an empty entry.
    if (ledger_) {
        LedgerEmployee le = ledgerEmployees_.value(e.empCode);
        le.empCode = e.empCode;
        le.name = e.codeAt(kCodeEmpName);
        le.companyCode = e.codeAt(kCodeCompany);
        le.departmentCode = e.codeAt(kCodeDepartment);
        le.categoryCode = e.code("CATEGORY_CODE");
        const bool monthLedger = ctx_.variants.ledger.emitter == LedgerEmitterVariants::Emitter::MonthLedger;
        // The month ledger gets the allocation row's centre and department as they are, the other
        // emitters the chosen and mapped ones. The posting only points to the line and header, so
        // it must not outlive this call.
        const LedgerPosting lp{side, monthLedger ? allocCc : cc, account, monthLedger ? allocDept : dept, amount, item, &line,
                               header, allocCc};
        if (ctx_.variants.ledger.monthLedger == LedgerEmitterVariants::MonthLedger::CategoryCost && monthLedger
            && item == QLatin1String("CPFEMPER") && opt_.glLineMode != QLatin1String("MEV")) {
            postCategoryLedgerCpf(e, le, lp, category, alloc);
            return;
        }
        // No cost report work table is kept: the cost report's columns go nowhere.
        if (RouteLedgerPosting(*ledger_, opt_.glLineMode == QLatin1String("MEV"), le, lp, nullptr))
            return;
    }
    // Placed after the ledger, which therefore sees the signed amount. Only the sign changes here,
    // the side stays.
    if (ctx_.variants.posting.negativeDeductionPositive && oneItem && itemInfo.def
        && itemInfo.def->glIdentifier == QLatin1String("-") && amount < Money())
        amount = -amount;
    if (ctx_.variants.codedItemLines) {
        const CodedEmployee& coded = codedEmployees().of(e.empCode, e.code("CATEGORY_CODE"), e.costCentres);
        PostEmpMiscCodedLine(setup_, coded, {account, side, allocCc, cc, allocDept, header, amount},
                             {opt_.fundOption, opt_.projectOption}, store_);
        return;
    }
    if (ctx_.variants.cycleCpfSplit && item == QLatin1String("CPFEMPER") && header->line == QLatin1String("BO")) {
        // The split expects debits, so a credit of 80.00 is passed as -80.00. Without an
        // allocation row the employee's whole CPF of each pay run is set against the amount.
        postCycleCpfSplit(e, cc, account, side == QLatin1String("D") ? amount : -amount,
                          alloc ? alloc->percent : Money::fromUnits(100));
        return;
    }
    if (builder_) {
        // The GL line mode "T": the per-item line builder.
        const PosterEmployee pe = posterEmployee(e);
        PosterPosting pp{side, cc, account, line.line, line.control, line.desc, item, category, allocCc, allocDept,
                         std::nullopt, amount};
        if (alloc) {
            pp.allocGlCode = alloc->glCode;
            pp.allocDescr = alloc->descr;
        }
        // The pay detail is optional: an item without a stored text leaves it unset.
        if (const auto d = payDetailTexts_.constFind(PayDetailKey(e.empCode, item)); d != payDetailTexts_.cend())
            pp.payDetail = d.value();
        // The employer CPF with a bonus line "BO" (or of the GL IDs that
        // lay it out as their customer does) is split by pay run.
        if (item == QLatin1String("CPFEMPER")
            && (ctx_.variants.builder.bonusCpfByLayout || setup_.line(QStringLiteral("D"), QStringLiteral("BO")))) {
            // Taken before the summary below, so employer CPF that is split by pay run adds no
            // summary line from this branch.
            postEmployerCpfForBonus(e, line, pe, pp, alloc, acct);
            return;
        }
        if (summary_)
            summary_->AddSummaryLine(line.header, line.desc,
                                     line.side == QLatin1String("D") && line.seqNo == 1 ? -amount : amount,
                                     e.codeAt(kCodeSection), QStringLiteral("SEC"), QString::number(line.seqNo), line.line);
        builder_->post(pe, pp, opt_.char1Option.isEmpty() ? std::nullopt : std::optional<QString>(e.codeOf(opt_.char1Option)));
        return;
    }
    // The employer CPF split over accounts: the bonus runs' share by bonus
    // item on the line "BO", the overtime's share with CPFDIST. Its lines
    // are debits: an amount moved to the credit side is a negative debit,
    // which the finishing pass turns into a credit of its size.
    const Money cpfAmount = side == QLatin1String("D") ? amount : -amount;
    if (item == QLatin1String("CPFEMPER") && header->line == QLatin1String("BO")) {
        postBonusLineCpf(e, cc, account, cpfAmount, alloc ? alloc->percent : Money::fromUnits(100));
        return;
    }
    // With no CPF wage there is nothing to measure the overtime against, and the CPF goes on as an
    // ordinary posting.
    if (item == QLatin1String("CPFEMPER") && opt_.cpfDistribution && !e.sum(QStringLiteral("CPF_WAGE")).isZero()) {
        const GlHeaderRow* ot = setup_.header(QStringLiteral("D"), category, QStringLiteral("OT"));
        if (!ot)
            ot = setup_.header(QStringLiteral("D"), QStringLiteral("NONE"), QStringLiteral("OT"));
        const std::vector<CpfPart> parts =
            OvertimeCpfSplit(cpfAmount, e.sum(QStringLiteral("OTAMT")), e.sum(QStringLiteral("CPF_WAGE")), account,
                             ot ? ot->glCode : QString());
        // A single part means no overtime share was split off, so a missing OT header matters only
        // with more parts. The share is logged and still posted, with an empty account.
        if (!ot && parts.size() > 1)
            store_.log(QStringLiteral("CATEGORY ") + category + QStringLiteral(" AMOUNT ") + parts.back().amount.toString(2));
        for (const CpfPart& p : parts)
            postEmployerCpfLine(e, cc, p);
        return;
    }
    if (ctx_.trialBalance()) {
        // The trial listing: every posting a line of its own, with the
        // employee, the pay item and his name.
        posting.empCode = e.empCode;
        posting.key.char1 = item;
        posting.key.char2 = e.codeAt(kCodeEmpName);
        if (ctx_.variants.posting.trialAllocationCentre)
            posting.key.costCentre = allocCc;
        // The index -1 names no line to merge into, so each posting stands alone in the listing.
        store_.post(-1, posting, amount);
        return;
    }
    if (poster_) {
        // The GL line mode "NEW": the generic poster.
        const PosterEmployee pe = posterEmployee(e);
        PosterPosting pp{side, cc, account, line.line, line.control, line.desc, item, category, allocCc, allocDept, std::nullopt,
                         amount, header};
        if (lineDesc_)
            pp.templateText = posting.description;
        // Overwritten for every posting, so it has to be set before the poster is called and holds
        // only for this line.
        posterTags_ = lineTags(e, line, account, cc, allocCc, dept);
        poster_->post(pe, pp);
        return;
    }
    // Done before the own lines are posted, so both these and the standard lines reach the
    // summary; the writers that returned earlier do not.
    if (summary_) {
        // The cost report's summary: by the line's group and the employee's
        // section; the first debit line counts against the others.
        const Money summaryAmount = line.side == QLatin1String("D") && line.seqNo == 1 ? -amount : amount;
        summary_->AddSummaryLine(line.header, line.desc, summaryAmount, e.code("SECTION_CODE"), QStringLiteral("SEC"),
                                 QString::number(line.seqNo), line.line);
    }
    if (ctx_.variants.posting.ownLine != PostingVariants::OwnLine::None) {
        postOwnLine(e, line, *header, acct, alloc, side, cc, dept, amount);
        return;
    }
    postStandardLine(e, line, acct, posting, amount, item, lineItemCode, category);
}

// The standard line: merged by side, cost centre, account and the item
// code (or the employee, for the GL IDs whose lines are his), with the
// customer columns of the line it opens.
void PayPeriodRun::postStandardLine(const EmployeeRow& e, const GlLineRow& line, const GlAccount* acct, JournalLine& posting,
                                    Money amount, const QString& item, const QString& lineItemCode, const QString& category)
{
    const PostingVariants& pv = ctx_.variants.posting;
    const QString accountType = acct ? acct->glType : QString();
    const QString accountControl = acct ? acct->control : QStringLiteral("N");
    posting.key.costCentre = StandardLineCentre(pv, setup_, posting.key.costCentre, accountType);
    // The identity decides what may merge: the employee for lines that are his, otherwise the item
    // code, which is empty when items are not posted one by one.
    const QString identity = pv.lineOfEmployee() ? e.empCode : lineItemCode;
    posting.empCode = identity;
    // The customer columns of the line the posting opens; its text also
    // on the postings a line takes in, which would replace it.
    const bool columns = pv.hasLineColumns() || accountControl == QLatin1String("Y");
    StandardLineFacts f;
    if (columns) {
        f.line = &line;
        f.lineItemCode = lineItemCode;
        f.category = category;
        f.accountType = accountType;
        f.accountControl = accountControl;
        f.division = e.codeAt(kCodeDivision);
        f.payCategory = e.code("CATEGORY_CODE");
        f.location = e.code("LOCATION_CODE");
        f.section = e.codeAt(kCodeSection);
        if (accountControl == QLatin1String("Y") || pv.lineCodes == PostingVariants::LineCodes::MiscChar8) {
            // The flag matters when the table is empty: empMisc_ would stay empty and the query
            // would run again for each posting.
            if (!empMiscRead_ && empMisc_.isEmpty())
                empMisc_ = ReadEmpMiscCodes(db_);
            empMiscRead_ = true;
            if (const auto m = empMisc_.constFind(e.empCode.trimmed()); m != empMisc_.cend()) {
                f.miscChar1 = m->char1;
                f.miscChar8 = m->char8;
            }
        }
        if (const std::optional<QString> text = StandardLineText(pv, setup_, f))
            posting.description = *text;
    }
    // The count is compared after posting to learn whether a line was opened or an existing one
    // took the amount.
    const size_t linesBefore = store_.lines().size();
    int at = -1;
    // at stays -1, which opens a new line, for line "CH", for detailed journals and for accounts
    // with control "Y". Elsewhere a line with the same key and identity is looked for first.
    if (line.line != QLatin1String("CH") && opt_.detail != QLatin1String("DETAILED") && accountControl != QLatin1String("Y")
        && !opt_.detailOn())
        at = store_.findMergeLine(MergeRules{false, QString(), accountControl}, posting, identity);
    if (opt_.multiCurrency) {
        const QString& currency = e.codeAt(kCodeCurrency);
        double rate = 1.0;
        // An empty currency counts as SGD, and both are posted at the rate 1.
        if (!currency.isEmpty() && currency != QLatin1String("SGD")) {
            const payrun::ExchangeRateLookup r = rates_->Find(currency, QStringLiteral("SGD"), ctx_.period,
                                                              ctx_.cycles.value(0), e.empCode);
            if (!r.rate || *r.rate <= 0) {
                // Never posted at a made-up rate.
                store_.log(QStringLiteral("Unable to locate Exchnage rate Table. Contracted Currency %1  Transacted Currency SGD")
                               .arg(currency)
                           + QStringLiteral(" Employee# ") + e.empCode + QStringLiteral(" Field : ") + item);
                return;
            }
            rate = *r.rate;
        }
        store_.postForeign(at, posting, amount, rate, identity);
    } else {
        store_.post(at, posting, amount, identity);
    }
    // Only a line just opened gets its columns, and it is the last one in the store. Setting them
    // after a merge would change an unrelated line.
    if (columns && store_.lines().size() > linesBefore)
        SetStandardLineColumns(pv, setup_, f, store_.lines().back());
}

// The employee's pay through GLFILE: the summary items and pay items by
// their GLFILE rows, shared over his cost centres.
void PayPeriodRun::postGlFileEmployee(const EmployeeRow& e)
{
    // Hands the driver everything it needs in one record, so it does not read the pay record
    // itself. Item amounts are passed unrounded and unshared together with the cost centre rows.
    GlFileDriverEmployee d;
    d.e.empCode = e.empCode;
    d.e.miscChar1 = empMisc_.value(e.empCode.trimmed()).char1;
    d.e.sectionCode = e.codeAt(kCodeSection);
    d.e.company = e.codeAt(kCodeCompany);
    d.e.currency = e.codeAt(kCodeCurrency);
    d.e.category = e.code("CATEGORY_CODE");
    d.classification = e.code("CLASSIFICATION_CODE");
    for (const auto& [code, amount] : e.items)
        d.items.push_back({code, amount, QString()});
    d.costCentres = e.costCentres;
    // The claims of the period, when the run reads them, posted claim by
    // claim.
    for (const ClaimRow& c : claims_)
        if (c.empCode == e.empCode)
            d.claims.push_back({c.item, c.costCentre, c.employer, c.gst});
    d.glCategory = category_;
    // An empty answer means the code is no summary item, which differs from a summary item of
    // zero. The function refers to the employee's row, so it may only be called while this method
    // runs.
    d.summaryAmount = [&](const QString& item) -> std::optional<Money> {
        const int slot = HeaderSlotOf(item);
        if (slot == kNotHeader)
            return std::nullopt;
        return headerAmount(e, item, slot);
    };
    glFileDriver_->post(d);
}

// Posts a line in one of the formats that variants.ownLine selects, after converting the amount
// where the EXRATE option asks for it. The Project and MappedCentres kinds are never converted.
// With a rate of 1.35, an amount of 100.00 is posted as 135.00.
void PayPeriodRun::postOwnLine(const EmployeeRow& e, const GlLineRow& line, const GlHeaderRow& header, const GlAccount* acct,
                              const CostCentreRow* alloc, const QString& side, const QString& cc, const QString& dept, Money amount)
{
    using O = PostingVariants::OwnLine;
    const O kind = ctx_.variants.posting.ownLine;
    // Posted by the pay record's cost centre, the employee's first
    // allocation row stands for the row being allocated.
    if (!alloc && !e.costCentres.empty())
        alloc = &e.costCentres.front();
    if (kind != O::Project && kind != O::MappedCentres && glOptions_.value(QStringLiteral("EXRATE")) == QLatin1String("YES")) {
        const QString& currency = e.codeAt(kCodeCurrency);
        // No currency is exempt here: each one, the home currency included, needs its EXRATE row.
        const std::optional<double> rate = glTypeRate(currency);
        // Never posted at a made-up rate: the rest of the GL line is not
        // posted and the error line keeps the journal from export.
        if (!rate || *rate <= 0)
            throw velto::Error(QStringLiteral("Unable to locate exchange rate table!. Currency code : ") + currency);
        amount = amount.mul(*rate, 2);
    }
    OwnLinePosting p;
    p.side = side;
    p.costCentre = cc;
    p.department = dept;
    p.account = header.glCode;
    p.acct = acct;
    p.glLine = line.line;
    p.empCode = e.empCode;
    p.projectCentre = e.projectCentre;
    p.allocCostCentre = alloc ? alloc->costCentre : QString();
    p.headerAssignment = header.assignment;
    p.amount = amount.rounded(2);
    PostOwnLine(kind, setup_, invoiceTypes_, OwnLineRules{opt_.detail == QLatin1String("DETAILED"), opt_.detailOn()}, p, store_);
}

// Collects the facts the cost centre rules choose by and leaves the choice to ChoosePostingCentre.
// It relies on itemIsRecurring_ as postLine set it for the current item. An account missing from
// the chart leaves type and control at their defaults.
PostingCentre PayPeriodRun::postingCentre(const EmployeeRow& e, const GlLineRow& line, const GlAccount* acct,
                                          const CostCentreRow* alloc, const QString& workingDept, const QString* casualDept) const
{
    CentreFacts f;
    f.side = line.side;
    if (acct) {
        f.accountType = acct->glType;
        f.accountControl = acct->control;
    }
    f.alloc = alloc;
    f.payCostCentre = e.codeAt(kCodeCostCentre);
    f.payDepartment = e.codeAt(kCodeDepartment);
    if (!empMiscChar7_.isEmpty())
        if (const auto misc = empMiscChar7_.constFind(e.empCode.trimmed()); misc != empMiscChar7_.cend())
            f.miscChar7 = misc.value();
    f.currency = e.codeAt(kCodeCurrency);
    f.projectCentre = e.projectCentre;
    f.businessType = e.businessType;
    f.workingDepartment = workingDept;
    f.direct = opt_.costCentreDirect;
    f.allowanceDetail = opt_.allowanceDetail;
    f.itemRecurring = itemIsRecurring_;
    f.casualDept = casualDept;
    return ChoosePostingCentre(setup_, ctx_.variants.posting.centre, f);
}

// Fills a layout record and writes it, returning true; false means nothing was written and the
// caller has to post the amount itself. It serves both the general layout and the bonus CPF
// layout, which passes no centre.
bool PayPeriodRun::postLayoutLine(LayoutWriter& writer, const EmployeeRow& e, const GlLineRow& line, const QString& item, Money amount,
                                  const CostCentreRow* alloc, const QString& account, const GlAccount* acct,
                                  const PostingCentre* centre)
{
    if (ctx_.variants.layoutLeavesEmployerCpf && item == QLatin1String("CPFEMPER"))
        return false;
    if (!ctx_.variants.layoutLeavesLine.isEmpty() && line.line == ctx_.variants.layoutLeavesLine)
        return false;
    LayoutEmployee le;
    le.empCode = e.empCode.trimmed();
    le.name = le.payName = e.codeAt(kCodeEmpName);
    le.company = e.codeAt(kCodeCompany);
    le.department = e.codeAt(kCodeDepartment);
    le.jobGrade = e.code("JOB_GRADE_CODE");
    le.occupation = e.code("OCCUPATION_CODE");
    le.category = e.code("CATEGORY_CODE");
    // The code was trimmed above because empMisc_ is looked up by trimmed codes; without an entry
    // hasMisc is not set.
    if (const auto it = empMisc_.constFind(le.empCode); it != empMisc_.constEnd()) {
        le.hasMisc = true;
        le.miscChar1 = it->char1;
        le.miscChar2 = it->char2;
        le.miscChar10 = it->char10;
    }
    LayoutPosting p;
    p.side = line.side;
    p.allocCostCentre = alloc ? alloc->costCentre : QString();
    // The pay record's cost centre is used when posting is direct or no row is being allocated,
    // else the row's own.
    p.costCentre = opt_.costCentreDirect || !alloc ? e.codeAt(kCodeCostCentre) : alloc->costCentre;
    p.glCode = account;
    p.lineCode = line.line;
    p.lineDesc = line.desc;
    p.lineControl = line.control;
    p.payItem = item;
    p.bodyItem = item;
    p.amount = amount;
    // The layouts of the GL IDs with a cost-centre rule of their own take
    // its cost centre, and its department as their segment text.
    if (centre && ctx_.variants.posting.centre != PostingVariants::Centre::Standard) {
        p.costCentre = centre->costCentre;
        p.segment = centre->department;
    }
    writer.post(le, p);
    return true;
}

// Posts an item through its GLTYPE row instead of the GL line. True means the item is finished
// with, also when its amount is zero or an error was logged; false hands it back to postLine. With
// ALLOW_CT the row is chosen by cost centre and item, otherwise by item alone.
bool PayPeriodRun::tryGlTypeMapping(const EmployeeRow& e, const QString& item, const GlLineRow& line)
{
    const GlTypeVariants& v = ctx_.variants.glType;
    const CostCentreRow* alloc = e.costCentres.empty() ? nullptr : &e.costCentres.front();
    const GlTypeRow* t = nullptr;
    if (glOptions_.value(QStringLiteral("ALLOW_CT")) == QLatin1String("YES")) {
        // By the cost centre of the employee's allocation (or his own row).
        if (!alloc) {
            store_.log(e.empCode + QStringLiteral(" Unable to locate Costctr Allocation!"));
            return true;
        }
        auto rowOf = [&](const QString& code) -> const GlTypeRow* {
            for (const GlTypeRow& r : setup_.glTypes)
                if (r.costCentreCode == code && r.item == item)
                    return &r;
            return nullptr;
        };
        // Some rows carry an employee code in the cost centre column; this variant lets them win
        // over the row of his first allocation.
        if (v.employeeRowFirst)
            t = rowOf(e.empCode);
        if (!t)
            t = rowOf(alloc->costCentre);
        if (!t)
            return false;
    } else {
        if (opt_.allowanceCostCentreMapping)
            return false;
        t = setup_.glTypeOf(item);
        if (!t || t->glCode.isEmpty())
            return false;
    }
    Money amount;
    // An item without a row of its own takes the pay record's amount if it is a header item;
    // otherwise it stays zero and ends just below as dealt with.
    if (const Money* row = e.item(item))
        amount = *row;
    else if (kHeaderItems.contains(item))
        amount = headerAmount(e, item);
    amount = amount.rounded(2);
    if (amount == Money())
        return true;
    const auto body = setup_.bodyByItem.constFind(item);
    if (body == setup_.bodyByItem.cend() || body->empty()) {
        store_.log(item + QStringLiteral(" not found in GLbody Table!"));
        return true;
    }
    GlTypeItem in;
    in.empCode = e.empCode;
    in.item = item;
    in.glCode = t->glCode;
    in.useCostCentre = t->useCostCentre;
    in.breakItem = t->breakItem;
    // The side is that of the item's first body row, not of the line being walked. The test above
    // makes sure there is one.
    in.bodySide = body->front().first;
    in.costCentre = t->useCostCentre == QLatin1String("DEFAULT") ? e.code("COST_CENTRE_CODE") : t->useCostCentre;
    in.amount = amount;
    if (alloc) {
        in.allocCostCentre = alloc->costCentre;
        in.allocDepartment = alloc->department;
    }
    if (const PayItemDef* def = setup_.payItem(item))
        in.itemDesc = def->desc;
    in.lineDesc = line.desc;
    in.period = ctx_.period;
    if (v.layout == GlTypeVariants::Layout::Converted && glOptions_.value(QStringLiteral("EXRATE")) == QLatin1String("YES")) {
        in.convert = true;
        in.currency = e.codeAt(kCodeCurrency);
        // The rate may be empty when the period has none; it is passed on as it is and not
        // replaced by 1.
        in.rate = glTypeRate(in.currency);
    }
    if (v.layout == GlTypeVariants::Layout::EmployeeCodes || v.layout == GlTypeVariants::Layout::GstType) {
        // The table is read at the first item that needs it and not changed afterwards, so the
        // pointer taken from it below stays valid.
        if (!glTypeMisc_) {
            glTypeMisc_.emplace();
            db::Query m(db_, QStringLiteral("SELECT EMP_NO, CHAR1, CHAR8, CHAR9 FROM EMPMISC"));
            for (m.open(); !m.eof(); m.next())
                glTypeMisc_->insert(m.value(0).asString(), {m.value(1).asString(), m.value(2).asString(), m.value(3).asString()});
        }
        const auto it = glTypeMisc_->constFind(e.empCode);
        in.misc = it == glTypeMisc_->cend() ? nullptr : &it.value();
    }
    PostGlTypeItem(store_, setup_, v, in);
    return true;
}

// The EXRATE rate of a currency in the period (the first row of CURR and
// PERIOD), read once per currency.
std::optional<double> PayPeriodRun::glTypeRate(const QString& currency)
{
    // A currency without a rate is remembered too, as an empty value, so it is not queried again
    // for each employee.
    const auto known = glTypeRates_.constFind(currency);
    if (known != glTypeRates_.cend())
        return known.value();
    db::Query q(db_, QStringLiteral("SELECT EX_RATE FROM EXRATE WHERE CURR = :C AND PERIOD = :P ORDER BY EXCODE"));
    q.bind(QStringLiteral("C"), currency).bind(QStringLiteral("P"), ctx_.period);
    q.open();
    const std::optional<double> rate = q.eof() ? std::nullopt : std::optional<double>(q.value(0).asDouble());
    glTypeRates_.insert(currency, rate);
    return rate;
}

} // namespace velto::journal::payperiod
