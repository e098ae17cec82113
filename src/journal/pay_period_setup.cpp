// The run's set-up and the period's pay records, read once before any
// employee is posted.

#include "journal/pay_period_run.h"

namespace velto::journal::payperiod {

// Joins two restrictions on who is in the run: the wage-hiding filter of the context and the
// employees chosen for this run. In this file both the pay records and the claims are read with
// it, in queries that join EMPLOYEE and EMPSERV; the pay items leave it out and rely on
// employeeAt_ instead.
common::SqlFilter PayPeriodRun::employeeConditions() const
{
    // A copy, so that appending the chosen employees leaves the context's own filter as it was for
    // the next call.
    common::SqlFilter f = ctx_.hideWageFilter;
    f.append(ctx_.choices.employeeFilter);
    return f;
}

// The caller names the column because the queries spell it differently: plain CYCLE where one
// table is read, P_HTRX.CYCLE or MEDICAL.CYCLE where several are joined.
common::SqlFilter PayPeriodRun::cycleFilter(const QString& column, const common::SqlFilter& more) const
{
    return CycleFilter(column, ctx_.cycles, more);
}

// The pay records of the run: those of the pay runs' cycles, or those the
// GL ID's own mark of the "Select Period" choice gives ('1' to '6'); with
// the further conditions after it.
common::SqlFilter PayPeriodRun::payRecordFilter(const common::SqlFilter& more) const
{
    // The two ways exclude each other: with the mark, the list of cycles plays no part in this
    // filter.
    if (!ctx_.variants.posting.runMarkCondition)
        return cycleFilter(QStringLiteral("P_HTRX.CYCLE"), more);
    // The text starts with AND because it is put straight after a WHERE clause. It names P_HTRX,
    // so a query that takes it must have that table in its FROM; that is why the pay items and
    // claims join P_HTRX when the mark is used.
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(" AND P_HTRX.TRELVO_CYCLE = :RUNMARK "));
    // The choice counts from 0 while the mark counts from 1 and is compared as text, so a choice
    // of 2 is bound as '3'.
    f.params.append({QStringLiteral("RUNMARK"), db::Value(QString::number(ctx_.choices.selectPeriod + 1))});
    f.append(more);
    return f;
}

// The pay records are read row by row and summed per employee here: the
// rows of several pay runs of a period add up, without the database
// grouping the whole period. The employees are put in code order after
// reading (the order the database keeps its keys in), which costs less
// than having the database sort rows of every column it reads.
void PayPeriodRun::readPayRecords()
{
    // EmployeeRow keeps its values in arrays of kCodeCount and kSumCount entries, indexed by
    // position in the two field lists, so a list longer than its count would run past the array.
    // Just the counts are compared here: a field moved within a list also needs its position in
    // SumAt or CodeAt changed.
    if (kCodeFields.size() != kCodeCount || size_t(kSumFields.size()) != kSumCount)
        throw velto::Error(QStringLiteral("The journal's pay record fields and their counts differ."));
    // fieldsAskedFor looks at itemInfos_, lineDesc_ and the writers' pointers, so readOptions and
    // makeWriters must have run before this. The callback is set after the assignment because the
    // assignment replaces the whole of read_, readRest included.
    read_ = fieldsAskedFor();
    read_.readRest = [this] { readRestOfPayRecords(); };
    readPayRecordFields(read_, false);
    const auto byCode = [](const EmployeeRow& a, const EmployeeRow& b) { return KeyOrderLess(a.empCode, b.empCode); };
    // Sorting moves the rows, which makes the positions stored while reading wrong, so each code's
    // position is written again. Pay items, banks, cost centres and pseudo items find their
    // employee through employeeAt_ and must therefore be read after this point.
    if (!std::is_sorted(employees_.begin(), employees_.end(), byCode)) {
        std::sort(employees_.begin(), employees_.end(), byCode);
        for (size_t i = 0; i < employees_.size(); ++i)
            employeeAt_[employees_[i].empCode] = i;
    }
}

// The codes and sums the set-up and the GL ID's writers read of every
// employee; any other is read when a rule first asks for it.
PayRecordFields PayPeriodRun::fieldsAskedFor() const
{
    // Starts with no field asked for. A field forgotten here still gives right amounts, but costs
    // a second reading of the pay records for all employees; a field set without need costs one
    // more column in the first.
    PayRecordFields f;
    // Every employee's SDF and nett wage by means of payment; every
    // posting's cost centre, department and currency.
    for (const SumAt s : {kSumSdf, kSumNettWage, kSumCash, kSumCheque, kSumBank})
        f.sums.set(s);
    for (const CodeAt c : {kCodeCostCentre, kCodeDepartment, kCodeCurrency})
        f.codes.set(c);
    // The pay record's fields the GL lines post.
    for (const std::vector<ItemInfo>& infos : itemInfos_)
        for (const ItemInfo& i : infos) {
            // The slot is a position in kSumFields, so BASIC, with slot 1, sets bit 1. The nett
            // items and the items that are no header item have negative slots and are passed over;
            // the sums by means of payment are already set above.
            if (i.slot >= 0)
                f.sums.set(size_t(i.slot));
            // MSO is not a header item and its own slot is -1. Its sum is found through msoItem_,
            // which readOptions makes from ANLV_BAL, so a line with MSO sets bit 10.
            if (i.code == QLatin1String("MSO"))
                f.sums.set(size_t(msoItem_.slot));
        }
    if (lineDesc_) {
        f.codes.set(kCodeSection);
        f.codes.set(kCodeDivision);
    }
    if (cpfByItem_) {
        f.codes.set(kCodeSection);
        // Each name must stand in kSumFields: value() gives 0 for one it does not find, which
        // would quietly mark PAYDAY instead.
        for (const char* sum : {"BASIC", "TOTAL_NPL", "OTAMT", "SHIFTAMT", "RESTAMT", "TOTAL_CPF"})
            f.sums.set(size_t(sumIndex().value(QLatin1String(sum))));
    }
    if (ctx_.trialBalance())
        f.codes.set(kCodeEmpName);
    // The writers that take the employee's codes whole.
    if (poster_ || builder_ || ledger_ || glFileDriver_ || layout_ || costingRows_ || claimPoster_ || casual_ || history_
        || casualCodes_)
        f.codes.set();
    return f;
}

