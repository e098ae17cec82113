#pragma once
// The code rows of PAYPARA2 of one kind (TYPE): a company's registration,
// CPF, tax and bank account particulars for its company codes ("COM"), CPF
// account codes ("CPF"), branch codes ("BRH") or section codes (any other
// type). Changes need the write right on the company set-up.

#include "module/library_employees.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::module {

// What the form shows for a type.
struct CompanyCodeKind {
    QString type;
    QString caption;        // "Company Code Setup", ...
    QString codeCategory;   // the CODE category the codes come from
    bool codeDropDown = true;
};
CompanyCodeKind CompanyCodeKindOf(const QString& type);

// The grid's columns: field, width and caption; the option "PHIL" has its
// own list.
struct CompanyCodeColumn {
    QString field;
    int width = 0;
    QString caption;
};
const QList<CompanyCodeColumn>& CompanyCodeColumns(bool phil);

struct CompanyCodeRow {
    qint64 rid = 0;
    QHash<QString, QString> values;   // by field
    QString value(const QString& field) const { return values.value(field); }
};

struct CompanyBank {
    QString bankId, branch, name;
};

class CompanyCodes {
public:
    CompanyCodes(db::Database& db, QString type, bool mayWrite);

    const CompanyCodeKind& kind() const { return kind_; }
    bool mayWrite() const { return write_; }
    // "Sorry, Access Denied!" without the right.
    void requireWrite() const;
    // Whether the table has the column (PAY_MESSAGE1 and 2 on later
    // databases only).
    bool hasColumn(const QString& field) const;
    // The pay-advice lines are kept for company codes where the table has them.
    bool showsPayMessages() const;

    // The fields the form edits, those of the table.
    QStringList fields() const;
    QList<CompanyCodeRow> rows() const;
    QList<LibraryCode> codes() const;
    QList<CompanyBank> banks() const;
    // The branch of the bank, empty when there is no such bank.
    QString branchOf(const QString& bankId) const;

    // A new row of the type; returns its RID.
    qint64 add(const QHash<QString, QString>& values);
    // Changes the given fields of a row of the type (TYPE stays).
    void update(qint64 rid, const QHash<QString, QString>& values);
    void remove(qint64 rid);

private:
    QHash<QString, QString> checked(const QHash<QString, QString>& values) const;

    db::Database& db_;
    CompanyCodeKind kind_;
    bool write_ = false;
};

} // namespace velto::module
