#pragma once
// What a test of this folder may not do: hold SQL text, use the database
// layer, lean on another test folder's fixtures or call a service of the
// program directly. It reaches the program through its windows: the
// headers it may include are Qt's, the test framework's, this folder's own
// and the program's forms (a form's header, or one under a forms/ folder,
// or the platform's widgets and report views).

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace velto::acceptance {

inline QStringList LintAcceptanceSource(const QString& source)
{
    QStringList faults;
    // A text the user types into a window as data (a query of a template
    // typed into its grid) is the one place SQL may stand: the single
    // literal that is the whole argument of typedByUser(). Its span is
    // blanked before the literals are read; anything else around it (a
    // literal joined to it, a variable) is read as before.
    static const QRegularExpression typed(QStringLiteral(
        "\\btypedByUser\\s*\\(\\s*(?:QStringLiteral\\s*\\(\\s*\"(?:[^\"\\\\\\n]|\\\\.)*\"\\s*\\)|"
        "\"(?:[^\"\\\\\\n]|\\\\.)*\")\\s*\\)"));
    QString text = source;
    for (auto it = typed.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        text.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
    }
    // SQL in any string literal (comments and code around them aside).
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression sql(
        QStringLiteral("\\b(SELECT\\s|INSERT\\s+INTO|UPDATE\\s+[A-Za-z_0-9]+\\s+SET|DELETE\\s+FROM|"
                       "CREATE\\s+(TABLE|INDEX)|DROP\\s+TABLE|ALTER\\s+TABLE)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = literal.globalMatch(text); it.hasNext();) {
        const QString content = it.next().captured(1);
        if (const auto m = sql.match(content); m.hasMatch())
            faults << QStringLiteral("SQL text: ") + content;
    }
    static const QRegularExpression dbApi(QStringLiteral(
        "\\b(db::Query|db::Table|db::Database|Query::|execScript|exec\\s*\\(\\s*QString|openCompany|"
        "OpenCompanyDatabase|createTables)\\b|\\bdb\\(\\)"));
    if (const auto m = dbApi.match(text); m.hasMatch())
        faults << QStringLiteral("database layer: ") + m.captured(0);
    static const QRegularExpression helpers(QStringLiteral(
        "\\b(AddDemoPayroll|DemoMonths|ServiceLogin|CompanyDbTest|CompanyWindowTest|setPasswordHashLimitsForTests|"
        "PayCompany|StoreMasterPassword|CreateCompany|registerCommands|CommandContext|\\.run\\s*\\(\\s*QString)\\b"));
    if (const auto m = helpers.match(text); m.hasMatch())
        faults << QStringLiteral("fixture or direct call: ") + m.captured(0);
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString path = m.captured(2);
        const QString file = path.section(QLatin1Char('/'), -1);
        const bool allowed =
            (m.captured(1) == QLatin1String("<") && !path.contains(QLatin1Char('/'))) ||   // Qt and std
            path.startsWith(QLatin1String("gtest/")) || path.startsWith(QLatin1String("gmock/")) ||
            path.startsWith(QLatin1String("acceptance")) || path == QLatin1String("support/ui_wait.h") ||
            path.contains(QLatin1String("/forms/")) || path.startsWith(QLatin1String("platform/ui/")) ||
            path.startsWith(QLatin1String("platform/report/")) ||
            // The further programs' editions, which a suite starts instead of
            // the main program's (as each program's main() does).
            (path.startsWith(QLatin1String("editions/")) && file.endsWith(QLatin1String("_edition.h"))) ||
            (file.size() > 2 && file[0] == QLatin1Char('T') && file[1].isLetter() &&
             (file[1].isUpper() || file.startsWith(QLatin1String("Tfrm"))));
        const bool fixture = path.startsWith(QLatin1String("support/db_fixture")) ||
                             path.startsWith(QLatin1String("fixtures/")) || path.contains(QLatin1String("fixture")) ||
                             path.startsWith(QLatin1String("demo_")) || path.startsWith(QLatin1String("platform/db/"));
        if (!allowed || fixture)
            faults << QStringLiteral("include: ") + path;
    }
    return faults;
}

} // namespace velto::acceptance
