#pragma once
// The module library's shared state of one command: the GL ID and the
// grouping of journal lines (from the settings file, then the company's
// `CUSTOM` rows), the settings-file texts the library's forms read, and the
// lookups on `GLPARA`, `CUSTOM` and the CPF rate tables.

#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto::db {
class Database;
class Record;
}
namespace velto::common {
class SettingsFile;
}
namespace velto::ui {
class Prompt;
}

namespace velto::module {

struct ModuleRequest;
struct Variants;

class LibraryData {
public:
    // The settings-file part: DICTIONARY, FORMSTATE, GTENABLED, DOC_FOLDER,
    // GLID, GL_TEMPLATE, GLTYPE, DATEFORMAT. An empty GL ID is "WUB".
    static LibraryData fromSettings(const common::SettingsFile& settings);

    // The command's GL ID from elsewhere than the settings and the company's
    // rows (the claim journal's own); the library's variants read it.
    void takeGlId(const QString& glId) { glId_ = glId; }

    QString GlGroupingField;
    bool GroupByJobGrade = false;
    bool GroupByCategory = false;
    bool GroupByDivision = false;
    bool GlTemplate = false;
    QString DictionaryPath, DateFormatSetting, DocFolder, FormStateSetting, GtEnabled;
    // Work fields the GL set-up forms pass to one another.
    QString CostReportFlag, EnabledCr, LastGroupValue, GroupCategoryCode;
    // "DD/MM/CCYY" or "MM/DD/CCYY": the company's date order for the year.
    QString DateFormat = QStringLiteral("DD/MM/CCYY");
    QString YearText;

    // The start of a command on the company's database: the date order of
    // the login year's `PAYPARA1` row, then the `CUSTOM` rows "GLID" (even
    // an empty value) and "GLTYPE" (an empty one clears the three grouping
    // flags).
    void readCompany(db::Database& db, int year);

    // The GL ID's rewriting of the form code (FORMGL, FORMGL3, GLREPORT).
    // blockFormCode is the copy the library keeps of the block's slot 15,
    // changed only where FORMGL3 becomes FORMGL2.
    QString rewriteFormCode(db::Database& db, const QString& formCode, QString& blockFormCode);

    // `GLPARA` PARAMETER of (code, key), empty when there is no row.
    static QString GetGlParam(db::Database& db, const QString& code, const QString& key);
    // The default without a row, else whether PARAMETER is exactly "YES".
    static bool IsGlOptionOn(db::Database& db, const QString& code, const QString& key, bool defaultValue);
    // "T" when `CUSTOM` has a row of that PARAMETER, else "F"; a failing
    // read answers "F".
    static QString HasCustomParameter(db::Database& db, const QString& name);
    // PARAMETER_VALUE of the first `CUSTOM` row of that PARAMETER.
    static QString GetCustomValue(db::Database& db, const QString& name);

    // The code category and caption of the grouping field; both left as the
    // caller set them for a field the table does not name.
    void GlTypeCategory(db::Database& db, QString& category, QString& caption) const;

    // The employer CPF rate of the employee (DOB, EMP_NO, FUND_LEVY,
    // PR_APPROVE_DATE) for the period, as a fraction to 4 decimals; 0 for a
    // fund class without CPF, and 0 with "Error 1000." shown when no rate
    // row holds the employee's age.
    static Money EmployerCpfRate(db::Database& db, ui::Prompt& prompt, const db::Record& employee, int year,
                                 int month, qint64 period);
    // The rate table's generation for a period (the YEAR key of the table).
    static int CpfRateYear(qint64 period, int year);

private:
    friend struct Variants;
    QString glId_ = QStringLiteral("WUB");
};

} // namespace velto::module
