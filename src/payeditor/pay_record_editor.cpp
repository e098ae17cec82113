#include "payeditor/editor_statements.h"

namespace velto::payrun {

// ---------------------------------------------------------------------------

const QList<EditorCommand>& EditorCommands()
{
    static const QList<EditorCommand> commands{
        {editorQ("EmployeeModifyRecord1"), QString(), editorQ("Modified Pay record Log in")},
        {editorQ("EmployeeModifybonus1"), editorQ("B"), editorQ("Modify Bonus Record Log in")},
        {editorQ("EmployeeModifySpecial"), editorQ("S"), editorQ("Modify Special record Log in")},
        {editorQ("ModifyClaimRecord1"), editorQ("C"), editorQ("Modify Claim Record Log in")},
        {editorQ("ModifyClaimRecord2"), editorQ("D"), editorQ("Modify Claim Record Log in")},
    };
    return commands;
}

common::MenuRight EditorWriteRight(const QString& runCode)
{
    if (runCode == QLatin1String("B"))
        return common::MenuRight::write(editorQ("EmployeeModifybonus1"), editorQ("Modify Bonus Record"));
    if (runCode == QLatin1String("S") || runCode == QLatin1String("C") || runCode == QLatin1String("D"))
        return common::MenuRight::write(editorQ("EmployeeModifySpecial"), editorQ("Modify Special Record"));
    return common::MenuRight::write(editorQ("EmployeeModifyRecord1"), editorQ("Modify Record"));
}

EditorOptions EditorOptionsOf(const RunLogon& s, const EditorCommand& command)
{
    EditorOptions o;
    o.period = s.period.editPeriod;
    o.runCode = command.runCode.isEmpty() ? s.period.editCycle : command.runCode;
    o.userId = s.user.userId;
    o.mayWrite = common::HoldsRight(s.db, common::Actor::of(s.user), EditorWriteRight(o.runCode));
    o.viewOnly = command.runCode.isEmpty() && s.user.viewOnly == QLatin1String("T");
    o.accessLock = s.user.accessLock;
    o.ownRecordUnderAccessLock = Variants::of(s.run.customer).ownRecordUnderAccessLock;
    o.user = s.user;
    o.periodContext = s.period;
    o.hideWageMode = s.user.hideWage;
    o.hideWageCondition = s.filters.hideWageQueryCondition;
    o.employeeFilter = s.filters.queryProfileFilter;
    o.employeeFilter.append(s.filters.employeeFilter);
    // Hidden wages stay hidden: with the right to see them only the hidden
    // employees of the user's setting are left out, and so they are in the
    // bonus and special records of a user without it; the customers who hide
    // records leave them out of every run whenever the user's setting hides
    // any.
    const common::SqlFilter hidden = common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition);
    const bool hideRecords = Variants::of(s.run.customer).hideRecordsEverywhere;
    if (s.user.allowView == QLatin1String("T") || (hideRecords && !hidden.isEmpty())
        || (!hideRecords && (o.runCode == QLatin1String("B") || o.runCode == QLatin1String("S"))))
        o.employeeFilter.append(hidden);
    return o;
}

std::unique_ptr<db::Database> OpenEditorConnection(db::Database& company)
{
    const db::ConnectionSettings& settings = company.settings();
    if (settings.engine == db::Engine::SQLite
        && (settings.path.isEmpty() || settings.path == QLatin1String(":memory:")))
        return nullptr;
    return std::make_unique<db::Database>(settings);
}

