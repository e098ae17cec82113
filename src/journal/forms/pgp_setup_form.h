#pragma once
// "PGP Setup": the encryptor's parameters (program, leading arguments,
// recipient key, output) in the table the company's PGP/SETUP setting
// names. In PGPSETUP the sender's pass phrase is typed into a masked box
// and kept sealed with the row; the box never shows a kept pass phrase,
// the label only says whether there is one. A blank box leaves it as it is.

#include "journal/forms/gl_setup_form.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::journal {

class TFormPgpSetup : public GlSetupForm {
    Q_OBJECT
public:
    TFormPgpSetup(db::Database& db, ui::Prompt& prompt, bool writable, std::function<QString(const QString&)> sealSecret,
                  QWidget* parent = nullptr);

    const QString& table() const { return table_; }
    // Null for PGPBANKSETUP, which keeps no pass phrase.
    QLineEdit* EditPassPhrase = nullptr;
    QLabel* LabelPassPhrase = nullptr;
    QPushButton* BtnPassPhrase = nullptr;

private:
    void keepPassPhrase();
    void showPassPhraseState();
    QString table_;
    std::function<QString(const QString&)> seal_;
};

} // namespace velto::journal
