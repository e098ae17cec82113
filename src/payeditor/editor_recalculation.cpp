#include "payeditor/editor_statements.h"

namespace velto::payrun {

void PayRecordEditor::ensureRecalculation()
{
    if (recalc_)
        return;
    PayRunOptions o;
    o.period = period_;
    o.runCode = options_.runCode;
    o.runYear = period_.left(4).toInt();
    o.askBeforeRerun = false;
    o.employeeCodes = QStringList{empCode_};
    PayRunSteps steps = steps_->steps();
    steps.editorNsMakeUpPay = nsMakeUpPay_;
    recalc_ = std::make_unique<PayRecordRecalculation>(db_, session_, o, steps, prompt_);
}

void PayRecordEditor::setNsMakeUpPayStep(NsMakeUpPayStep step)
{
    nsMakeUpPay_ = std::move(step);
    recalc_.reset();
}

EditorStepResult PayRecordEditor::runStep(EditorStep step, const QString& itemCode)
{
    requireEditable();
    if (cleared_ || !hasRecord())
        return {};
    ensureRecalculation();
    EditorStepResult result;
    EditorRecordRows computed;
    db_.begin();
    try {
        writeWorkingToStored();
        result = recalc_->RunEditorStep(empCode_, step, itemCode);
        if (result.ran)
            computed = readStoredRecord();
    } catch (...) {
        db_.rollback();
        throw;
    }
    db_.rollback();
    // The step's notices went with its undone writes: the user is told here.
    if (!result.notices.isEmpty())
        prompt_.info(result.notices.join(QLatin1Char('\n')));
    if (!result.ran)
        return result;
    db::Transaction t(db_);
    replaceWorkingCopy(computed);
    t.commit();
    if ((step == EditorStep::MedicalClaims || step == EditorStep::ClaimsAndLoans || step == EditorStep::LeaveEncashment)
        && !sideSteps_.contains(step))
        sideSteps_ << step;
    dirty_ = true;
    loadPanels();
    return result;
}

bool PayRecordEditor::PostRecurringItems()
{
    const EditorStepResult r = runStep(EditorStep::RecurringAndBasic);
    if (r.ran)
        setHeaderValue(editorQ("BASIC"), common::RoundDec(2, r.basic));
    return r.ran;
}

bool PayRecordEditor::TransferClaims() { return runStep(EditorStep::MedicalClaims).ran; }

bool PayRecordEditor::TransferClaimsAndLoans() { return runStep(EditorStep::ClaimsAndLoans).ran; }

bool PayRecordEditor::ProrateAndTransfer()
{
    const EditorStepResult r = runStep(EditorStep::Proration);
    if (!r.ran)
        return false;
    if (r.specialRunOnly)
        return true;
    const Money basic = common::RoundDec(2, r.basic);
    const double payDays = r.payDays.rounded(2).toDouble();
    if (payTypeLetter() != QLatin1String("S")) {
        if (prompt_.confirm(editorQ("Do you wish to re-calculate paid day and Wages for daily/hourly rated staff ?"))) {
            setHeaderValue(editorQ("BASIC"), basic);
            setHeaderValue(editorQ("PAYDAY"), payDays);
        }
    } else if (!wagesHidden_) {
        setHeaderValue(editorQ("BASIC"), basic);
        if (!Variants::of(session_.customer).salaryChangeKeepsPayDays)
            setHeaderValue(editorQ("PAYDAY"), payDays);
    }
    return true;
}

bool PayRecordEditor::EncashLeaverLeave() { return runStep(EditorStep::LeaveEncashment).ran; }

bool PayRecordEditor::showsEncashment()
{
    if (options_.runCode != QLatin1String("E") && options_.runCode != QLatin1String("M"))
        return false;
    const QString encash = paypara1Text("CODE10");
    return encash == QLatin1String("Z") || encash == QLatin1String("T");
}

bool PayRecordEditor::showsProration() const
{
    if (options_.runCode == QLatin1String("S"))
        return Variants::of(session_.customer).specialRunProration;
    return options_.runCode != QLatin1String("B");
}

// What the user typed that the computation keeps: a split the user typed
// is the user's (the computation splits the nett by the payment mode, and
// the typed cheque and cash would be lost), and typed CPF figures stay what
// the user typed.
struct PayRecordEditor::RecalculationInput {
    std::optional<std::pair<Money, Money>> typedSplit; // cheque, cash
    PayRecordEditorInput input;
    QString signature;   // the two above as text, to tell two inputs apart
};

PayRecordEditor::RecalculationInput PayRecordEditor::recalculationInput()
{
    RecalculationInput in;
    const bool typedCpf = cpfBoxOpen();
    const std::optional<EditorRow> h = splitEdited_ || typedCpf ? header() : std::nullopt;
    QStringList text;
    if (splitEdited_ && h) {
        in.typedSplit = std::pair{h->money(editorQ("CHEQAMT")), h->money(editorQ("CASHAMT"))};
        text << editorQ("split") << in.typedSplit->first.toString(4) << in.typedSplit->second.toString(4);
    }
    if (typedCpf && h) {
        in.input.typed = TypedStatutoryAmounts{h->money(editorQ("CPFEMPEE")), h->money(editorQ("CPFEMPER")), {}};
        text << editorQ("cpf") << in.input.typed->cpfEmployee.toString(4) << in.input.typed->cpfEmployer.toString(4);
        for (const Levy& levy : levies()) {
            in.input.typed->levies.push_back(h->money(levy.headerColumn));
            text << in.input.typed->levies.back().toString(4);
        }
    }
    in.signature = text.join(QLatin1Char('|'));
    return in;
}

// The stored header the computation reads first is the working copy's
// when the writes just made left it so (rows: the copy as written, exact:
// the tables whose stored rows are those rows, rids: their stored ids): the
// computation takes it as it is instead of reading it back.
void PayRecordEditor::headerWritten(const EditorRecordRows& rows, const QSet<QString>& exact, const EditorRecordRids& rids)
{
    const QString table = editorQ("P_HTRX");
    const QList<EditorRowValues> header = rows.value(table);
    const QList<qint64> ids = rids.value(table);
    if (!exact.contains(table) || header.size() != 1 || ids.size() != 1 || statements_->autoNumbered(table)
        || !statements_->readsBack(editorTemp(table)))
        return;
    payengine::RunHeaderRow* known = steps_->items().runHeaderRow();
    if (!known)
        return;
    payengine::RunHeaderRow::Row row;
    row.reserve(header.first().size() + 1);
    for (auto it = header.first().cbegin(); it != header.first().cend(); ++it)
        row.insert(it.key(), it.value());
    row.insert(editorQ("RID"), db::Value(ids.first()));
    known->known(period_, options_.runCode, empCode_, std::move(row));
}

// Likewise the allowance rows, where the writes left each stored row where
// it was (inPlace) under the id it had (rids). The computation holds them
// in its read's order of code, NO and RID: taken so only for codes of
// digits and capital letters, which every collation orders alike, and rows
// numbered.
void PayRecordEditor::itemsWritten(const EditorRecordRows& rows, const QSet<QString>& exact, const QSet<QString>& inPlace,
                                   const EditorRecordRids& rids)
{
    const QString table = editorQ("P_DTRXAW");
    const QList<EditorRowValues> items = rows.value(table);
    const QList<qint64> ids = rids.value(table);
    if (!exact.contains(table) || !inPlace.contains(table) || ids.size() < items.size() || statements_->autoNumbered(table)
        || !statements_->readsBack(editorTemp(table)))
        return;
    payengine::PayItemStore* store = steps_->items().itemStore();
    if (!store)
        return;
    const QString codeColumn = editorQ("ALLW_DED_CODE"), noColumn = editorQ("NO"), amountColumn = editorQ("AMOUNT"),
                  frequencyColumn = editorQ("FREQUENCY"), fullColumn = editorQ("FAMOUNT");
    QList<payengine::PayItem> held;
    held.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const EditorRowValues& row = items[i];
        const db::Value code = row.value(codeColumn), no = row.value(noColumn);
        if (code.isNull() || no.isNull() || code.kind() != db::Value::Kind::Text)
            return;
        const QString text = code.asString();
        if (text.isEmpty()
            || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); }))
            return;
        const db::Value amount = row.value(amountColumn), full = row.value(fullColumn);
        held.append({text, int(no.asInt()), amount.asMoney(), row.value(frequencyColumn).asMoney(), ids[i],
                     !amount.isNull() && !full.isNull() && amount.asMoney() == full.asMoney()});
    }
    std::sort(held.begin(), held.end(), [](const payengine::PayItem& a, const payengine::PayItem& b) {
        if (a.code != b.code)
            return a.code < b.code;
        if (a.no != b.no)
            return a.no < b.no;
        return a.rid < b.rid;
    });
    store->known({period_, options_.runCode, empCode_}, std::move(held));
}

