// The layout-driven CPF submission file, record by record and byte for
// byte: two fixture layouts (the older and the newer one), with and without
// a CPF Submission Number, the summary amounts in cents, the trailer's
// count and total, and the faults that stop a run.

#include "cpf/cpf_pal_writer.h"

#include "platform/error.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using cpf::CpfLayoutRow;
using cpf::CpfPalEmployee;
using cpf::CpfPalFund;
using cpf::CpfPalWriter;
using cpf::CpfPalWriterOptions;

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString q(const char* text) { return QString::fromLatin1(text); }

struct FieldSpec {
    const char* type;
    const char* code;
    int width;
    const char* value;
};

// Layout rows with COL_FROM/COL_TO from the widths; gap leaves unused
// columns between the detail fields, which the writer must not fill.
QList<CpfLayoutRow> layoutOf(std::initializer_list<FieldSpec> fields, int gap = 0)
{
    QList<CpfLayoutRow> rows;
    int col = 1;
    QChar letter;
    for (const FieldSpec& f : fields) {
        CpfLayoutRow r;
        r.fieldType = q(f.type);
        if (r.fieldType.at(0) != letter) {
            letter = r.fieldType.at(0);
            col = 1;
        }
        r.formulaCode = q(f.code);
        r.colFrom = col;
        r.colTo = col + f.width - 1;
        r.value = q(f.value);
        col = r.colTo + 1 + (letter == QLatin1Char('D') ? gap : 0);
        rows.append(r);
    }
    return rows;
}

// The older layout: narrow fields, the account without its CSN.
QList<CpfLayoutRow> cpfpalLayout()
{
    return layoutOf({{"H00", "FIX", 1, "H"}, {"H01", "EMP", 10, ""}, {"H02", "MTH", 2, ""}, {"H03", "YMD", 8, ""},
                     {"H04", "TIM", 6, ""}, {"H05", "RSV", 3, ""},
                     {"S00", "FIX", 1, "S"}, {"S01", "EMP", 10, ""}, {"S02", "YMTH", 6, ""}, {"S03", "ADV", 2, ""},
                     {"S04", "SAMT", 10, ""}, {"S05", "DCNT", 4, ""},
                     {"D00", "FIX", 1, "D"}, {"D01", "EMP", 10, ""}, {"D02", "MTH", 2, ""}, {"D03", "PAYC", 2, ""},
                     {"D04", "EMPE", 9, ""}, {"D05", "PAY", 8, ""}, {"D06", "OW", 8, ""}, {"D07", "AW", 8, ""},
                     {"D08", "EMPS", 1, ""}, {"D09", "NAM", 12, ""},
                     {"F00", "FIX", 1, "F"}, {"F01", "EMP", 10, ""}, {"F02", "TCNT", 5, ""}, {"F03", "TAMT", 10, ""},
                     {"F04", "SPC", 2, ""}});
}

// The newer layout: the identity number with its letter and its kind, the
// period on every record, a gap between the detail rows' columns.
QList<CpfLayoutRow> cpfpalnLayout()
{
    return layoutOf({{"H00", "FIX", 2, "H1"}, {"H01", "EMP", 10, ""}, {"H02", "YMTH", 6, ""}, {"H03", "MTH", 2, ""},
                     {"H04", "YMD", 6, ""}, {"H05", "ADV", 2, ""},
                     {"S00", "FIX", 2, "S1"}, {"S01", "EMP", 10, ""}, {"S02", "ADV", 3, ""}, {"S03", "SAMT", 9, ""},
                     {"S04", "DCNT", 3, ""}, {"S05", "XYZ", 2, ""},
                     {"D00", "FIX", 2, "D1"}, {"D01", "EMP", 10, ""}, {"D02", "YMTH", 6, ""}, {"D03", "PAYC", 2, ""},
                     {"D04", "IC-ID", 1, ""}, {"D05", "EMPE2", 10, ""}, {"D06", "PAY", 7, ""}, {"D07", "OW", 7, ""},
                     {"D08", "AW", 7, ""}, {"D09", "EMPS", 2, ""}, {"D10", "NAM", 8, ""},
                     {"F00", "FIX", 2, "F1"}, {"F01", "EMP", 10, ""}, {"F02", "TAMT", 9, ""}, {"F03", "TCNT", 4, ""}},
                    3);
}