void PayRecordEditor::CreateSessionTempTables(db::Database& db)
{
    QStringList tables;
    for (const EditorTable& t : editorTables())
        tables << t.name;
    for (const QString& name : tables) {
        const db::TableDef* def = db::Catalogue::instance().find(name);
        if (!def || !db.tableExists(name) || db.tableExists(editorTemp(name)))
            continue;
        // A working copy holds one record's rows, read by the record's key
        // or row id: only the unique indexes are kept, which refuse there
        // what the stored table refuses. The others would cost each copy-in
        // an index write per row and an index to empty per table.
        QList<db::IndexDef> unique;
        for (const db::IndexDef& index : def->indexes())
            if (index.unique)
                unique << index;
        QList<db::ColumnDef> columns = def->columns();
        // A levy kept outside the built-in table brings its header column.
        if (name == QLatin1String("P_HTRX"))
            for (const Levy& levy : levies())
                if (!def->column(levy.headerColumn))
                    columns.append(db::ColumnDef(levy.headerColumn, '$'));
        db.createTempTable(db::TableDef(editorTemp(name), columns, unique));
    }
}

PayRecordEditor::PayRecordEditor(db::Database& db, const PayRunSession& session, const EditorOptions& options,
                                 ui::Prompt& prompt)
    : db_(db), statements_(std::make_unique<EditorStatements>(db)), session_(session), options_(options), prompt_(prompt)
    , period_(options.period)
{
    if (!EnsureCycleRow(db_, period_, options_.runCode, QString()))
        throw EditorRefused(editorQ("Pay period not processed yet !"));
    if (!common::HoldsRight(db_, actor(), EditorWriteRight(options_.runCode)))
        options_.mayWrite = false;
    CreateSessionTempTables(db_);
    for (const EditorTable& et : editorTables())
        if (db_.tableExists(editorTemp(et.name))) {
            copies_ << et.name;
            recordTables_.emplace_back(copies_.last(), editorTemp(copies_.last()));
        }
    hasRetroRows_ = db_.tableExists(editorQ("P_HTRX_RETRO"));
    steps_ = std::make_unique<ProgramPayRunSteps>(db_, prompt_);
    reloadEmployees();
    computeViewOnly();
}

PayRecordEditor::~PayRecordEditor() = default;

