#pragma once
// A small company for the pay-history and variance reports, on either
// engine: the tables the history rows are made from, employees in two
// departments with their pay records, and the report session of user
// PAY1. The reports are prepared from real pay records through
// PrepareHistoryTable, as the dispatch does.

#include "reports/report_params.h"
#include "platform/report/report.h"
#include "support/db_fixture.h"

#include <QString>

namespace velto::test {

class HistoryReportTest : public DbTest {
protected:
    void SetUp() override;

    static QString L(const char* s) { return QString::fromLatin1(s); }
    void run(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {});
    void employee(const char* code, const char* name, const char* dept, const char* hideWage = "F",
                  const char* user = "PAY1");
    // One pay record: basic, gross and nett of the run.
    void pay(const char* emp, const char* period, const char* basic, const char* gross, const char* nett,
             const char* cycle = "E", const char* dept = nullptr);
    void allowance(const char* emp, const char* period, const char* code, const char* amount, const char* cycle = "E");
    void code(const char* category, const char* code, const char* desc);

    reports::ReportParams params(const char* key, const char* from, const char* to, int format = 0);
    // PrepareHistoryTable for the params, as the dispatch runs it first.
    void prepare(const reports::ReportParams& p);

    // Laid out, with a fixed print time.
    report::Document laid(const report::PreparedReport& r);

    reports::ReportSession session;
};

} // namespace velto::test
