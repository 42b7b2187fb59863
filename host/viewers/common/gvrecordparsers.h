#ifndef GVRECORDPARSERS_H
#define GVRECORDPARSERS_H

#include "gvreport.h"

// The parsers of the line-record result files of an instrumented run and of a code review. A
// record is a line whose first two characters are its code; a last line without its newline is
// still being written and is left for the next reading. A line that is no record, or a record
// of the viewer's own codes with missing or bad fields, is an error "file:line: reason" (the
// first 50 of a file); records of other codes are skipped.

// A function name as the user reads it: a C++ symbol (_Z…) demangled, any other as it is. The
// files keep the symbol, the key that joins results to the static files.
QString gvFunctionName(QByteArrayView name);

// Coverage: static files ("SRC path", "FN name T|t") and results ("FT function"), read together:
// a row per source file (functions hit of functions, %) with a row per function (hits); then
// gcov's figures of the run ("CO source", "FT function line hits last-line", "TB line count",
// "DC line taken branches", "EI"): a row per source (lines and decisions covered, %), a row per
// function (calls, %) and per line (count, decisions); then the functions hit that no static
// file lists. A source of both kinds (the same path once cleaned) has one row, in the static
// files' order: the functions entered beside gcov's lines and decisions, each function of the
// static file marked entered or not, the ones gcov does not name after gcov's.
void gvParseCoverage(const QVector<GvInput>& inputs, GvReport& report);
extern const QStringList gvCoverageHeaders;

// Runtime trace ("CI function depth site", "MR function depth"; static "SRC"/"FN" lines are
// skipped): the call tree, one row per distinct call path with its number of calls; tester
// events (ID, BA, EA, SY, TX) as rows of their own, at the depth they occur.
void gvParseTrace(const QVector<GvInput>& inputs, GvReport& report);
extern const QStringList gvTraceHeaders;

// Memory profile ("PU address size [caller]", "PF address [size caller]", "PE size", "PE FFM|FUM
// address caller", "PO address size allocator caller", "PS allocations frees in-use peak", "PX
// allocated freed"; strings may be quoted): a summary row, the blocks never freed (leaks: the
// runtime's PO list at exit when there is one, else the blocks allocated and not freed) and the
// errors (failed allocations, blocks freed twice, frees of unknown memory).
void gvParseMemory(const QVector<GvInput>& inputs, GvReport& report);
extern const QStringList gvMemoryHeaders;

// Performance profile ("QF function nanoseconds"): a row per function with its calls, total,
// maximum and share of the whole, by total time, longest first.
void gvParsePerformance(const QVector<GvInput>& inputs, GvReport& report);
extern const QStringList gvPerformanceHeaders;

// Code review ("FILE:LINE:COLUMN: LEVEL: RULE: MESSAGE [ID]" lines, "#" lines are headings): a
// row per source reviewed ("# Code Review of SOURCE against RULES", its counts from "# N
// error(s), M warning(s)") holding a row per finding; errors in red.
void gvParseCodeReview(const QVector<GvInput>& inputs, GvReport& report);
extern const QStringList gvCodeReviewHeaders;

#endif
