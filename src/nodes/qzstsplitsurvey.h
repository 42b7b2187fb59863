#ifndef QZSTSPLITSURVEY_H
#define QZSTSPLITSURVEY_H

#include "gravik_export.h"

#include <QString>
#include <QStringList>

// The pieces of `text` between occurrences of the one-character `separator`, in order. Two
// adjacent separators give an empty piece; a separator preceded by a backslash does not split
// (the backslash is removed, the separator stays in the piece); the text after the last
// separator is the last piece when it is not empty. A backslash cannot itself be escaped.
GRAVIK_EXPORT QStringList splitWithEscapeSequence(const QString& separator, const QString& text);

#endif
