/*
 * Lays out the printed return from figures already collected, without touching the database.
 * SurveyReturnSections picks the format; formatOne or formatTwo then fills a TableSection for each
 * group of questions, row by row, and build() turns it into a report, so the order of the returned
 * list is the printing order. Cells are looked up by section, class and column, and an absent row
 * counts as 0, so a mistyped section code shows as zeros and not as an error. Annex A and the two
 * listings have layouts of their own, where rows are matched to fields by position.
 */
#include "module/reminders/labour_survey_return.h"

#include <QLocale>

namespace velto::module {

namespace {

// Reads the literal as Latin-1, so a UTF-8 literal with characters beyond ASCII would come out
// garbled.
QString L(const char* s) { return QString::fromLatin1(s); }

QString count(Money m) { return m.toString(0); }
QString days(Money m) { return m.toString(2); }
// 31 March 2024 gives "31.03.24"; an invalid date gives an empty text.
QString dateText(QDate d) { return d.toString(L("dd.MM.yy")); }
// English is asked for explicitly, so the month names do not follow the language settings of the
// machine.
QString monthText(QDate d) { return QLocale(QLocale::English).toString(d, L("MMMM yyyy")); }
QString monthCaps(QDate d) { return QLocale(QLocale::English).monthName(d.month()).toUpper(); }

// The order is that of the values in TableSection::row(): the caption, then six cells. build()
// binds its columns to these names, so all three have to change together.
const QStringList kFields{L("CAPTION"), L("V1"), L("V2"), L("V3"), L("V4"), L("V5"), L("V6")};
// Width of one figure cell in millimetres. Six of them take 108, and the caption gets the rest of
// the line.
constexpr double kCell = 18;

// The margins are in millimetres; top also serves for the bottom, and side for both left and
// right.
report::PageSetup pageOf(report::Paper paper, report::Orientation o, double top, double side)
{
    report::PageSetup p;
    p.paper = paper;
    p.orientation = o;
    p.marginTop = p.marginBottom = top;
    p.marginLeft = p.marginRight = side;
    return p;
}

// One table section of the return: heading lines in its title, one detail
// row per printed line (caption and up to six cells).
class TableSection {
public:
    TableSection(const QString& name, report::PageSetup page, const QString& mark) : page_(page), mark_(mark)
    {
        name_ = name;
    }
    void heading(const QString& text, bool bold = true) { headings_.append({text, bold}); }
    void row(const QString& caption, const QStringList& cells = {})
    {
        QList<db::Value> v{caption};
        // Missing cells become empty texts and cells past the sixth are dropped, so a row always
        // has the seven values that kFields names.
        for (int i = 0; i < 6; ++i)
            v.append(cells.value(i));
        rows_.append(v);
    }

