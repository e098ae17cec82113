/*
 * Asks for one path in a modal dialog, either the folder a backup is written to or the zip file a
 * restore reads. The restore flag given at construction sets the wording and the kind of file
 * dialog behind the browse button. Browsing merely fills the entry, so a picked path can still be
 * edited before OK. The OK check and the browse step read the entry through path(), as a caller
 * does, so they all work on the same trimmed text.
 */
#include "backup/forms/TFormBackupFile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velto::backup {

TFormBackupFile::TFormBackupFile(bool restore, const QString& code, const QString& start, QWidget* parent)
    : QDialog(parent), restore_(restore)
{
    setObjectName(QStringLiteral("TFormBackupFile"));
    setWindowTitle((restore ? QStringLiteral("Restore company ") : QStringLiteral("Backup company ")) + code);
    setModal(true);
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(restore ? QStringLiteral("Backup file to restore:") : QStringLiteral("Folder for the backup:"),
                             this);
    EditPath = new QLineEdit(start, this);
    EditPath->setObjectName(QStringLiteral("EditPath"));
    EditPath->setMinimumWidth(360);
    label->setBuddy(EditPath);
    BtnBrowse = new QPushButton(QStringLiteral("..."), this);
    BtnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
    BtnOK = new QPushButton(restore ? QStringLiteral("&Restore") : QStringLiteral("&Backup"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(EditPath, 1, 0, 1, 2);
    grid->addWidget(BtnBrowse, 1, 2);
    grid->addWidget(BtnOK, 2, 1);
    grid->addWidget(BtnCancel, 2, 2);
    connect(BtnBrowse, &QPushButton::clicked, this, &TFormBackupFile::BtnBrowseClick);
    // An entry that is empty or holds nothing but blanks keeps the dialog open, so after an
    // accepted dialog path() is not empty.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (!path().isEmpty())
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFormBackupFile::path() const
{
    return EditPath->text().trimmed();
}

void TFormBackupFile::BtnBrowseClick()
{
    const QString current = path();
    QString chosen;
    // A file dialog starts in a folder, so the file name is cut off first: "/data/ACME.zip" opens
    // in "/data". The folder dialog takes the entry as it stands.
    if (restore_)
        chosen = QFileDialog::getOpenFileName(this, windowTitle(), QFileInfo(current).absolutePath(),
                                              QStringLiteral("Backup files (*.zip)"));
    else
        chosen = QFileDialog::getExistingDirectory(this, windowTitle(), current);
    // A cancelled file dialog returns an empty string, and the earlier entry then stays.
    if (!chosen.isEmpty())
        EditPath->setText(chosen);
}

} // namespace velto::backup
