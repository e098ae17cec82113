// A spreadsheet export by a template the user makes himself, on a created
// company: "Custom Setting" shows "Export File - Employee/Leave" and the
// pay history's "Export Excel format?", the template is typed into the
// library's "Export Templates" grids, and the pay history run from its
// menu item writes the workbook through it in the sort order chosen in
// the "Report Dialog".
#include "acceptance_library.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include "reports/export/forms/TFormExportDialog.h"
#include "reports/forms/TQRprnForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

class ExportTemplateTest : public WithCustomSettings<PayrollAcceptanceTest> {
protected:
    QString all() { return prompt().texts().join(QLatin1String(" | ")); }

    // A new row of a template grid, its cells typed by their headings.
    static void addTemplateRow(QDialog& form, const char* grid, const char* addButton,
                               const QList<std::pair<const char*, QString>>& cells)
    {
        auto* g = widget<QTableWidget>(form, QLatin1String(grid));
        ASSERT_NE(g, nullptr);
        press(widget<QPushButton>(form, QLatin1String(addButton)));
        g->setCurrentCell(g->rowCount() - 1, 0);
        for (const auto& [title, text] : cells)
            typeGridCell(g, title, text);
    }

    // One part of a written workbook, as its bytes.
    static QByteArray part(const QString& workbook, const char* name)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QLatin1String(name)});
        EXPECT_TRUE(unzip.waitForFinished());
        return unzip.readAllStandardOutput();
    }
};

