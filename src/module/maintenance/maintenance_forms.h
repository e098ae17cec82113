#pragma once
// The library's three small maintenance tables: the captions of the free
// fields (FREEFIELD), which also head the report writer's columns of those
// fields (RTABLE); the report footer's message (the running-number row's
// MEMO_CAREER); and the working days by state (STDATE). Changes need the
// write right of the command's menu item.

#include "module/library_employees.h"

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

namespace velto::db {
class Database;
}

namespace velto::module {

struct FreeFieldRow {
    qint64 rid = 0;
    QString module;
    qint64 line = 0;
    QString control;   // CTLFIELD
    QString description;
    QString caption;
};

class FreeFieldSetup {
public:
    FreeFieldSetup(db::Database& db, bool mayWrite);

    bool mayWrite() const { return write_; }
    // The free fields of the employee form ("FIELD1".."FIELD15",
    // "BOOL1".."BOOL13", "NUM1".."NUM10", "DATE1".."DATE10") that have no
    // row of module "UPD" get one, captioned as the form captions them.
    // Only with the write right; returns the rows added.
    int ensureEmployeeFields();
    // Every row, by module and line.
    QList<FreeFieldRow> rows() const;
    // Saves the row's description and caption; the caption becomes the
    // heading of the field's EMPMISC column in RTABLE where that has a row.
    void save(const FreeFieldRow& row);

private:
    db::Database& db_;
    bool write_ = false;
};

class ReportFooter {
public:
    ReportFooter(db::Database& db, bool mayWrite);

    bool mayWrite() const { return write_; }
    // With the write right, the running-number row and its message column
    // are made where the company lacks them, so the message can be kept.
    void prepare();
    QString text() const;
    void save(const QString& text);

private:
    db::Database& db_;
    bool write_ = false;
};

struct WorkingDayRow {
    qint64 rid = 0;   // 0 until stored
    QString stateCode;
    QDate date;
    QString workCode;   // "F" full day, "H" half day, "O" off
};

class WorkingDays {
public:
    WorkingDays(db::Database& db, bool mayWrite);

    bool mayWrite() const { return write_; }
    QList<WorkingDayRow> rows() const;
    // The state codes (category "PRV").
    QList<LibraryCode> stateCodes() const;
    // Adds (rid 0) or updates the row; the state code must be a state code.
    void save(WorkingDayRow& row);

    // ("F", "Full"), ("H", "Half"), ("O", "OFF").
    static const QList<std::pair<QString, QString>>& WorkCodeChoices();

private:
    db::Database& db_;
    bool write_ = false;
};

} // namespace velto::module