CpfPalEmployee employee(const char* code, const char* name, const char* account, const char* total, const char* vol,
                        const char* ow, const char* aw, const char* status)
{
    CpfPalEmployee e;
    e.empCode = q(code);
    e.empName = q(name);
    e.fundAcNo = q(account);
    e.fundLevy = q("CLASS1");
    e.totalCpf = m(total);
    e.volCpf = m(vol);
    e.cpfOwWage = m(ow);
    e.cpfAwWage = m(aw);
    e.status = q(status);
    return e;
}

// Three employees, one of them with a CDAC deduction: header, summaries
// "01" and "04", three employee lines, one fund line and the trailer.
struct PalRun {
    QList<CpfPalEmployee> employees{
        employee("E1", "Tan Ah Kow (Kelvin)", "S1234567D", "500", "100", "5000", "0", "E"),
        employee("E2", "Siti Aminah", "T0123456G", "370", "0", "1000", "-200", "N"),
        employee("E3", "Lim@Ah Beng", "S7654321Z", "100", "0", "300", "0", "Z"),
    };
    QList<CpfPalFund> funds{{q("E2"), q("CDAC"), q("T0123456G"), m("-1")}, {q("E2"), q("COMC"), q("T0123456G"), m("-2")}};
};

CpfPalWriterOptions options(const char* account, const char* layout)
{
    CpfPalWriterOptions o;
    o.params.layoutCode = q(layout);
    o.params.period = q("202601");
    o.params.adviceCode = q("01");
    o.params.communityChestFactor = Money();
    o.params.now = QDateTime(QDate(2026, 2, 3), QTime(14, 5, 9));
    o.employerAccount = q(account);
    return o;
}

QByteArray writeAll(CpfPalWriter& w, const PalRun& run)
{
    w.WriteCpfHeaderRecord();
    w.WriteCpfSummaryRecords(run.employees, run.funds);
    for (const CpfPalEmployee& e : run.employees) w.WriteCpfEmployeeRecord(e, run.funds);
    w.WriteCpfTrailerRecord();
    return w.bytes();
}

QByteArray lines(std::initializer_list<const char*> ls)
{
    QByteArray b;
    for (const char* l : ls) b += QByteArray(l) + "\r\n";
    return b;
}

QByteArray padded(std::initializer_list<const char*> ls, int width)
{
    QByteArray b;
    for (const char* l : ls) b += QByteArray(l).leftJustified(width, ' ') + "\r\n";
    return b;
}

TEST(CpfPalWriterTest, OlderLayoutWithoutCsnByteForByte)
{
    ui::ScriptedPrompt prompt;
    PalRun run;
    CpfPalWriter w(options("1234567890", "CPFPAL"), cpfpalLayout(), prompt);
    EXPECT_FALSE(w.csnMode());
    const QByteArray expected = lines({
        "H   12345680120260203140509   ",
        "S   12345682026010100000870000000",
        "S   12345682026010400000001000001",
        "D   123456801011234567D 000400000050000000000000ETan Ah Kow  ",
        "D   123456801010123456G 000370000008000000000000NSiti Aminah ",
        "D   123456801040123456G 000001000000000000000000 Siti Aminah ",
        "D   123456801017654321Z 000100000003000000000000LLim         ",
        "F   1234568000080000087100  ",
    });
    EXPECT_EQ(writeAll(w, run), expected);
    EXPECT_EQ(w.recordCount(), 8);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q("|")).toStdString();
}

TEST(CpfPalWriterTest, NewerLayoutWithCsnByteForByte)
{
    ui::ScriptedPrompt prompt;
    PalRun run;
    CpfPalWriter w(options("201912345KPTE01", "CPFPALN"), cpfpalnLayout(), prompt);
    EXPECT_TRUE(w.csnMode());
    // "EMP" is 15 wide whatever its row says; "YMD" of width 6 keeps year
    // and month; "ADV" of the header is blank, of a summary the code in two
    // characters; an unknown code is blank; every line is 150 wide.
    const QByteArray expected = padded(
        {
            "H1201912345KPTE0120260101202602  ",
            "S1201912345KPTE0101000087000000  ",
            "S1201912345KPTE0104000000100001  ",
            "D1201912345KPTE0120260101SS1234567D 004000005000000000000E Tan Ah K",
            "D1201912345KPTE0120260101TT0123456G 003700000800000000000N Siti Ami",
            "D1201912345KPTE0120260104TT0123456G 000010000000000000000  Siti Ami",
            "D1201912345KPTE0120260101SS7654321Z 001000000300000000000L Lim     ",
            "F1201912345KPTE010000871000008",
        },
        150);
    EXPECT_EQ(writeAll(w, run), expected);
}

