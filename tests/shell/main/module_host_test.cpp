#include "common/session/session.h"
#include "module/module_request.h"
#include "shell/modules/forms/module_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace velto;
using velto::shell::DispatchContext;
using velto::shell::DispatchModuleCommand;

namespace {

std::unique_ptr<common::Session> sessionIn(const QString& period, const QString& cycle = QStringLiteral("E"))
{
    auto s = std::make_unique<common::Session>();
    s->setPeriod(period);
    s->EditCycle = cycle;
    s->UserId = QStringLiteral("U1");
    s->CompanyCode = QStringLiteral("ACME");
    return s;
}

QMap<QString, QString> readBlockFile(const QString& path)
{
    QMap<QString, QString> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            out.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return out;
}

bool libraryMapped(const QString& fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(fileName.toUtf8());
}

} // namespace

TEST(ModuleHost, CycleSlotByCycleCode)
{
    const std::pair<const char*, qint64> cases[] = {{"M", 1}, {"E", 0}, {"1", 11}, {"3", 13}, {"5", 15},
                                                    {"6", 1}, {"", 1},  {"X", 1}};
    for (const auto& [code, slot] : cases)
        EXPECT_EQ(shell::CycleSlot(QLatin1String(code)), slot) << code;
}

TEST(ModuleHost, DispatchPicksLibraryFormCodeAndSlots)
{
    struct Case {
        const char* sender;
        const char* period;
        const char* library;
        const char* formCode;
        const char* option1;
        qint64 year, month, periodSlot;
    };
    const Case cases[] = {
        // No row: the module library and the item's own name.
        {"DIEM", "202405", "KIV8DLL1.DLL", "DIEM", "", 2024, 5, 202405},
        {"SomeItemWithoutRow", "202405", "KIV8DLL1.DLL", "SomeItemWithoutRow", "", 2024, 5, 202405},
        // CPF tables in 2003 up to September read the 2002 tables.
        {"CPF1", "200305", "KIV8DLL1.DLL", "CPF", "", 2002, 1, 200201},
        {"CPF1", "200310", "KIV8DLL1.DLL", "CPF", "", 2003, 10, 200310},
        // Funds and levy in the last half of 2004 read the 2005 tables.
        {"CommunityFund1", "200407", "KIV8DLL1.DLL", "FUND", "", 2005, 7, 200407},
        {"ForeignLevyWorkerTable1", "200412", "KIV8DLL1.DLL", "FWL", "", 2005, 12, 200412},
        {"CommunityFund1", "200501", "KIV8DLL1.DLL", "FUND", "", 2005, 1, 200501},
        {"CommunityFund1", "200406", "KIV8DLL1.DLL", "FUND", "", 2004, 6, 200406},
        {"ClaimReport1", "202405", "KIV8DLL1.DLL", "CLAIMRPT", "0", 2024, 5, 202405},
        {"ClaimReport2", "202405", "KIV8DLL1.DLL", "CLAIMRPT", "1", 2024, 5, 202405},
        {"ClaimProcessing", "202405", "KIV8TFR.DLL", "CLAIM", "CLAIM", 2024, 5, 202405},
        {"BatchEntry1", "202405", "KIV8DLL3.DLL", "DENTRY", "", 2024, 5, 202405},
        {"FIELDSETUP", "202405", "KIV8DLL3.DLL", "USERSCREEN", "", 2024, 5, 202405},
    };
    for (const Case& c : cases) {
        const auto sp = sessionIn(QLatin1String(c.period));
        const common::Session& s = *sp;
        const auto call = DispatchModuleCommand(QLatin1String(c.sender), shell::ModuleContextOf(s), s.EditPeriod, DispatchContext());
        SCOPED_TRACE(std::string(c.sender) + " " + c.period);
        EXPECT_EQ(call.library, QLatin1String(c.library));
        EXPECT_EQ(call.args.formCode, QLatin1String(c.formCode));
        EXPECT_EQ(call.args.option1, QLatin1String(c.option1));
        EXPECT_EQ(call.args.year, c.year);
        EXPECT_EQ(call.args.month, c.month);
        EXPECT_EQ(call.args.period, c.periodSlot);
    }
}

TEST(ModuleHost, EPayAdviceSendsTheSelectedSubCompany)
{
    auto sp = sessionIn(QStringLiteral("202405"));
    common::Session& s = *sp;
    auto call = DispatchModuleCommand(QStringLiteral("EPAYSLIP"), shell::ModuleContextOf(s), s.EditPeriod, DispatchContext());
    EXPECT_EQ(call.args.formCode, QStringLiteral("STD"));
    EXPECT_EQ(call.args.option2, QStringLiteral("ACME"));

    s.SelectedCompanyCode = QStringLiteral("SUB1");
    s.CompanySelectionFilter = common::SqlFilter::constant(QStringLiteral(" and EMPSERV.COMPANY = 'SUB1'"));
    call = DispatchModuleCommand(QStringLiteral("EPAYSLIP"), shell::ModuleContextOf(s), s.EditPeriod, DispatchContext());
    EXPECT_EQ(call.args.formCode, QStringLiteral("COID"));
    EXPECT_EQ(call.args.option2, QStringLiteral("SUB1"));
}

