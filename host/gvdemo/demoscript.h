#ifndef DEMOSCRIPT_H
#define DEMOSCRIPT_H

// The script language of the demo program: one command a line, words separated by blanks,
// double quotes around a word with blanks (a backslash escapes " and \ inside them), "#" at the
// start of a line for a comment, a last word "&" to run a chain in the background. Header only,
// so that the fuzz target reads scripts through the same code.

#include <QList>
#include <QString>
#include <QStringList>

namespace DemoScript {

// One command of a script: its words and where it was written.
struct Command
{
    QStringList words;
    bool background = false;
    QString where; // "FILE:LINE" or "default"
};

// A command's name, its number of arguments, whether it runs a chain, and how many more
// arguments it may take.
struct CommandKind
{
    const char* name;
    int arguments;
    bool chain; // waits for buildExecuteFinished(), may end in " &"
    int optional = 0;
};

inline const CommandKind kCommands[] = {
    {"build", 1, true},       {"rebuild", 1, true}, {"execute", 1, true},    {"debug", 1, true},  {"clean", 1, false},
    {"stop-after", 2, false}, {"delete", 1, false}, {"copy", 1, false},      {"paste", 1, false}, {"move", 2, false},
    {"undo", 0, false},       {"redo", 0, false},   {"add-steps", 2, false}, {"set", 3, false},   {"save", 0, false},
    {"save-as", 1, false},    {"metrics", 0, false, 1},
};

inline const CommandKind* commandKind(const QString& name)
{
    for (const CommandKind& k : kCommands)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

// Words of one line; false for an unbalanced double quote.
inline bool splitWords(const QString& line, QStringList& words)
{
    words.clear();
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < line.size()
                && (line.at(i + 1) == QLatin1Char('"') || line.at(i + 1) == QLatin1Char('\\'))) {
                word += line.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return false;
    if (inWord)
        words << word;
    return true;
}

// The commands of a script text; false with `error` ("FILE:LINE: reason") at the first bad line.
inline bool parse(const QString& text, const QString& file, QList<Command>& commands, QString& error)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(file).arg(n + 1);
        Command c;
        c.where = where;
        if (!splitWords(line, c.words)) {
            error = where + QStringLiteral(": unbalanced double quote");
            return false;
        }
        if (c.words.isEmpty())
            continue;
        if (c.words.size() > 1 && c.words.last() == QLatin1String("&")) {
            c.words.removeLast();
            c.background = true;
        }
        const CommandKind* kind = commandKind(c.words.first());
        if (!kind) {
            error = where + QStringLiteral(": unknown command \"%1\"").arg(c.words.first());
            return false;
        }
        const qsizetype given = c.words.size() - 1;
        if (given < kind->arguments || given > kind->arguments + kind->optional) {
            error = kind->optional
                ? where + QStringLiteral(": %1 takes %2 to %3 argument(s)")
                              .arg(c.words.first())
                              .arg(kind->arguments)
                              .arg(kind->arguments + kind->optional)
                : where + QStringLiteral(": %1 takes %2 argument(s)").arg(c.words.first()).arg(kind->arguments);
            return false;
        }
        if (c.background && !kind->chain) {
            error = where + QStringLiteral(": only build, rebuild, execute and debug run in the background (&)");
            return false;
        }
        bool ok = true;
        if (c.words.first() == QLatin1String("stop-after")) {
            const double seconds = c.words.at(1).toDouble(&ok);
            ok = ok && seconds >= 0;
            if (!ok)
                error = where + QStringLiteral(": stop-after needs a number of seconds, not \"%1\"").arg(c.words.at(1));
        } else if (c.words.first() == QLatin1String("add-steps")) {
            const int count = c.words.at(1).toInt(&ok);
            ok = ok && count > 0;
            if (!ok)
                error = where + QStringLiteral(": add-steps needs a number of steps, not \"%1\"").arg(c.words.at(1));
        }
        if (!ok)
            return false;
        commands << c;
    }
    return true;
}

// A script line as it would be written, which splitWords() reads back as the same words: a word
// that is empty, holds a blank, a quote or a backslash, begins with "#" or is "&" is quoted.
inline QString line(const QStringList& words)
{
    QStringList quoted;
    for (QString w : words) {
        bool plain = !w.isEmpty() && !w.startsWith(QLatin1Char('#')) && w != QLatin1String("&");
        for (const QChar c : std::as_const(w))
            plain = plain && !c.isSpace() && c != QLatin1Char('"') && c != QLatin1Char('\\');
        if (plain) {
            quoted << w;
            continue;
        }
        w.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted << QLatin1Char('"') + w + QLatin1Char('"');
    }
    return quoted.join(QLatin1Char(' '));
}

} // namespace DemoScript

#endif