// The amounts of the detail line: CPF less voluntary CPF, OW net of a
// negative AW, whole cents.
TEST(CpfPalWriterTest, DetailAmountsInCents)
{
    struct Case {
        const char* name;
        const char* total;
        const char* vol;
        const char* ow;
        const char* aw;
        const char* kind;
        const char* pay;
        const char* owCents;
        const char* awCents;
    } cases[] = {
        {"voluntary taken off", "500", "100", "0", "0", "", "00040000", "00000000", "00000000"},
        {"negative AW nets the OW", "0", "0", "1000", "-200", "", "00000000", "00080000", "00000000"},
        {"AW larger than OW", "0", "0", "100", "-200", "", "00000000", "00000000", "00000000"},
        {"negative OW", "0", "0", "-50", "30", "", "00000000", "00000000", "00003000"},
        {"voluntary kind pays all", "500", "100", "0", "0", "VOL", "00050000", "00000000", "00000000"},
        {"fraction of a cent dropped", "12.3456", "0", "0.005", "0.0049", "", "00001234", "00000001", "00000000"},
        {"negative CPF absolute", "-25", "0", "0", "0", "", "00002500", "00000000", "00000000"},
    };
    const QList<CpfLayoutRow> layout
        = layoutOf({{"D00", "PAY", 8, ""}, {"D01", "OW", 8, ""}, {"D02", "AW", 8, ""}});
    for (const Case& c : cases) {
        ui::ScriptedPrompt prompt;
        CpfPalWriterOptions o = options("1234567890", "CPFPAL");
        o.params.kind = q(c.kind);
        CpfPalWriter w(o, layout, prompt);
        const CpfPalEmployee e = employee("E1", "A", "S1", c.total, c.vol, c.ow, c.aw, "E");
        w.WriteCpfEmployeeRecord(e, {});
        EXPECT_EQ(w.bytes(), QByteArray(c.pay) + c.owCents + c.awCents + "\r\n") << c.name;
    }
}

// The summary amounts by payment code, the donors, and which summaries are
// written.
TEST(CpfPalWriterTest, SummaryRecordsByPaymentCode)
{
    const QList<CpfLayoutRow> layout = layoutOf({{"S00", "ADV", 2, ""}, {"S01", "SAMT", 8, ""}, {"S02", "DCNT", 3, ""},
                                                 {"F00", "TAMT", 8, ""}, {"F01", "TCNT", 3, ""}});
    CpfPalEmployee a = employee("E1", "A", "S1", "500", "100", "5000", "0", "E");
    a.fwl = m("300");
    a.sdf = m("12.75");
    CpfPalEmployee b = employee("E2", "B", "S2", "0", "0", "0", "0", "E");
    const QList<CpfPalFund> funds{{q("E1"), q("MOSQ"), q("S1"), m("-2")},   {q("E2"), q("MOSQ"), q("S2"), m("-3.5")},
                                  {q("E1"), q("SINDA"), q("S1"), m("-1")},  {q("E1"), q("EUCF"), q("S1"), m("-0.5")},
                                  {q("E1"), q("COMC"), q("S1"), m("-1.5")}, {q("E2"), q("COMC"), q("S2"), m("0")},
                                  {q("E2"), q("CDAC"), q("S2"), m("0")}};
    struct Case {
        const char* name;
        const char* kind;
        const char* factor;
        bool excludeFwl;
        const char* additionalFwl;
        const char* cpfInterest;
        const char* fwlInterest;
        QByteArray expected;
    } cases[] = {
        {"ordinary", "", "1", false, "50", "10", "5",
         lines({"0100040000000", "0200000550002", "0300000100001", "0500000050001", "0700001000000", "0800035000000",
                "0900000500000", "1000000150001", "1100001200000", "00078550010"})},
        // Factor 2 doubles the community chest; FWL left out.
        {"factor two, FWL excluded", "", "2", true, "50", "0", "0",
         lines({"0100040000000", "0200000550002", "0300000100001", "0500000050001", "1000000300001", "1100001200000",
                "00042200007"})},
        // Factor 0: no community chest amount and no donor.
        {"factor zero", "", "0", false, "0", "0", "0",
         lines({"0100040000000", "0200000550002", "0300000100001", "0500000050001", "0800030000000", "1100001200000",
                "00071900007"})},
        // The MSO pays its contribution and the CPF interest only.
        {"MSO", "MSO", "1", false, "50", "10", "5", lines({"0100050000000", "0700001000000", "00051000003"})},
        // Voluntary: the whole voluntary CPF, and the interests.
        {"voluntary", "VOL", "1", false, "0", "0", "5", lines({"0100050000000", "0900000500000", "00050500003"})},
    };
    for (const Case& c : cases) {
        ui::ScriptedPrompt prompt;
        CpfPalWriterOptions o = options("1234567890", "CPFPAL");
        o.params.kind = q(c.kind);
        o.params.communityChestFactor = m(c.factor);
        o.params.excludeFwl = c.excludeFwl;
        o.params.additionalFwl = m(c.additionalFwl);
        o.params.cpfInterest = m(c.cpfInterest);
        o.params.fwlInterest = m(c.fwlInterest);
        CpfPalWriter w(o, layout, prompt);
        w.WriteCpfSummaryRecords({a, b}, funds);
        w.WriteCpfTrailerRecord();
        EXPECT_EQ(w.bytes(), c.expected) << c.name << "\n" << w.bytes().toStdString();
    }
}