void PayRecordEditor::noPayRowsWritten(const EditorRecordRows& rows, const QSet<QString>& exact, const QSet<QString>& inPlace,
                                       const EditorRecordRids& rids)
{
    ensureRecalculation();
    NoPayRecordRows& store = recalc_->computation().services.noPayRecordRows();
    const char* const tables[3][2] = {{"P_DTRXND", "NPL_DAY_TYPE"}, {"P_DTRXNH", "NPL_HOUR_TYPE"}, {"P_DTRXAS", "ABSENT_TYPE"}};
    const QString frequencyColumn = editorQ("FREQUENCY"), rateColumn = editorQ("RATE"), amountColumn = editorQ("AMOUNT");
    for (int t = 0; t < 3; ++t) {
        const QString table = editorQ(tables[t][0]);
        const auto working = rows.constFind(table);
        const QList<qint64> ids = rids.value(table);
        // Row i of the copy went over stored row i (its key's), none added.
        if (working == rows.cend() || !exact.contains(table) || !inPlace.contains(table) || ids.size() != working->size()
            || statements_->autoNumbered(table) || !statements_->readsBack(editorTemp(table)))
            continue;
        QList<NoPayRecordRows::Row> held;
        held.reserve(working->size());
        const QString typeColumn = editorQ(tables[t][1]);
        bool whole = true;
        for (qsizetype i = 0; i < working->size() && whole; ++i) {
            const EditorRowValues& row = working->at(i);
            whole = row.contains(typeColumn) && row.contains(frequencyColumn) && row.contains(rateColumn)
                    && row.contains(amountColumn);
            held.append({ids[i], row.value(typeColumn).asString(), row.value(frequencyColumn).asMoney(),
                         row.value(rateColumn).asMoney(), row.value(amountColumn).asMoney()});
        }
        if (!whole)
            continue;
        std::sort(held.begin(), held.end(),
                  [](const NoPayRecordRows::Row& a, const NoPayRecordRows::Row& b) { return a.rid < b.rid; });
        store.known(t, period_, options_.runCode, empCode_, std::move(held));
    }
}

