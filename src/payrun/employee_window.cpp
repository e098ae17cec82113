/*
 * Hands out the rows of one employee at a time from a result that one statement read for several.
 * rowsOf() serves the list it already holds, refills the window from the employee being computed,
 * or reads a code outside the window alone through the one-place statement. bind() and fresh()
 * decide whether the held rows may still be used, and read() runs either statement and files the
 * rows under their key column.
 */
#include "payrun/employee_window.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

// Width 3 turns "IN (:WINDOW)" into "IN (:W0, :W1, :W2)"; read() binds by the same names, so the
// two must change together.
QString windowOf(const QString& sql, int width)
{
    QStringList names;
    for (int i = 0; i < width; ++i)
        names << QStringLiteral(":W%1").arg(i);
    QString text = sql;
    text.replace(QLatin1String(":WINDOW"), names.join(QLatin1String(", ")));
    return text;
}

} // namespace

WindowedRows::WindowedRows(db::Database& db, const QString& sql, const QString& keyColumn, const QStringList& tables,
                           int width)
    : db_(db)
    , keyColumn_(keyColumn)
    , tables_(tables)
    , width_(qMax(1, width))
    , many_(std::make_unique<db::Query>(db, windowOf(sql, width_)))
    , one_(std::make_unique<db::Query>(db, windowOf(sql, 1)))
{
}

WindowedRows::~WindowedRows() = default;

WindowedRows& WindowedRows::bind(const QString& name, const db::Value& value)
{
    const auto it = params_.constFind(name);
    // Null is compared separately, so a change between null and a value that compares equal still
    // drops the held rows.
    if (it == params_.constEnd() || !(*it == value) || it->isNull() != value.isNull()) {
        params_.insert(name, value);
        valid_ = false;
    }
    return *this;
}

bool WindowedRows::fresh() const
{
    // Outside a transaction nothing is reused: every call then reads again.
    if (!valid_ || db_.transactionDepth() == 0 || db_.transactionSerial() != transaction_
        || db_.lastWriteTo(QString()) != seenAny_)
        return false;
    for (int i = 0; i < tables_.size(); ++i)
        if (db_.lastWriteTo(tables_.at(i)) != seen_.at(i))
            return false;
    return true;
}

void WindowedRows::read(db::Query& q, const QStringList& codes)
{
    for (auto it = params_.constBegin(); it != params_.constEnd(); ++it)
        q.bind(it.key(), it.value());
    for (int i = 0; i < codes.size(); ++i)
        q.bind(QStringLiteral("W%1").arg(i), codes.at(i));
    q.open();
    const auto index = SetupRow::indexOf(q.columnNames());
    for (; !q.eof(); q.next()) {
        SetupRow row = SetupRow::fromQuery(q, index);
        rows_[row.text(keyColumn_)].append(std::move(row));
    }
    q.close();
}

const QList<SetupRow>& WindowedRows::rowsOf(const EmployeeWindow& window, const QString& code)
{
    if (!window.serves(code)) {
        // Read alone; what the window holds stays as it is.
        alone_.clear();
        QHash<QString, QList<SetupRow>> kept;
        kept.swap(rows_);
        read(*one_, {code});
        alone_ = rows_.value(code);
        rows_.swap(kept);
        return alone_;
    }
    // covered_ tells an employee who was read and has no rows from one not read yet; without it,
    // employees without rows would cause a new read on each call.
    if (!fresh() || !covered_.contains(code)) {
        rows_.clear();
        covered_.clear();
        QStringList codes;
        for (int i = window.index; i < window.codes->size() && codes.size() < width_; ++i) {
            codes << window.codes->at(i);
            covered_.insert(window.codes->at(i));
        }
        // The last code fills the unused places: one statement serves
        // every window, the short last one included.
        while (codes.size() < width_)
            codes << codes.last();
        read(*many_, codes);
        // Kept in the order of tables_, because fresh() compares the two lists by position.
        seen_.clear();
        for (const QString& t : std::as_const(tables_))
            seen_ << db_.lastWriteTo(t);
        seenAny_ = db_.lastWriteTo(QString());
        transaction_ = db_.transactionSerial();
        valid_ = true;
    }
    const auto it = rows_.constFind(code);
    if (it == rows_.constEnd()) {
        alone_.clear();
        return alone_;
    }
    return *it;
}

} // namespace velto::payrun
