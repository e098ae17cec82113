#pragma once
// What the GL ID and the export layout ID (GLPARA "ID" of the GL ID) change
// in the journal export: the file names the export form proposes, the
// controls it shows and the first line row of the standard journal. Decided
// here once, when the export form opens; the writers read these flags. A
// code not named here gets the standard journal's defaults.

#include <QList>
#include <QPair>
#include <QString>

namespace velto::journal {

struct ExportVariants {
    // How the file boxes are filled after the GL ID's FILENAME / FILEJN rows
    // (the first rule that applies).
    enum class NameRule {
        None,
        TwoNamedFiles,      // FILENAME1 and FILENAME2 rows, as stored
        PeriodEndFiles,     // FILE1 and FILE2 rows, "YYYYMMDD" -> the period end
        FileByReportType,   // the row "FILE" + the report-type value
        Folder,             // a folder box instead of the first file box
        YearMonthFile,      // FILE1 (report type "1") or FILE2 ("2"), "YYMM" -> the period end
        CsvFile,            // "C:\GLREPORT.CSV"
        HeadcountFile,      // "C:\HEADCOUNT.TXT"
    };
    NameRule nameRule = NameRule::None;
    // The second "Filename" row is shown.
    bool secondFile = false;
    // The "Pay Date" picker is shown and set to today.
    bool payDate = false;
    // The group list ("GROUP-A", "GROUP-B") is shown.
    bool groupList = false;
    // The dialog's category value becomes its CATEGORY tag before the names
    // are filled.
    bool categoryTag = false;
    // The standard journal writes its first line on row 1 (else row 2).
    bool standardJournalFromRowOne = false;

    // Cell templates: which cells of a journal line are emptied again
    // after they were written.
    enum class ClearedCells {
        None,
        SecondRowFromD23,   // on row 2, the cells of template rows D23 and later
        LaterRowsUpToD16,   // from row 2 on, the cells of template rows up to D16
        DebitLinesUpToD26,  // on debit lines, the cells of template rows up to D26
    };
    ClearedCells clearedCells = ClearedCells::None;
    // Cell templates: the lines are the user's with one CHAR1, the report
    // type's value or the group list's.
    enum class LineGroup { None, ReportType, GroupList };
    LineGroup lineGroup = LineGroup::None;
    // Cell templates, DR_CR: "S"/"H" by side; "50"/"40" by side.
    bool sideAsShH = false;
    bool sideAsPostingKey = false;
    // Cell templates, ACTCS: the account, cost centre and CHAR1.
    bool accountCostCentreChar1 = false;

    // The template journal: where its workbook comes from, the heads and
    // header sections it writes, where its lines go and in which order.
    enum class TemplateSource {
        NewSheet,           // one sheet "Journal"
        ProgramFolder,      // the layout's template row names a file under the program's RPT folder
        NamedFile,          // the layout's template row names a file by its full path
    };
    enum class ListingHeads { None, TitleB1DescB2, TitleC1DescC3 };
    enum class TemplateHeader {
        Switched,           // A, B, C, H by TITLE, TITLE2, TITLE3, EXCELHD; else H at its own addresses
        None,
        Fixed,              // the sections of templateSections
    };
    enum class TemplateLineOrder {
        SideAccount,        // DEBIT_CREDIT, GLCODE
        Char1SideLine,      // CHAR1, DEBIT_CREDIT, GLLINE (first report type) or GLDESC
        SideCostCentreLine, // DEBIT_CREDIT, COST_CENTRE, GLLINE
        PostingKey,         // POSTINGKEY, DEBIT_CREDIT, GLCODE
        LinePostingKey,     // LINE, POSTINGKEY, DEBIT_CREDIT, GLCODE
        GroupSideAccount,   // one CHAR1 (:CHAR1), DEBIT_CREDIT, GLCODE
    };
    struct TemplateArrangement {
        TemplateSource source = TemplateSource::NewSheet;
        ListingHeads heads = ListingHeads::None;
        TemplateHeader header = TemplateHeader::Switched;
        QList<QPair<QString, int>> sections;   // section letter, row
        int firstRow = 1;                       // unless POS says otherwise
        int lineSheet = 1;
        int fixedLineRow = 0;                   // not 0: the lines start here, whatever POS says
        bool headerAfterQuery = false;          // H on row 1, lines on row 2, errors shown and saved
        TemplateLineOrder order = TemplateLineOrder::SideAccount;
    };
    TemplateArrangement templateJournal;
    // The layout sheet: three sheets of three layout codes in one file.
    bool threeLayoutSheets = false;
    // The two-file journal: a file of header rows and a file of lines, both
    // new sheets, or a program template for the header and the template
    // journal for the lines.
    enum class TwoFileJournal { None, HeadAndLineSheets, TemplateHeadAndLines };
    TwoFileJournal twoFileJournal = TwoFileJournal::None;
    // The automation journal: its first line row, the order of its lines,
    // the footer with the SUMIF control totals, a workbook of its own.
    enum class AutomationOrder { ByAccount, ByLineSideAccount, BySideAccount };
    struct AutomationJournal {
        int firstRow = 12;
        AutomationOrder order = AutomationOrder::ByAccount;
        bool footerAndTotals = false;
        bool ownWorkbook = false;
    };
    AutomationJournal automationJournal;
    // The export form's button sends the journal to the external staging
    // table (other GL IDs only connect).
    bool externalJournalInsert = false;
    // The OUTGL_D code of the layout's cell templates (the order sheet's
    // rows are kept under a code of their own).
    QString cellTemplateCode;
    // The OUTGL_D code of the employees' workbook written beside the
    // template journal workbook.
    QString employeeWorkbookTemplate;