TEST(ModuleHost, FilterTextCarriesItsValuesAsQuotedLiterals)
{
    common::SqlFilter f;
    f.sql = QStringLiteral(" and A = ");
    f.sql += f.addParam(QStringLiteral("O'Neil"));
    for (int i = 0; i < 11; ++i)
        f.sql += QStringLiteral(" and B") + QString::number(i) + QStringLiteral(" = ") + f.addParam(qint64(i));
    const QString sql = shell::FilterAsLiteralSql(f);
    EXPECT_TRUE(sql.startsWith(QStringLiteral(" and A = 'O''Neil' and B0 = 0 and B1 = 1")));
    // ":SF_12" is not taken for ":SF_1" followed by "2".
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" and B10 = 10"))) << sql.toStdString();
}

TEST(ModuleHost, TestLibraryReceivesTheWholeBlockAndIsUnloaded)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("block.txt"));
    qputenv("VELTO_TEST_MODULE_OUT", out.toUtf8());

    auto sp = sessionIn(QStringLiteral("202407"), QStringLiteral("M"));
    common::Session& s = *sp;
    s.PrinterIndex = 3;
    s.HideWage = QStringLiteral("T");
    s.ViewOnly = QStringLiteral("T");
    s.AuditFlag = QStringLiteral("T");
    s.QueryTitle = QStringLiteral("Staff of D1");
    s.CompanyName = QStringLiteral("Acme Pte Ltd");
    s.ConnectPath = QStringLiteral("/data/COMPANY/ACME");
    common::SqlFilter profile;
    profile.sql = QStringLiteral("AND EMPLOYEE.DEPARTMENT_CODE = ");
    profile.sql += profile.addParam(QStringLiteral("D'1"));
    s.QueryProfileFilter = profile;

    shell::ModuleCall call = DispatchModuleCommand(QStringLiteral("ClaimReport2"), shell::ModuleContextOf(s), s.EditPeriod, DispatchContext());
    call.library = QStringLiteral("KIV8TEST.DLL");
    shell::ModuleHost host(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(host.libraryPresent(call.library)) << host.libraryPath(call.library).toStdString();
    host.call(call);

    const auto b = readBlockFile(out);
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(b.value("version"), QStringLiteral("1"));
    EXPECT_EQ(b.value("size"), QString::number(sizeof(VeltoModuleBlock)));
    EXPECT_EQ(b.value("init"), QStringLiteral("1"));
    EXPECT_EQ(b.value("printerIndex"), QStringLiteral("3"));
    EXPECT_EQ(b.value("hideWage"), QStringLiteral("T"));
    EXPECT_EQ(b.value("viewOnly"), QStringLiteral("1"));
    EXPECT_EQ(b.value("auditFlag"), QStringLiteral("T"));
    EXPECT_EQ(b.value("employeeFilter"), QString());
    EXPECT_EQ(b.value("queryProfile"), QStringLiteral("AND EMPLOYEE.DEPARTMENT_CODE = 'D''1'"));
    EXPECT_EQ(b.value("queryTitle"), QStringLiteral("Staff of D1"));
    EXPECT_EQ(b.value("userId"), QStringLiteral("U1"));
    EXPECT_EQ(b.value("year"), QStringLiteral("2024"));
    EXPECT_EQ(b.value("month"), QStringLiteral("7"));
    EXPECT_EQ(b.value("reserved14"), QStringLiteral("0"));
    EXPECT_EQ(b.value("formCode"), QStringLiteral("CLAIMRPT"));
    EXPECT_EQ(b.value("option1"), QStringLiteral("1"));
    EXPECT_EQ(b.value("option2"), QString());
    EXPECT_EQ(b.value("period"), QStringLiteral("202407"));
    EXPECT_EQ(b.value("cycle"), QStringLiteral("1"));   // "M"
    EXPECT_EQ(b.value("companyName"), QStringLiteral("Acme Pte Ltd"));
    EXPECT_EQ(b.value("connectPath"), QStringLiteral("/data/COMPANY/ACME"));
    EXPECT_FALSE(libraryMapped(QStringLiteral("libKIV8TEST.so")));

    // Loaded afresh for the next call: its own state starts again.
    host.call(call);
    EXPECT_EQ(readBlockFile(out).value("init"), QStringLiteral("1"));
    EXPECT_FALSE(libraryMapped(QStringLiteral("libKIV8TEST.so")));
    qunsetenv("VELTO_TEST_MODULE_OUT");
}

