// The pain.001 file of 10,000 payments through the XML writer, on SQLite
// and (when VELTO_TEST_PG names a cluster) PostgreSQL. Beside it the
// physical cost of the same work: the payment rows by one plain query and
// the same elements by a bare QXmlStreamWriter.

#include "bench_company.h"
#include "bankfile/bank_xml.h"
#include "bankfile/tables.h"
#include "bankfile/tables_run.h"
#include "bench_target.h"
#include "bench_timing.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <cstdio>

using namespace velto;

namespace {

const int kXmlPayments = bench::sized(10000, 40);

void fillXmlCompany(db::Database& d)
{
    bench::createCompany(d);
    bench::setYearParameters(d, 2026, {{QStringLiteral("COMPANY"), QStringLiteral("BENCH PTE LTD")}, {QStringLiteral("CBANK_CODE"), QStringLiteral("7171")}, {QStringLiteral("CBANK_BRANCH"), QStringLiteral("081")}, {QStringLiteral("CBANK_ACCOUNT_NO"), QStringLiteral("0720123456")}, {QStringLiteral("G_DATEFORMAT"), QStringLiteral("DD/MM/YYYY")}});
    db::Query::run(d, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, APY_MSG) VALUES ('BIC', '7171', 'DBSSSGSGXXX')"));
    db::Query::run(d, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, APY_MSG) VALUES ('BIC', '7339', 'OCBCSGSGXXX')"));
    db::Query::run(d, QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7339', '501', 'OCBC')"));
    db::Query emp(d, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES (:E, :N)"));
    db::Query srv(d, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ADMIN')"));
    db::Query bnk(d, QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, BANK_CODE) "
                                    "VALUES (:E, :B, :R, :A, :E)"));
    db::Query pay(d, QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BANKAMT, NETT_WAGE) VALUES ('202612', 'E', :E, :A, :A)"));
    d.begin();
    for (int i = 0; i < kXmlPayments; ++i) {
        const QString e = QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0'));
        emp.bind("E", e).bind("N", QStringLiteral("EMPLOYEE NUMBER %1").arg(i));
        emp.exec();
        srv.bind("E", e);
        srv.exec();
        const bool ocbc = i % 3 == 0;
        bnk.bind("E", e).bind("B", ocbc ? QStringLiteral("7339") : QStringLiteral("7171"))
            .bind("R", ocbc ? QStringLiteral("501") : QStringLiteral("081")).bind("A", QString::number(100000000 + i));
        bnk.exec();
        pay.bind("E", e).bind("A", Money::fromCents(200000 + i * 7));
        pay.exec();
    }
    d.commit();
}

double throughTheWriter(db::Database& d, const QString& file)
{
    bankfile::BankExportParams p;
    p.formatCode = QStringLiteral("COMMERZ");
    p.period = QStringLiteral("202612");
    p.cycle = QStringLiteral("E");
    p.userId = QStringLiteral("ADMIN");
    p.valueDate = QDate(2026, 12, 28);
    p.fileName = file;
    p.batchId = QStringLiteral("SALARY DEC");
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    QElapsedTimer t;
    t.start();
    bankfile::BankXmlWriter(d, p, prompt, progress).writePain001File();
    return t.nsecsElapsed() / 1e9;
}

// The same elements by a bare writer over one plain query of the rows.
double bareBaseline(db::Database& d, const QString& file)
{
    QElapsedTimer t;
    t.start();
    db::Query q(d, QStringLiteral("SELECT H.EMPCODE, H.NETT_WAGE, E.EMP_NAME, B.BANK_ID, B.BANK_BRANCH, B.BANK_AC_NO, "
                                  "C.APY_MSG, P.BANK_NAME FROM P_HTRX H JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE "
                                  "JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = 'ADMIN' "
                                  "JOIN EMP_BNK B ON B.EMP_CODE = H.EMPCODE "
                                  "LEFT JOIN CODE C ON C.CATEGORY = 'BIC' AND C.CODE = B.BANK_ID "
                                  "LEFT JOIN PAY_BANK P ON P.BANK_ID = B.BANK_ID AND P.BANK_BRANCH = B.BANK_BRANCH "
                                  "WHERE H.PERIOD = '202612' AND H.CYCLE = 'E' ORDER BY H.EMPCODE"));
    q.open();
    QSaveFile f(file);
    f.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("Document"));
    w.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"));
    w.writeStartElement(QStringLiteral("CstmrCdtTrfInitn"));
    w.writeStartElement(QStringLiteral("PmtInf"));
    auto el = [&](const char* n, const QString& v) { w.writeTextElement(QLatin1String(n), v); };
    for (; !q.eof(); q.next()) {
        w.writeStartElement(QStringLiteral("CdtTrfTxInf"));
        w.writeStartElement(QStringLiteral("PmtId"));
        el("EndToEndId", QStringLiteral("NOTPROVIDED"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("PmtTpInf"));
        w.writeStartElement(QStringLiteral("LclInstrm"));
        el("Prtry", QStringLiteral("Electronic Transfer"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("Amt"));
        w.writeStartElement(QStringLiteral("InstdAmt"));
        w.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("SGD"));
        w.writeCharacters(q.money("NETT_WAGE").toString(2));
        w.writeEndElement();
        w.writeEndElement();
        el("ChrgBr", QStringLiteral("SHAR"));
        w.writeStartElement(QStringLiteral("CdtrAgt"));
        w.writeStartElement(QStringLiteral("FinInstnId"));
        el("BIC", q.text("APY_MSG").trimmed());
        if (!q.text("BANK_NAME").isEmpty())
            el("Nm", q.text("BANK_NAME").trimmed());
        w.writeStartElement(QStringLiteral("PstlAdr"));
        el("Ctry", QStringLiteral("SG"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("Cdtr"));
        el("Nm", q.text("EMP_NAME"));
        w.writeStartElement(QStringLiteral("PstlAdr"));
        el("Ctry", QStringLiteral("SG"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("CdtrAcct"));
        w.writeStartElement(QStringLiteral("Id"));
        w.writeStartElement(QStringLiteral("Othr"));
        el("Id", q.text("BANK_BRANCH") + q.text("BANK_AC_NO"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("Purp"));
        el("Cd", QStringLiteral("SALA"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("RmtInf"));
        el("Ustrd", QStringLiteral("SALARY DEC"));
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndDocument();
    f.commit();
    return t.nsecsElapsed() / 1e9;
}

void runXmlOn(db::Engine engine, const QTemporaryDir& dir, const QString& pgConf)
{
    const char* name = engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
    bench::Target target = bench::openTarget(engine, dir.filePath(QStringLiteral("xml.db")), pgConf,
                                             QStringLiteral("bank_xml_bench"));
    fillXmlCompany(*target.db);
    const double ours = throughTheWriter(*target.db, dir.filePath(QStringLiteral("pain.xml")));
    const double base = bareBaseline(*target.db, dir.filePath(QStringLiteral("bare.xml")));
    target.db.reset();
    target.drop();
    std::printf("%s: pain.001 of %d payments in %.3f s, %.0f payments/s (bare writer and one query %.3f s, %.0f "
                "payments/s; ratio %.2f, target within 2)\n",
                name, kXmlPayments, ours, kXmlPayments / ours, base, kXmlPayments / base, ours / base);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    common::registerTables();
    setup::registerTables();
    employee::registerTables();
    payengine::registerTables();
    leave::registerTables();
    bankfile::registerBankRunTables();
    bankfile::registerTables();
    QTemporaryDir dir;
    bench::onEachEngine([&](db::Engine engine, const QString& pg) { runXmlOn(engine, dir, pg); });
    return 0;
}