    // Leaves the section unchanged. Headings and rows may be added in any order before the call,
    // since headings go to the title and rows to the detail; what is added afterwards does not
    // reach a report already built.
    report::PreparedReport build() const
    {
        report::Report r;
        r.name = name_;
        r.caption = name_;
        r.page = page_;
        const double width = page_.sizeMm().width() - page_.marginLeft - page_.marginRight;
        // An empty mark means a complete return and takes no room. Otherwise the mark goes into
        // the page header and not the title, so that pages after the first carry it too.
        if (!mark_.isEmpty()) {
            r.pageHeader.height = 7;
            auto& m = r.pageHeader.text(mark_, {0, 0, width, 6}, report::Align::Centre);
            m.font.bold = true;
            m.name = L("incomplete");
        }
        // Headings stand 6 mm apart: three of them bring y to 18 and make the title 20 high.
        double y = 0;
        for (const auto& [text, bold] : headings_) {
            auto& e = r.title.add(report::ElementKind::Memo, {0, y, width, 5});
            e.text = text;
            e.font.bold = bold;
            e.name = L("heading");
            y += 6;
        }
        r.title.height = y + 2;
        // On upright A4 with side margins of 2.54 the width is 210 - 5.08 = 204.92, which leaves
        // 96.92 for the caption; with margins of 6.35 it is 197.3 and 89.3.
        const double captionWidth = width - 6 * kCell;
        auto& c = r.detail.add(report::ElementKind::Memo, {0, 0, captionWidth, 4.5});
        c.field = L("CAPTION");
        c.stretch = true;
        c.name = L("caption");
        // Cell i starts i - 1 cell widths after the caption and shows field "V" plus i, so the
        // first one lies directly against the caption.
        for (int i = 1; i <= 6; ++i) {
            auto& e = r.detail.add(report::ElementKind::Memo, {captionWidth + (i - 1) * kCell, 0, kCell, 4.5});
            e.field = QStringLiteral("V%1").arg(i);
            e.stretch = true;
            e.align = report::Align::Right;
            e.name = QStringLiteral("v%1").arg(i);
        }
        r.detail.height = 5;
        report::PreparedReport out(r, kFields);
        for (const auto& v : rows_)
            out.add(v);
        return out;
    }

private:
    QString name_;
    report::PageSetup page_;
    QString mark_;
    QList<std::pair<QString, bool>> headings_;
    QList<QList<db::Value>> rows_;
};

// Column heads for columns 1 to 5 of the figures, in that order. Tables without a total column
// take the first four with mid(0, 4).
const QStringList kOccupationHeads{L("Managers and professionals (Note 1)"),
                                   L("Associate professionals and technicians (Note 2)"),
                                   L("Clerical, sales and service workers (See Note 3)"),
                                   L("Production and transport operators, cleaners and labourers (See Note 4)"),
                                   L("Total")};

struct Line {
    const char* caption;
    const char* cls;
};
// The total is a class of its own here, read from the figures like the others and not added up
// while printing.
const Line kResidencyF1[] = {{"Singapore Citizens", "L"}, {"Permanent Residents(PRs)", "P"}, {"Foreigners", "F"},
                             {"Total", "T"}};
// The total is absent because its code differs between questions: "T" after PARTa_ and PARTb_,
// "TOT" after A_ to D_. classQuestion() takes it as a parameter.
const Line kResidencyF2[] = {{"Singapore Citizens", "SG"}, {"Permanent Residents(PRs)", "PR"}, {"Foreigners", "FR"}};

QStringList residencyCells(const SurveyFigures& f, const QString& section, const QString& cls, int columns = 5)
{
    QStringList cells;
    for (int c = 1; c <= columns; ++c)
        cells << count(f.residency(section, cls, c));
    return cells;
}

// With four columns the total in column 5 is left out, to match a table with four heads. asDays
// switches the cells from whole numbers to two decimals.
QStringList sectionCells(const SurveyFigures& f, const QString& section, int columns = 5, bool asDays = false)
{
    QStringList cells;
    for (int c = 1; c <= columns; ++c)
        cells << (asDays ? days(f.section(section, c)) : count(f.section(section, c)));
    return cells;
}

// The question gets a line of its own with empty cells, and the four classes follow below it. They
// fill five cells, so the sixth stays empty.
void residencyQuestion(TableSection& t, const SurveyFigures& f, const QString& question, const QString& section)
{
    t.row(question);
    for (const Line& l : kResidencyF1)
        t.row(L(l.caption), residencyCells(f, section, L(l.cls)));
}

// F2 carries the class in the section code: "PARTa_SG" ... "PARTa_T".
void classQuestion(TableSection& t, const SurveyFigures& f, const QString& question, const QString& prefix,
                   const QString& total)
{
    t.row(question);
    for (const Line& l : kResidencyF2)
        t.row(L(l.caption), sectionCells(f, prefix + L(l.cls)));
    // With prefix "A_" and total "TOT" this reads A_TOT, the same row that the screening question
    // of F2 tests.
    t.row(L("Total"), sectionCells(f, prefix + total));
}

// Shared by both formats. The classes are L and P even for F2, whose other questions use SG and
// PR, and foreigners have no line in this table.
void qualification(TableSection& t, const SurveyFigures& f, const SurveyReturnInput& in, const QString& heading)
{
    t.heading(heading);
    t.row(L("Total number of paid employees as at ") + dateText(in.dates.asAt),
          {L("Below Secondary"), L("Secondary"), L("Post-Secondary (Non-Tertiary)"),
           L("Diploma & Professional Qualification"), L("Degree and Above"), L("Total")});
    for (const Line& l : {Line{"Singapore Citizens", "L"}, Line{"Permanent Residents(PRs)", "P"}}) {
        QStringList cells;
        // In section PARTE the five columns are levels of education, column 5 being "Degree and
        // Above" and not a total. The total is therefore added up here: 2, 5, 0, 3 and 1 put 11 in
        // the sixth cell.
        Money total;
        for (int c = 1; c <= 5; ++c) {
            const Money m = f.residency(L("PARTE"), L(l.cls), c);
            total += m;
            cells << count(m);
        }
        cells << count(total);
        t.row(L(l.caption), cells);
    }
    t.row(L("Note: The total number of paid employees should match the number of Singapore Citizens and PRs in "
            "Part I (a)."));
}

QList<report::PreparedReport> formatOne(const SurveyFigures& f, const SurveyReturnInput& in, const QString& mark)
{
    const report::PageSetup a4 = pageOf(report::Paper::A4, report::Orientation::Portrait, 3.81, 2.54);
    const SurveyDates& d = in.dates;
    QList<report::PreparedReport> out;

    TableSection p1(in.title, a4, mark);
    p1.heading(L("Confidential"));
    p1.heading(in.title);
    p1.heading(L("Please provide the information pertaining to paid employees in your establishment in the tables "
                 "below:"), false);
    p1.heading(L("PART 1: LABOUR TURNOVER AND JOB VACANCIES"));
    p1.heading(in.companyName);
    p1.row(L("Professionals, managers, executives and technicians"), kOccupationHeads);
    residencyQuestion(p1, f, L("(a) Total number of paid employees as at ") + dateText(d.asAt) + L(" (see Note 4)"),
                      L("PART1_a"));
    residencyQuestion(p1, f, L("(b) Number of new employees who joined your establishment during the period (") +
                                 dateText(d.periodStart) + L(" to ") + dateText(d.periodEnd) + L(")"),
                      L("PART1_b"));
    residencyQuestion(p1, f, L("(c) Total number of employees who left your establishment during the period"),
                      L("PART1_c"));
    const char* reasons[] = {"(i) Resignations",
                             "(ii) Expiry of contracts (written/Verbal)",
                             "(iii) Retirements",
                             "(iv) Retrenchment of Permanent Employee",
                             "(v) Early Release of contract (writen/verbal) workers due to redundancy",
                             "(vi) Dismissals",
                             "(vii) Transfer to subsidiaries/associate establishment",
                             "(viii) Others"};
    // Reason i is read from section PART1_c followed by i + 1, so the captions must stay in the
    // order of the codes: index 3, retrenchment, reads PART1_c4.
    for (int i = 0; i < 8; ++i)
        residencyQuestion(p1, f, L(reasons[i]), QStringLiteral("PART1_c%1").arg(i + 1));
    p1.row(L("(d) Total number of paid employees as at ") + dateText(d.periodEnd) + L(" [(a)+(b)-(c)]"));
    for (const Line& l : kResidencyF1) {
        QStringList cells;
        // Worked out from questions (a), (b) and (c): 120 at the start, 8 joined and 5 left give
        // 123. The total line uses the three "T" rows in the same way and does not add up the
        // lines above it.
        for (int c = 1; c <= 5; ++c)
            cells << count(f.residency(L("PART1_a"), L(l.cls), c) + f.residency(L("PART1_b"), L(l.cls), c) -
                           f.residency(L("PART1_c"), L(l.cls), c));
        p1.row(L(l.caption), cells);
    }
    p1.row(L("(e) Number of job vacancies as at ") + dateText(d.periodEnd) + L(" (see note 7)"));
    p1.row(L("(f) Number of employees laid-off temporarily at any time during the period (see note 8)"));
    p1.row(L("Total"), residencyCells(f, L("PART1_f"), L("T")));
    p1.row(L("(g) Number of employees placed on short work-week at any time during the period (see note 9)"));
    p1.row(L("Total"), residencyCells(f, L("PART1_g"), L("T")));

    // Part II begins with a plain row because heading() would place its text in the title, above
    // all of Part I.
    p1.row(L("PART II: HOURS WORKED"), {L("(See Note 10)")});
    p1.row(QString(), {L("Full-Time Employees"), L("Part-time Employees")});
    // Full-time is column 1 plus column 2, and part-time is column 3. With 40, 2 and 5 in the row,
    // the two cells show 42 and 5.
    auto hours = [&](const char* section) {
        return QStringList{count(f.section(L(section), 1) + f.section(L(section), 2)), count(f.section(L(section), 3))};
    };
    p1.row(L("(a) Total number of paid employees as at ") + dateText(d.periodEnd) +
               L(" [The total here should tally with Part I Question (d)]"),
           hours("PART2_a"));
    // The unit is added as a third cell and so stands beside the part-time figure; the two
    // questions that count employees go without it.
    QStringList b = hours("PART2_b");
    b << L("hours");
    p1.row(L("(b) Total weekly standard hours of work for a normal week in ") + monthText(d.periodEnd) +
               L(" (See Note 11)"),
           b);
    p1.row(L("(c) Total number of paid employees who were paid for overtime worked in  the ") + monthText(d.periodEnd),
           hours("PART2_c"));
    QStringList ot = hours("PART2_d");
    ot << L("hours");
    p1.row(L("(d) Total (paid) overtime hours worked in the month of ") + monthText(d.periodEnd), ot);
    out.append(p1.build());

    TableSection p2(in.title + L(" - qualification"), a4, mark);
    qualification(p2, f, in, L("PART II : HIGHEST QUALIFICATION ATTAINED"));
    p2.row(L("PART IV : CONDITION OF EMPLOYMENT"));
    p2.row(L("1. Work-week Pattern: number of paid full-time employees under the following work-week pattern"),
           kOccupationHeads.mid(0, 4));
    const char* patterns[] = {
        "(a) Less than 5 days",
        "(b) 5 days",
        "(c) 5 1/2 days with regular Saturday off (e.g. alternate, once in three weeks, once a month, etc)",
        "(d) 5 1/2 days",
        "(e) 6 days with regular Saturday off (e.g. alternate, once in three weeks, once a month, etc.)",
        "(f) 6 Days",
        "(g) Other (Please specifiy:________________________________)"};
    // Reads the four occupation columns only, since the heads of both tables that use it are cut
    // to four.
    auto categoryCells = [&](const char* section, const QString& code) {
        QStringList cells;
        for (int c = 1; c <= 4; ++c)
            cells << count(f.category(L(section), code, c));
        return cells;
    };
    // The codes start at 1: pattern (a) is "1" and pattern (g) is "7", the same values the code
    // tables offer for pay groups.
    for (int i = 0; i < 7; ++i)
        p2.row(L(patterns[i]), categoryCells("PART4_1", QString::number(i + 1)));
    p2.row(L("2 Annual Leave Entitlement: number of paid full-time employees under the following annual leave scheme"),
           kOccupationHeads.mid(0, 4));
    // The entitlement categories begin at "2", so this line has no stored row behind it and prints
    // fixed zeros.
    p2.row(L("(a)  No fixed number of days"), {L("0"), L("0"), L("0"), L("0")});
    const char* schemes[] = {"(b) 0 - 6 days", "(c)7 - 14 days", "(d) 15 - 21 days ", "(e) Over 21 days"};
    // Index 0 stands for category "2". An entitlement of 14 days falls in category "3", which is
    // index 1 and prints on the line for 7 - 14 days.
    for (int i = 0; i < 4; ++i)
        p2.row(L(schemes[i]), categoryCells("PART4_2", QString::number(i + 2)));
    out.append(p2.build());

    TableSection p3(in.title + L(" - sick leave"), a4, mark);
    p3.heading(L("4) Sick leave"));
    p3.row(L("(a) Number of paid employees who took each of the following type of sick leave"),
           kOccupationHeads.mid(0, 4));
    // Sections ending in 1 hold the number of employees and those ending in 2 the days they took.
    // Only the days are printed with decimals, so that parts of a day show.
    p3.row(L("(i) Outpatient consultation / treatment sick leave"), sectionCells(f, L("PART4_a1"), 4));
    p3.row(L("(ii) Hospitalisation leave ( Excludes maternity leave)"), sectionCells(f, L("PART4_b1"), 4));
    p3.row(L("(b) Number of days taken by employees [in 4(a)] for each of the following types of sick leave"));
    p3.row(L("(i) Outpatient consultation / treatment sick leave"), sectionCells(f, L("PART4_a2"), 4, true));
    p3.row(L("(ii) Hospitalisation leave ( Excludes maternity leave)"), sectionCells(f, L("PART4_b2"), 4, true));
    out.append(p3.build());

    // This part takes its numbers from the counters of the run and not from the work rows, so the
    // caller must pass counters and figures that belong to the same run.
    TableSection p4(in.title + L(" - older workers"), a4, mark);
    p4.heading(L("PART VI : EMPLOYMENT OF OLDER WORKERS"));
    p4.heading(L("Local Employees (i.e. Singapore Citizens or Permanent Residents)"), false);
    p4.row(QString(), {L("Senior Management"), L("Junior Management"), L("Rank-and-File Employees")});
    const char* bands[] = {"a) below 40 years old",     "b) 40 to less than 50 years old", "c) 50 to less than 55",
                           "d) 55 to less than 62",     "e) 62 to less than 65",           "f) 65 to less than 67",
                           "g) 67 to less than 71",     "h) 71 and above"};
    // The counters hold no totals, so these are summed over the eight bands while the lines are
    // printed.
    int totals[3] = {0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The index is the age band: someone aged 55 is in band 3, line d). The three values keep
        // the order of the heads: senior, junior, rank-and-file.
        const int v[3] = {in.older.senior[size_t(i)], in.older.junior[size_t(i)], in.older.rankAndFile[size_t(i)]};
        for (int k = 0; k < 3; ++k)
            totals[k] += v[k];
        p4.row(L(bands[i]), {QString::number(v[0]), QString::number(v[1]), QString::number(v[2])});
    }
    p4.row(L("Total Employees"), {QString::number(totals[0]), QString::number(totals[1]), QString::number(totals[2])});
    out.append(p4.build());
    return out;
}

// The titles and column heads stand in the page header and the occupation codes in the page
// footer, so a page of a long list can be read without the first one.
report::PreparedReport annexA(const SurveyReturnInput& in, const QString& mark)
{
    report::Report r;
    r.name = L("Annex A");
    r.caption = r.name;
    r.page = pageOf(report::Paper::A4, report::Orientation::Landscape, 6.35, 6.35);
    // Must take off the same side margin that pageOf() was given in the line above.
    const double width = r.page.sizeMm().width() - 2 * 6.35;
    double y = 0;
    // The mark moves everything after it down by 7 mm: the page header ends up 33 high with it and
    // 26 without.
    if (!mark.isEmpty()) {
        auto& m = r.pageHeader.text(mark, {0, y, width, 6}, report::Align::Centre);
        m.font.bold = true;
        m.name = L("incomplete");
        y += 7;
    }
    r.pageHeader.text(L("Confidential"), {0, y, width, 5}).font.bold = true;
    y += 6;
    // The year comes from the end of the period alone; April to June 2024 reads "APRIL - JUNE
    // 2024".
    auto& head = r.pageHeader.text(L("Annex A:LIST OF LOCAL RETRENCHED PERMANENT AND TERM CONTRACT EMPLOYEES,") +
                                       monthCaps(in.dates.periodStart) + L(" - ") + monthCaps(in.dates.periodEnd) +
                                       QLatin1Char(' ') + QString::number(in.dates.periodEnd.year()),
                                   {0, y, width, 5});
    head.font.bold = true;
    head.name = L("annexTitle");
    y += 7;
    struct Col {
        const char* head;
        const char* field;
        double w;
    };
    // The widths add up to 264 mm, and landscape A4 leaves 297 - 12.7 = 284.3 between the margins,
    // so about 20 mm remain for a wider or further column.
    const Col cols[] = {{"SN", "SN", 8},
                        {"Unique Entity Number* (UEN)", "UEN", 25},
                        {"Date of Retrenchment (mmm/yyyy)", "RETRENCHED", 22},
                        {"Full Name of Singapore Citizen/PR Employee", "EMP_NAME", 50},
                        {"Citizenship", "CITIZENSHIP", 18},
                        {"NRIC No.", "NEW_IC", 22},
                        {"Type of Employee", "TYPE", 22},
                        {"Gender", "GENDER", 14},
                        {"Occupational Group** (See codes indicated below)", "OCU_GROUP", 28},
                        {"Highest Education Attained (See Annex C)", "EDUCATION", 26},
                        {"Tel No.", "TEL", 29}};
    // Filled in the order of cols. The rows added at the end carry values without names, so a new
    // column needs its value at the same place in out.add().
    QStringList fields;
    double x = 0;
    for (const Col& c : cols) {
        auto& h = r.pageHeader.add(report::ElementKind::Memo, {x, y, c.w, 12});
        h.text = L(c.head);
        h.font.bold = true;
        auto& e = r.detail.field(L(c.field), {x, 0, c.w, 5});
        e.name = L(c.field);
        fields << L(c.field);
        x += c.w;
    }
    r.pageHeader.height = y + 13;
    r.detail.height = 5;
    const char* notes[] = {"Note: *  Please provide the Employer's UEN relevant to each of the redundant workers.",
                           "1 = Managers and professionals", "2 = Associate professionals and techniques",
                           "3 = Clerical, sales and service workers",
                           "4 = Production & transport operators, tradesmen, cleaners and labourers"};
    // The footer height follows from the loop: five notes of 5 mm make 25, and a further note
    // enlarges it without other changes.
    double fy = 0;
    for (const char* n : notes) {
        r.pageFooter.text(L(n), {0, fy, width, 4.5});
        fy += 5;
    }
    r.pageFooter.height = fy;
    report::PreparedReport out(r, fields);
    int sn = 0;
    const QLocale english(QLocale::English);
    // Numbers start at 1 and follow the order of the list. The registration number is that of the
    // company and repeats in each row; a date in June 2024 prints as "Jun/2024".
    for (const AnnexAEmployee& a : in.annexA)
        out.add({QString::number(++sn), in.registrationNo, english.toString(a.terminated, L("MMM/yyyy")), a.name,
                 a.citizenship, a.nric, a.type, a.gender, a.occupationGroup, a.education, a.telephone});
    return out;
}

QList<report::PreparedReport> formatTwo(const SurveyFigures& f, const SurveyReturnInput& in, const QString& mark)
{
    const report::PageSetup a4 = pageOf(report::Paper::A4, report::Orientation::Portrait, 6.35, 6.35);
    const report::PageSetup letter = pageOf(report::Paper::Letter, report::Orientation::Portrait, 6.35, 6.35);
    const SurveyDates& d = in.dates;
    QList<report::PreparedReport> out;
    QStringList heads = kOccupationHeads;

    TableSection p1(in.title, a4, mark);
    p1.heading(L("Confidential"));
    p1.heading(in.title);
    p1.heading(L("PART I: ESTABLISHMENT SIZE AND JOB VACANCY"));
    p1.heading(in.companyName);
    p1.row(L("Professionals, managers, executives and tehnicians"), heads);
    // Both size questions have the same layout and differ in date and prefix: the opening date
    // goes with PARTa_, the as-at date with PARTb_.
    classQuestion(p1, f, L("a) Total number of paid employee as at ") + dateText(d.opening) + L(" (Note 5)"),
                  L("PARTa_"), L("T"));
    p1.row(L("Employees should be reflected based on their latest: - nationality status - occupational grouping  "
             "(e.g. employees are promoted) "));
    classQuestion(p1, f, L("b) Total number of paid employee as at ") + dateText(d.asAt), L("PARTb_"), L("T"));
    p1.row(L("c) Number of job vacancies as at") + QLatin1Char(' ') + dateText(d.asAt) + L(" (Note 6)"));
    out.append(p1.build());

    TableSection p2(in.title + L(" - screening"), letter, mark);
    p2.heading(L("PART II: SCREENING QUESTION"));
    p2.row(L("During ") + dateText(d.periodStart) + L("to") + dateText(d.periodEnd) +
               L(",did your establishment conduct any of the following exercise(s)?"),
           {L("Yes"), L("No")});
    const struct {
        const char* caption;
        const char* explain;
        const char* total;
    } screens[] = {
        {"i) Retrenchments", "(laying off of permanent employees due to redundancy)", "A_TOT"},
        {"ii) Early release of contract (written/verbal) ",
         "(term contracts terminated prematurely because of redundancy)", "B_TOT"},
        {"iii) Laid-off employees temporarily", "(services suspended temporarily due to lack of work)", "C_TOT"},
        {"iv) Placed employees on short work-week",
         "(working days or hours temporarily reduced due to lack of work)", "D_TOT"}};
    for (const auto& s : screens) {
        // Compares the printed text and not the amount, so the answer agrees with Part III, which
        // shows column 5 of the same row through count(): Yes exactly when that figure is not "0".
        const bool yes = count(f.section(L(s.total), 5)) != QLatin1String("0");
        p2.row(L(s.caption) + QLatin1Char(' ') + L(s.explain), {yes ? L("X") : QString(), yes ? QString() : L("X")});
    }
    p2.row(L("Note: This section excludes employees who resigned (including those who left without notice), "
             "retired, were dismissed or whose contracts expired."));
    p2.row(L("If any answer is Yes, please go to Part III; otherwise please go to Part V (Establishment Profile)."));
    out.append(p2.build());

    TableSection p3(in.title + L(" - redundancy"), a4, mark);
    p3.heading(L("Confidential"));
    p3.heading(L("PART III: REDUNDANCY*,TEMPORARY LAY-OFF & SHORT WORK-WEEK"));
    p3.row(L("Professionals, managers, executives and technicians"), heads);
    const QString period = dateText(d.periodStart) + L(" to ") + dateText(d.periodEnd);
    classQuestion(p3, f, L("(a) Number of permanent employees retrenched during ") + period, L("A_"), L("TOT"));
    classQuestion(p3, f, L("(b) Number of term contract (written/verbal) workers released early due to redundancy "
                           "during ") + period,
                  L("B_"), L("TOT"));
    classQuestion(p3, f, L("(c) Number of employee laid-off temporarily at any time during") + QLatin1Char(' ') + period +
                             L(" (Note 7) "),
                  L("C_"), L("TOT"));
    classQuestion(p3, f, L("(d) Number of employee placed on short work-week at any time during") + QLatin1Char(' ') +
                             period + L(" (Note 8) "),
                  L("D_"), L("TOT"));
    out.append(p3.build());

    // The annex comes between Part III and Part IV and is left out when there is nobody to list.
    // The list thus has four or five reports, and the position of Part IV is not fixed.
    if (!in.annexA.isEmpty())
        out.append(annexA(in, mark));

    TableSection p4(in.title + L(" - qualification"), letter, mark);
    qualification(p4, f, in, L("PART IV: HIGHEST QUALIFICATION ATTAINED"));
    out.append(p4.build());
    return out;
}

// Builds the layout and returns it without rows; the caller adds them, with the values in the
// order of fields. Each column needs a field at the same index, so fields must not be shorter than
// cols.
report::PreparedReport listing(const QString& title, report::Paper paper, const QList<std::pair<QString, double>>& cols,
                               QStringList fields)
{
    report::Report r;
    r.name = title;
    r.caption = title;
    r.page = pageOf(paper, report::Orientation::Landscape, 10, 10);
    const double width = r.page.sizeMm().width() - 20;
    r.pageHeader.text(title, {0, 0, width, 7}, report::Align::Centre).font.bold = true;
    r.pageHeader.add(report::ElementKind::PrintDate, {0, 9, 25, 5}).name = L("printDate");
    r.pageHeader.add(report::ElementKind::PrintTime, {26, 9, 20, 5}).name = L("printTime");
    auto& page = r.pageHeader.add(report::ElementKind::PageOfPages, {width - 40, 9, 40, 5});
    // The placeholders stay in the text as they are, since no page numbers are known while the
    // layout is built.
    page.text = L("Page %1 of %2");
    page.align = report::Align::Right;
    page.name = L("page");
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        r.pageHeader.text(cols[i].first, {x, 16, cols[i].second, 5}).font.bold = true;
        r.detail.field(fields[i], {x, 0, cols[i].second, 5}).name = fields[i];
        x += cols[i].second;
    }
    r.pageHeader.add(report::ElementKind::Line, {0, 22, width, 0});
    r.pageHeader.height = 23;
    r.detail.height = 5;
    return report::PreparedReport(r, fields);
}

} // namespace

