#pragma once
// The CPF and levy classes an employee may be given (FW_LEVY grouped by
// class for one year) and the checks of the class field against them.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::employee {

struct LevyClass {
    QString cls;        // CLASS
    QString desc;       // DESC
    QString category;   // CATEGORY: "FWL" for a foreign-worker levy class
    Money tier1;        // the smallest MAX_PER_MTH of the class
    Money tier2;        // the largest

    bool isForeignWorkerLevy() const { return category.trimmed() == QLatin1String("FWL"); }
};

// The levy table's year for a login year: 2006 to 2008 read the rows of the
// year after.
int levyClassYear(int loginYear);

class LevyClassList {
public:
    LevyClassList() = default;
    explicit LevyClassList(QList<LevyClass> classes) : classes_(std::move(classes)) {}
    // The classes of the login year's levy rows, ordered by class.
    static LevyClassList load(db::Database& db, int loginYear);

    const QList<LevyClass>& classes() const { return classes_; }
    std::optional<LevyClass> find(const QString& cls) const;
    bool isForeignWorkerLevy(const QString& cls) const;
    // A levy class with a monthly levy (the community-fund rule clears
    // SINDA for a new employee of such a class).
    bool isLevyWithTier(const QString& cls) const;

    // The class field changed: a blank or unknown class is refused.
    void checkFundLevy(const QString& cls) const;
    // A class typed into one of the class lookups that is not in the list.
    void checkTypedClass(const QString& cls) const;

    // The IR21 reminder when a foreign worker's termination date is set or
    // changed; empty when none is due.
    QString ir21Notice(const QString& cls, QDate termination, QDate storedTermination) const;

private:
    QList<LevyClass> classes_;
};

} // namespace velto::employee