QStringList PayRecordEditor::emptyStoredTables(const EditorRecordRows& working, const QSet<QString>& exact)
{
    QStringList out;
    for (const QString& table : exact)
        if (const auto it = working.constFind(table); it != working.cend() && it->isEmpty())
            out << table;
    return out;
}

void PayRecordEditor::recalculateOnStored(const RecalculationInput& in, const QStringList& emptyTables)
{
    ensureRecalculation();
    // Both callers compute inside a level of their own that a failure
    // undoes whole (F6's always).
    PayRecordEditorInput input = in.input;
    input.undoneByCaller = true;
    input.emptyTables = emptyTables;
    recalc_->RecalculateEmployee(empCode_, input);
    captureContext();
    if (in.typedSplit) {
        const std::vector<std::pair<QString, db::Value>> key{
            {editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), empCode_}};
        const Money nett = db::Query::scalar(db_, editorQ("SELECT NETT_WAGE FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                                             {key[0], key[1], key[2]})
                               .asMoney();
        const Money bank = nett - in.typedSplit->first - in.typedSplit->second;
        if (nett > Money() && bank < Money())
            throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(" Bank Giro must not negative value!"));
        db::Query::run(db_, editorQ("UPDATE P_HTRX SET CHEQAMT=:Q, CASHAMT=:S, BANKAMT=:B WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                       {{editorQ("Q"), in.typedSplit->first}, {editorQ("S"), in.typedSplit->second}, {editorQ("B"), bank},
                        key[0], key[1], key[2]});
    }
}