// The processed count comes first: 37 and 120 give "run stopped after 37 of 120 employees".
QString SurveyIncompleteMark(int processed, int selected)
{
    return QStringLiteral("INCOMPLETE RETURN - run stopped after %1 of %2 employees").arg(processed).arg(selected);
}

QList<report::PreparedReport> SurveyReturnSections(const SurveyFigures& figures, const SurveyReturnInput& input)
{
    // An empty text stands for a complete return; the layouts test for it before they set aside
    // room for the mark.
    const QString mark = input.complete ? QString() : SurveyIncompleteMark(input.processed, input.selected);
    // Anything other than "F2" is laid out as F1, an empty or unknown format included.
    return input.format == QLatin1String("F2") ? formatTwo(figures, input, mark) : formatOne(figures, input, mark);
}

report::PreparedReport SurveyErrorListing(const QStringList& texts)
{
    // The single column of 270 mm fits the 277 that landscape A4 leaves between margins of 10.
    // Without texts the listing has its header but no rows.
    report::PreparedReport out = listing(L("Error listing"), report::Paper::A4, {{L("Description"), 270}}, {L("MSG")});
    for (const QString& t : texts)
        out.add({t});
    return out;
}

report::PreparedReport SurveyCheckingListing(const QList<SurveyCheckRow>& rows)
{
    // Each name serves as both the column caption and the field name, and the order is the one in
    // which the values are added below.
    const QStringList heads{L("EMP_NO"),   L("LEAVE_SCHEME"),     L("CATEGORY_CODE"),   L("JOB_GRADE_CODE"),
                            L("AGE"),      L("DAY_WORK_PERWEEK"), L("FUND_LEVY"),       L("REASON_TERMINATE_CODE"),
                            L("HIRED_DATE"), L("PR_APPROVE_DATE"), L("TERMINATION_DATE"), L("OCCUPATION")};
    QList<std::pair<QString, double>> cols;
    // Twelve columns of 21 take 252 mm of the 259.4 that landscape Letter leaves between the
    // margins, so a thirteenth would not fit at this width.
    for (const QString& h : heads)
        cols.append({h, 21});
    report::PreparedReport out = listing(L("Checking Report"), report::Paper::Letter, cols, heads);
    // The count is added here and not in listing(), because the error listing shares that layout
    // and has no summary.
    out.report.summary.height = 7;
    out.report.summary.text(L("Total Employee:"), {0, 1, 30, 5}).font.bold = true;
    out.report.summary.add(report::ElementKind::Count, {30, 1, 20, 5}).name = L("total");
    out.report.summary.elements.last().scope = -1;
    for (const SurveyCheckRow& r : rows)
        out.add({r.empNo, r.leaveScheme, r.category, r.jobGrade, r.age, r.daysPerWeek, r.fundLevy, r.reason, r.hired,
                 r.prApproved, r.terminated, r.occupation});
    return out;
}

} // namespace velto::module
