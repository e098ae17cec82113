#pragma once
// The journal export's test fixture: the export's tables on both engines,
// layout rows, GL settings and journal lines put in with bound values, and
// a written file read back by Debian's own readers (read_workbook.py).

#include "common/tables.h"
#include "journal/tables.h"
#include "journal/writers/journal_export.h"
#include "module/tables.h"
#include "payrun/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velto::test {

class ExportFixture : public DbTest {
protected:
    static QString qs(const char* s) { return QString::fromUtf8(s); }

    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        module::registerTables();
        payrun::registerTables();
        journal::registerTables();
        createTables({"GLCOST", "OUTGL_D", "CODE", "GLPARA", "GLCODE", "EXRATE"});
        ASSERT_TRUE(dir_.isValid());
    }

    void glpara(const char* code, const char* key, const char* parameter)
    {
        db::Query::run(db(), qs("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES (:C, :K, :P)"),
                       {{qs("C"), qs(code)}, {qs("K"), qs(key)}, {qs("P"), qs(parameter)}});
    }
    void layout(const char* code, const char* type, const char* cell, const char* formula, const char* value = "",
                const char* format = "", const char* desc = "", int colFrom = 0, int colTo = 0)
    {
        db::Query::run(db(),
                       qs("INSERT INTO OUTGL_D (CODE, FIELDTYPE, CELL, [DESC], FORMULA_CODE, [VALUE], [FORMAT], COL_FROM, "
                          "COL_TO) VALUES (:C, :T, :CELL, :D, :F, :V, :FMT, :CF, :CT)"),
                       {{qs("C"), qs(code)}, {qs("T"), qs(type)}, {qs("CELL"), qs(cell)}, {qs("D"), qs(desc)},
                        {qs("F"), qs(formula)}, {qs("V"), qs(value)}, {qs("FMT"), qs(format)}, {qs("CF"), colFrom},
                        {qs("CT"), colTo}});
    }
    void line(const char* user, const char* side, const char* account, const char* desc, const char* costCentre,
              const char* amount, const char* empCode = "", const char* char1 = "", const char* division = "",
              const char* location = "")
    {
        db::Query::run(db(),
                       qs("INSERT INTO GLCOST (USERID, DEBIT_CREDIT, GLCODE, GLDESC, DESCR, COST_CENTRE, AMOUNT, EMPCODE, "
                          "CHAR1, DIVISION, LOCATION) VALUES (:U, :S, :G, :D, :D, :CC, :A, :E, :C1, :DIV, :LOC)"),
                       {{qs("U"), qs(user)},
                        {qs("S"), qs(side)},
                        {qs("G"), qs(account)},
                        {qs("D"), qs(desc)},
                        {qs("CC"), qs(costCentre)},
                        {qs("A"), Money::parseOrThrow(QString::fromLatin1(amount))},
                        {qs("E"), qs(empCode)},
                        {qs("C1"), qs(char1)},
                        {qs("DIV"), qs(division)},
                        {qs("LOC"), qs(location)}});
    }
    // A journal line as the finishing pass leaves it: its amount on its
    // side in DEBIT or CREDIT too.
    void postedLine(const char* user, const char* side, const char* account, const char* desc, const char* costCentre,
                    const char* amount, const char* char1 = "")
    {
        const Money a = Money::parseOrThrow(QString::fromLatin1(amount));
        const bool debit = QLatin1String(side) == QLatin1String("D");
        db::Query::run(db(),
                       qs("INSERT INTO GLCOST (USERID, DEBIT_CREDIT, GLCODE, GLDESC, DESCR, COST_CENTRE, AMOUNT, DEBIT, "
                          "CREDIT, CHAR1) VALUES (:U, :S, :G, :D, :D, :CC, :A, :DR, :CR, :C1)"),
                       {{qs("U"), qs(user)},
                        {qs("S"), qs(side)},
                        {qs("G"), qs(account)},
                        {qs("D"), qs(desc)},
                        {qs("CC"), qs(costCentre)},
                        {qs("A"), a},
                        {qs("DR"), debit ? a : Money()},
                        {qs("CR"), debit ? Money() : a},
                        {qs("C1"), qs(char1)}});
    }
    QString file(const char* name) const { return dir_.filePath(qs(name)); }
    // An export of GL ID GL1's lines of January 2024 by user U1 into a
    // file of the test's folder.
    journal::JournalExportRequest exportRequest(const char* layoutId, const char* name) const
    {
        journal::JournalExportRequest r;
        r.glId = qs("GL1");
        r.layoutId = qs(layoutId);
        r.userId = qs("U1");
        r.year = 2024;
        r.month = 1;
        r.file1 = file(name);
        return r;
    }

    // What the reader prints for the file.
    QJsonValue readFile(const QString& path)
    {
        QProcess p;
        const QString python = QFile::exists(qs("/usr/bin/python3")) ? qs("/usr/bin/python3") : qs("python3");
        p.start(python, {qs(VELTO_WORKBOOK_READER), path});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    // The workbook as an independent reader sees it: sheet name -> cell ->
    // (type, value, number format).
    QJsonArray readBack(const QString& path) { return readFile(path).toObject().value(qs("sheets")).toArray(); }

    // Every cell of a sheet as the reader shows it: texts as they are,
    // numbers in the general form with "#" and their number format.
    static QMap<QString, QString> shownCells(const QJsonObject& sheet)
    {
        QMap<QString, QString> out;
        const QJsonObject cells = sheet.value(qs("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonArray v = it.value().toArray();
            if (v.at(0).toString() == qs("text"))
                out.insert(it.key(), v.at(1).toString());
            else
                out.insert(it.key(), qs("#") + QString::number(v.at(1).toDouble(), 'f', 4) + qs(" ") + v.at(2).toString());
        }
        return out;
    }

    static QMap<QString, QString> textCells(const QJsonObject& sheet)
    {
        QMap<QString, QString> out;
        const QJsonObject cells = sheet.value(qs("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonArray v = it.value().toArray();
            EXPECT_EQ(v.at(0).toString(), qs("text")) << it.key().toStdString() << " is not a text cell";
            out.insert(it.key(), v.at(1).toString());
        }
        return out;
    }

    QTemporaryDir dir_;
    ui::ScriptedPrompt prompt_;
};

} // namespace velto::test
