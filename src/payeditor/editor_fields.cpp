#include "payeditor/editor_statements.h"

namespace velto::payrun {

void PayRecordEditor::ClearRecord()
{
    requireEditable();
    db::Transaction t(db_, db::Transaction::Local{});
    for (const EditorTable& et : editorTables())
        if (hasCopy(et.name))
            db::Query::run(db_, QStringLiteral("DELETE FROM %1").arg(editorTemp(et.name)));
    t.commit();
    cleared_ = true;
    dirty_ = true;
    loadPanels();
    if (!editionVariants_.clearedNotice.isEmpty())
        prompt_.info(editionVariants_.clearedNotice);
}

void PayRecordEditor::Cancel()
{
    if (!empCode_.isEmpty())
        copyIn();
}

bool PayRecordEditor::hasRecord() { return header().has_value(); }

std::optional<EditorRow> PayRecordEditor::header()
{
    QList<qint64> rids;
    const QList<EditorRowValues> rows = statements_->read(editorQ("#P_HTRX"), period_, options_.runCode, empCode_, &rids);
    if (rows.isEmpty())
        return std::nullopt;
    return EditorRow{rids.first(), rows.first()};
}

db::Value PayRecordEditor::headerValue(const QString& column)
{
    const std::optional<EditorRow> h = header();
    return h ? h->value(column) : db::Value();
}

QList<EditorRow> PayRecordEditor::details(DetailKind kind)
{
    QList<qint64> rids;
    const QList<EditorRowValues> rows = statements_->read(editorTemp(editorQ(editorDetailTable(kind))), period_,
                                                       options_.runCode, empCode_, &rids);
    QList<EditorRow> out;
    for (int i = 0; i < rows.size(); ++i)
        out << EditorRow{rids[i], rows[i]};
    return out;
}

QList<EditorRow> PayRecordEditor::allowances()
{
    QList<qint64> rids;
    const QList<EditorRowValues> rows = statements_->read(editorQ("#P_DTRXAW"), period_, options_.runCode, empCode_, &rids);
    QList<EditorRow> out;
    for (int i = 0; i < rows.size(); ++i)
        out << EditorRow{rids[i], rows[i]};
    return out;
}

std::optional<EditorRow> PayRecordEditor::ytdRow()
{
    QList<qint64> rids;
    const QList<EditorRowValues> rows = statements_->read(editorQ("#YTDEMPL"), period_, options_.runCode, empCode_, &rids);
    if (rows.isEmpty())
        return std::nullopt;
    return EditorRow{rids.first(), rows.first()};
}

void PayRecordEditor::loadPanels()
{
    const std::optional<EditorRow> h = header();
    panels_ = EditorPanelTotals{};
    if (!h)
        return;
    panels_.npl = h->money(editorQ("TOTAL_NPL"));
    panels_.overtime = h->money(editorQ("OTAMT"));
    panels_.shift = h->money(editorQ("SHIFTAMT"));
    panels_.restDay = h->money(editorQ("RESTAMT"));
}

QString PayRecordEditor::payTypeLetter() const
{
    const EditorEmployee* e = currentEmployeeRow();
    return e ? e->payType.left(1).toUpper() : QString();
}

void PayRecordEditor::setHeaderValue(const QString& column, const db::Value& value)
{
    const int changed = db::Query::run(db_, QStringLiteral("UPDATE #P_HTRX SET [%1]=:V WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E").arg(column),
                                       {{editorQ("V"), value}, {editorQ("P"), period_}, {editorQ("C"), options_.runCode},
                                        {editorQ("E"), empCode_}});
    if (changed == 0)
        throw EditorRefused(editorQ("No Record Save !"));
    dirty_ = true;
}

void PayRecordEditor::SetPayDay(double payDay)
{
    requireEditable();
    const std::optional<EditorRow> h = header();
    if (!h)
        throw EditorRefused(editorQ("No Record Save !"));
    // Pay days carry two decimals.
    const Money days = Money::fromDouble(payDay).rounded(2);
    setHeaderValue(editorQ("PAYDAY"), days.toDouble());
    const QString type = payTypeLetter();
    const char* rateColumn = type == QLatin1String("H") ? "HOURLY_RATE" : type == QLatin1String("D") ? "DAILY_RATE" : nullptr;
    if (rateColumn)
        setHeaderValue(editorQ("BASIC"), common::RoundDec(2, h->money(editorQ(rateColumn)).mul(days.toDouble())));
}

void PayRecordEditor::SetBasic(Money basic)
{
    requireEditable();
    if (payTypeLetter() != QLatin1String("S"))
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": basic pay is typed for monthly-salaried staff only."));
    if (options_.user.lockBasic)
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": basic pay is locked for this user."));
    setHeaderValue(editorQ("BASIC"), common::RoundDec(2, basic));
}

