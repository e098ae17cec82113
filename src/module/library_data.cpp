#include "module/library_data.h"

#include "common/records/pay_helpers.h"
#include "common/session/settings_file.h"
#include "module/customer_variants.h"
#include "module/statutory/rate_year.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::module {

using db::Query;
using db::Value;

LibraryData LibraryData::fromSettings(const common::SettingsFile& s)
{
    LibraryData d;
    d.DictionaryPath = s.value(QStringLiteral("PATH"), QStringLiteral("DICTIONARY"));
    d.FormStateSetting = s.value(QStringLiteral("SETTING"), QStringLiteral("FORMSTATE"));
    d.GtEnabled = s.value(QStringLiteral("SETTING"), QStringLiteral("GTENABLED"));
    d.DocFolder = s.value(QStringLiteral("SETTING"), QStringLiteral("DOC_FOLDER"));
    d.glId_ = s.value(QStringLiteral("SETTING"), QStringLiteral("GLID"));
    d.GlTemplate = s.value(QStringLiteral("SETTING"), QStringLiteral("GL_TEMPLATE")) == QLatin1String("YES");
    d.GlGroupingField = s.value(QStringLiteral("SETTING"), QStringLiteral("GLTYPE"));
    d.GroupByCategory = d.GlGroupingField == QLatin1String("GLTYPE");
    d.GroupByDivision = d.GlGroupingField == QLatin1String("CLASS");
    d.GroupByJobGrade = d.GlGroupingField == QLatin1String("JOBGRADE");
    d.DateFormatSetting = s.value(QStringLiteral("SETTING"), QStringLiteral("DATEFORMAT"));
    if (d.GroupByJobGrade)
        d.GroupByCategory = true;
    if (d.glId_.isEmpty())
        d.glId_ = QStringLiteral("WUB");
    return d;
}

