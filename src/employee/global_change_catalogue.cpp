/*
 * Keeps the numbered catalogue of fields a global change can work on and answers questions about
 * it. Seeding fills GTABLE from the built-in list first and then adds menu lines to GLOCHG for
 * numbers the menu lacks, so the second step relies on the first. A field number is resolved to
 * its table, description and field name through GTABLE, and that field name then decides which
 * values the lookup offers. The menu, the stored query codes and the value lists are read from the
 * database on each call, so nothing is cached here except the fixed mapping tables.
 */
#include "employee/global_change_work.h"

#include "employee/employee_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::employee {

namespace {

// The catalogue a new company starts with: every entry names a table and a
// field the run handles.
struct GcSeedEntry {
    // The number identifies the field elsewhere: the menu shows it, a definition stores it and
    // FindGlobalChangeField searches by it. Renumbering an entry would leave rows already stored
    // under the old number.
    int no;
    const char* table;
    const char* desc;
    // Must be upper case to match the comparisons in valueLookup; FindGlobalChangeField also
    // upper-cases what it reads back from GTABLE.
    const char* field;
};
// Numbers run from 1 to 39 and continue at 59. A new entry reaches existing databases at the next
// seeding, but an edited description or field name does not, because seeding only inserts and
// never updates a row it finds.
const GcSeedEntry kGcSeed[] = {
    {1, "EMPLOYEE", "PAY GROUP", "PAY_GROUP"},
    {2, "EMP_PROS", "DELETE LAST CAREER RECORD", "CAREER_RECORD"},
    {3, "EMP_PROS", "INCREMENT AMOUNT", "INCREMENT_AMT"},
    {4, "EMP_PROS", "INCREMENT PERCENTAGE", "INCREMENT_PERCENT"},
    {5, "EMP_PROS", "DEPARTMENT", "DEPARTMENT"},
    {6, "EMP_PROS", "CATEGORY", "CATEGORY"},
    {7, "EMP_PROS", "COST CENTRE", "COST_CENTRE"},
    {8, "EMP_PROS", "SECTION", "SECTION"},
    {9, "EMP_PROS", "OCCUPATION", "OCCUPATION"},
    {10, "EMP_PROS", "JOB GRADE", "JOBGRADE"},
    {11, "EMP_PROS", "COMPANY", "COMPANY"},
    {12, "EMPLOYEE", "FUND LEVY CLASS", "FUND_LEVY"},
    {13, "EMPLOYEE", "PAY TYPE", "PAY_TYPE"},
    {14, "EMPLOYEE", "PROBATION PERIOD", "PROBATION_PRD"},
    {15, "EMPLOYEE", "RETIREMENT AGE", "RETIRE_AGE"},
    {16, "EMPLOYEE", "TERMINATION DATE", "TERMINATION_DATE"},
    {17, "EMPLOYEE", "HIDE WAGE (T/F)", "HIDE_WAGE"},
    {18, "EMPLOYEE", "MID MONTH PAY (T/F)", "IS_SEMI_MTH"},
    {19, "EMPLOYEE", "CHANGE FUND (T/F)", "IS_CHG_FUND"},
    {20, "EMP_PROS", "DIVISION", "DIVISION"},
    {21, "EMPLOYEE", "LOCATION", "LOCATION_CODE"},
    {22, "EMPLOYEE", "BRANCH", "BRANCH_CODE"},
    {23, "EMPLOYEE", "CLASSIFICATION", "CLASSIFICATION_CODE"},
    {24, "EMPLOYEE", "LEAVE SCHEME", "LEAVE_SCHEME"},
    {25, "EMPLOYEE", "SUPERVISOR", "SUPERVISOR_CODE"},
    {26, "EMPLOYEE", "SERVICE POINT", "SERVICE_POINT"},
    {27, "EMPLOYEE", "POINT AMOUNT", "POINT_AMT"},
    {28, "EMPLOYEE", "SERVICE CODE", "SERVICE_CODE"},
    {29, "EMPLOYEE", "DAY RATE FORMULA", "DAYRATE_FMLR_CODE"},
    {30, "EMPLOYEE", "NPL RATE FORMULA", "NPLRATE_FMLR_CODE"},
    {31, "EMPLOYEE", "RACE", "RACE_CODE"},
    {32, "EMPLOYEE", "NATIONALITY", "NATIONAL_CODE"},
    {33, "EMPLOYEE", "RELIGION", "RELIGION_CODE"},
    {34, "EMPLOYEE", "SELF HELP FUND 1", "RFUND_CODE1"},
    {35, "EMPLOYEE", "SELF HELP FUND 2", "RFUND_CODE2"},
    {36, "EMPLOYEE", "HOURS WORK PER YEAR", "HRS_WORK_PERYEAR"},
    {37, "EMPLOYEE", "DAYS WORK PER WEEK", "DAY_WORK_PERWEEK"},
    {38, "EMP_CLD", "CALENDAR WORK CODE", "WORKCODE"},
    {39, "EMPLOYEE", "STOP PAYMENT (T/F)", "STOP_IND"},
    {59, "EMP_PROS", "INCRE_REVIEW_DATE", "INCRE_REVIEW_DATE"},
    {60, "APPR", "NEXT APPRAISAL DATE", "NEXT_APPR_DATE"},
    {61, "EMPLOYMT", "Festive Advance", "FESTIVAL_ADVANCE"},
    {62, "EMPMISC", "Exclude from IRAS", "IR21"},
    {63, "EMPLOYEE", "Overrride payment mode", "IS_BNK_OLD"},
    {64, "EMPLOYMT", "Tenure Service", "TENURE_SERV"},
    {65, "EMPLOYMT", "Shift Indicator(T/F)", "SHIFT_WORKER"},
};

} // namespace