Money PayRecordEditor::DisplayAmount(DetailKind kind, const EditorRow& row) const
{
    switch (kind) {
    case DetailKind::NplDay:
    case DetailKind::NplHour:
    case DetailKind::Absent:
        return -common::RoundDec(2, row.money(editorQ("RATE")).mul(row.value(editorQ("FREQUENCY")).asDouble()));
    case DetailKind::Overtime:
        // One customer pays overtime in whole dollars.
        return common::RoundDec(Variants::of(session_.customer).wholeDollarAmounts ? 0 : 2,
                                row.money(editorQ("OTRATE")).mul(row.value(editorQ("OTHRS")).asDouble()));
    case DetailKind::Shift:
        return common::RoundDec(2, Money::fromDouble(row.value(editorQ("SHIFT_RATE")).asDouble())
                                       .mul(row.value(editorQ("SHIFT_NO")).asDouble()));
    case DetailKind::RestDay:
        return common::RoundDec(2, row.money(editorQ("RATE")).mul(row.value(editorQ("FREQUENCY")).asDouble()));
    }
    return Money();
}

void PayRecordEditor::SetQuantity(DetailKind kind, qint64 rid, double quantity)
{
    requireEditable();
    const QList<EditorRow> rows = details(kind);
    const auto it = std::find_if(rows.cbegin(), rows.cend(), [rid](const EditorRow& r) { return r.rid == rid; });
    if (it == rows.cend())
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": the row is not in this pay record."));
    const double low = -999, high = kind == DetailKind::Overtime ? 500 : kind == DetailKind::Shift ? 999999 : 999;
    if (quantity < low || quantity > high)
        throw EditorRefused(QStringLiteral("%1 must lie between %2 and %3.")
                                .arg(editorQ(editorQuantityColumn(kind)), QString::number(low), QString::number(high)));
    const Money before = DisplayAmount(kind, *it);
    EditorRow changed = *it;
    changed.values.insert(editorQ(editorQuantityColumn(kind)), quantity);
    const Money after = DisplayAmount(kind, changed);
    db::Query::run(db_, QStringLiteral("UPDATE %1 SET [%2]=:V WHERE RID=:R").arg(editorTemp(editorQ(editorDetailTable(kind))), editorQ(editorQuantityColumn(kind))),
                   {{editorQ("V"), quantity}, {editorQ("R"), rid}});
    Money* panel = kind == DetailKind::Overtime ? &panels_.overtime
                   : kind == DetailKind::Shift  ? &panels_.shift
                   : kind == DetailKind::RestDay ? &panels_.restDay
                                                 : &panels_.npl;
    *panel += after - before;
    const double oldQuantity = it->value(editorQ(editorQuantityColumn(kind))).asDouble();
    if (kind == DetailKind::NplDay)
        panels_.nplDays += Money::fromDouble(quantity) - Money::fromDouble(oldQuantity);
    else if (kind == DetailKind::Absent)
        panels_.absentDays += Money::fromDouble(quantity) - Money::fromDouble(oldQuantity);
    dirty_ = true;
}