TEST(CpfPalWriterTest, CpfSummaryWrittenEvenWhenZero)
{
    ui::ScriptedPrompt prompt;
    CpfPalWriter w(options("1234567890", "CPFPAL"), layoutOf({{"S00", "ADV", 2, ""}, {"S01", "SAMT", 4, ""}}), prompt);
    w.WriteCpfSummaryRecords({}, {});
    EXPECT_EQ(w.bytes(), lines({"010000"}));
}

// Under the "CPF_EXCLUSION" customer id an excluded employee gives no line
// and no CPF, while the levy, the SDF and the fund lines still count.
TEST(CpfPalWriterTest, ExcludedEmployeeKeepsFundsLevyAndSdf)
{
    ui::ScriptedPrompt prompt;
    CpfPalWriterOptions o = options("1234567890", "CPFPAL");
    o.cpfExclusion = true;
    const QList<CpfLayoutRow> layout = layoutOf({{"S00", "ADV", 2, ""}, {"S01", "SAMT", 6, ""}, {"D00", "PAYC", 2, ""},
                                                 {"D01", "PAY", 6, ""}, {"F00", "TCNT", 2, ""}});
    CpfPalEmployee e = employee("X1", "A", "S1", "500", "0", "5000", "0", "E");
    e.excluded = true;
    e.fwl = m("10");
    e.sdf = m("3");
    const QList<CpfPalFund> funds{{q("X1"), q("SINDA"), q("S1"), m("-1")}};
    CpfPalWriter w(o, layout, prompt);
    w.WriteCpfHeaderRecord();
    w.WriteCpfSummaryRecords({e}, funds);
    w.WriteCpfEmployeeRecord(e, funds);
    w.WriteCpfTrailerRecord();
    EXPECT_EQ(w.bytes(), lines({"", "01000000", "03000100", "08001000", "11000300", "03000100", "07"}));
}

// Warnings that leave the file valid: the run goes on.
TEST(CpfPalWriterTest, WarningsGoOn)
{
    ui::ScriptedPrompt prompt;
    const QList<CpfLayoutRow> layout = layoutOf({{"D00", "PAY", 6, ""}});
    CpfPalWriter w(options("1234567890", "CPFPAL"), layout, prompt);
    const CpfPalEmployee negative = employee("N1", "A", "S1", "100", "150", "10", "0", "E");
    const CpfPalEmployee noWages = employee("N2", "B", "S2", "100", "0", "0", "0", "E");
    w.WriteCpfSummaryRecords({negative, noWages}, {});
    w.WriteCpfEmployeeRecord(noWages, {});
    EXPECT_EQ(prompt.texts(),
              QStringList({q("Employee#N1 Invalid negative CPF Contribution!"),
                           q("Error CPF1000\r\nEmployee : N2\r\nOrdinary wages && Additional Wages are zero value with CPF "
                             "contribution is not allowed.")}));
    EXPECT_EQ(w.bytes(), lines({"", "010000"}));
}