// Called through readRest when a rule asks for a field whose bit is not set, which can be in the
// middle of posting an employee. Afterwards all bits are set, so it runs at most once after each
// first reading.
void PayPeriodRun::readRestOfPayRecords()
{
    // Exactly the fields not yet read. The sums are added to what the rows hold, so reading one
    // twice would double it: a BASIC of 3000 would become 6000.
    PayRecordFields rest;
    rest.codes = ~read_.codes;
    rest.sums = ~read_.sums;
    readPayRecordFields(rest, true);
    // The bits are set after the reading, so a query that throws does not leave fields marked as
    // read that are still empty.
    read_.codes.set();
    read_.sums.set();
}

// The employees' pay records with the fields given; more: those fields
// added to the employees read before.
void PayPeriodRun::readPayRecordFields(const PayRecordFields& fields, bool more)
{
    // The columns are laid out as the employee code, the codes, the sums and then the two project
    // columns. codesAt and sumsAt hold, in the same order, the array position each column belongs
    // to; the loop below depends on this match.
    QStringList cols;
    std::vector<size_t> codesAt, sumsAt;
    for (size_t i = 0; i < kCodeCount; ++i)
        if (fields.codes[i]) {
            cols << QLatin1String(kCodeFields[i].second);
            codesAt.push_back(i);
        }
    for (size_t i = 0; i < kSumCount; ++i)
        if (fields.sums[i]) {
            cols << QStringLiteral("P_HTRX.") + kSumFields[int(i)];
            sumsAt.push_back(i);
        }
    // The project codes of the pay record: a company whose records have
    // no business type reads it empty.
    const bool projectCodes = !more && ctx_.variants.posting.projectCodes;
    // The constant '' holds the place of a business type column the table lacks, so that the row
    // has two project columns either way and the reading by position needs no second case.
    if (projectCodes)
        cols << QStringLiteral("P_HTRX.COSTCENTE")
             << (db_.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("BUZ_TYPE_NEW")) ? QStringLiteral("P_HTRX.BUZ_TYPE_NEW")
                                                                                            : QStringLiteral("''"));
    const common::SqlFilter cond = payRecordFilter(employeeConditions());
    db::Query q(db_, QStringLiteral("SELECT P_HTRX.EMPCODE") + (cols.isEmpty() ? QString() : QStringLiteral(", ") + cols.join(QStringLiteral(", ")))
                         + QStringLiteral(" FROM P_HTRX, EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = P_HTRX.EMPCODE "
                                          "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
                                          "AND P_HTRX.PERIOD = :PERIOD")
                         + cond.sql);
    q.bind(QStringLiteral("USERID"), ctx_.userId()).bind(QStringLiteral("PERIOD"), ctx_.period);
    cond.bindTo(q);
    // Column 0 is the employee code. With 3 codes and 5 sums asked for, the codes are columns 1 to
    // 3, the sums start at 4, and the project columns are 4 + 5 = 9 and 10.
    const int sumsFrom = 1 + int(codesAt.size());
    // Needed by the second reading alone, where all employees are known from the start and a
    // missing entry can no longer tell an employee's first row.
    std::vector<bool> seen(more ? employees_.size() : 0);
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.value(0).asString();
        EmployeeRow* known = nullptr;
        // Tries the employee added last before the hash, which saves a lookup when an employee's
        // rows follow one another; rows in any other order are found by the hash. The pointer is
        // looked up anew for each row, since emplace_back may move the employees.
        if (!employees_.empty() && employees_.back().empCode == emp) {
            known = &employees_.back();
        } else if (const auto at = employeeAt_.constFind(emp); at != employeeAt_.cend()) {
            known = &employees_[at.value()];
        }
        // Codes are taken from an employee's first row of this reading, while the sums are added
        // from each row. Two pay runs with BASIC 1000 and 500 give one employee with 1500.
        bool first = !known;
        if (more) {
            // The second reading adds fields but no employees. Growing employees_ here could move
            // the rows while a posting method still holds a reference to one of them, and the new
            // employee would have none of the items read earlier.
            if (!known)
                continue;
            const size_t at = size_t(known - employees_.data());
            first = !seen[at];
            seen[at] = true;
        } else if (!known) {
            // The size before the row is added is the position the new row will have, so this line
            // must stay ahead of emplace_back.
            employeeAt_.insert(emp, employees_.size());
            known = &employees_.emplace_back();
            known->empCode = emp;
            // Links the row to the run's record of what was read. sumAt and codeAt go through this
            // pointer without a test, so a row must not be used before it is set.
            known->fields_ = &read_;
            if (projectCodes) {
                const int at = sumsFrom + int(sumsAt.size());
                known->projectCentre = q.value(at).asString();
                known->businessType = q.value(at + 1).asString();
            }
        }
        if (first)
            for (size_t c = 0; c < codesAt.size(); ++c)
                known->codeValues_[codesAt[c]] = q.value(1 + int(c)).asString();
        for (size_t i = 0; i < sumsAt.size(); ++i)
            known->sumValues_[sumsAt[i]] += q.value(sumsFrom + int(i)).asMoney();
    }
}

