#include "qzstsplitsurvey.h"

QStringList splitWithEscapeSequence(const QString& separator, const QString& text)
{
    QStringList pieces;
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            pieces << text;
        return pieces;
    }
    QString s = text;
    int start = 0;
    int p = s.indexOf(separator, 0, Qt::CaseSensitive);
    while (p >= 0) {
        if (p > 0 && s.at(p - 1) == QLatin1Char('\\')) {
            s.remove(p - 1, 1);
            p = s.indexOf(separator, p, Qt::CaseSensitive);
            continue;
        }
        pieces << s.mid(start, p - start);
        start = p + 1;
        p = s.indexOf(separator, p + 1, Qt::CaseSensitive);
    }
    if (start < s.size())
        pieces << s.mid(start);
    return pieces;
}
