#pragma once
// The error log of one user's run: the rows of ERRORLOG under the user id.
// A run clears the user's rows first, appends its messages, and lists them
// at its end; other users' rows are never touched.

#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

class ExportErrorLog {
public:
    ExportErrorLog(db::Database& db, QString userId);

    void clear();
    void append(const QString& message);
    int count() const;
    QStringList messages() const;   // in the order written
    const QString& userId() const { return userId_; }

private:
    db::Database& db_;
    QString userId_;
};

// Prints the listing "ERROR CHECKING LISTING" / "ERROR LISTING" of a log;
// the report layer registers the printer, a run without one prints nothing.
class ErrorLogPrinter {
public:
    virtual ~ErrorLogPrinter() = default;
    virtual void print(const QString& title, const QStringList& messages) = 0;
};

} // namespace velto::bankfile