// The pay items of the employees of the run: the rows of the period's pay
// runs, summed per employee and item.
void PayPeriodRun::readPayItems()
{
    // By the GL ID's mark, the items of the pay records it chose.
    const bool marked = ctx_.variants.posting.runMarkCondition;
    // No employee conditions are put in this query; rows of employees outside the run are dropped
    // below because employeeAt_ does not know them. The marked form joins P_HTRX on period, cycle
    // and employee, since the mark is a column of the pay record.
    const common::SqlFilter cond = marked ? payRecordFilter() : cycleFilter(QStringLiteral("CYCLE"));
    db::Query q(db_, (marked ? QStringLiteral("SELECT P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE, P_DTRXAW.AMOUNT FROM P_DTRXAW, P_HTRX "
                                              "WHERE P_DTRXAW.PERIOD = :PERIOD AND P_HTRX.PERIOD = P_DTRXAW.PERIOD "
                                              "AND P_HTRX.CYCLE = P_DTRXAW.CYCLE AND P_HTRX.EMPCODE = P_DTRXAW.EMPCODE")
                             : QStringLiteral("SELECT EMPCODE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD = :PERIOD"))
                         + cond.sql);
    q.bind(QStringLiteral("PERIOD"), ctx_.period);
    cond.bindTo(q);
    QHash<QString, int> totalAt;
    for (q.open(); !q.eof(); q.next()) {
        const auto at = employeeAt_.constFind(q.value(0).asString());
        // Comes before the totals are added up, so itemTotals_ covers the employees of this run
        // and not the whole period.
        if (at == employeeAt_.cend())
            continue;
        EmployeeRow& e = employees_[at.value()];
        const QString item = q.value(1).asString();
        const Money amount = q.value(2).asMoney();
        auto row = std::find_if(e.items.begin(), e.items.end(), [&](const auto& r) { return r.first == item; });
        if (row == e.items.end())
            e.items.emplace_back(item, amount);
        else
            row->second += amount;
        // totalAt gives the item's position in itemTotals_, which is filled in order of first
        // appearance. An item with 100, 50 and -30 ends with one entry of 120.
        const auto it = totalAt.constFind(item);
        if (it == totalAt.cend()) {
            totalAt.insert(item, int(itemTotals_.size()));
            itemTotals_.append({item, amount});
        } else {
            itemTotals_[it.value()].second += amount;
        }
    }
    // In item order, so that checkPayItemSetup logs and posts in the same order however the rows
    // arrived. The positions in totalAt no longer hold from here on.
    std::sort(itemTotals_.begin(), itemTotals_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The accounts belong to no period, so the whole table is read and those of employees outside the
// run are skipped. An employee without an account keeps an empty list.
void PayPeriodRun::readBanks()
{
    db::Query q(db_, QStringLiteral("SELECT EMP_CODE, BANK_ID, BANK_AC_NO, BANK_CODE, AMOUNT, PERCENT FROM EMP_BNK "
                                    "ORDER BY EMP_CODE, BANK_ID, BANK_AC_NO"));
    for (q.open(); !q.eof(); q.next()) {
        const auto at = employeeAt_.constFind(q.value(0).asString());
        if (at == employeeAt_.cend())
            continue;
        auto& list = employees_[at.value()].banks;
        BankAccount a{q.value(1).asString(), q.value(2).asString(), q.value(3).asString(), q.value(4).asMoney(),
                      q.value(5).asMoney()};
        // An account kept for several pay cycles counts once.
        if (std::none_of(list.begin(), list.end(), [&](const BankAccount& b) {
                // Bank and account number together identify an account. The first row's amount and
                // percent stand and later ones are not added: an account listed twice with 500
                // counts as 500, not 1000.
                return b.bankId == a.bankId && b.accountNo == a.accountNo;
            }))
            list.push_back(a);
    }
}

// Each employee's rows in cost-centre order, put so here rather than by
// the database: it would sort every row of the period for it.
void PayPeriodRun::readCostCentres()
{
    db::Query q(db_, QStringLiteral("SELECT EMPCODE, COST_CENTRE, DEPARTMENT, PERCENT, MAN_DAYS, GLCODE, DESCR FROM COSTCTR "
                                    "WHERE PERIOD = :P"));
    q.bind(QStringLiteral("P"), ctx_.period);
    for (q.open(); !q.eof(); q.next()) {
        const auto at = employeeAt_.constFind(q.value(0).asString());
        if (at != employeeAt_.cend())
            employees_[at.value()].costCentres.push_back({q.value(1).asString(), q.value(2).asString(), q.value(3).asMoney(),
                                                          q.value(4).asMoney(), q.value(5).asString(), q.value(6).asString()});
    }
    // Compares as the database orders its keys, not as QString does. The sort is stable, so
    // several rows of one cost centre keep the order they were read in.
    for (EmployeeRow& e : employees_)
        if (e.costCentres.size() > 1)
            std::stable_sort(e.costCentres.begin(), e.costCentres.end(), [](const CostCentreRow& a, const CostCentreRow& b) {
                return KeyOrderLess(a.costCentre, b.costCentre);
            });
}

// Amounts under the same key add up, so overtime of one type in two pay runs becomes one entry. An
// employee outside the run is ignored. A key that was never added reads as zero in pseudoAmount.
void PayPeriodRun::addPseudo(const QString& empCode, const QString& key, Money amount)
{
    const auto at = employeeAt_.constFind(empCode);
    if (at == employeeAt_.cend())
        return;
    auto& list = employees_[at.value()].pseudo;
    for (auto& [k, a] : list)
        if (k == key) {
            a += amount;
            return;
        }
    list.emplace_back(key, amount);
}

// The amounts of the pseudo items the lines take: shift and overtime pay by
// status and type (with SHIFT_OT_TRX), and the employer CPF on ordinary and
// additional wages.
void PayPeriodRun::readPseudoItems()
{
    // Finds out first which pseudo items the GL lines use, so that the detail tables and the CPF
    // totals are read just when a line takes them.
    bool shift = false, ot = false, cpf = false;
    for (const GlLineRow& l : setup_.lines)
        for (const QString& item : l.items) {
            shift = shift || item.startsWith(QLatin1String("#SHIFT"));
            ot = ot || item.startsWith(QLatin1String("#OT"));
            cpf = cpf || item == QLatin1String("#AWCPFER") || item == QLatin1String("#OWCPFER");
        }
    // The statement passed in must select employee, key ending and amount in that order and end
    // inside its WHERE clause, because the cycle condition is appended to it. The ending is
    // trimmed: an OTTYPE read as "A " is stored under "#OTA", the form a line must name it in.
    auto read = [&](const QString& sql, const QString& prefix) {
        const common::SqlFilter cycles = cycleFilter(QStringLiteral("CYCLE"));
        db::Query q(db_, sql + cycles.sql);
        q.bind(QStringLiteral("PERIOD"), ctx_.period);
        cycles.bindTo(q);
        for (q.open(); !q.eof(); q.next())
            addPseudo(q.value(0).asString(), prefix + q.value(1).asString().trimmed(), q.value(2).asMoney());
    };
    if (opt_.shiftOtDetail && shift)
        read(QStringLiteral("SELECT EMPCODE, SHIFT_STATUS, SHIFTAMT FROM P_DTRXSF WHERE PERIOD = :PERIOD"), QStringLiteral("#SHIFT"));
    if (opt_.shiftOtDetail && ot)
        read(QStringLiteral("SELECT EMPCODE, OTTYPE, OTAMT FROM P_DTRXOT WHERE PERIOD = :PERIOD"), QStringLiteral("#OT"));
    if (cpf) {
        // The totals are made once and then asked for each employee. Both items are stored even
        // when the lines use one of them.
        const EmployerCpfTotals totals(db_, ctx_.period, ctx_.cycles);
        for (const EmployeeRow& e : employees_)
            for (const QString item : {QStringLiteral("#OWCPFER"), QStringLiteral("#AWCPFER")})
                addPseudo(e.empCode, item, totals.total(e.empCode, item));
    }
}

void PayPeriodRun::readClaims()
{
    const ClaimVariants& cv = ctx_.variants.claims;
    // Set before the early return, so the flag is right even when no claims are read. When none of
    // the conditions below holds, claims_ and claimsOf_ stay empty and no claim poster is made.
    claimLinesByItem_ = opt_.claimOn || opt_.gstOn || cv.withoutOption;
    if (!claimLinesByItem_ && !cv.taxCoded && !opt_.postMedicalClaims && !ctx_.variants.claimGstLines && !cv.gstByBusinessType)
        return;
    // The claim texts the GL ID's claim lines read: a row for each of
    // their values; the amounts summed.
    using F = ClaimVariants::Format;
    // These two lists drive the selected columns, the grouping, the sorting and the reading back,
    // so their order is the order of the result's columns. Each text added also splits the groups:
    // claims of 30 and 20 that differ in NOTE stay two rows once NOTE is listed.
    QStringList texts, sums;
    if (opt_.subClaimOn || cv.format == F::PosterLine || cv.format == F::Detailed)
        texts << QStringLiteral("SUBCODE") << QStringLiteral("MEDICAL_CODE");
    if (cv.format == F::PosterLine || cv.format == F::Detailed)
        texts << QStringLiteral("NOTE");
    if (cv.format == F::Detailed) {
        texts << QStringLiteral("REMARK");
        sums << QStringLiteral("CURRENCY3") << QStringLiteral("CURRENCY4") << QStringLiteral("CURRENCY5");
    }
    if (cv.format == F::SapReference)
        texts << QStringLiteral("STRING1") << QStringLiteral("STRING11");
    if (cv.taxCoded)
        texts << QStringLiteral("STRING2");
    QString textCols, sumCols;
    for (const QString& t : texts)
        textCols += QStringLiteral(", MEDICAL.") + t;
    for (const QString& t : sums)
        sumCols += QStringLiteral(", SUM(MEDICAL.") + t + QLatin1Char(')');
    // By the GL ID's mark, the claims taken into the pay records it chose.
    const bool marked = ctx_.variants.posting.runMarkCondition;
    // Both forms keep the employee conditions. The claims are not checked against employeeAt_, and
    // without the mark the query does not join P_HTRX, so a claim may belong to an employee who
    // has no pay record in the run.
    const common::SqlFilter cond = marked ? payRecordFilter(employeeConditions())
                                          : cycleFilter(QStringLiteral("MEDICAL.CYCLE"), employeeConditions());
    db::Query q(db_, QStringLiteral("SELECT MEDICAL.COST_CENTRE, MEDICAL.EMPCODE, MEDICAL.ALLW_DED_CODE, "
                                    "SUM(MEDICAL.EMPLOYEE_AMOUNT), SUM(MEDICAL.EMPLOYER_AMOUNT), SUM(MEDICAL.GST_AMOUNT)")
                         + textCols + sumCols
                         + (marked ? QStringLiteral(" FROM MEDICAL, P_HTRX, EMPLOYEE, EMPSERV WHERE MEDICAL.PERIOD_TO_TRANSFER = :PERIOD "
                                                    "AND P_HTRX.PERIOD = MEDICAL.PERIOD_TO_TRANSFER AND P_HTRX.CYCLE = MEDICAL.CYCLE "
                                                    "AND P_HTRX.EMPCODE = MEDICAL.EMPCODE")
                                   : QStringLiteral(" FROM MEDICAL, EMPLOYEE, EMPSERV WHERE MEDICAL.PERIOD_TO_TRANSFER = :PERIOD"))
                         + QStringLiteral(" AND MEDICAL.CLAIM_APPROVED = :APPROVED AND EMPLOYEE.EMP_NO = MEDICAL.EMPCODE "
                                          "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID")
                         + cond.sql
                         + QStringLiteral(" GROUP BY MEDICAL.EMPCODE, MEDICAL.ALLW_DED_CODE, MEDICAL.COST_CENTRE") + textCols
                         + QStringLiteral(" ORDER BY MEDICAL.EMPCODE, MEDICAL.ALLW_DED_CODE, MEDICAL.COST_CENTRE") + textCols);
    q.bind(QStringLiteral("PERIOD"), ctx_.period).bind(QStringLiteral("APPROVED"), true).bind(QStringLiteral("USERID"), ctx_.userId());
    cond.bindTo(q);
    for (q.open(); !q.eof(); q.next()) {
        EmployerClaim c;
        c.costCentre = q.value(0).asString();
        c.empCode = q.value(1).asString();
        c.item = q.value(2).asString();
        c.employee = q.value(3).asMoney();
        c.employer = q.value(4).asMoney();
        c.gst = q.value(5).asMoney();
        // Columns 0 to 5 are fixed; the texts follow, then the sums. For the format Detailed the
        // texts SUBCODE, MEDICAL_CODE, NOTE and REMARK are columns 6 to 9 and the three currency
        // amounts 10 to 12, unless STRING2 comes in and moves the amounts up by one.
        int at = 6;
        for (const QString& t : texts) {
            const QString v = q.value(at++).asString();
            // The last branch takes any name not listed, which today is STRING2. A new text column
            // needs a branch of its own here, or it would be written over string2.
            QString* field = t == QLatin1String("SUBCODE")        ? &c.subCode
                             : t == QLatin1String("MEDICAL_CODE") ? &c.medicalCode
                             : t == QLatin1String("NOTE")         ? &c.note
                             : t == QLatin1String("REMARK")       ? &c.remark
                             : t == QLatin1String("STRING1")      ? &c.string1
                             : t == QLatin1String("STRING11")     ? &c.string11
                                                                  : &c.string2;
            *field = v;
        }
        // sums is either empty or holds the three currency columns in this order, so the fields
        // can be listed in full instead of matched by name.
        for (Money* m : sums.isEmpty() ? std::vector<Money*>{} : std::vector<Money*>{&c.currency3, &c.currency4, &c.currency5})
            *m = q.value(at++).asMoney();
        claims_.push_back(std::move(c));
    }
    // The lists hold pointers into claims_, so they are made once all rows are in: a later
    // push_back could move the claims and leave the pointers dangling. The separator keeps the
    // keys apart, as employee "E1" with item "2A" and employee "E12" with item "A" would otherwise
    // both give "E12A".
    for (const EmployerClaim& c : claims_)
        claimsOf_[c.empCode + QChar(0x1f) + c.item].push_back(&c);
    if (claimLinesByItem_ || cv.taxCoded)
        makeClaimPoster();
}

// The pay items of the period without a line: one "X" line per item with
// the period's total, and the set-up faults of the mapped ones.
bool PayPeriodRun::checkPayItemSetup()
{
    QHash<QString, int> unmapped;
    // Works on the totals of readPayItems, so that must have run. An item with an empty code is
    // neither checked nor reported.
    for (const auto& [item, amount] : itemTotals_) {
        if (item.isEmpty())
            continue;
        // An item counts as mapped when it has at least one entry here. The faults found for it
        // are logged and nothing more: it gets no "X" line and so does not affect the result.
        const auto body = setup_.bodyByItem.constFind(item);
        const PayItemDef* def = setup_.payItem(item);
        if (body != setup_.bodyByItem.cend() && !body->empty()) {
            const QString& line = body->front().second;
            if (!setup_.line(QStringLiteral("D"), line) && !setup_.line(QStringLiteral("C"), line))
                store_.log(QStringLiteral("Error code : 3000. GLLine undefined : ") + line + QStringLiteral(" pay item : ") + item);
            const bool credit = std::any_of(body->begin(), body->end(),
                                            [](const auto& r) { return r.first == QLatin1String("C"); });
            // A positive total on an item with a credit entry is reported, so 100 is logged and
            // -100 is not. Items marked as absence, and items without a definition, are left out
            // of this test.
            if (amount > Money() && credit && def && def->isAbsent != QLatin1String("X"))
                store_.log(QStringLiteral("Error code : 1000 Invalid Credit setup pay item : ") + item
                           + QStringLiteral(" amount is positive value."));
            continue;
        }
        // An item unknown to the year's definitions is shown by its code. One that is defined with
        // a blank description is passed over below and does not count as unmapped.
        const QString desc = def ? def->desc : item;
        if (def && def->isAbsent == QLatin1String("X") && !opt_.includeAbsence)
            continue;
        if (desc.trimmed().isEmpty())
            continue;
        JournalLine x;
        // An "X" line uses the journal's fields in its own way: the account holds the item's
        // description and the employee code holds the pay item's code. Code that walks the stored
        // lines must look at the side before it reads these two.
        x.key.side = QStringLiteral("X");
        x.key.costCentre = QStringLiteral("X");
        x.key.account = desc;
        x.empCode = item;
        store_.postMerged(MergeRules{}, x, amount);
    }
    // Looks at the stored lines and not at a count kept by the loop: true means that at least one
    // item with a description has no GL line.
    return std::any_of(store_.lines().begin(), store_.lines().end(),
                       [](const JournalLine& l) { return l.side() == QLatin1String("X") && !l.account().isEmpty(); });
}

// Settles the comparisons by name once, so that posting can test flags for each employee and line.
// def can be null for an item that is not defined, and otherwise points into setup_.
ItemInfo PayPeriodRun::itemInfo(const QString& code) const
{
    ItemInfo i;
    i.code = code;
    i.slot = HeaderSlotOf(code);
    i.def = setup_.payItem(code);
    i.nett = kNettItems.contains(code);
    i.fund = kFundItems.contains(code);
    // One fund fewer than kFundItems: COMC is a fund, but its side does not follow the fund total.
    i.fundSide = code == QLatin1String("CDAC") || code == QLatin1String("MOSQ") || code == QLatin1String("SINDA")
                 || code == QLatin1String("EUCF");
    i.positiveOnly = code == QLatin1String("CPFEMPER") || code == QLatin1String("SDF") || code == QLatin1String("TOTAL_CPF");
    return i;
}

// The GL ID's options and what the rules ask of each line's items.
void PayPeriodRun::readOptions()
{
    if (!ctx_.glIdFound)
        throw velto::Error(ctx_.glId + QStringLiteral(" GLID not found! ") + ctx_.glId);
    // Without the option row fwlOption_ keeps its initial "XXXX" and the item choice is not looked
    // at. With the row, choices other than 0 and 1 stop the run before anything is posted.
    if (opt_.hasFwlOptRow) {
        if (ctx_.choices.itemChoice == 1)
            fwlOption_ = QStringLiteral("FWL_CODE_ONLY");
        else if (ctx_.choices.itemChoice == 0)
            fwlOption_ = QStringLiteral("EXCLUDE_FWL_CODE");
        else
            throw velto::Error(QStringLiteral("Invalid FWL indicator!"));
    }
    {
        // KEY is a keyword in SQL, hence the brackets. makeWriters takes PAYDESC, PCTR, MAPCODE
        // and ALLOW_CT from this map, so it has to be filled first.
        db::Query g(db_, QStringLiteral("SELECT [KEY], PARAMETER FROM GLPARA WHERE CODE = :CODE"));
        g.bind(QStringLiteral("CODE"), ctx_.glId);
        for (g.open(); !g.eof(); g.next())
            glOptions_.insert(g.value(0).asString(), g.value(1).asString());
    }
    // itemInfos_ matches setup_.lines position by position, and each inner list matches the line's
    // items. Posting by line index relies on that, so nothing may be skipped in this loop.
    for (const GlLineRow& line : setup_.lines) {
        std::vector<ItemInfo> infos;
        for (const QString& item : line.items)
            infos.push_back(itemInfo(item));
        itemInfos_.push_back(std::move(infos));
    }
    perItem_ = opt_.detail == QLatin1String("PAYITEM");
    msoItem_ = itemInfo(QStringLiteral("ANLV_BAL"));
    // DEPT and DEPARTMENT_CODE mean the same grouping. A value not listed leaves Grouping::None,
    // and so does "CLASS", which is kept in a flag of its own.
    const QString& g = ctx_.choices.glGroupingField;
    if (g == QLatin1String("DEPT") || g == QLatin1String("DEPARTMENT_CODE"))
        grouping_ = Grouping::Department;
    else if (g == QLatin1String("DIVISION_CODE"))
        grouping_ = Grouping::Division;
    else if (g == QLatin1String("COST_CENTRE_CODE"))
        grouping_ = Grouping::CostCentre;
    else if (g == QLatin1String("JOBLEVEL"))
        grouping_ = Grouping::JobLevel;
    else if (g == QLatin1String("COMPANY_CODE"))
        grouping_ = Grouping::Company;
    classGrouping_ = g == QLatin1String("CLASS");
}

// The writers and the set-up the GL line mode and the GL ID's rules post
// through, made once for the run.
void PayPeriodRun::makeWriters()
{
    if (ctx_.variants.casualCostCodes)
        casualCodes_ = std::make_unique<CasualCostCodes>(db_, ctx_.year, ctx_.month);
    if (ctx_.variants.manualGlLines)
        manualGl_ = std::make_unique<ManualGlLines>(db_, ctx_.userId());
    if (opt_.jobCost)
        costing_ = std::make_unique<TimesheetCosting>(db_, ctx_.period, ctx_.year, ctx_.month, ctx_.cycles);
    // The row poster can exist without costing_, when the GL ID asks for costing rows in any case,
    // so code that uses costing_ must test it separately.
    if (costing_ || ctx_.variants.costingRowsAlways)
        costingRows_ = std::make_unique<CostingRowPoster>(
            db_, ctx_.period,
            CostingRowPoster::Rules{ctx_.trialBalance(), fwlOption_, ctx_.variants.costingRowsLineControl, opt_.ioField},
            setup_, store_);
    // Casual labour takes precedence: with both options on, casual_ is made and history_ stays
    // null.
    if (opt_.casual) {
        casual_ = std::make_unique<CasualAllocation>(db_, ctx_.userId());
        casual_->clear();
    } else if (opt_.costCentreHistory) {
        history_ = std::make_unique<CostCentreHistory>(db_);
    }
    // The cost report's copy: by the option, or for every posting of the
    // line builder of a GL ID that books its section in the account.
    if (opt_.costReport || (opt_.glLineMode == QLatin1String("T") && ctx_.variants.builder.sectionInAccount))
        summary_ = std::make_unique<SummaryJournal>(setup_);
    // With no option text lineDesc_ stays empty, and fieldsAskedFor then does not ask for the
    // section and division on its account.
    if (!opt_.lineDescOption.isEmpty())
        lineDesc_.emplace(opt_.lineDescOption);
    // The line mode picks one writer here: "NEW" makes poster_ and "T" makes builder_, and the
    // other stays null. fieldsAskedFor tests these pointers to decide whether all codes are read.
    if (opt_.glLineMode == QLatin1String("NEW")) {
        GenericPoster::Rules rules = GenericPoster::RulesOf(opt_, glOptions_, ctx_.trialBalance(), ctx_.variants.poster,
                                                            ctx_.period, ctx_.choices.selectPeriod);
        // The same item choice that readOptions turns into the FWL option, so choice 1 has both
        // effects when the FWL row is present.
        rules.consolidated = ctx_.choices.itemChoice == 1;
        rules.mapUserId = MappedUserId(db_, ctx_.userId());
        // The callback fills the templates through this run at the time of the call, with whatever
        // posterTags_ then holds; the tags must be those of the employee and line being posted
        // before poster_ is used.
        poster_ = std::make_unique<GenericPoster>(rules, setup_, store_,
                                                  [this](const QString& text, const QString& account, const QString& cc) {
                                                      return posterTemplate(text, account, cc);
                                                  });
        const bool byPaymentMode = ctx_.variants.poster.layout == PosterVariants::Layout::PaymentModeLines;
        posterFields_ = ReadPosterEmployeeFields(db_, ctx_.period, opt_.freeFieldOption, opt_.ioField, {},
                                                 byPaymentMode ? &ctx_.cycles : nullptr);
    } else if (opt_.glLineMode == QLatin1String("T")) {
        PostingTexts texts;
        // Tested with contains() so that a missing option keeps the default of PostingTexts, while
        // an option present but empty replaces it. The YES options below need no such test, as a
        // missing one simply compares unequal.
        if (glOptions_.contains(QStringLiteral("PAYDESC")))
            texts.payDescription = glOptions_.value(QStringLiteral("PAYDESC"));
        if (glOptions_.contains(QStringLiteral("PCTR")))
            texts.profitCentre = glOptions_.value(QStringLiteral("PCTR"));
        texts.mapCodes = glOptions_.value(QStringLiteral("MAPCODE")) == QLatin1String("YES");
        texts.lineTextOption = glOptions_.value(QStringLiteral("ALLOW_CT")) == QLatin1String("YES");
        texts.specialRun = ctx_.choices.selectPeriod == kSpecialRun;
        texts.debitAccount = opt_.debitOption;
        builder_ = std::make_unique<LineBuilder>(
            LineBuilder::RulesOf(opt_, ctx_.trialBalance(), ctx_.periodEnd, ctx_.variants.builder, texts), setup_, store_);
        posterFields_ = ReadPosterEmployeeFields(db_, ctx_.period, QString(), QString(), opt_.foreignTextField);
        if (ctx_.variants.builder.referenceLines) {
            // The run owns the reference poster and hands the builder a plain pointer, so
            // reference_ must not be reset or replaced while builder_ still posts.
            reference_ = std::make_unique<ReferenceLinePoster>(ctx_.periodEnd, QString(), QString());
            builder_->postReferencesTo(reference_.get(), ReadReferenceSources(db_, ctx_.period, ctx_.cycles));
        }
        if (ctx_.variants.builder.payItemAnalysisTexts)
            payDetailTexts_ = ReadPayDetailTexts(db_, ctx_.period, ctx_.cycles);
    }
    if (ctx_.variants.employerCpfByItem)
        cpfByItem_ = std::make_unique<EmployerCpfItemLines>(db_, setup_, ctx_.period, ctx_.year, ctx_.month,
                                                            ctx_.trialBalance());
    if (ctx_.variants.publicHolidayAccrual) {
        publicHolidays_ = PublicHolidaysOfMonth(db_, ctx_.year, ctx_.month);
        salaries_ = ReadSalariesAndWeeks(db_, ctx_.userId());
    }
    if (ctx_.variants.workedHoursStatistic)
        overtimeHours_ = ReadOvertimeHours(db_, ctx_.period, ctx_.cycles);
    // The GLFILE journals: the account-pair and currency lines, and (for
    // the other GL IDs with a CATEGORY option, or DETAIL "YES" without one)
    // the placeholder lines the account expansion turns into the items'
    // GLFILE accounts. Job costing and the GL ID that costs every employee
    // keep the pay-item loop.
    const bool pairLines = ctx_.variants.accountPairLines || ctx_.variants.currencyPairLines;
    // For GL IDs without a CATEGORY option. The exclusions, job costing among them, count in this
    // case alone.
    const bool detailItems = opt_.detailOn() && opt_.categoryOption.isEmpty() && !ctx_.variants.glFileClassified
                             && !opt_.jobCost && !ctx_.variants.costingRowsAlways;
    // Pair lines rule out placeholders. Otherwise a CATEGORY option is enough by itself, and
    // without one detailItems decides: DETAIL on with job costing gives false, and no GLFILE
    // driver is made.
    glFilePlaceholders_ = !pairLines && (!opt_.categoryOption.isEmpty() || detailItems);
    // Pair lines need one more condition, a classified GL ID, a CATEGORY option or DETAIL on,
    // before the driver is made; placeholders need none.
    if ((pairLines && (ctx_.variants.glFileClassified || !opt_.categoryOption.isEmpty() || opt_.detailOn())) || glFilePlaceholders_) {
        // A summary made above for the cost report is kept, so that both write into the same one;
        // replacing it would lose the object others may already point to.
        if (ctx_.variants.glFileSectionDepartments && !summary_)
            summary_ = std::make_unique<SummaryJournal>(setup_);
        // Made before the driver, which works through these lines and shares glFileState_ with
        // them. The summary is handed over for section departments alone, even when the cost
        // report has made one.
        glFileLines_ = std::make_unique<GlFileLines>(setup_, GlFileRulesOf(ctx_), store_, glFileState_,
                                                     ctx_.variants.glFileSectionDepartments ? summary_.get() : nullptr);
        glFileLines_->readCurrencyTables(db_);
        glFileDriver_ = std::make_unique<GlFileDriver>(ctx_, setup_, ReadGlFileRows(db_), *glFileLines_, glFileState_, store_);
        empMisc_ = ReadEmpMiscCodes(db_);
    }
    if (ctx_.variants.posting.centre == PostingVariants::Centre::MiscCentreCurrency)
        empMiscChar7_ = ReadEmpMiscChar7(db_);
    if (ctx_.variants.posting.ownLine == PostingVariants::OwnLine::Project)
        invoiceTypes_ = ReadInvoiceTypes(db_);
    if (ctx_.variants.layout != LineLayout::None) {
        layout_ = std::make_unique<LayoutWriter>(ctx_.variants.layout, LayoutRulesOf(ctx_, false), setup_, store_, &prompt_);
        empMisc_ = ReadEmpMiscCodes(db_);
    }
    if (ctx_.variants.excelMap)
        BuildExcelMap(db_, setup_, ctx_.period, ctx_.variants.excelMapBonusLine);
    // Either condition is enough, so ledger_ can exist beside poster_ or builder_ when the GL ID
    // names an emitter under another line mode.
    if (opt_.glLineMode == QLatin1String("MEV") || ctx_.variants.ledger.emitter != LedgerEmitterVariants::Emitter::None) {
        ledger_ = std::make_unique<LedgerEmitters>(
            LedgerEmitters::RulesOf(db_, ctx_.trialBalance(), glOptions_, ctx_.period, ctx_.variants.ledger), setup_, store_);
        ledgerEmployees_ = ReadLedgerEmployees(db_);
    }
    // Stays null for a run in one currency, so a rate may be asked for only under the same option.
    if (opt_.multiCurrency)
        rates_ = std::make_unique<payrun::ExchangeRates>(db_);
}

} // namespace velto::journal::payperiod