// Asked for every row of the grids and of the save's audit: the year's
// codes are set-up, which the editor's session reads once; a code without
// a description is asked again (the set-up may add it meanwhile).
QString PayRecordEditor::AllowanceDescription(const QString& code)
{
    const QString year = period_.left(4);
    if (descriptionsYear_ != year) {
        descriptions_.clear();
        descriptionsYear_ = year;
    }
    if (const auto it = descriptions_.constFind(code); it != descriptions_.cend())
        return *it;
    const QString desc = db::Query::scalar(db_, editorQ("SELECT [DESC] FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                           {{editorQ("C"), code}, {editorQ("Y"), year}})
                             .asString()
                             .trimmed();
    if (!desc.isEmpty())
        descriptions_.insert(code, desc);
    return desc;
}

qint64 PayRecordEditor::AddAllowance(const QString& code, Money amount)
{
    requireEditable();
    if (!hasRecord())
        throw EditorRefused(editorQ("No Record Save !"));
    const QString c = code.trimmed().toUpper();
    const db::Value active = db::Query::scalar(db_, editorQ("SELECT IS_ACTIVE FROM ALLOWNCE WHERE ALLOW_CODE=:C AND YEAR=:Y"),
                                               {{editorQ("C"), c}, {editorQ("Y"), period_.left(4)}});
    if (active.isNull())
        throw EditorRefused(editorQ("Invalid Allowance code !"));
    if (active.asString().trimmed() == QLatin1String("F"))
        throw EditorRefused(c + editorQ(" Allowance code is non active!"));
    EditorRowValues row;
    row.insert(editorQ("PERIOD"), period_);
    row.insert(editorQ("CYCLE"), options_.runCode);
    row.insert(editorQ("EMPCODE"), empCode_);
    row.insert(editorQ("ALLW_DED_CODE"), c);
    row.insert(editorQ("NO"), 99999);
    row.insert(editorQ("AMOUNT"), common::RoundDec(2, amount));
    statements_->insert(editorQ("#P_DTRXAW"), row);
    dirty_ = true;
    return db::Query::scalar(db_, editorQ("SELECT MAX(RID) FROM #P_DTRXAW")).asInt();
}

bool PayRecordEditor::AllowanceAmountReadOnly(const EditorRow& row)
{
    return !row.money(editorQ("RATE")).isZero() || !row.money(editorQ("FREQUENCY")).isZero();
}

void PayRecordEditor::SetAllowanceAmount(qint64 rid, Money amount)
{
    requireEditable();
    for (const EditorRow& r : allowances()) {
        if (r.rid != rid)
            continue;
        if (AllowanceAmountReadOnly(r))
            throw EditorRefused(r.text(editorQ("ALLW_DED_CODE")) + editorQ(": the amount follows rate x frequency."));
        const Money rounded = common::RoundDec(2, amount);
        const QString table = editorQ("#P_DTRXAW");
        const quint64 before = statements_->lastChange(table);
        // The change goes with the next exchange (a recalculation's or a
        // save's first), which raises its error before anything commits
        // behind it.
        std::shared_ptr<const db::AheadWrite> written = db::Query::writeAhead(
            db_, editorQ("UPDATE #P_DTRXAW SET AMOUNT=:A WHERE RID=:R"), {{editorQ("A"), rounded}, {editorQ("R"), rid}});
        // The row the grid shows is the one the recalculation reads.
        statements_->wroteMoney(table, before, rid, editorQ("AMOUNT"), rounded, std::move(written));
        dirty_ = true;
        return;
    }
    throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": the row is not in this pay record."));
}

void PayRecordEditor::SetAllowanceRateFrequency(qint64 rid, Money rate, Money frequency)
{
    requireEditable();
    for (const EditorRow& r : allowances()) {
        if (r.rid != rid)
            continue;
        const QString code = r.text(editorQ("ALLW_DED_CODE"));
        const bool both0 = rate.isZero() && frequency.isZero();
        if (!both0 && (code.startsWith(QLatin1Char('%')) || code.startsWith(QLatin1Char('&'))))
            throw EditorRefused(editorQ("Input rate/Frequency is denied, please enter value at the amount field!"));
        if (both0)
            db::Query::run(db_, editorQ("UPDATE #P_DTRXAW SET RATE=:RT, FREQUENCY=:F WHERE RID=:R"),
                           {{editorQ("RT"), rate}, {editorQ("F"), frequency}, {editorQ("R"), rid}});
        else
            db::Query::run(db_, editorQ("UPDATE #P_DTRXAW SET RATE=:RT, FREQUENCY=:F, AMOUNT=:A WHERE RID=:R"),
                           {{editorQ("RT"), rate}, {editorQ("F"), frequency},
                            {editorQ("A"), common::RoundDec(2, rate.mul(frequency.toDouble()))}, {editorQ("R"), rid}});
        dirty_ = true;
        return;
    }
    throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(": the row is not in this pay record."));
}

void PayRecordEditor::DeleteAllowance(qint64 rid)
{
    requireEditable();
    const QString code = db::Query::scalar(db_, editorQ("SELECT ALLW_DED_CODE FROM #P_DTRXAW WHERE RID=:R"), {{editorQ("R"), rid}})
                             .asString()
                             .trimmed();
    db::Transaction t(db_, db::Transaction::Local{});
    db::Query::run(db_, editorQ("DELETE FROM #P_DTRXAW WHERE RID=:R"), {{editorQ("R"), rid}});
    // A leave-pay code's days and hours go with it.
    if (!code.isEmpty() && hasCopy(editorQ("P_DTRXLV")))
        db::Query::run(db_, editorQ("DELETE FROM #P_DTRXLV WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:A"),
                       {{editorQ("P"), period_}, {editorQ("C"), options_.runCode}, {editorQ("E"), empCode_}, {editorQ("A"), code}});
    t.commit();
    dirty_ = true;
}

