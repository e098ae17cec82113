#pragma once
// What the GL ID and the export layout ID (GLPARA "ID" of the GL ID) change
// in the journal export: the file names the export form proposes, the
// controls it shows and the first line row of the standard journal. Decided
// here once, when the export form opens; the writers read these flags. A
// code not named here gets the standard journal's defaults.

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
        v.payDate = trimmed("BORVINTA");
        v.secondFile = layout("PALUDERO") || layout("ZN") || v.payDate;
        v.groupList = glId == QLatin1String("U5R");
        v.categoryTag = glId == QLatin1String("MULVEN");
        v.standardJournalFromRowOne = layout("WABLE") || layout("GOLVER");
        return v;
    }
};

} // namespace velto::journal