void LibraryData::readCompany(db::Database& db, int year)
{
    YearText = QString::number(year);
    DateFormat = QStringLiteral("DD/MM/CCYY");
    if (db.tableExists(QStringLiteral("PAYPARA1"))) {
        Query q(db, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE YEAR = :Y"));
        q.bind(QStringLiteral("Y"), YearText);
        q.open();
        if (!q.eof() && q.text(QStringLiteral("G_DATEFORMAT")) == QLatin1String("MM/DD/YYYY"))
            DateFormat = QStringLiteral("MM/DD/CCYY");
    }
    // Every row in order: a later row of the same parameter wins.
    Query q(db, QStringLiteral("SELECT PARAMETER, PARAMETER_VALUE FROM CUSTOM "
                               "WHERE PARAMETER = 'GLID' OR PARAMETER = 'GLTYPE' ORDER BY RID"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString value = q.text(QStringLiteral("PARAMETER_VALUE"));
        if (q.text(QStringLiteral("PARAMETER")) == QLatin1String("GLID")) {
            glId_ = value;
        } else {
            GlGroupingField = value;
            if (value.isEmpty())
                GroupByJobGrade = GroupByDivision = GroupByCategory = false;
        }
    }
}

namespace {
bool glRowExists(db::Database& db, const QString& code, const QString& key)
{
    return !Query::scalar(db, QStringLiteral("SELECT 1 FROM GLPARA WHERE CODE = :C AND [KEY] = :K"),
                          {{QStringLiteral("C"), code}, {QStringLiteral("K"), key}})
                .isNull();
}
} // namespace

QString LibraryData::rewriteFormCode(db::Database& db, const QString& formCode, QString& blockFormCode)
{
    QString code = formCode;
    const Variants gl = Variants::of(*this);
    if (gl.glFormsByType) {
        if (code == QLatin1String("FORMGL")) {
            if (glRowExists(db, gl.glId, QStringLiteral("TYPE"))) {
                code = QStringLiteral("FORMGL2");
                GroupByDivision = true;
                GlGroupingField = QStringLiteral("DIVISION_CODE");
            } else if (!GlGroupingField.isEmpty() && gl.glDivisionalWhenGrouped) {
                code = QStringLiteral("FORMGL2");
                GroupByDivision = true;
            }
        } else if (code == QLatin1String("GLREPORT") && glRowExists(db, gl.glId, QStringLiteral("TYPE"))) {
            GroupByDivision = true;
            GlGroupingField = QStringLiteral("DIVISION_CODE");
        }
    }
    if (code == QLatin1String("FORMGL3")) {
        if (glRowExists(db, gl.glId, QStringLiteral("MAPCODE"))) {
            GroupByDivision = true;
            code = blockFormCode = QStringLiteral("FORMGL2");
            GlGroupingField.clear();
        }
    } else if (code == QLatin1String("GLREPORT") && glRowExists(db, gl.glId, QStringLiteral("MAPCODE"))) {
        GroupByDivision = true;
        GlGroupingField.clear();
    }
    return code;
}

QString LibraryData::GetGlParam(db::Database& db, const QString& code, const QString& key)
{
    return Query::scalar(db, QStringLiteral("SELECT PARAMETER FROM GLPARA WHERE CODE = :C AND [KEY] = :K"),
                         {{QStringLiteral("C"), code}, {QStringLiteral("K"), key}})
        .asString();
}

bool LibraryData::IsGlOptionOn(db::Database& db, const QString& code, const QString& key, bool defaultValue)
{
    Query q(db, QStringLiteral("SELECT PARAMETER FROM GLPARA WHERE CODE = :C AND [KEY] = :K"));
    q.bind(QStringLiteral("C"), code).bind(QStringLiteral("K"), key);
    q.open();
    if (q.eof())
        return defaultValue;
    return q.text(QStringLiteral("PARAMETER")) == QLatin1String("YES");
}

QString LibraryData::HasCustomParameter(db::Database& db, const QString& name)
{
    try {
        return Query::scalar(db, QStringLiteral("SELECT 1 FROM CUSTOM WHERE PARAMETER = :P"), {{QStringLiteral("P"), name}})
                       .isNull()
                   ? QStringLiteral("F")
                   : QStringLiteral("T");
    } catch (const std::exception&) {
        return QStringLiteral("F");
    }
}

QString LibraryData::GetCustomValue(db::Database& db, const QString& name)
{
    Query q(db, QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM WHERE PARAMETER = :P ORDER BY RID"));
    q.bind(QStringLiteral("P"), name);
    q.open();
    return q.eof() ? QString() : q.text(QStringLiteral("PARAMETER_VALUE"));
}

void LibraryData::GlTypeCategory(db::Database& db, QString& category, QString& caption) const
{
    static const struct {
        const char* field;
        const char* category;
        const char* caption;
    } rows[] = {{"CLASS", "CLS", "Classification"},     {"SECTION_CODE", "SEC", "Section"},
                {"DIVISION_CODE", "DIV", "Division"},   {"JOBLEVEL", "LVL", "Job Level"},
                {"COST_CENTRE_CODE", "CST", "Cost Centre"}, {"CATEGORY_CODE", "CAT", "Category"},
                {"COMPANY_CODE", "COM", "Company"}};
    for (const auto& r : rows)
        if (GlGroupingField == QLatin1String(r.field)) {
            category = QLatin1String(r.category);
            caption = QLatin1String(r.caption);
            return;
        }
    if (GetCustomValue(db, QStringLiteral("CR_GROUP_BY")) == QLatin1String("COMPANY_CODE")) {
        category = QStringLiteral("COM");
        caption = QStringLiteral("Company");
    } else if (GroupByCategory) {
        category = QStringLiteral("CAT");
        caption = QStringLiteral("Category");
    }
}

int LibraryData::CpfRateYear(qint64 period, int year)
{
    return WorkingYear(RateTable::EmployerRateLookup, period, year);
}

Money LibraryData::EmployerCpfRate(db::Database& db, ui::Prompt& prompt, const db::Record& employee, int year,
                                   int month, qint64 period)
{
    const QString table = period >= 201009 ? QStringLiteral("CPFNEW2")
                        : period > 200706  ? QStringLiteral("CPFNEW")
                                           : QStringLiteral("CPF");
    const QString sessionPeriod = QString::number(year) + QString::number(month).rightJustified(2, QLatin1Char('0'));
    const double age = common::YearsSinceDate(employee.date(QStringLiteral("DOB")), sessionPeriod);
    const QString fund = employee.text(QStringLiteral("FUND_LEVY"));
    QString category;
    if (fund == QLatin1String("CLASS1")) {
        category = QStringLiteral("S");
    } else if (fund == QLatin1String("COW") || fund == QLatin1String("CSM") || fund == QLatin1String("NPE")
               || fund == QLatin1String("PEN")) {
        category = fund;
    } else if (fund == QLatin1String("PR_ER") || fund == QLatin1String("PR")) {
        const double y = common::YearsSinceDate(employee.date(QStringLiteral("PR_APPROVE_DATE")), sessionPeriod);
        category = y <= 1.0 ? QStringLiteral("PR1") : y <= 2.0 ? QStringLiteral("PR2") : QStringLiteral("PR3");
    } else {
        return Money();
    }
    const int rateYear = CpfRateYear(period, year);
    const QString rateColumn = period >= 201009 ? QStringLiteral("S5_ER_OW")
                             : period > 200706  ? QStringLiteral("S5_AW_ER")
                                                : QString();
    const QString select = rateColumn.isEmpty() ? QStringLiteral("[EMP_R%4] AS R4, [EMP_E%4] AS E4")
                                                : QLatin1Char('[') + rateColumn + QStringLiteral("] AS R");
    // The table holds its rows of one generation and class in age order;
    // the first band that holds the age gives the rate.
    Query q(db, QStringLiteral("SELECT AGE_FROM, AGE_TO, ") + select + QStringLiteral(" FROM ") + table
                    + QStringLiteral(" WHERE YEAR = :Y AND CPF_CAT = :C ORDER BY CPF_AGE_TYPE, AGE_FROM"));
    q.bind(QStringLiteral("Y"), QString::number(rateYear)).bind(QStringLiteral("C"), category);
    q.open();
    for (; !q.eof(); q.next()) {
        const double from = q.dbl(QStringLiteral("AGE_FROM"));
        const double to = q.dbl(QStringLiteral("AGE_TO"));
        if (from <= age && (age <= to || to == 0)) {
            const Money rate = rateColumn.isEmpty() ? q.money(QStringLiteral("R4")) - q.money(QStringLiteral("E4"))
                                                    : q.money(QStringLiteral("R"));
            return rate.div(qint64(100), 4);
        }
    }
    prompt.error(QStringLiteral("Error 1000. Unable to locate CPF table!  Employee# ")
                 + employee.text(QStringLiteral("EMP_NO")) + QStringLiteral(" CLASS ") + category
                 + QStringLiteral(" Age ") + QString::number(age) + QStringLiteral(" CPFYEAR ")
                 + QString::number(rateYear));
    return Money();
}

} // namespace velto::module
