#pragma once
// The boundary of a long run's step (one employee, one batch, one file).
//
// A run calls runStep() once per step. The step runs inside its own
// transaction (a savepoint when the run holds one already), so that a
// failure takes back exactly what the step wrote: on PostgreSQL a failed
// statement aborts the whole transaction, and only rolling back to the
// step's savepoint lets the run go on. The error is written to the run's
// log, never shown; the run goes on with its next step and reports the
// failures at its end.

#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"

#include <QList>
#include <QString>
#include <exception>
#include <utility>

namespace velto::common {

// Where a run's step failures go.
class RunLog {
public:
    virtual ~RunLog() = default;
    virtual void add(const QString& step, const QString& message) = 0;
};

// The failures of a run, kept in order for its closing report.
class RunLogList : public RunLog {
public:
    struct Entry {
        QString step;
        QString message;
        bool operator==(const Entry&) const = default;
    };
    void add(const QString& step, const QString& message) override { entries_.append({step, message}); }
    const QList<Entry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }

private:
    QList<Entry> entries_;
};

// Runs one step in its own transaction and commits it. On an error the
// step is rolled back, "<message>" is logged under the step's name, and the
// result is false. A test's UnexpectedPrompt passes through.
template <class Step>
bool runStep(db::Database& db, RunLog& log, const QString& stepName, Step&& step)
{
    try {
        db::Transaction t(db);
        std::forward<Step>(step)();
        t.commit();
        return true;
    } catch (const ui::UnexpectedPrompt&) {
        throw;
    } catch (const velto::Error& e) {
        log.add(stepName, e.message());
    } catch (const std::exception& e) {
        log.add(stepName, QString::fromUtf8(e.what()));
    }
    return false;
}

// For work whose failure the caller chooses to pass over (an audit row that
// cannot be written must not stop the change it records): runs the action
// in a savepoint and, on an error, rolls back only what the action wrote.
// False when it failed.
template <class Action>
bool tryInSavepoint(db::Database& db, Action&& action)
{
    try {
        db::Transaction t(db);
        std::forward<Action>(action)();
        t.commit();
        return true;
    } catch (const ui::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace velto::common