// What a recalculation (F6) computed, for the save that follows it with
// nothing written in between: the record itself is the working copy, and
// what the computation wrote beside it (the employee's CPF ceiling row and
// the lines it logged) is kept here, so that the save writes the same
// without computing the record a second time.
struct PayRecordEditor::ComputedRecord {
    quint64 writeSequence = 0;   // the connection's writes when the recalculation ended
    QString signature;           // what the user typed that it kept
    EditorRecordRows rows;       // the record, as the working copy now holds it
    QList<EditorRowValues> cpfMax;
    QList<EditorRowValues> log;
};

namespace {

// The rows of an open query, without the surrogate key.
QList<EditorRowValues> editorRowsRead(db::Query& q)
{
    QList<EditorRowValues> out;
    const QStringList names = q.columnNames();
    for (; !q.eof(); q.next()) {
        EditorRowValues row;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].toUpper() != QLatin1String("RID"))
                row.insert(names[i].toUpper(), q.value(i));
        out << row;
    }
    q.close();
    return out;
}

// A value as a read of the table's column gives it back after an update
// bound it: amounts to four decimals, reals and texts as bound; nullopt
// for a column of another kind or one the table does not declare.
std::optional<db::Value> editorReadBack(const db::TableDef& table, const QString& column, const db::Value& bound)
{
    // The writes name their columns as the catalogue spells them, so an
    // exact match (a length test for most columns) finds the column of a
    // wide table without folding the case of every name before it.
    const QList<db::ColumnDef>& columns = table.columns();
    auto c = std::find_if(columns.cbegin(), columns.cend(), [&](const db::ColumnDef& d) { return d.name == column; });
    if (c == columns.cend())
        c = std::find_if(columns.cbegin(), columns.cend(),
                         [&](const db::ColumnDef& d) { return d.name.compare(column, Qt::CaseInsensitive) == 0; });
    if (c == columns.cend())
        return std::nullopt;
    if (bound.isNull())
        return db::Value();
    switch (c->type) {
    case '$':
        return db::Value(bound.asMoney());
    case 'Z':
        return db::Value(bound.asDouble());
    case 'C':
        return db::Value(bound.asString());
    default:
        return std::nullopt;
    }
}

// The row as an update of the columns leaves it; false when the row
// carries no such column or the column's kind is not one known.
bool editorUpdated(EditorRowValues& row, const db::TableDef& table, const db::FollowedRowWrites::Columns& columns)
{
    for (const auto& [name, value] : columns) {
        const auto it = row.find(name);
        const std::optional<db::Value> back = it == row.end() ? std::nullopt : editorReadBack(table, name, value);
        if (!back)
            return false;
        *it = *back;
    }
    return true;
}

} // namespace

