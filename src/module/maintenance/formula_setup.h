#pragma once
// The year's allowance formulas and NS pay settings, as the pay run reads
// them: the formula of an allowance code (ALLOWNCE FORMULA_CODE as
// written, ACTUAL_FORMULA as the run evaluates it, IS_FORMULA), the help
// list of formula names (FORMULA1), and the NS settings of the year's
// PAYPARA1 row with the codes flagged for NS pay (IS_NSP).

#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <optional>

namespace velto::db {
class Database;
}

namespace velto::module {

// The formula as the run evaluates it: wrapped in parentheses, each formula
// variable (a FORMULA row) written " NAME.Value ", function names (COMPARE,
// INT, FLTROUND) and numbers kept, and each code in angle brackets checked
// against the year's allowance codes. Raises "Invalid field " or
// "Invalid code field " with the token.
QString TranslateFormulaCode(db::Database& db, const QString& year, const QString& formula);

// Reads the translated formula as the pay run's formula engine reads it;
// raises the engine's message when it does not parse.
void CheckFormulaScript(const QString& actualFormula);

struct FormulaAllowance {
    QString code;
    QString description;
    bool isFormula = false;
    QString formula;        // FORMULA_CODE
    QString actualFormula;  // ACTUAL_FORMULA
};

struct FormulaHelpRow {
    qint64 rid = 0;
    QString cells[6];       // NO1, DESC1, NO2, DESC2, NO3, DESC3
};

class FormulaSetup {
public:
    // mayWriteFormulas: the allowance rows may be changed (the write right
    // on "FormulaSetup2", not view-only); mayWriteHelp: the help list may
    // (not view-only).
    FormulaSetup(db::Database& db, QString year, bool mayWriteFormulas, bool mayWriteHelp);

    const QString& year() const { return year_; }
    bool mayWriteFormulas() const { return writeFormulas_; }
    bool mayWriteHelp() const { return writeHelp_; }

    QList<FormulaAllowance> allowances() const;
    std::optional<FormulaAllowance> allowance(const QString& code) const;
    // The longest formula the column holds.
    int formulaWidth() const;

    // Checks and stores the code's formula; an empty one clears the
    // formula and the flag. The row is unchanged when the check fails.
    FormulaAllowance saveFormula(const QString& code, const QString& formula);

    static const QStringList& helpColumns();
    QList<FormulaHelpRow> helpRows() const;
    qint64 addHelpRow();
    void setHelpCell(qint64 rid, int column, const QString& text);

    // "Allowance (Formula ) Listing": the year's formula allowances.
    report::PreparedReport listing(const QString& companyHeading) const;

private:
    db::Database& db_;
    QString year_;
    bool writeFormulas_ = false;
    bool writeHelp_ = false;
};

// NS pay settings of the year.
struct NspSettings {
    bool overtime = false;   // OT_NSP
    bool shift = false;      // SHF_NSP
    bool restDay = false;    // REST_NSP
    int formula = 0;         // NSP_FORMULA: 1, 2 or 3; 0 when not set
};

struct NspAllowance {
    QString code;
    QString description;
    bool flagged = true;     // IS_NSP
};

class NspSetup {
public:
    NspSetup(db::Database& db, QString year, bool mayWrite);

    const QString& year() const { return year_; }
    bool mayWrite() const { return write_; }
    // The texts of NSP_FORMULA 1 to 3.
    static const QStringList& formulaTexts();

    NspSettings settings() const;
    // The year's codes flagged for NS pay.
    QList<NspAllowance> allowances() const;
    // Stores the settings and the codes' flags in one transaction.
    void save(const NspSettings& settings, const QList<NspAllowance>& flags);

private:
    db::Database& db_;
    QString year_;
    bool write_ = false;
};

} // namespace velto::module
