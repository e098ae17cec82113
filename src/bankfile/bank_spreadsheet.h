#pragma once
// The spreadsheet the formats HLBANK (.xlsx) and CITI_G3 (.xls) write
// beside their text lines: one sheet "Data", each field a text cell from
// column A of the current row on.

#include "bankfile/bank_run_steps.h"
#include "platform/sheet/workbook.h"

#include <QString>
#include <memory>

namespace velto::ui {
class Prompt;
}

namespace velto::bankfile {

class BankWorkbookOutput : public BankSpreadsheet {
public:
    explicit BankWorkbookOutput(ui::Prompt& prompt);

    void open(const BankFormat& format, const QString& fileName) override;
    void writeCell(const QString& value) override;
    void newRow() override;
    void save() override;

    QString currentColumn() const;       // "A", ..., "Z", "AA", ...
    int currentRow() const { return row_; }
    const QString& fileName() const { return fileName_; }

private:
    ui::Prompt& prompt_;
    std::unique_ptr<sheet::Workbook> book_;
    sheet::Format format_ = sheet::Format::Xlsx;
    QString fileName_;
    int column_ = 0;   // 0-based
    int row_ = 1;      // 1-based
};

} // namespace velto::bankfile
