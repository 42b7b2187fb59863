#ifndef QZSTANALYSEMSG_H
#define QZSTANALYSEMSG_H

#include "gravik_export.h"

#include <QString>

// Finds in one tool message the existing file it names and the line (and column) it points at.
class GRAVIK_EXPORT QZStAnalyseMsg
{
public:
    QZStAnalyseMsg();

    // True when a substring of message names an existing regular file; the fields are then
    // filled as far as the message allows.
    bool analyze(const QString& message);
    // Tries one separator pattern at position (the end of the file name): before must match
    // there, the line number must follow it, after (optional) leads to the column.
    bool analyzeLineNumber(const QString& message, int position, const char* before, const char* after);

    QString fileName;   // null when no file was found
    QString fragment;   // text after the last '#', for messages of the form a#b
    int line;           // 0 when none
    int column;         // 0 when none

private:
    void clear();
    int findFile(const QString& message);
};

#endif