TEST(ModuleHost, Custom2005PassesSixArgumentsWithNullForEmptyTexts)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("legacy.txt"));
    qputenv("VELTO_TEST_MODULE_OUT", out.toUtf8());
    auto sp = sessionIn(QStringLiteral("202407"));
    common::Session& s = *sp;
    s.CustomProgram4 = QStringLiteral("KIV8LEGACY");
    s.ConnectPath = QStringLiteral("/data/COMPANY/ACME");
    s.CompanyName = QStringLiteral("Acme Pte Ltd");
    common::SqlFilter filter;
    filter.sql = QStringLiteral("AND EMPLOYEE.PAY_GROUP = ");
    filter.sql += filter.addParam(QStringLiteral("M1"));
    s.EmployeeFilter = filter;

    shell::ModuleHost host(QCoreApplication::applicationDirPath());
    const shell::LegacyModuleCall call = shell::LegacyModuleArguments(shell::ModuleContextOf(s), shell::FillDllArguments(shell::ModuleContextOf(s), s.EditPeriod));
    EXPECT_EQ(call.library, QStringLiteral("KIV8LEGACY.DLL"));
    host.callLegacy(call);
    auto b = readBlockFile(out);
    EXPECT_EQ(b.value("connectPath"), QStringLiteral("/data/COMPANY/ACME"));
    EXPECT_EQ(b.value("userId"), QStringLiteral("U1"));
    EXPECT_EQ(b.value("period"), QStringLiteral("202407"));
    EXPECT_EQ(b.value("employeeFilter"), QStringLiteral("AND EMPLOYEE.PAY_GROUP = 'M1'"));
    EXPECT_EQ(b.value("companyName"), QStringLiteral("Acme Pte Ltd"));
    EXPECT_FALSE(libraryMapped(QStringLiteral("libKIV8LEGACY.so")));

    // Empty texts arrive as null pointers.
    s.EmployeeFilter.clear();
    s.CompanyName.clear();
    host.callLegacy(shell::LegacyModuleArguments(shell::ModuleContextOf(s), shell::FillDllArguments(shell::ModuleContextOf(s), s.EditPeriod)));
    b = readBlockFile(out);
    EXPECT_EQ(b.value("employeeFilter"), QStringLiteral("(null)"));
    EXPECT_EQ(b.value("companyName"), QStringLiteral("(null)"));
    EXPECT_EQ(b.value("userId"), QStringLiteral("U1"));

    s.CustomProgram4 = QStringLiteral("NOSUCH");
    try {
        host.callLegacy(shell::LegacyModuleArguments(shell::ModuleContextOf(s), shell::FillDllArguments(shell::ModuleContextOf(s), s.EditPeriod)));
        FAIL() << "a missing library was loaded";
    } catch (const shell::EDLLLoadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The NOSUCH module is not installed."));
    }
    qunsetenv("VELTO_TEST_MODULE_OUT");
}

TEST(ModuleHost, LibrariesLoadFromTheProgramFolderOnly)
{
    shell::ModuleHost host(QCoreApplication::applicationDirPath());
    shell::ModuleCall call;
    call.library = QStringLiteral("KIV8NONE.DLL");
    try {
        host.call(call);
        FAIL() << "a missing library was loaded";
    } catch (const shell::EDLLLoadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The KIV8NONE module is not installed."));
    }
    call.moduleName = QStringLiteral("Diem Allowances Setup");
    try {
        host.call(call);
        FAIL() << "a missing library was loaded";
    } catch (const shell::EDLLLoadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The Diem Allowances Setup module is not installed."));
    }
    call.moduleName.clear();
    // A name with a folder part never reaches the loader.
    for (const char* name : {"../KIV8TEST.DLL", "/tmp/KIV8TEST.DLL", "sub\\KIV8TEST.DLL", "C:KIV8TEST"}) {
        EXPECT_TRUE(host.libraryPath(QLatin1String(name)).isEmpty()) << name;
        call.library = QLatin1String(name);
        EXPECT_THROW(host.call(call), shell::EDLLLoadError) << name;
    }
    EXPECT_EQ(host.libraryPath(QStringLiteral("KIV8TEST.DLL")),
              QCoreApplication::applicationDirPath() + QStringLiteral("/libKIV8TEST.so"));
}

TEST(ModuleLibrary, ReadsAKnownBlockAndRefusesAnOtherVersion)
{
    auto sp = sessionIn(QStringLiteral("202403"), QStringLiteral("2"));
    common::Session& s = *sp;
    shell::ModuleArguments a = shell::FillDllArguments(shell::ModuleContextOf(s), s.EditPeriod);
    a.formCode = QStringLiteral("FUND");
    a.connectPath = QStringLiteral("/c");
    shell::ModuleBlockBuffer buf(a);
    module::ModuleRequest r;
    EXPECT_EQ(module::ReadModuleBlock(buf.block(), buf.connectPath(), r), QString());
    EXPECT_EQ(r.formCode, QStringLiteral("FUND"));
    EXPECT_EQ(r.cycle, 12);
    EXPECT_EQ(r.period, 202403);
    EXPECT_EQ(r.connectPath, QStringLiteral("/c"));

    VeltoModuleBlock other = *buf.block();
    other.version = 2;
    EXPECT_FALSE(module::ReadModuleBlock(&other, "", r).isEmpty());
    EXPECT_FALSE(module::ReadModuleBlock(nullptr, "", r).isEmpty());
}
