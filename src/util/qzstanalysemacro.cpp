/*
 * Expands $$NAME macros, @@NAME(...) function macros and $NAME or $(NAME) environment references
 * in a text. analyse() loads the text into the shared scanner state and loops: the scanner cuts
 * one token, interpret() turns its code into replacement text, and macrotext() gives the token's
 * raw bytes. Handlers that need more tokens read them from the same state and leave the last code
 * in their token reference. As that state is process-wide, only one thread at a time may expand.
 */
#include "qzstanalysemacro.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>

namespace {

// Process-wide scanner input; analyse() saves and restores it around each expansion.
struct ScanState
{
    QByteArray input;
    // Offsets count UTF-8 bytes, not characters. After each scan pos equals tokStart + tokLen.
    int pos = 0;
    int tokStart = 0;
    int tokLen = 0;
};

ScanState scan_;

// Nesting of function macros inside function macro arguments beyond this is a syntax error.
const int maxFunctionDepth = 100;

struct FixedName
{
    const char* text;
    int code;
};

const FixedName fixedNames[] = {
    {"$$WSPNAME", QZStAnalyseMacro::WSPNAME},
    {"$$WSPDIR", QZStAnalyseMacro::WSPDIR},
    {"$$WSPPATH", QZStAnalyseMacro::WSPPATH},
    {"$$PRJNAME", QZStAnalyseMacro::PRJNAME},
    {"$$PRJDIR", QZStAnalyseMacro::PRJDIR},
    {"$$PRJPATH", QZStAnalyseMacro::PRJPATH},
    {"$$VCSDIR", QZStAnalyseMacro::VCSDIR},
    {"$$VCSITEMS", QZStAnalyseMacro::VCSITEMS},
    {"$$TARGETDIR", QZStAnalyseMacro::TARGETDIR},
    {"$$PERL", QZStAnalyseMacro::PERL},
    {"$$CPPINCLUDES", QZStAnalyseMacro::CPPINCLUDES},
    {"$$NODENAME", QZStAnalyseMacro::NODENAME},
    {"$$TESTER", QZStAnalyseMacro::TESTER},
    {"$$OBJECTS", QZStAnalyseMacro::OBJECTS},
    {"$$ZCS", QZStAnalyseMacro::ZCS},
    {"$$ZCR", QZStAnalyseMacro::ZCR},
    {"$$ZSF", QZStAnalyseMacro::ZSF},
    {"$$ZDF", QZStAnalyseMacro::ZDF},
    {"$$ZRF", QZStAnalyseMacro::ZRF},
    {"$$CFLAGS", QZStAnalyseMacro::CFLAGS},
    {"$$LDLIBS", QZStAnalyseMacro::LDLIBS},
    {"$$LDFLAGS", QZStAnalyseMacro::LDFLAGS},
    {"$$ARGS", QZStAnalyseMacro::ARGS},
    {"$$ADDITIONNAL_OPTIONS", QZStAnalyseMacro::ADDITIONNAL_OPTIONS},
    {"$$PREPRO_OPTIONS", QZStAnalyseMacro::PREPRO_OPTIONS},
    {"$$POSTPRO_OPTIONS", QZStAnalyseMacro::POSTPRO_OPTIONS},
    {"$$COVERAGE_OPTIONS", QZStAnalyseMacro::COVERAGE_OPTIONS},
    {"$$TRACER_OPTIONS", QZStAnalyseMacro::TRACER_OPTIONS},
    {"$$OUTDIR", QZStAnalyseMacro::OUTDIR},
    {"$$REPORTDIR", QZStAnalyseMacro::REPORTDIR},
    {"$$BINDIR", QZStAnalyseMacro::BINDIR},
    {"$$CLIPBOARD", QZStAnalyseMacro::CLIPBOARD},
    {"$$NODEPATH", QZStAnalyseMacro::NODEPATH},
    {"$$ENVIRONMENT_FILE", QZStAnalyseMacro::ENVIRONMENT_FILE},
    {"$$LOGFILE", QZStAnalyseMacro::LOGFILE},
};

// Matched as prefixes, unlike the fixed names: @@OPENX gives OPEN followed by the word X. If one
// name were a prefix of another, the longer would have to stand first.
const FixedName functionNames[] = {
    {"@@PROMPT", QZStAnalyseMacro::PROMPT},
    {"@@EDITOR", QZStAnalyseMacro::EDITOR},
    {"@@OPEN", QZStAnalyseMacro::OPEN},
};

// The hyphen is a word character, so $$OUTDIR-old is read as one name and reported as unknown.
// Bytes of non-ASCII characters do not count.
bool isWordChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

int dollarCode(const char* token, int len)
{
    for (const FixedName& f : fixedNames) {
        // The token is not null-terminated, so the lengths are compared first; this also keeps a
        // name from matching a longer one that begins with it.
        if (int(std::strlen(f.text)) == len && std::memcmp(f.text, token, size_t(len)) == 0)
            return f.code;
    }
    return QZStAnalyseMacro::UnknownMacro;
}

QString translated(const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate("AnalyseMacro", source, comment);
}

QString syntaxError(int code)
{
    switch (code) {
    case QZStAnalyseMacro::PROMPT:
        return translated("Syntax error in function macro @@PROMPT");
    case QZStAnalyseMacro::EDITOR:
        return translated("Syntax error in function macro @@EDITOR");
    // functionMacro() passes only the three function codes, so OPEN is the one left here.
    default:
        return translated("Syntax error in function macro @@OPEN");
    }
}

// The flag tells an unset variable from one set to an empty value, which the returned text alone
// does not show.
QString environmentValue(const QByteArray& name, bool* set)
{
    const char* n = name.constData();
    *set = qEnvironmentVariableIsSet(n);
    // Values come from the OS in the local 8-bit encoding.
    return *set ? qEnvironmentVariable(n) : QString();
}

} // namespace

