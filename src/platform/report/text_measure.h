#pragma once
// Text widths and line breaks in millimetres, measured on a fixed
// high-resolution device so that a layout does not depend on the screen.

#include "platform/report/report.h"

#include <QFont>
#include <QHash>
#include <QImage>

namespace velto::report {

QFont toQFont(const Font& f);

class TextMeasure {
public:
    TextMeasure();
    double width(const QString& text, const Font& font) const;
    double lineHeight(const Font& font) const;
    // Word-wrapped lines that fit the width; a word wider than the line is
    // cut between characters. Explicit line breaks are kept, and so are the
    // runs of blanks inside a line (columns of fixed-pitch text line up);
    // blanks where a line breaks are dropped. Leading blanks indent a line
    // of a fixed-pitch font only: a proportional line starts at its word.
    QStringList wrap(const QString& text, const Font& font, double widthMm) const;

private:
    QImage device_;
};

} // namespace velto::report