// ---------------------------------------------------------------------------
// Catalogue

void SeedGlobalChangeCatalogue(db::Database& db)
{
    // One transaction covers both the catalogue rows and the menu lines built from them, so they
    // are committed together.
    db::Transaction t(db);
    db::Query has(db, QStringLiteral("SELECT RID FROM GTABLE WHERE [NO] = :N AND DATABASE1 = :T"));
    db::Query add(db, QStringLiteral("INSERT INTO GTABLE ([NO], DATABASE1, [DESC], FIELD) VALUES (:N, :T, :D, :F)"));
    for (const GcSeedEntry& e : kGcSeed) {
        // An entry counts as present when its number and table both match. Its description and
        // field are not compared, so a row whose text was changed in the database keeps that text.
        // Running the seeding again therefore adds nothing for entries already there.
        has.bind(QStringLiteral("N"), e.no).bind(QStringLiteral("T"), QLatin1String(e.table));
        has.open();
        const bool present = !has.eof();
        has.close();
        if (!present) {
            add.bind(QStringLiteral("N"), e.no).bind(QStringLiteral("T"), QLatin1String(e.table));
            add.bind(QStringLiteral("D"), QLatin1String(e.desc)).bind(QStringLiteral("F"), QLatin1String(e.field));
            add.exec();
        }
    }
    // The menu: three entries a line, in number order, for entries no line
    // shows yet.
    QSet<qint64> shown;
    {
        // Collects each number the menu already holds, whichever of the three cells it sits in.
        // Null cells are skipped because a line that was not filled up leaves them behind.
        db::Query m(db, QStringLiteral("SELECT NO1, NO2, NO3 FROM GLOCHG"));
        for (m.open(); !m.eof(); m.next())
            for (const char* c : {"NO1", "NO2", "NO3"})
                if (!m.isNull(QLatin1String(c)))
                    shown.insert(m.integer(QLatin1String(c)));
    }
    QList<std::pair<qint64, QString>> missing;
    {
        // Reads the whole table rather than the built-in list, so rows added to GTABLE by other
        // means also get a menu entry.
        db::Query g(db, QStringLiteral("SELECT [NO], [DESC] FROM GTABLE ORDER BY [NO], DATABASE1"));
        for (g.open(); !g.eof(); g.next())
            if (!shown.contains(g.integer(QStringLiteral("NO")))) {
                // Marking the number as shown straight away gives it one menu entry even if GTABLE
                // holds it under two tables. The sort order decides which description is used: the
                // one whose table name comes first.
                shown.insert(g.integer(QStringLiteral("NO")));
                missing.append({g.integer(QStringLiteral("NO")), g.text(QStringLiteral("DESC"))});
            }
    }
    db::Query line(db, QStringLiteral("INSERT INTO GLOCHG (NO1, DESC1, NO2, DESC2, NO3, DESC3) VALUES (:N1, :D1, :N2, :D2, :N3, :D3)"));
    // Missing entries are grouped in threes. With both tables empty at the start, the 46 built-in
    // entries make 16 lines: 15 full ones and a last one holding only number 65. Entries added
    // later start a new line and do not fill the empty cells of an older one.
    for (int i = 0; i < missing.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            // Builds the parameter names from the cell position, so k = 0 gives N1 and D1 and k =
            // 2 gives N3 and D3.
            const QString n = QStringLiteral("N%1").arg(k + 1), d = QStringLiteral("D%1").arg(k + 1);
            // Cells past the end are bound to a null number, which the menu scan above and
            // fieldMenu both read as empty. Binding them explicitly matters because the same query
            // object is used for every line.
            if (i + k < missing.size())
                line.bind(n, missing[i + k].first).bind(d, missing[i + k].second);
            else
                line.bind(n, db::Value()).bind(d, QString());
        }
        line.exec();
    }
    t.commit();
}