    static TemplateArrangement templateArrangementOf(const QString& layoutId)
    {
        auto layout = [&](const char* c) { return layoutId == QLatin1String(c); };
        auto at = [](const char* section, int row) { return QPair<QString, int>(QLatin1String(section), row); };
        TemplateArrangement a;
        using H = TemplateHeader;
        if (layout("PALUDERO") || layout("MEV") || layout("MEV_TORVO")) {
            a.source = TemplateSource::ProgramFolder;
            a.header = H::None;
            a.heads = layout("MEV_TORVO") ? ListingHeads::TitleB1DescB2
                      : layout("MEV")     ? ListingHeads::TitleC1DescC3
                                          : ListingHeads::None;
            if (layout("PALUDERO"))
                a.fixedLineRow = 3;
        } else if (layout("TARMOVEX") || layout("KOLP")) {
            a.source = TemplateSource::NamedFile;
            a.header = H::Fixed;
            a.sections = {at("H", 2)};
            a.lineSheet = 2;
            a.fixedLineRow = 2;
        } else if (layout("DURIMP")) {
            a.header = H::Fixed;
            a.sections = {at("A", 1), at("B", 2), at("H", 3)};
        } else if (layout("XW")) {
            a.header = H::Fixed;
            a.sections = {at("A", 2), at("B", 3), at("H", 4)};
        } else if (layout("PEXRO")) {
            a.header = H::Fixed;
            a.sections = {at("H", 1)};
        } else if (layout("JIRKA")) {
            a.header = H::Fixed;
            a.sections = {at("H", 1)};
            a.firstRow = 2;
        } else if (layout("LORMEP")) {
            a.header = H::None;
            a.headerAfterQuery = true;
        }
        if (layout("QZW") || layout("GEL"))
            a.order = TemplateLineOrder::Char1SideLine;
        else if (layout("KOLP"))
            a.order = TemplateLineOrder::SideCostCentreLine;
        else if (layout("ZARVO"))
            a.order = TemplateLineOrder::PostingKey;
        else if (layout("ZARVO2"))
            a.order = TemplateLineOrder::LinePostingKey;
        else if (layout("U5R") || layout("LORMEP"))
            a.order = TemplateLineOrder::GroupSideAccount;
        return a;
    }

    static ExportVariants of(const QString& glId, const QString& layoutId)
    {
        auto layout = [&](const char* c) { return layoutId == QLatin1String(c); };
        auto trimmed = [&](const char* c) { return layoutId.trimmed() == QLatin1String(c); };
        ExportVariants v;
        if (layout("PALUDERO"))
            v.nameRule = NameRule::TwoNamedFiles;
        else if (layout("ZN"))
            v.nameRule = NameRule::PeriodEndFiles;
        else if (layout("GEL") || layout("QZW") || layout("JEX"))
            v.nameRule = NameRule::FileByReportType;
        else if (trimmed("PLOMIR"))
            v.nameRule = NameRule::Folder;
        else if (layout("LORMEP"))
            v.nameRule = NameRule::YearMonthFile;
        else if (trimmed("JIV") || trimmed("TWEMBO") || trimmed("HOQ"))
            v.nameRule = NameRule::CsvFile;
        else if (layout("DAROST"))
            v.nameRule = NameRule::HeadcountFile;
        v.payDate = trimmed("BORVINTA");
        v.secondFile = layout("PALUDERO") || layout("ZN") || v.payDate;
        v.groupList = glId == QLatin1String("U5R");
        v.categoryTag = glId == QLatin1String("MULVEN");
        v.standardJournalFromRowOne = layout("WABLE") || layout("GOLVER");
        if (layout("SIMBELOT"))
            v.clearedCells = ClearedCells::SecondRowFromD23;
        else if (layout("ZARVO"))
            v.clearedCells = ClearedCells::LaterRowsUpToD16;
        else if (layout("ZARVO2"))
            v.clearedCells = ClearedCells::DebitLinesUpToD26;
        if (layout("LORMEP"))
            v.lineGroup = LineGroup::ReportType;
        else if (layout("U5R"))
            v.lineGroup = LineGroup::GroupList;
        v.sideAsShH = layout("PLOV");
        v.sideAsPostingKey = layout("GRTK") || layout("HALMIREN");
        v.accountCostCentreChar1 = glId == QLatin1String("KOLP");
        v.templateJournal = templateArrangementOf(layoutId);
        v.threeLayoutSheets = layout("FELDOR");
        v.externalJournalInsert = glId == QLatin1String("KOSHREL");
        v.cellTemplateCode = layout("MOXU2") ? QStringLiteral("MOXU3") : layoutId;
        if (trimmed("BORVINTA"))
            v.employeeWorkbookTemplate = QStringLiteral("BORVINT2");
        if (layout("ZUNT"))
            v.automationJournal = {15, AutomationOrder::ByLineSideAccount, true, true};
        else if (layout("FANSIDE"))
            v.automationJournal = {2, AutomationOrder::BySideAccount, false, true};
        if (layout("ZN"))
            v.twoFileJournal = TwoFileJournal::HeadAndLineSheets;
        else if (layout("PALUDERO"))
            v.twoFileJournal = TwoFileJournal::TemplateHeadAndLines;
        return v;
    }
};

} // namespace velto::journal