// Faults that would give a wrong file stop the run, naming what is wrong.
TEST(CpfPalWriterTest, FaultsStopTheRun)
{
    const CpfPalEmployee big = employee("B1", "A", "S1", "1000000", "0", "0", "0", "E");
    struct Case {
        const char* name;
        const char* account;
        QList<CpfLayoutRow> layout;
        QList<CpfPalEmployee> employees;
        QList<CpfPalFund> funds;
        const char* additionalFwl;
        const char* message;
    } cases[] = {
        {"short account", "12345", layoutOf({{"H00", "EMP", 7, ""}}), {}, {}, "0",
         "CPF_TYPE : 12345 CPF Account must be 7 digits!"},
        {"CSN with a leading blank", " 201912345KPTE01", layoutOf({{"H00", "EMP", 15, ""}}), {}, {}, "0",
         " 201912345KPTE01 CPF Submission Number (CSN) must be 15 digits!"},
        {"positive fund", "1234567890", layoutOf({{"H00", "FIX", 1, "H"}}), {employee("P1", "A", "S9", "0", "0", "0", "0", "E")},
         {{q("P1"), q("CDAC"), q("S9"), m("2")}}, "0", "Invalid positive amount. Employee #P1 Code : CDAC"},
        {"negative levy", "1234567890", layoutOf({{"S00", "SAMT", 8, ""}}), {}, {}, "-5", "FWL cannot be negative value !"},
        {"summary amount too wide", "1234567890", layoutOf({{"S00", "SAMT", 6, ""}}), {big}, {}, "0",
         "Amount 100000000 is wider than field S00 (SAMT) of 6 characters"},
        {"detail amount too wide", "1234567890", layoutOf({{"D00", "PAY", 6, ""}}), {big}, {}, "0",
         "Amount 100000000 is wider than field D00 (PAY) of 6 characters Employee# B1"},
        {"account longer than its field", "1234567890", layoutOf({{"D00", "EMPE", 8, ""}}),
         {employee("L1", "A", "S12345678A", "100", "0", "500", "0", "E")}, {}, "0",
         "Employee# L1 CPF account 12345678A is longer than field D00 (EMPE) of 8 characters"},
        {"no account", "1234567890", layoutOf({{"D00", "EMPE2", 10, ""}}),
         {employee("N1", "A", " ", "100", "0", "500", "0", "E")}, {}, "0", "Employee# N1 has no CPF account number"},
        {"name outside the file's characters", "1234567890", layoutOf({{"D00", "NAM", 20, ""}}),
         {employee("Z1", "Zo\xc3\xab Tan", "S1234567D", "100", "0", "500", "0", "E")}, {}, "0",
         "Employee# Z1 field D00 (NAM) holds a character the CPF file cannot carry: Zo\u00eb Tan"},
        {"tab in a name", "1234567890", layoutOf({{"D00", "NAM", 20, ""}}),
         {employee("Z2", "Tan\tAh", "S1234567D", "100", "0", "500", "0", "E")}, {}, "0",
         "Employee# Z2 field D00 (NAM) holds a character the CPF file cannot carry: Tan\tAh"},
    };
    for (const Case& c : cases) {
        ui::ScriptedPrompt prompt;
        CpfPalWriterOptions o = options(c.account, "CPFPAL");
        o.params.additionalFwl = m(c.additionalFwl);
        CpfPalWriter w(o, c.layout, prompt);
        try {
            w.WriteCpfHeaderRecord();
            w.WriteCpfSummaryRecords(c.employees, c.funds);
            for (const CpfPalEmployee& e : c.employees) w.WriteCpfEmployeeRecord(e, c.funds);
            ADD_FAILURE() << c.name << ": no stop";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(q(c.message))) << c.name << ": " << e.message().toStdString();
        }
    }
}

TEST(CpfPalWriterTest, CsnModeByTrimmedAccountLength)
{
    EXPECT_TRUE(cpf::HasCsnAccount(q(" 201912345KPTE01 ")));
    EXPECT_FALSE(cpf::HasCsnAccount(q("201912345KPTE0")));
    EXPECT_FALSE(cpf::HasCsnAccount(q("1234567890")));
}

} // namespace
} // namespace velto::test
