/*
 * Builds the text pieces that report headings are made of: month and period titles, the sub-title,
 * the user id and the joined run codes. The text functions read only their arguments and hold no
 * state, so they may be called in any order. The two cycle-code functions differ only in the rule
 * they pass to RunCodesFor; the case table behind it does the choosing, and JoinRunCodes flattens
 * the answer.
 */
#include "reports/report_titles.h"

#include "common/values/date_routines.h"

namespace velto::reports {

void MonthAbbreviation(int month, QString& result)
{
    // Indexed by month - 1, so the range test below must stay in front of the lookup.
    static const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (month >= 1 && month <= 12) result = QString::fromLatin1(names[month - 1]);
}

QString PeriodCycleTitle(const QString& period, const QString& cycle)
{
    // A cycle outside the known letters keeps its own text, so "3" ends the title with " /3".
    QString word = cycle;
    if (cycle == QLatin1String("E")) word = QStringLiteral("End");
    else if (cycle == QLatin1String("M")) word = QStringLiteral("Mid");
    else if (cycle == QLatin1String("B")) word = QStringLiteral("Bonus");
    else if (cycle == QLatin1String("S")) word = QStringLiteral("Special");
    else if (cycle == QLatin1String("F")) word = QStringLiteral("Full");
    // The month is the two digits after the year: "202403" gives "03", then 3. Text that is not a
    // number gives 0, which the next line turns into an empty name.
    const int month = period.mid(4, 2).toInt();
    const QString monthName = (month >= 1 && month <= 12) ? common::MonthName(month).toUpper() : QString();
    QString title = QLatin1Char(' ') + monthName + QLatin1Char(' ') + period.left(4);
    // The cut to four letters shortens the longer words: "Special" prints as " /SPEC" and "Bonus"
    // as " /BONU".
    if (!cycle.isEmpty()) title += QStringLiteral(" /") + word.left(4).toUpper();
    return title;
}

QString BuildReportSubtitle(const ReportSession& session, const ReportParams* params)
{
    QString ranges;
    if (params) {
        // The brackets appear whenever params is given, even with no range shown. Employees 001 to
        // 099, no query code and no description give "ALL  plus (Emp :001 To Emp :099 )".
        ranges = QStringLiteral(" plus (");
        if (params->employees.shown)
            ranges += QStringLiteral("Emp :") + params->employees.from + QStringLiteral(" To Emp :") + params->employees.to
                      + QLatin1Char(' ');
        if (params->departments.shown)
            ranges += QStringLiteral("Dept :") + params->departments.from + QStringLiteral("  To Dept :")
                      + params->departments.to + QLatin1Char(' ');
        if (params->costCentres.shown)
            ranges += QStringLiteral(" Cst :") + params->costCentres.from + QStringLiteral("  To Cst :")
                      + params->costCentres.to + QLatin1Char(' ');
        ranges += QLatin1Char(')');
    }
    const QString code = session.filters.queryCode.isEmpty() ? QStringLiteral("ALL") : session.filters.queryCode;
    QString subtitle = code;
    if (!session.queryDescription.isEmpty())
        subtitle += QStringLiteral(" ( ") + session.queryDescription + QStringLiteral(" ) ");
    else
        subtitle += QLatin1Char(' ');
    subtitle += ranges;
    if (session.user.hideWage == QLatin1String("T") || session.user.hideWage == QLatin1String("Q"))
        subtitle += QStringLiteral(" (Exclude Hide Wage Employee)");
    return subtitle;
}

QString GetReportUserId(const ReportSession& session)
{
    return session.user.userId;
}

QString CycleCodesFromSelection(const CycleChoice& choice)
{
    return JoinRunCodes(RunCodesFor(RunCodeRule::ReportDialog, choice));
}

QString PayslipCycleCodesFromSelection(const CycleChoice& choice)
{
    // Position 4 with both boxes ticked starts as "EMEM"; "S" and "B" then replace places 3 and 4,
    // giving "EMSB".
    return JoinRunCodes(RunCodesFor(RunCodeRule::Payslip, choice));
}

} // namespace velto::reports