// Turns a field number into its catalogue row, or returns nothing when GTABLE has no such number.
// Sorting by table name keeps the choice stable if a number occurs under several tables. Text is
// trimmed, and the field name is upper-cased so that it can be compared with literals directly.
std::optional<GlobalChangeField> FindGlobalChangeField(db::Database& db, int no)
{
    const auto r = gcFetch(db, QStringLiteral("SELECT [NO], DATABASE1, [DESC], FIELD FROM GTABLE WHERE [NO] = :N ORDER BY DATABASE1"),
                           {{QStringLiteral("N"), no}});
    if (!r)
        return std::nullopt;
    return GlobalChangeField{no, r->value(QStringLiteral("DATABASE1")).asString().trimmed(),
                             r->value(QStringLiteral("DESC")).asString().trimmed(),
                             r->value(QStringLiteral("FIELD")).asString().trimmed().toUpper()};
}

// Forces number 20 to the same table and field as the built-in entry, whatever the row held
// before. The description is left alone, a missing row is not created, and repeating the call
// changes nothing further. openDefinition runs it each time.
void RewriteDivisionCatalogueRow(db::Database& db)
{
    db::Query::run(db, QStringLiteral("UPDATE GTABLE SET DATABASE1 = 'EMP_PROS', FIELD = 'DIVISION' WHERE [NO] = 20"));
}