// Returns the code of the next token, or 0 at the end of the input, and records its span for
// macrotext(). Each token takes at least one byte, so a loop over the tokens ends.
int macrolex()
{
    ScanState& s = scan_;
    const char* d = s.input.constData();
    const int n = int(s.input.size());
    // Line feeds are dropped between tokens, so "a\nb" expands to "ab".
    while (s.pos < n && d[s.pos] == '\n')
        ++s.pos;
    if (s.pos >= n) {
        s.tokStart = s.pos;
        s.tokLen = 0;
        return 0;
    }
    const int start = s.pos;
    const unsigned char c = static_cast<unsigned char>(d[start]);
    int end = start + 1;
    int code = QZStAnalyseMacro::Other;

    if (c == '$') {
        if (start + 1 < n && d[start + 1] == '$') {
            end = start + 2;
            while (end < n && isWordChar(static_cast<unsigned char>(d[end])))
                ++end;
            code = dollarCode(d + start, end - start);
        } else {
            code = QZStAnalyseMacro::Dollar;
        }
    } else if (c == '(') {
        code = QZStAnalyseMacro::LeftParen;
    } else if (c == ')') {
        code = QZStAnalyseMacro::RightParen;
    } else if (isWordChar(c)) {
        while (end < n && isWordChar(static_cast<unsigned char>(d[end])))
            ++end;
        code = QZStAnalyseMacro::Word;
    } else if (c == '\'') {
        // A quote with no partner on its line stays a one-byte Other token: the apostrophe is
        // copied and scanning resumes right after it.
        int q = start + 1;
        while (q < n && d[q] != '\'' && d[q] != '\n')
            ++q;
        if (q < n && d[q] == '\'') {
            end = q + 1;
            code = QZStAnalyseMacro::Quoted;
        }
    } else if (c >= 0x80) {
        // The whole run of non-ASCII bytes is one token, because a multi-byte character cut in two
        // would not survive the separate UTF-8 decoding of each token.
        while (end < n && static_cast<unsigned char>(d[end]) >= 0x80)
            ++end;
    } else if (c == '@') {
        for (const FixedName& f : functionNames) {
            const int len = int(std::strlen(f.text));
            if (n - start >= len && std::memcmp(d + start, f.text, size_t(len)) == 0) {
                end = start + len;
                code = f.code;
                break;
            }
        }
    }
    s.tokStart = start;
    s.tokLen = end - start;
    s.pos = end;
    return code;
}

QByteArray macrotext()
{
    return scan_.input.mid(scan_.tokStart, scan_.tokLen);
}

QZStAnalyseMacro::~QZStAnalyseMacro() = default;

QString QZStAnalyseMacro::analyse(QString text, QString caption, QStringList* items)
{
    if (text.isEmpty())
        return QString();
    // An expansion may start while another is under way; the saved copy lets the outer one resume
    // at its own position.
    ScanState saved = scan_;
    scan_ = ScanState();
    scan_.input = text.toUtf8();

    QString result;
    int code;
    while ((code = MACRO_LEX()) != 0) {
        result += interpret(code, text, caption, items);
        // interpret() takes the code by reference, and a handler that read ahead may have reached
        // the end.
        if (code == 0)
            break;
    }
    scan_ = saved;
    return result;
}

