#pragma once
// The backup library's one question: the folder a backup goes to, or the
// backup file a restore reads.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velto::backup {

class TFormBackupFile : public QDialog {
    Q_OBJECT
public:
    // start: the folder (backup) or file (restore) offered first.
    TFormBackupFile(bool restore, const QString& code, const QString& start, QWidget* parent = nullptr);

    QString path() const;

private slots:
    void BtnBrowseClick();

private:
    bool restore_;
    QLineEdit* EditPath;
    QPushButton* BtnBrowse;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};

} // namespace velto::backup