// Works out how a value for the field is to be chosen: from a calendar, from a list of rows, or by
// typing. The branches are tried in order and the first match returns. The field name may come in
// any case and with surrounding blanks.
GlobalValueLookup GlobalChangeRun::valueLookup(const QString& fieldName, bool includeResigned)
{
    db::Database& db = ctx_.db;
    const QString field = fieldName.trimmed().toUpper();
    GlobalValueLookup out;
    // Opens the query itself, so parameters have to be bound before the call. Cells are copied by
    // position, which means the order of the selected columns must agree with the headings set in
    // out.columns.
    const auto fill = [&](db::Query& q, int columns) {
        for (q.open(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < columns; ++i)
                row << q.value(i).asString().trimmed();
            out.rows.append(row);
        }
    };
    // List is the starting assumption; the date branch and the final fallback are the two places
    // that replace it.
    out.kind = GlobalValueLookup::Kind::List;
    if (field == QLatin1String("TERMINATION_DATE") || field == QLatin1String("INCRE_REVIEW_DATE")
        || field == QLatin1String("APPRAISAL_DATE") || field == QLatin1String("NEXT_APPR_DATE")) {
        out.kind = GlobalValueLookup::Kind::Calendar;
        return out;
    }
    if (field == QLatin1String("PAY_GROUP")) {
        out.columns = {QStringLiteral("Pay Group")};
        db::Query q(db, QStringLiteral("SELECT DISTINCT PAY_GROUP FROM PGRP_TRX ORDER BY PAY_GROUP"));
        fill(q, 1);
        return out;
    }
    if (field == QLatin1String("FUND_LEVY")) {
        out.columns = {QStringLiteral("Class"), QStringLiteral("Description")};
        // Without the FW_LEVY table the result is still a list with its headings, only with no
        // rows. The LIST table further down is handled the same way.
        if (db.tableExists(QStringLiteral("FW_LEVY"))) {
            db::Query q(db, QStringLiteral("SELECT CLASS, [DESC] FROM FW_LEVY WHERE [YEAR] = :Y ORDER BY CLASS, CATEGORY"));
            q.bind(QStringLiteral("Y"), ctx_.period.periodYear);
            fill(q, 2);
        }
        return out;
    }
    // Maps a field to the TYPE its values carry in the LIST table. Both rate formula fields use
    // REP and so offer the same choices.
    static const QHash<QString, QString> listTypes{
        {QStringLiteral("SVS_PERIOD"), QStringLiteral("SYSCYC")},    {QStringLiteral("DAYRATE_FMLR_CODE"), QStringLiteral("REP")},
        {QStringLiteral("NPLRATE_FMLR_CODE"), QStringLiteral("REP")}, {QStringLiteral("SOCSO_CLASS"), QStringLiteral("SOCSO")},
        {QStringLiteral("PAY_TYPE"), QStringLiteral("PAYTYPE")},      {QStringLiteral("FESTIVAL_ADVANCE"), QStringLiteral("FES")},
        {QStringLiteral("IR21"), QStringLiteral("IR21")},             {QStringLiteral("IS_BNK_OLD"), QStringLiteral("BANKMODE")}};
    if (const auto it = listTypes.find(field); it != listTypes.end()) {
        out.columns = {QStringLiteral("Description"), QStringLiteral("Value")};
        // Here the description comes first and the value to store second, so the value is at
        // zero-based index 1. The other branches leave valueColumn at its default.
        out.valueColumn = 1;
        // The list of fixed values comes with the database where it has one.
        if (db.tableExists(QStringLiteral("LIST"))) {
            db::Query q(db, QStringLiteral("SELECT [DESC], [VALUE] FROM LIST WHERE [TYPE] = :T ORDER BY [TYPE], ID"));
            q.bind(QStringLiteral("T"), *it);
            fill(q, 2);
        }
        return out;
    }
    if (field == QLatin1String("SERVICE_CODE")) {
        out.columns = {QStringLiteral("Code"), QStringLiteral("Description")};
        db::Query q(db, QStringLiteral("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
        q.bind(QStringLiteral("Y"), ctx_.period.periodYear);
        fill(q, 2);
        return out;
    }
    if (field == QLatin1String("SUPERVISOR_CODE")) {
        out.columns = {QStringLiteral("Employee#"), QStringLiteral("Name")};
        // Selects whole rows because the activity check below is handed the query itself and not
        // just the number and name.
        db::Query q(db, QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY EMP_NO"));
        // With includeResigned set, the check is skipped and each employee is listed; otherwise
        // only those active in the current payroll year are.
        for (q.open(); !q.eof(); q.next())
            if (includeResigned || common::EmployeeActiveInYear(&db, q, ctx_.period.periodYear))
                out.rows.append({q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("EMP_NAME")).trimmed()});
        return out;
    }
    // Maps a field to its CATEGORY in the shared CODE table. Two fields may use one category, as
    // JOBGRADE and JOB_GRADE_CODE both do with JOB.
    static const QHash<QString, QString> codeCategories{
        {QStringLiteral("CATEGORY"), QStringLiteral("CAT")},        {QStringLiteral("COMPANY"), QStringLiteral("COM")},
        {QStringLiteral("DEPARTMENT"), QStringLiteral("DEP")},      {QStringLiteral("LOCATION_CODE"), QStringLiteral("LOC")},
        {QStringLiteral("BRANCH_CODE"), QStringLiteral("BRH")},     {QStringLiteral("DIVISION"), QStringLiteral("DIV")},
        {QStringLiteral("EDUCATION_C0DE"), QStringLiteral("EDU")},  {QStringLiteral("JOB_GRADE_CODE"), QStringLiteral("JOB")},
        {QStringLiteral("JOBGRADE"), QStringLiteral("JOB")},        {QStringLiteral("RELIGION_CODE"), QStringLiteral("REL")},
        {QStringLiteral("COST_CENTRE"), QStringLiteral("CST")},     {QStringLiteral("OCCUPATION"), QStringLiteral("OCU")},
        {QStringLiteral("NATIONAL_CODE"), QStringLiteral("NAT")},   {QStringLiteral("RACE_CODE"), QStringLiteral("RAC")},
        {QStringLiteral("SECTION"), QStringLiteral("SEC")},         {QStringLiteral("CLASSIFICATION_CODE"), QStringLiteral("CLS")},
        {QStringLiteral("LEAVE_SCHEME"), QStringLiteral("LSC")}};
    if (const auto it = codeCategories.find(field); it != codeCategories.end()) {
        out.columns = {QStringLiteral("Code"), QStringLiteral("Description")};
        db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
        q.bind(QStringLiteral("C"), *it);
        fill(q, 2);
        return out;
    }
    // Fields matched by no branch, such as INCREMENT_AMT, RETIRE_AGE or HIDE_WAGE, have no list
    // and are typed in.
    out.kind = GlobalValueLookup::Kind::Typed;
    return out;
}

// Returns each menu line as exactly six strings, number and description alternating, so callers
// can index cells without checking the length. A line holding only number 65 gives its number and
// description followed by four empty strings.
QList<QStringList> GlobalChangeRun::fieldMenu()
{
    QList<QStringList> out;
    db::Query q(ctx_.db, QStringLiteral("SELECT NO1, DESC1, NO2, DESC2, NO3, DESC3 FROM GLOCHG ORDER BY NO1"));
    for (q.open(); !q.eof(); q.next()) {
        QStringList line;
        for (int c = 0; c < 6; ++c)
            line << (q.value(c).isNull() ? QString() : q.value(c).asString().trimmed());
        out << line;
    }
    return out;
}

// Lists the codes of the stored queries in order. A database without the QUERYHD table gives an
// empty list instead of an error.
QStringList GlobalChangeRun::storedQueries()
{
    QStringList out;
    if (!ctx_.db.tableExists(QStringLiteral("QUERYHD")))
        return out;
    db::Query q(ctx_.db, QStringLiteral("SELECT CODE FROM QUERYHD ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("CODE")).trimmed();
    return out;
}

} // namespace velto::employee