QString QZStAnalyseMacro::interpret(int& token, QString text, QString caption, QStringList* items)
{
    switch (token) {
    case PRJNAME:
    case PRJDIR:
    case PRJPATH:
    case VCSDIR:
    case VCSITEMS:
    case TARGETDIR:
    case PERL:
    case CPPINCLUDES:
    case NODENAME:
    case TESTER:
    case OBJECTS:
    case ZCS:
    case ZCR:
    case ZSF:
    case ZDF:
    case ZRF:
    case CFLAGS:
    case LDLIBS:
    case LDFLAGS:
    case ARGS:
    case OUTDIR:
    case REPORTDIR:
    case BINDIR:
        return interpretMacro(token);
    case CLIPBOARD: {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        // The clipboard needs a QGuiApplication; a console program gets an empty text.
        return app ? QGuiApplication::clipboard()->text() : QString(QLatin1String(""));
    }
    case NODEPATH:
        // A list given by the caller takes precedence over interpretMacro(); its entries are
        // joined unquoted, so {a, b} gives "a b".
        if (items)
            return items->join(QLatin1Char(' '));
        return interpretMacro(token);
    case PROMPT:
    case EDITOR:
    case OPEN:
        return functionMacro(token, text, caption, items);
    case UnknownMacro:
        errorHandle(translated("%1: Unknown macro %2", "%1 is a command, %2 is a macro")
                        .arg(text, QString::fromUtf8(macrotext())));
        return QString(QLatin1String(""));
    case Dollar:
        return environmentReference(token, text);
    case End:
        return QString();
    default:
        // Plain text is copied as spelled, quotes included, and so are recognised macros without a
        // case above, such as $$WSPNAME.
        return QString::fromUtf8(macrotext());
    }
}

QString QZStAnalyseMacro::environmentReference(int& token, const QString& text)
{
    token = MACRO_LEX();
    bool set = false;
    if (token == LeftParen) {
        token = MACRO_LEX();
        if (token == Word) {
            const QByteArray name = macrotext();
            token = MACRO_LEX();
            if (token == RightParen) {
                const QString value = environmentValue(name, &set);
                // An unset variable stays visible in the result, with braces for the parenthesised
                // form: $(FOO) gives ${FOO}, while $FOO stays $FOO.
                return set ? value : QLatin1String("${") + QString::fromUtf8(name) + QLatin1Char('}');
            }
        }
        // The tokens read so far are consumed. In "$(A B)" the blank breaks the form, so the
        // result is "B)" after the error.
        errorHandle(text + QLatin1String(" : ") + translated("Unknown macro"));
        return QString(QLatin1String(""));
    }
    if (token == Word) {
        const QByteArray name = macrotext();
        const QString value = environmentValue(name, &set);
        return set ? value : QLatin1Char('$') + QString::fromUtf8(name);
    }
    if (token == End)
        return QStringLiteral("$");
    // The token read ahead cannot be put back, so it is copied unexpanded: "$." stays "$.".
    return QLatin1Char('$') + QString::fromUtf8(macrotext());
}

QString QZStAnalyseMacro::functionMacro(int& token, const QString& text, const QString& caption, QStringList* items)
{
    const int code = token;
    QStringList args;
    bool ok = false;

    // PROMPT takes exactly one quoted string with no blanks around it: @@PROMPT('Name') passes
    // Name on.
    if (code == PROMPT) {
        token = MACRO_LEX();
        if (token == LeftParen) {
            token = MACRO_LEX();
            if (token == Quoted) {
                const QString quoted = QString::fromUtf8(macrotext());
                token = MACRO_LEX();
                if (token == RightParen) {
                    args << quoted.mid(1, quoted.size() - 2);
                    ok = true;
                }
            }
        }
    } else {
        token = MACRO_LEX();
        // Arguments go through interpret(), which can lead back here. Depths 0 to 99 may enter, so
        // the 101st nested level takes the error path instead of recursing further.
        if (token == LeftParen && _depth < maxFunctionDepth) {
            ++_depth;
            for (;;) {
                token = MACRO_LEX();
                if (token == End || token == RightParen)
                    break;
                const QString part = interpret(token, text, caption, items);
                // The end is tested again because interpret() may have read ahead. A RightParen at
                // this point belongs to a nested macro or environment reference and does not close
                // this list.
                if (token == End)
                    break;
                // Each blank is a token of its own, so a run of blanks between arguments is
                // skipped one by one.
                if (part == QLatin1String(" "))
                    continue;
                // Drop the quotes of a quoted argument (a lone character leaves an empty one).
                args << (part.size() >= 2 ? part.mid(1, part.size() - 2) : QString(QLatin1String("")));
            }
            --_depth;
            ok = token == RightParen;
        }
    }
    if (!ok) {
        errorHandle(text + QLatin1String(" : ") + syntaxError(code));
        return QString(QLatin1String(""));
    }
    int fcode = code;
    return interpretFunction(fcode, args, caption);
}