void PayRecordEditor::setSplit(Money cheque, Money cash)
{
    const std::optional<EditorRow> h = header();
    if (!h)
        throw EditorRefused(editorQ("No Record Save !"));
    const Money nett = h->money(editorQ("NETT_WAGE"));
    const Money bank = nett - cheque - cash;
    if (nett > Money() && bank < Money())
        throw EditorRefused(editorQ("Employee# ") + empCode_ + editorQ(" Bank Giro must not negative value!"));
    db::Query::run(db_, editorQ("UPDATE #P_HTRX SET CHEQAMT=:Q, CASHAMT=:S, BANKAMT=:B WHERE RID=:R"),
                   {{editorQ("Q"), cheque}, {editorQ("S"), cash}, {editorQ("B"), bank}, {editorQ("R"), h->rid}});
    dirty_ = true;
    splitEdited_ = true;
}

void PayRecordEditor::SetChequeAmount(Money amount)
{
    requireEditable();
    setSplit(amount, headerValue(editorQ("CASHAMT")).asMoney());
}

void PayRecordEditor::SetCashAmount(Money amount)
{
    requireEditable();
    setSplit(headerValue(editorQ("CHEQAMT")).asMoney(), amount);
}

void PayRecordEditor::SetPaymentMode(const QString& mode)
{
    requireEditable();
    const std::optional<EditorRow> ytd = ytdRow();
    if (!ytd)
        throw EditorRefused(editorQ("Unable to locate YTDEMPL Record!"));
    db::Transaction t(db_, db::Transaction::Local{});
    db::Query::run(db_, editorQ("UPDATE #YTDEMPL SET GRP_C_SHIFT=:M WHERE RID=:R"), {{editorQ("M"), mode}, {editorQ("R"), ytd->rid}});
    const std::optional<EditorRow> h = header();
    if (h) {
        const Money nett = h->money(editorQ("NETT_WAGE"));
        const Money cash = h->money(editorQ("CASHAMT")), cheque = h->money(editorQ("CHEQAMT"));
        std::optional<std::array<Money, 3>> split; // bank, cheque, cash
        if (mode == QLatin1String("0") || mode == QLatin1String("5"))
            split = std::array<Money, 3>{nett, Money(), Money()};
        else if (mode == QLatin1String("1"))
            split = std::array<Money, 3>{Money(), nett, Money()};
        else if (mode == QLatin1String("2"))
            split = std::array<Money, 3>{Money(), Money(), nett};
        else if (mode == QLatin1String("3"))
            split = std::array<Money, 3>{nett - cash, Money(), cash};
        else if (mode == QLatin1String("4"))
            split = std::array<Money, 3>{nett - cheque, cheque, Money()};
        if (split)
            db::Query::run(db_, editorQ("UPDATE #P_HTRX SET BANKAMT=:B, CHEQAMT=:Q, CASHAMT=:S WHERE RID=:R"),
                           {{editorQ("B"), (*split)[0]}, {editorQ("Q"), (*split)[1]}, {editorQ("S"), (*split)[2]}, {editorQ("R"), h->rid}});
    }
    t.commit();
    dirty_ = true;
    splitEdited_ = true;
}

QString PayRecordEditor::remark()
{
    if (empCode_.isEmpty() || !db_.columnExists(editorQ("MVPTRX"), editorQ("CMSG")))
        return QString();
    return db::Query::scalar(db_, editorQ("SELECT CMSG FROM MVPTRX WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C ORDER BY RID"),
                             {{editorQ("E"), empCode_}, {editorQ("P"), period_}, {editorQ("C"), options_.runCode}})
        .asString()
        .trimmed();
}

// The remark is the record's first MVPTRX row, written at once (not with
// the record's save), and only on a record that may be changed.
void PayRecordEditor::WriteRemark(const QString& text, Money amount)
{
    requireEditable();
    db::Transaction t(db_);
    const db::Value rid = db::Query::scalar(db_, editorQ("SELECT RID FROM MVPTRX WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE=:C ORDER BY RID"),
                                            {{editorQ("E"), empCode_}, {editorQ("P"), period_}, {editorQ("C"), options_.runCode}});
    if (rid.isNull())
        db::Query::run(db_, editorQ("INSERT INTO MVPTRX (EMPCODE, PERIOD, CYCLE, CMSG, NMSG) VALUES (:E, :P, :C, :M, :N)"),
                       {{editorQ("E"), empCode_}, {editorQ("P"), period_}, {editorQ("C"), options_.runCode},
                        {editorQ("M"), text.left(60)}, {editorQ("N"), amount}});
    else
        db::Query::run(db_, editorQ("UPDATE MVPTRX SET CMSG=:M, NMSG=:N WHERE RID=:R"),
                       {{editorQ("M"), text.left(60)}, {editorQ("N"), amount}, {editorQ("R"), rid}});
    t.commit();
}

} // namespace velto::payrun