namespace editor_recalculation {

// The year-to-date row as the computation left it: the row before it and
// the updates that were followed; none when a write that was not followed
// came between.
std::optional<EditorRowValues> YtdRowLeft(const std::optional<EditorRowValues>& before, payengine::OwnYtdRow* ownYtd,
                                          const QString& key, const QString& table)
{
    const std::vector<db::FollowedRowWrites::Columns>* writes = before ? ownYtd->followed().writes(key) : nullptr;
    const db::TableDef* def = writes ? db::Catalogue::instance().find(table) : nullptr;
    if (!def)
        return std::nullopt;
    EditorRowValues row = *before;
    for (const db::FollowedRowWrites::Columns& columns : *writes)
        if (!editorUpdated(row, *def, columns))
            return std::nullopt;
    return row;
}

// The employee's CPF ceiling rows as the computation left them: the rows
// read with its first exchange and the updates that were followed (none:
// they were not followed).
std::optional<QList<EditorRowValues>> CpfMaxRowsLeft(db::FollowedRowWrites* w, const QString& empCode, db::Query* before)
{
    const std::vector<db::FollowedRowWrites::Columns>* writes = w ? w->writes(empCode) : nullptr;
    const db::TableDef* def = writes ? db::Catalogue::instance().find(editorQ("CPFMAX")) : nullptr;
    if (!def)
        return std::nullopt;
    before->takeAhead();
    QList<EditorRowValues> rows = editorRowsRead(*before);
    const QString yearColumn = editorQ("YEAR");
    for (const db::FollowedRowWrites::Columns& columns : *writes) {
        // Each update names the row by its year (the key is unique).
        const auto year = std::find_if(columns.cbegin(), columns.cend(), [&](const auto& c) { return c.first == yearColumn; });
        const auto row = year == columns.cend() ? rows.end()
            : std::find_if(rows.begin(), rows.end(), [&](const EditorRowValues& r) {
                  return r.value(yearColumn).asString() == year->second.asString();
              });
        if (row == rows.end() || !editorUpdated(*row, *def, columns))
            return std::nullopt;
    }
    return rows;
}

// Which tables the computation wrote besides the record's: the CPF
// ceiling rows, the retro-pay rows, the log, or others.
struct TablesWritten {
    bool recordOnly = true; // nothing but the record, the ceiling, the retro-pay rows and the log
    bool cpfMax = false;
    bool retro = false;
};

TablesWritten TablesWrittenOf(const QStringList& tables)
{
    TablesWritten w;
    for (const QString& table : tables) {
        if (table == QLatin1String("CPFMAX"))
            w.cpfMax = true;
        else if (table == QLatin1String("P_HTRX_RETRO"))
            w.retro = true;
        else if (table != QLatin1String("ERRORLOG")
                 && std::none_of(editorTables().begin(), editorTables().end(),
                                 [&](const EditorTable& et) { return table == et.name; }))
            w.recordOnly = false;
    }
    return w;
}

} // namespace editor_recalculation

void PayRecordEditor::writeComputedBeside(const ComputedRecord& computed, const QSet<QString>* cpfMaxYears)
{
    for (const EditorRowValues& row : computed.cpfMax) {
        if (!cpfMaxYears)
            statements_->upsert(editorQ("CPFMAX"), row, {editorQ("EMPCODE"), editorQ("YEAR")});
        else if (cpfMaxYears->contains(row.value(editorQ("YEAR")).asString().trimmed()))
            statements_->update(editorQ("CPFMAX"), row, {editorQ("EMPCODE"), editorQ("YEAR")}, false);
        else
            statements_->insert(editorQ("CPFMAX"), row);
    }
    for (const EditorRowValues& row : computed.log)
        statements_->insert(editorQ("ERRORLOG"), row);
}

