#pragma once
// The working state of one planned career import: the career rows of the
// employees the file names as they stand in the database and as the import
// leaves them, and everything else the post writes, and the planner that
// reads a file into it. Shared by the import's parts: the service and its
// reports (career_import.cpp), the planner's row rules
// (career_import_planner.cpp), the five comma-separated layouts
// (career_import_layouts.cpp) and the workbook (career_import_workbook.cpp);
// not for outside callers.

#include "module/career/career_import.h"
#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

namespace velto::db {
class Database;
struct TableDef;
}
namespace velto::ui {
class Progress;
}

namespace velto::module {

using ColumnValues = QHash<QString, db::Value>;   // upper-case column -> value

struct CareerRowState {
    qint64 rid = 0;        // 0: appended by the import
    qint64 order = 0;      // ID for stored rows; after every stored ID for new ones
    ColumnValues v;
    ColumnValues stored;   // as read (empty for a new row)
    bool isNew() const { return rid == 0; }

    db::Value get(const QString& c) const { return v.value(c); }
    Money money(const QString& c) const { return v.value(c).asMoney(); }
    QString text(const QString& c) const { return v.value(c).asString(); }
    QDate date(const QString& c) const { return v.value(c).asDate(); }
    void set(const QString& c, const db::Value& value) { v.insert(c, value); }
};

struct CareerEmployeeState {
    QString empNo;
    QString name;
    QString sex;
    QList<CareerRowState> rows;   // career order: effective date, then ID
    ColumnValues employeeSet;     // EMPLOYEE columns the post writes
    std::optional<QString> employmentJobLevel;
};

struct CareerCodeEntry {
    QString category, code;
    std::optional<QString> description;
    bool exists = false;
};

// One line's row for the preview, found again after the whole file ran.
struct CareerPreviewRef {
    int line = 0;
    QString empNo;
    qint64 order = 0;
};

class CareerImportWork {
public:
    QHash<QString, CareerEmployeeState> employees;
    QStringList employeeOrder;
    QSet<QString> employeesInOrder;
    QList<CareerCodeEntry> codes;
    QList<CareerPreviewRef> previewRefs;
    // The period's batch rows of these employees go first (format 5).
    QStringList batchDeletes;
    bool clearErrorLog = false;
    bool writeIncrementLines = false;
    QStringList errorLog;
    QList<CareerIncrementLine> incrementLines;
    qint64 nextOrder = qint64(1) << 50;
};

// The longest line of a file (and cell of a workbook) the import reads.
constexpr int kCareerMaxLineBytes = 4096;
// The error log's note of an employee whose last row is later than the
// imported one.
inline const QString kCareerLaterRow = QStringLiteral(" Last record's pay effecitve date is greater than imported date!");
// A date as the import's messages and log write it: "dd/MM/yyyy", empty for
// no date.
QString CareerDateText(QDate d);

struct CareerFileLine {
    int number = 0;
    QString text;
};

struct CareerTemplateColumn;
struct CareerWorkbookRow;
class CareerWorkbookCells;

// Reads one file into the working state: the rows each line leaves, the
// preview, the warnings and the log of the plan.
class CareerPlanner {
public:
    CareerPlanner(db::Database& db, const CareerImport& import, const QSet<QString>& columns, MvcCapState& capState,
                  CareerImportPlan& plan, ui::Progress& progress)
        : db_(db), import_(import), columns_(columns), cap_(capState), plan_(plan), progress_(progress),
          work_(std::make_shared<CareerImportWork>())
    {
    }

    std::shared_ptr<CareerImportWork> work() const { return work_; }

    void runDelimited(const QString& path, CareerFormat format);
    void runWorkbook(const QString& path);
    void finish();

private:
    // ---- reading values of a line
    QStringList columnsOf(const CareerFileLine& l, CareerFormat format) const;
    Money amount(int line, const QString& text, const QString& what, bool required = true) const;
    std::optional<Money> optionalAmount(int line, const QString& text, const QString& what) const;
    QDate date(int line, const QString& text, const QString& what, bool strict = false) const;

    // ---- employees and rows
    void loadEmployees(const QStringList& codes);
    CareerEmployeeState& employee(int line, const QString& code);
    static int lastIndex(const CareerEmployeeState& e) { return int(e.rows.size()) - 1; }
    int findRow(const CareerEmployeeState& e, QDate effective, const QString& code) const;
    CareerRowState& appendRow(CareerEmployeeState& e, QDate effective);
    CareerRowState* rowByOrder(CareerEmployeeState& e, qint64 order);
    bool has(const char* column) const { return columns_.contains(QLatin1String(column)); }

    // ---- the shared row rules
    void captureCarried(const CareerRowState& latest);
    void applyCarried(CareerRowState& row) const;
    void ensureCode(const QString& category, const QString& code, const QString& description = QString());
    void warnLaterRow(const CareerEmployeeState& e, QDate imported);
    void salaryChain(CareerEmployeeState& e, bool fromYearStart);
    void accumulateMvc(CareerEmployeeState& e);
    void preview(int line, const CareerEmployeeState& e, const CareerRowState& row);
    // Every value the line leaves for the employee fits its column (text
    // widths, the money bound, the import's dates), so the post cannot fail
    // on it; raises CareerImportError for the line.
    void checkLine(int line, const CareerEmployeeState& e) const;
    void checkValue(int line, const db::TableDef* table, const QString& column, const db::Value& v) const;

    // ---- the layouts
    void format1(const CareerFileLine& l, const QStringList& c);
    void format2(const CareerFileLine& l, const QStringList& c);
    void format3(const CareerFileLine& l, const QStringList& c);
    void format4(const CareerFileLine& l, const QStringList& c);
    void format5(const CareerFileLine& l, const QStringList& c);
    void startLine(CareerEmployeeState& e, bool withScale);

    // ---- the workbook: a row read through the template, then placed
    void readWorkbookRow(const CareerWorkbookCells& cells, const QList<CareerTemplateColumn>& tmpl, int r, CareerWorkbookRow& w);
    void placeWorkbookRow(int line, CareerWorkbookRow& w);

    db::Database& db_;
    const CareerImport& import_;
    const QSet<QString>& columns_;
    MvcCapState& cap_;
    CareerImportPlan& plan_;
    ui::Progress& progress_;
    std::shared_ptr<CareerImportWork> work_;
    ColumnValues org_;       // organisation values of the line
    ColumnValues carried_;   // carried career values of the line's employee
    ColumnValues latest_;    // the line's employee's latest row (empty: none)
    QHash<QString, bool> selectedCareerCodes_;
    QSet<QString> visible_;
    bool visibleRead_ = false;
    QString lineEmployee_;   // the employee of the line being planned
    QHash<QString, std::optional<Money>> scaleMaxima_;
};

} // namespace velto::module
