#ifndef QZSTANALYSEMACRO_H
#define QZSTANALYSEMACRO_H

#include "gravik_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Expander of the macro language of user command lines: $$ project macros, environment
// references $NAME and $(NAME), and the function macros @@PROMPT, @@EDITOR and @@OPEN.
// A subclass supplies the project values and the function macros.
class GRAVIK_EXPORT QZStAnalyseMacro
{
public:
    // Codes returned by the scanner.
    enum Token {
        End = 0,
        WSPNAME = 258,
        WSPDIR = 259,
        WSPPATH = 260,
        PRJNAME = 261,
        PRJDIR = 262,
        PRJPATH = 263,
        VCSDIR = 264,
        VCSITEMS = 265,
        TARGETDIR = 266,
        PERL = 267,
        CPPINCLUDES = 268,
        NODENAME = 269,
        TESTER = 270,
        OBJECTS = 271,
        ZCS = 273,
        ZCR = 274,
        ZSF = 275,
        ZDF = 276,
        ZRF = 277,
        CFLAGS = 280,
        LDLIBS = 281,
        LDFLAGS = 282,
        ARGS = 283,
        ADDITIONNAL_OPTIONS = 284,
        PREPRO_OPTIONS = 285,
        POSTPRO_OPTIONS = 286,
        COVERAGE_OPTIONS = 287,
        TRACER_OPTIONS = 288,
        OUTDIR = 289,
        REPORTDIR = 290,
        BINDIR = 291,
        CLIPBOARD = 292,
        NODEPATH = 293,
        PROMPT = 294,
        EDITOR = 295,
        OPEN = 296,
        LeftParen = 297,
        RightParen = 298,
        Quoted = 299,
        UnknownMacro = 300,
        Dollar = 301,
        Word = 302,
        ENVIRONMENT_FILE = 303,
        LOGFILE = 304,
        Other = 305
    };

    virtual ~QZStAnalyseMacro();

    virtual QString interpretMacro(int& token) = 0;
    virtual QString interpretFunction(int& token, QStringList args, QString caption) = 0;
    virtual void errorHandle(const QString& message) = 0;

    // The expansion of text; a null string for an empty text. May be called again from inside
    // interpretMacro.
    QString analyse(QString text, QString caption, QStringList* items);
    // Expands the token the scanner has just returned, reading the further tokens it needs;
    // token becomes the last code read.
    QString interpret(int& token, QString text, QString caption, QStringList* items);

private:
    QString environmentReference(int& token, const QString& text);
    QString functionMacro(int& token, const QString& text, const QString& caption, QStringList* items);
    int _depth = 0;
};

// The scanner: the next code of the current input, or 0 at its end.
GRAVIK_EXPORT int macrolex();
inline int MACRO_LEX()
{
    return macrolex();
}
// The bytes of the token macrolex() returned last.
GRAVIK_EXPORT QByteArray macrotext();

#endif