QStringList PayRecordEditor::Recalculate()
{
    requireEditable();
    computed_.reset();
    if (cleared_)
        return {};
    EditorRecordRows computed;
    auto kept = std::make_unique<ComputedRecord>();
    bool keep = false;
    const RecalculationInput in = recalculationInput();
    // The employee's retro-pay rows, which the computation writes again for
    // a record that keeps them: read only when it wrote them, as it left
    // them and, once its writes are undone, as they were.
    const bool retro = hasRetroRows_;
    db::Query retroQuery(db_, editorQ("SELECT * FROM P_HTRX_RETRO WHERE EMPCODE=:E ORDER BY RID"));
    retroQuery.bind(editorQ("E"), empCode_);
    QList<EditorRowValues> retroComputed;
    bool retroWritten = false;
    const EditorRecordRows working = readRecordTables(true, false, {});
    // The computation's own writes, undone, leave the stored record as the
    // load read it.
    const bool markHolds = storedMark_ && ownRecordChanges() == storedMark_->ownChanges;
    // The computation's writes are always undone. On PostgreSQL they go in
    // a savepoint, and the working copy takes their result in the same
    // transaction, which spares an exchange; SQLite would write its file
    // to disk at the commit of a transaction that changed it and went back.
    const bool oneTransaction = db_.engine() == db::Engine::PostgreSQL;
    // There, too, the year-to-date row and the CPF ceiling rows that the
    // computation leaves are made from the rows as they were and the
    // updates its stores made in place of them, when those were its only
    // writes to the tables, instead of being read back in an exchange of
    // their own: the year-to-date row as the writes over the stored record
    // left it (exact), the ceiling rows read with the computation's first
    // exchange.
    payengine::OwnYtdRow* ownYtd = oneTransaction ? steps_->items().ownYtdRow() : nullptr;
    StatutorySteps* statutory = oneTransaction ? steps_->items().statutorySteps() : nullptr;
    const QString ytdTable = editorQ("YTDEMPL");
    const QString ytdKey = ownYtd ? payengine::OwnYtdRow::rowKey(empCode_, period_, options_.runCode) : QString();
    std::optional<EditorRowValues> ytdBefore;
    std::optional<db::Query> cpfMaxBefore;
    bool cpfMaxFollowed = false;
    const auto followBeside = [&](const QSet<QString>& exact) {
        ytdBefore.reset();
        cpfMaxFollowed = false;
        if (!oneTransaction)
            return;
        const QList<EditorRowValues> ytdRows = working.value(ytdTable);
        if (ownYtd && exact.contains(ytdTable) && ytdRows.size() == 1 && !statements_->autoNumbered(ytdTable)
            && statements_->readsBack(editorTemp(ytdTable))) {
            ytdBefore = ytdRows.first();
            ownYtd->followed().follow(ytdKey);
        }
        if (db::FollowedRowWrites* w = statutory ? statutory->cpfMaxWrites() : nullptr) {
            w->follow(empCode_);
            if (!cpfMaxBefore)
                cpfMaxBefore.emplace(db_, editorQ("SELECT * FROM CPFMAX WHERE EMPCODE=:E ORDER BY RID"));
            cpfMaxBefore->bind(editorQ("E"), empCode_);
            cpfMaxBefore->openAhead();
            cpfMaxFollowed = cpfMaxBefore->sentAhead();
        }
    };
    const auto stopFollowing = qScopeGuard([ownYtd, statutory] {
        if (ownYtd)
            ownYtd->followed().stop();
        if (db::FollowedRowWrites* w = statutory ? statutory->cpfMaxWrites() : nullptr)
            w->stop();
    });
    const auto ytdLeft = [&] { return editor_recalculation::YtdRowLeft(ytdBefore, ownYtd, ytdKey, ytdTable); };
    const auto cpfMaxLeft = [&] {
        return editor_recalculation::CpfMaxRowsLeft(cpfMaxFollowed ? statutory->cpfMaxWrites() : nullptr, empCode_,
                                                    cpfMaxBefore ? &*cpfMaxBefore : nullptr);
    };
    std::optional<db::Transaction> t;
    if (oneTransaction)
        t.emplace(db_);
    bool unanswered = false;
    db_.begin();
    try {
        // The stored record as the load read it (or the last save wrote
        // it): tables whose working copy holds the same rows are left as
        // they are. Another user's change since then is the save's to
        // refuse, which reads the stored record again.
        // On PostgreSQL the rows written over their stored ids tell with
        // the computation's exchanges whether each was still there; rows
        // written again since the load are then replaced whole, and the
        // record computed again.
        std::vector<db::Query*> unverified;
        QSet<QString> inPlace;
        QSet<QString> exact = writeWorkingToStored(working, &loadedRecord_, false, &loadedRids_, &inPlace,
                                                   oneTransaction ? &unverified : nullptr);
        quint64 before = db_.writeSequence();
        headerWritten(working, exact, loadedRids_);
        itemsWritten(working, exact, inPlace, loadedRids_);
        noPayRowsWritten(working, exact, inPlace, loadedRids_);
        followBeside(exact);
        recalculateOnStored(in, emptyStoredTables(working, exact));
        if (std::any_of(unverified.cbegin(), unverified.cend(), [](db::Query* q) { return q->rowsAffected() != 1; })) {
            db_.rollback();
            db_.begin();
            inPlace.clear();
            exact = writeWorkingToStored(working, &loadedRecord_, false, &loadedRids_, &inPlace);
            before = db_.writeSequence();
            headerWritten(working, exact, loadedRids_);
            itemsWritten(working, exact, inPlace, loadedRids_);
            noPayRowsWritten(working, exact, inPlace, loadedRids_);
            followBeside(exact);
            recalculateOnStored(in, emptyStoredTables(working, exact));
        }
        // A save may write this result only when the computation wrote
        // nothing else than the record, the CPF ceiling row and the log (and
        // the retro-pay rows as they were).
        const editor_recalculation::TablesWritten written = editor_recalculation::TablesWrittenOf(db_.tablesWrittenSince(before));
        keep = written.recordOnly;
        const bool cpfMax = written.cpfMax;
        retroWritten = written.retro;
        keep = keep && (!retroWritten || retro);
        // What the computation did not write is the working copy; the CPF
        // ceiling and retro-pay rows it wrote are read with the record.
        db::Query cpfMaxQuery(db_, editorQ("SELECT * FROM CPFMAX WHERE EMPCODE=:E ORDER BY RID"));
        std::vector<db::Query*> beside;
        const std::optional<QList<EditorRowValues>> cpfMaxRows = keep && cpfMax ? cpfMaxLeft() : std::nullopt;
        if (keep && cpfMax && !cpfMaxRows) {
            cpfMaxQuery.bind(editorQ("E"), empCode_);
            beside.push_back(&cpfMaxQuery);
        }
        if (keep && retroWritten)
            beside.push_back(&retroQuery);
        EditorRecordRows given;
        if (const std::optional<EditorRowValues> header = computedHeader(working))
            given.insert(editorQ("P_HTRX"), {*header});
        if (std::optional<EditorRowValues> ytd = ytdLeft())
            given.insert(ytdTable, {*std::move(ytd)});
        const quint64 trips = oneTransaction ? db_.roundTrips() : 0;
        computed = readStoredRecord(working, exact, before, beside, nullptr, &given);
        // The writes of the computation that went out without waiting for
        // an answer answer before their level is undone (a write that
        // fails, a line the log cannot take, fails F6 as it fails the
        // computation): the reads above brought their answers, else the
        // exchange that reads the copy after the undoing does, before the
        // copy takes the result (the undoing goes in it too, behind them).
        // The updates that were followed wait held, as the header's write
        // does, and go unsent.
        if (oneTransaction && db_.roundTrips() == trips) {
            const QStringList written = db_.tablesWrittenSince(before);
            const bool followedOnly = std::all_of(written.cbegin(), written.cend(), [&](const QString& table) {
                return (table == QLatin1String("P_HTRX") && given.contains(table))
                    || (table == ytdTable && given.contains(table)) || (table == QLatin1String("CPFMAX") && cpfMaxRows);
            });
            unanswered = !followedOnly;
        }
        if (cpfMaxRows)
            kept->cpfMax = *cpfMaxRows;
        else if (keep && cpfMax)
            kept->cpfMax = editorRowsRead(cpfMaxQuery);
        if (keep && retroWritten)
            retroComputed = editorRowsRead(retroQuery);
        // The lines the computation wrote to the user's error log.
        for (const QString& line : recalc_->loggedLines())
            kept->log << EditorRowValues{{editorQ("MSG"), line}, {editorQ("USERID"), session_.userId.left(8)}};
    } catch (...) {
        db_.rollback();
        throw;
    }
    // Nothing of the computation stays in the stored tables.
    if (unanswered)
        db_.rollbackBeforeNext();
    else
        db_.rollback();
    if (markHolds)
        storedMark_->ownChanges = ownRecordChanges();
    if (!oneTransaction)
        t.emplace(db_);
    replaceWorkingCopy(computed, &working);
    // What the copy does not hold as written is read after the writes that
    // filled it, with their commit.
    const bool retroAgain = keep && retroWritten;
    readRecordTables(true, false, retroAgain ? std::vector<db::Query*>{&retroQuery} : std::vector<db::Query*>{}, {}, nullptr, &*t);
    // The save writes this result only where the computation wrote the
    // retro-pay rows again as they were.
    if (retroAgain)
        keep = editorSameRows(editorRowsRead(retroQuery), retroComputed);
    dirty_ = true;
    loadPanels();
    QStringList notices;
    for (const EditorRowValues& row : kept->log)
        notices << row.value(editorQ("MSG")).asString().trimmed();
    if (keep) {
        kept->signature = in.signature;
        kept->rows = computed;
        kept->writeSequence = db_.writeSequence();
        computed_ = std::move(kept);
    }
    return notices;
}

} // namespace velto::payrun
