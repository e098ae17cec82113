#pragma once
// The sizes users give their forms, kept in the [FORMSIZE] section of the
// settings file as "<form>=<width>,<height>". Only that section is ever
// written: every other line of the file stays as it was.

#include "platform/ui/readable_forms.h"

#include <QHash>
#include <QString>

namespace velto::common {

class FormSizesFile : public ui::FormSizeStore {
public:
    // Reads the section from the file (a missing file holds no sizes).
    explicit FormSizesFile(QString path);

    QSize size(const QString& form) const override;
    // Kept at once; a file that cannot be written keeps the size for this
    // run only.
    void setSize(const QString& form, const QSize& size) override;

    static constexpr const char* Section = "FORMSIZE";

private:
    void write() const;

    QString path_;
    QHash<QString, QSize> sizes_;   // by the form's name, upper case
    QHash<QString, QString> names_; // upper case -> the name as first written
};

} // namespace velto::common