void PayRecordEditor::reloadEmployees()
{
    QString sql = editorQ("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.PAY_TYPE, EMPLOYEE.IS_SEMI_MTH, "
                          "EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
                          "EMPLOYEE.DOB, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.COST_CENTRE_CODE "
                          "FROM EMPLOYEE INNER JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                          "WHERE EMPSERV.USERID = :EDITOR_USER");
    if (options_.runCode == QLatin1String("M"))
        sql += editorQ(" AND EMPLOYEE.IS_SEMI_MTH = 'T'");
    common::SqlFilter filter = common::SqlFilter::constant(sql);
    filter.append(options_.employeeFilter);
    filter.appendText(editorQ(" ORDER BY EMPLOYEE.EMP_NO"));

    // The pay groups' dates of the editor's period and first periods of the
    // year, read once for the whole list.
    struct GroupDates {
        QDate start, end;
    };
    QHash<QString, GroupDates> periodDates;
    QHash<QString, QDate> yearStart;
    const QString loginYear = options_.periodContext.periodYear.isEmpty() ? period_.left(4) : options_.periodContext.periodYear;
    {
        db::Query g(db_, editorQ("SELECT PAY_GROUP, PERIOD, START_DATE, END_DATE FROM PGRP_TRX WHERE PERIOD = :P OR PERIOD = :Y"));
        g.bind(editorQ("P"), period_).bind(editorQ("Y"), loginYear + editorQ("01"));
        for (g.open(); !g.eof(); g.next()) {
            const QString group = g.text(editorQ("PAY_GROUP")).trimmed();
            if (g.text(editorQ("PERIOD")) == period_)
                periodDates.insert(group, {g.date(editorQ("START_DATE")), g.date(editorQ("END_DATE"))});
            if (g.text(editorQ("PERIOD")) == loginYear + editorQ("01"))
                yearStart.insert(group, g.date(editorQ("START_DATE")));
        }
    }
    std::optional<GroupDates> weekly;
    {
        db::Query w(db_, editorQ("SELECT START_DATE, END_DATE FROM PGRP_HDR WHERE PAY_GROUP = 'WEEKLY' AND [YEAR] = :Y"));
        w.bind(editorQ("Y"), qint64(period_.left(4).toInt()));
        w.open();
        if (!w.eof())
            weekly = GroupDates{w.date(editorQ("START_DATE")), w.date(editorQ("END_DATE"))};
    }
    const int periodMonth = period_.mid(4, 2).toInt();

    db::Query q(db_);
    filter.applyTo(q);
    q.bind(editorQ("EDITOR_USER"), options_.userId);
    employees_.clear();
    GroupDates last;   // a pay group without the period keeps the last one found
    for (q.open(); !q.eof(); q.next()) {
        const QString group = q.text(editorQ("PAY_GROUP")).trimmed();
        const QDate hired = q.date(editorQ("HIRED_DATE"));
        const QDate terminated = q.date(editorQ("TERMINATION_DATE"));
        const QDate lastPaid = q.date(editorQ("LAST_PAYMENT_DATE"));
        // Leavers paid out before the year (or the weekly group's dates)
        // are not offered.
        if (group == QLatin1String("WEEKLY")) {
            if (weekly && ((lastPaid.isValid() && lastPaid < weekly->start) || (hired.isValid() && hired > weekly->end)))
                continue;
        } else if (yearStart.contains(group) && lastPaid.isValid()) {
            const QDate first = yearStart.value(group);
            const QDate cutOff = periodMonth > 2 ? first : first.addDays(-60);
            if (lastPaid < cutOff)
                continue;
        }
        EditorEmployee e{q.text(editorQ("EMP_NO")).trimmed(), q.text(editorQ("EMP_NAME")).trimmed(),
                         q.text(editorQ("PAY_TYPE")).trimmed(), q.text(editorQ("IS_SEMI_MTH")).trimmed()};
        e.departmentCode = q.text(editorQ("DEPARTMENT_CODE")).trimmed();
        e.costCentreCode = q.text(editorQ("COST_CENTRE_CODE")).trimmed();
        e.status = e.semiMonthly == QLatin1String("T") ? editorQ("Semi") : editorQ("Mthly");
        const auto found = periodDates.constFind(group);
        if (found != periodDates.cend())
            last = *found;
        if (!terminated.isValid() || terminated >= last.start) {
            if (hired.isValid() && hired >= last.start && hired <= last.end)
                e.status = editorQ("Newly");
        } else {
            e.status = editorQ("Term");
        }
        const QDate born = q.date(editorQ("DOB"));
        e.age = born.isValid() ? payrules::YearsToPeriod(period_, born) : Money();
        employees_ << e;
    }
    listIndex_ = -1;
    employeeIndex_.clear();
    for (int i = 0; i < employees_.size(); ++i) {
        if (employees_[i].empNo == empCode_)
            listIndex_ = i;
        employeeIndex_.insert(employees_[i].empNo.toCaseFolded(), i);
    }
}

const EditorEmployee* PayRecordEditor::currentEmployeeRow() const
{
    return listIndex_ >= 0 && listIndex_ < employees_.size() ? &employees_[listIndex_] : nullptr;
}

bool PayRecordEditor::hasStoredRecord(const QString& empCode)
{
    return !db::Query::scalar(db_, editorQ("SELECT RID FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                              {{editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), empCode}})
                .isNull();
}

void PayRecordEditor::Load(const QString& empCode)
{
    const int index = employeeIndex_.value(empCode.trimmed().toCaseFolded(), -1);
    if (index < 0)
        throw EditorRefused(editorQ("Invalid Employee No# ") + empCode);
    listIndex_ = index;
    empCode_ = employees_[index].empNo;
    copyIn();
}

bool PayRecordEditor::moveTo(int from, int step, bool stopAtEnd)
{
    for (int i = from; i >= 0 && i < employees_.size(); i += step) {
        const bool atEnd = (step > 0 && i == employees_.size() - 1) || (step < 0 && i == 0);
        if (hasStoredRecord(employees_[i].empNo) || (stopAtEnd && atEnd)) {
            Load(employees_[i].empNo);
            return true;
        }
    }
    return false;
}

bool PayRecordEditor::First() { return moveTo(0, 1, false); }
bool PayRecordEditor::Last() { return moveTo(int(employees_.size()) - 1, -1, false); }
bool PayRecordEditor::Next() { return moveTo(listIndex_ + 1, 1, true); }
bool PayRecordEditor::Prev() { return moveTo(std::max(0, listIndex_ - 1), -1, true); }

void PayRecordEditor::SwitchPeriod(const QString& period)
{
    period_ = period;
    recalc_.reset();
    computed_.reset();
    if (!empCode_.isEmpty())
        copyIn();
    else
        computeViewOnly();
}

// The period lock covers the period when it is on and its period is not
// before ours; a record lock (ISLOCK) closes the one record. Either makes
// the record view-only, and so does the opener's decision.
void PayRecordEditor::computeViewOnly()
{
    // The period lock is part of the session's set-up: read once a period.
    if (lockPeriod_ != period_) {
        db::Query lock(db_, editorQ("SELECT LOCK, LOCKPERIOD FROM PAYPARA1 ORDER BY CASE WHEN YEAR=:Y THEN 0 ELSE 1 END, RID"));
        lock.bind(editorQ("Y"), period_.left(4));
        lock.open();
        periodLocked_ = !lock.eof() && lock.text(editorQ("LOCK")).trimmed() == QLatin1String("T")
                        && lock.text(editorQ("LOCKPERIOD")).trimmed().toInt() >= period_.toInt();
        lockPeriod_ = period_;
    }
    bool recordLocked = false;
    if (!empCode_.isEmpty() && db_.columnExists(editorQ("P_HTRX"), editorQ("ISLOCK"))) {
        // The stored header as the load has just read it.
        const QList<EditorRowValues> header = loadedRecord_.value(editorQ("P_HTRX"));
        const db::Value v = header.isEmpty() ? db::Value() : header.first().value(editorQ("ISLOCK"));
        recordLocked = !v.isNull() && v.asBool();
    }
    viewOnly_ = options_.viewOnly || !options_.mayWrite || periodLocked_ || recordLocked;
}

void PayRecordEditor::requireEditable() const
{
    if (empCode_.isEmpty())
        throw EditorRefused(editorQ("Please select employee record and modify the payroll again."));
    if (periodLocked_)
        throw EditorRefused(editorQ("Pay Period is Locked !"));
    if (viewOnly_)
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": this pay record can be viewed only."));
}

void PayRecordEditor::copyIn()
{
    // A load writes only the working copies: another user's write neither
    // waits for it nor holds it up.
    db::Transaction t(db_, db::Transaction::Local{});
    const bool pg = db_.engine() == db::Engine::PostgreSQL;
    const std::array<QString, 3> key{period_, options_.runCode, empCode_};
    // Each table of the record is copied into its working copy by one
    // statement that gives back the rows copied (see copyAhead); where
    // those are not the stored rows as read, the stored rows are read
    // beside. On PostgreSQL each stored row's version comes with its row
    // (for the save to tell whether anybody changed the record since), the
    // copies that may hold rows are emptied by one statement first, and
    // everything goes in one exchange with the commit.
    using CopyKind = EditorStatements::CopyKind;
    std::vector<EditorStatements::ReadRequest> copies, storedRows;
    copies.reserve(recordTables_.size());
    storedRows.reserve(recordTables_.size());
    std::vector<CopyKind> kinds;
    std::vector<EditorStatements::ReadRequest*> storedReads;
    // PostgreSQL: the tables that seldom hold rows are copied by one
    // statement, which gives back only their rows' ids and versions;
    // the copies that took rows are read after the commit.
    std::vector<bool> seldom(recordTables_.size(), false);
    std::vector<std::pair<QString, QString>> seldomTables;
    if (pg) {
        for (size_t i = 0; i < recordTables_.size(); ++i)
            if (editorSeldomFilled(recordTables_[i].first) && statements_->copiesAsRead(recordTables_[i].second)) {
                seldom[i] = true;
                seldomTables.push_back(recordTables_[i]);
            }
        QStringList full;
        for (const auto& [table, temp] : recordTables_)
            if (statements_->mayHoldRows(temp))
                full << temp;
        statements_->clearAhead(full);
        if (!seldomTables.empty())
            statements_->copySeldomAhead(seldomTables, key);
    }
    std::vector<EditorStatements::ReadRequest*> seldomCopies;
    for (size_t i = 0; i < recordTables_.size(); ++i) {
        const auto& [table, temp] = recordTables_[i];
        if (seldom[i]) {
            kinds.push_back(CopyKind::AsRead);
            copies.push_back({temp});
            copies.back().withVersions = true;
            storedRows.push_back({table});
            seldomCopies.push_back(&copies.back());
            continue;
        }
        kinds.push_back(statements_->copyAhead(temp, table, key));
        copies.push_back({temp});
        copies.back().withVersions = kinds.back() == CopyKind::AsRead;
        storedRows.push_back({table});
        storedRows.back().withVersions = kinds.back() == CopyKind::Own;
        if (kinds.back() == CopyKind::None)
            storedReads.push_back(&storedRows.back());
    }
    db::Query fund(db_, editorQ("SELECT IS_CHG_FUND FROM EMPLOYEE WHERE EMP_NO=:E"));
    fund.bind(editorQ("E"), empCode_);
    statements_->readAhead(storedReads, period_, options_.runCode, empCode_, {&fund});
    std::vector<size_t> seldomHeld;
    const auto take = [&] {
        statements_->takeCleared();
        seldomHeld = statements_->takeSeldom(seldomCopies);
        for (size_t i = 0; i < recordTables_.size(); ++i)
            if (seldom[i])
                continue;
            else if (kinds[i] == CopyKind::AsRead)
                statements_->takeCopy(copies[i], key);
            else if (kinds[i] == CopyKind::Own)
                statements_->takeStoredCopied(storedRows[i], recordTables_[i].second, key);
        statements_->takeAhead(storedReads, period_, options_.runCode, empCode_, {&fund});
    };
    // A copy made from the rows read is written in the transaction: the
    // engine copies them under their stored ids, so that the copy holds
    // them as read; a copy of other columns gets the rows as read written
    // again.
    const bool takeFirst = std::find(kinds.cbegin(), kinds.cend(), CopyKind::None) != kinds.cend();
    if (takeFirst) {
        take();
        for (size_t i = 0; i < recordTables_.size(); ++i) {
            const auto& [table, temp] = recordTables_[i];
            if (kinds[i] == CopyKind::None
                && !statements_->copyAsRead(temp, table, storedRows[i].rows, storedRows[i].rids, key))
                statements_->fill(temp, storedRows[i].rows);
        }
    }
    const std::optional<qint64> others = statements_->othersCommits();
    t.commit();
    if (!takeFirst)
        take();
    if (!seldomHeld.empty()) {
        // The copies hold the stored rows under their ids as that statement
        // read them, with the versions it gave.
        std::vector<EditorStatements::ReadRequest> held;
        for (const size_t j : seldomHeld)
            held.push_back({seldomCopies[j]->table});
        std::vector<EditorStatements::ReadRequest*> pointers;
        for (EditorStatements::ReadRequest& r : held)
            pointers.push_back(&r);
        statements_->readTogether(pointers, period_, options_.runCode, empCode_);
        for (size_t k = 0; k < seldomHeld.size(); ++k) {
            EditorStatements::ReadRequest& r = *seldomCopies[seldomHeld[k]];
            // Versions that are not those of the rows read are none known.
            if (held[k].rids != r.rids)
                r.versions.clear();
            r.rows = held[k].rows;
            r.rids = held[k].rids;
            statements_->copiedSeldom(r, key);
        }
    }
    changeFund_ = !empCode_.isEmpty() && !fund.eof() && fund.text(editorQ("IS_CHG_FUND")).trimmed() == QLatin1String("T");
    fund.close();
    EditorRecordRows stored;
    EditorRecordRids storedRids;
    std::optional<QString> storedVersionsRead;
    if (pg)
        storedVersionsRead.emplace();
    for (size_t i = 0; i < recordTables_.size(); ++i) {
        const EditorStatements::ReadRequest& read = kinds[i] == CopyKind::AsRead ? copies[i] : storedRows[i];
        stored.insert(recordTables_[i].first, read.rows);
        storedRids.insert(recordTables_[i].first, read.rids);
        if (storedVersionsRead) {
            // Every row's version, or none known: the save reads the record.
            if (read.versions.size() != read.rids.size()) {
                storedVersionsRead.reset();
                continue;
            }
            for (qsizetype j = 0; j < read.rids.size(); ++j)
                appendEditorVersionEntry(*storedVersionsRead, int(i), read.rids[j], read.versions[j]);
        }
    }
    loadedRecord_ = stored;
    loadedRids_ = storedRids;
    storedMark_.reset();
    if (others || storedVersionsRead)
        storedMark_ = StoredMark{others, storedVersionsRead, ownRecordChanges()};
    dirty_ = false;
    cleared_ = false;
    splitEdited_ = false;
    sideSteps_.clear();
    computed_.reset();
    context_.reset();
    leavePayCode_.clear();
    computeViewOnly();
    computeWagesHidden();
    loadPanels();
}

// The stored record as text, to tell at save whether anybody changed it
// since it was loaded.

QString PayRecordEditor::fingerprintOf(const EditorRecordRows& record) const
{
    QStringList out;
    for (const EditorTable& et : editorTables()) {
        const QString table = et.name;
        if (!hasCopy(table))
            continue;
        QStringList rows;
        for (const EditorRowValues& row : record.value(table)) {
            QStringList cells;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                cells << it.key() + QLatin1Char('=') + it.value().asString();
            rows << cells.join(QLatin1Char('|'));
        }
        std::sort(rows.begin(), rows.end());
        out << table + QLatin1Char(':') + rows.join(QLatin1Char('\n'));
    }
    return out.join(QLatin1Char('\n'));
}

// Read twice from the same rows, a record comes back alike row by row; only
// when it does not are the texts compared, whatever the order of the rows.
bool PayRecordEditor::sameStoredRecord(const EditorRecordRows& a, const EditorRecordRows& b) const
{
    bool alike = a.size() == b.size();
    for (auto it = a.cbegin(); alike && it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        alike = other != b.cend() && editorSameRows(it.value(), other.value());
    }
    return alike || fingerprintOf(a) == fingerprintOf(b);
}

quint64 PayRecordEditor::ownRecordChanges()
{
    quint64 last = 0;
    for (const auto& [table, temp] : recordTables_)
        last = std::max(last, statements_->lastChange(table));
    return last;
}

// No other connection committed since the stored record was read, and this
// one wrote none of its tables but in the editor's own computations, which
// were undone: the stored record is as it was read, and a read of it again
// would only give the same rows.
bool PayRecordEditor::storedAsLoaded(const std::optional<qint64>& othersCommits, const std::optional<QString>& versions)
{
    if (!storedMark_ || ownRecordChanges() != storedMark_->ownChanges)
        return false;
    if (storedMark_->othersCommits)
        return othersCommits && *othersCommits == *storedMark_->othersCommits;
    return storedMark_->versions && versions && *versions == *storedMark_->versions;
}

} // namespace velto::payrun