TEST_P(ExportTemplateTest, PayHistoryWritesTheWorkbookOfATemplateTypedIntoItsGrids)
{
    const QString period = QStringLiteral("202612");
    createCompany(QStringLiteral("EXPO"), QStringLiteral("EXPO PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("EXPO"), period, [&](shell::TFormMain& main) {
        EXPECT_FALSE(reachable(main, QStringLiteral("EXPORT1")));
        paidCompany(main);
        keepCustomSettings(main, {{"EXPORTFILE", "T", "", "", ""}, {"", "Pay history export", "PAYROLL", "PAYHISRPT", "YES"}});
    })) << all().toStdString();

    const QString file = dataFolder() + QStringLiteral("NETT.XLSX");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("EXPO"), period, [&](shell::TFormMain& main) {
        QString why;
        ASSERT_TRUE(reachable(main, QStringLiteral("EXPORT1"), &why)) << why.toStdString();
        LibraryMessages messages;
        const auto fill = [&](QDialog& form) {
            EXPECT_EQ(Owned(form.windowTitle()), QStringLiteral("Export Templates"));
            auto* id = widget<QComboBox>(form, QStringLiteral("cboTemplate"));
            ASSERT_NE(id, nullptr);
            type(id->lineEdit(), QStringLiteral("PAYHISRPT"));
            emit id->lineEdit()->editingFinished();
            using Cells = QList<std::pair<const char*, QString>>;
            const auto parameter = [&](const Cells& cells) {
                addTemplateRow(form, "gridParameters", "btnAddParameter", cells);
            };
            parameter({{"PARAMETER", QStringLiteral("SELECT")},
                       {"PARAMETER_VALUE", typedByUser(QStringLiteral("SELECT H.EMPCODE, E.EMP_NAME, E.HIRED_DATE, H.YTD12, H.DEC"))}});
            parameter({{"PARAMETER", QStringLiteral("SELECT")},
                       {"PARAMETER_VALUE", typedByUser(QStringLiteral("FROM P_HIST1 H JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE"))}});
            parameter({{"PARAMETER", QStringLiteral("FILTERS")},
                       {"PARAMETER_VALUE", typedByUser(QStringLiteral("WHERE H.USERID = :USERID AND H.PAY_CODE = 'NETT_WAGE$'"))}});
            parameter({{"ID", QStringLiteral("PARAM")}, {"PARAMETER", QStringLiteral("USERID")},
                       {"PARAMETER_VALUE", QStringLiteral("USERID")}, {"DBTYPE", QStringLiteral("C")}});
            parameter({{"ID", QStringLiteral("HEADER")}, {"PARAMETER", QStringLiteral("A1")},
                       {"PARAMETER_VALUE", QStringLiteral("<#COMPANY>")}});
            parameter({{"ID", QStringLiteral("HEADER")}, {"PARAMETER", QStringLiteral("A2")},
                       {"PARAMETER_VALUE", QStringLiteral("Nett pay <#PERIODRANGE>")}});
            parameter({{"PARAMETER", QStringLiteral("ORDERBY")}, {"PARAMETER_VALUE", typedByUser(QStringLiteral("ORDER BY H.EMPCODE"))},
                       {"DESC", QStringLiteral("By Employee#")}});
            parameter({{"PARAMETER", QStringLiteral("ORDERBY")},
                       {"PARAMETER_VALUE", typedByUser(QStringLiteral("ORDER BY H.EMPCODE DESC"))},
                       {"DESC", QStringLiteral("Last Employee# First")}});
            parameter({{"PARAMETER", QStringLiteral("FILENAME")}, {"PARAMETER_VALUE", QStringLiteral("PAYHIS.XLSX")}});
            const auto column = [&](const Cells& cells) { addTemplateRow(form, "gridColumns", "btnAddColumn", cells); };
            column({{"COLUMN", QStringLiteral("A")}, {"DESCRIPTION", QStringLiteral("Employee#")},
                    {"FIELD_NAME", QStringLiteral("EMPCODE")}, {"TYPE", QStringLiteral("C")}});
            column({{"COLUMN", QStringLiteral("B")}, {"DESCRIPTION", QStringLiteral("Name")},
                    {"FIELD_NAME", QStringLiteral("EMP_NAME")}, {"TYPE", QStringLiteral("C")}});
            column({{"COLUMN", QStringLiteral("C")}, {"DESCRIPTION", QStringLiteral("Hired")},
                    {"FIELD_NAME", QStringLiteral("HIRED_DATE")}, {"TYPE", QStringLiteral("D")},
                    {"FORMAT", QStringLiteral("dd/MM/yyyy")}});
            column({{"COLUMN", QStringLiteral("D")}, {"DESCRIPTION", QStringLiteral("Dec")},
                    {"FIELD_NAME", QStringLiteral("YTD12")}, {"TYPE", QStringLiteral("N")}});
            column({{"COLUMN", QStringLiteral("E")}, {"DESCRIPTION", QStringLiteral("Year")},
                    {"FIELD_NAME", QStringLiteral("DEC")}, {"TYPE", QStringLiteral("N")}});
            press(widget<QPushButton>(form, QStringLiteral("btnSave")));
        };
        ModalWork templates(QStringLiteral("TFormExport"), [&](QDialog& form) {
            fill(form);
            if (form.isVisible())
                form.accept();
        });
        click(main, QStringLiteral("EXPORT1"));
        ASSERT_TRUE(templates.shown()) << all().toStdString();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Template PAYHISRPT saved.")}) << messages.all().toStdString();

        // The pay history of the month, "Export Excel format?" ticked: the
        // "Report Dialog" offers the template's file and sort orders.
        QString offeredFile;
        QStringList offeredOrders;
        whenShown<reports::TFormExportDialog>([&](reports::TFormExportDialog& dialog) {
            auto* name = widget<QLineEdit>(dialog, QStringLiteral("Edit1"));
            auto* order = widget<QComboBox>(dialog, QStringLiteral("wwDBComboBox1"));
            ASSERT_TRUE(name && order);
            offeredFile = name->text();
            for (int i = 0; i < order->count(); ++i)
                offeredOrders << order->itemText(i);
            type(name, file);
            order->setCurrentIndex(1);
            press(widget<QPushButton>(dialog, QStringLiteral("BitBtn4")));
            press(widget<QPushButton>(dialog, QStringLiteral("BitBtn1")));
        });
        bool shown = false;
        whenShown<reports::TQRprnForm>([&](reports::TQRprnForm& form) {
            shown = true;
            auto* excel = widget<QCheckBox>(form, QStringLiteral("chkExcel"));
            ASSERT_NE(excel, nullptr);
            EXPECT_TRUE(excel->isVisible());
            excel->setChecked(true);
            press(widget<QPushButton>(form, QStringLiteral("Preview")));
            form.close();
        });
        click(main, QStringLiteral("PayHistory1"));
        EXPECT_TRUE(shown) << all().toStdString();
        EXPECT_EQ(offeredFile, QStringLiteral("PAYHIS.XLSX"));
        EXPECT_EQ(offeredOrders, (QStringList{QStringLiteral("By Employee#"), QStringLiteral("Last Employee# First")}));
    })) << all().toStdString();

    // The workbook of the template: title cells A1 and A2, headings in row
    // 6, the employees from row 7 last number first (the order chosen),
    // each December's nett (the employee of 57 pays 18 % CPF: 3,280.00,
    // the others 20 %: 3,200.00), the hire dates as the column's format
    // writes them and the grand total's sums over the heading row on.
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << all().toStdString();
    EXPECT_EQ(written.read(4), QByteArray("PK\x03\x04", 4));
    const QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"A1:E10\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
        "<cols><col min=\"1\" max=\"1\" width=\"50.7109375\" customWidth=\"1\"/><col min=\"2\" max=\"2\" width=\"14.7109375\" customWidth=\"1\"/><col min=\"3\" max=\"3\" width=\"12.7109375\" customWidth=\"1\"/><col min=\"4\" max=\"4\" width=\"10.7109375\" customWidth=\"1\"/><col min=\"5\" max=\"5\" width=\"10.7109375\" customWidth=\"1\"/></cols><sheetData>"
        "<row r=\"1\" spans=\"1:5\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
        "<row r=\"2\" spans=\"1:5\"><c r=\"A2\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"6\" spans=\"1:5\"><c r=\"A6\" s=\"1\" t=\"s\"><v>2</v></c><c r=\"B6\" s=\"1\" t=\"s\"><v>3</v></c><c r=\"C6\" s=\"1\" t=\"s\"><v>4</v></c><c r=\"D6\" s=\"1\" t=\"s\"><v>5</v></c><c r=\"E6\" s=\"1\" t=\"s\"><v>6</v></c></row>"
        "<row r=\"7\" spans=\"1:5\">"
        "<c r=\"A7\" t=\"s\"><v>7</v></c>"
        "<c r=\"B7\" t=\"s\"><v>8</v></c>"
        "<c r=\"C7\" t=\"s\"><v>9</v></c>"
        "<c r=\"D7\" s=\"2\"><v>3280</v></c>"
        "<c r=\"E7\" s=\"2\"><v>3280</v></c></row>"
        "<row r=\"8\" spans=\"1:5\"><c r=\"A8\" t=\"s\"><v>10</v></c><c r=\"B8\" t=\"s\"><v>11</v></c><c r=\"C8\" t=\"s\"><v>12</v></c><c r=\"D8\" s=\"2\"><v>3200</v></c><c r=\"E8\" s=\"2\"><v>3200</v></c></row>"
        "<row r=\"9\" spans=\"1:5\"><c r=\"A9\" t=\"s\"><v>13</v></c><c r=\"B9\" t=\"s\"><v>14</v></c><c r=\"C9\" t=\"s\"><v>15</v></c><c r=\"D9\" s=\"2\"><v>3200</v></c><c r=\"E9\" s=\"2\"><v>3200</v></c></row>"
        "<row r=\"10\" spans=\"1:5\"><c r=\"A10\" s=\"3\" t=\"s\"><v>16</v></c><c r=\"B10\" s=\"3\"/><c r=\"C10\" s=\"3\"/><c r=\"D10\" s=\"4\"><f>SUM(D6:D9)</f><v>0</v></c><c r=\"E10\" s=\"4\"><f>SUM(E6:E9)</f><v>0</v></c></row></sheetData>"
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    EXPECT_EQ(part(file, "xl/worksheets/sheet1.xml"), sheet);
    const QByteArray strings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"17\" uniqueCount=\"17\">"
        "<si><t>EXPO PTE LTD</t></si>"
        "<si><t>Nett pay From Period : 202601 To Period : 202612</t></si>"
        "<si><t>Employee#</t></si>"
        "<si><t>Name</t></si>"
        "<si><t>Hired</t></si>"
        "<si><t>Dec</t></si>"
        "<si><t>Year</t></si>"
        "<si><t>E003</t></si>"
        "<si><t>CHERYL ONG</t></si>"
        "<si><t>03/09/2018</t></si>"
        "<si><t>E002</t></si>"
        "<si><t>BENJAMIN LIM</t></si>"
        "<si><t>02/05/2023</t></si>"
        "<si><t>E001</t></si>"
        "<si><t>ALICE TAN</t></si>"
        "<si><t>06/01/2020</t></si>"
        "<si><t>Grand Total</t></si></sst>";
    EXPECT_EQ(part(file, "xl/sharedStrings.xml"), strings);
    // Its numbers in the sheet's money format.
    EXPECT_TRUE(part(file, "xl/styles.xml").contains("formatCode=\"#,##0.00\""));
}

VELTO_ACCEPTANCE_SUITE(ExportTemplateTest);

} // namespace
} // namespace velto::acceptance
