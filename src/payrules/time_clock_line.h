#pragma once
// The lines of a time-clock file: a comma-separated line is turned into
// the fixed-width form the layout cuts into fields, and a field's text
// becomes the value it stands for (the file carries hundredths).

#include "platform/error.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace velto::payrules {

// A field of a comma-separated line that is not a number.
class TimeClockLineError : public Error {
public:
    using Error::Error;
};

// Width of the employee code at the start of a converted line.
inline constexpr int kTimeClockCodeWidth = 12;
// Width of every further field of a converted line.
inline constexpr int kTimeClockFieldWidth = 8;

// The fixed-width form of a comma-separated line: the first field padded
// with blanks to 12 characters, every further field in hundredths as a
// whole number padded with "0" to 8 characters; a blank field between two
// commas is "00000000", a blank last field adds nothing. A field that is
// not a number raises TimeClockLineError with the conversion error, the
// field and the line.
QString ConvertTimeClockCsvLine(const QString& line);

// The value of a field aimed at a numeric column: the text trimmed of
// blanks, read as hundredths and taken to cents. An empty text is 0; a
// text that is not a number raises TimeClockLineError.
Money TimeClockFieldValue(const QString& field);

// Cuts a fixed-width line by the widths of the layout, in order: each
// width takes that many characters from where the last field ended (fewer
// at the end of the line); a width below 1 takes none.
QStringList CutTimeClockLine(const QString& line, const QList<int>& widths);

} // namespace velto::payrules
