/* The token lexer of C, C++ and Java sources and the bracket matcher of Metric.pm, in C: the
 * same tokens, token table, line counts, includes and alternative branches as Metric::_lex_c,
 * the same pairs as Metric::_matches. No Perl types: the Perl glue (MetricLex.xs) and the fuzz
 * target call it alike. The word tables (keywords, literal words, roles) come from the caller. */
#ifndef METRICLEX_H
#define METRICLEX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum ml_lang { ML_C, ML_CPP, ML_JAVA };

/* Token types, in the order of ml_type_name(). */
enum ml_type { ML_ID, ML_KW, ML_OP, ML_LIT, ML_NUM, ML_STR, ML_CHR, ML_NL, ML_TYPES };

/* A word of a table and its role (0: the role of its type). */
struct ml_word {
    const char *text;
    size_t len;
    char role;
};

struct ml_tables {
    const struct ml_word *keywords; /* the language's keywords, with their roles */
    size_t n_keywords;
    const struct ml_word *literals; /* boolean and null literals */
    size_t n_literals;
    const struct ml_word *ops; /* punctuators with a role of their own */
    size_t n_ops;
    char type_role[ML_TYPES]; /* the role of each type */
};

/* A distinct token: its text (inside the lexed text, or a static "\n"), type and role. */
struct ml_distinct {
    const char *text;
    size_t len;
    unsigned char type;
    char role;
};

struct ml_span {
    size_t first, last;
};

struct ml_result {
    struct ml_distinct *distinct; /* index 0 is the line end "\n" */
    size_t n_distinct;
    unsigned char *ids;   /* 4 bytes per token, big-endian: index into distinct */
    unsigned char *lines; /* 4 bytes per token, big-endian: line number */
    char *roles;          /* 1 byte per token */
    size_t n_tokens;
    unsigned long lines_total, src1, src2, blank;
    struct ml_span *includes; /* offset (first) and length (last) in include_text */
    size_t n_includes;
    char *include_text;
    struct ml_span *alternatives; /* token index ranges of #else / #elif branches */
    size_t n_alternatives;
};

enum ml_status { ML_OK = 0, ML_TOO_MANY = 1, ML_NO_MEMORY = 2 };

/* Lexes the text; more than max_tokens tokens give ML_TOO_MANY. The result points into the
 * text: it must live as long as the result. ml_free releases the result (also after an error). */
int ml_lex(const char *text, size_t len, enum ml_lang lang, const struct ml_tables *tables,
           long long max_tokens, struct ml_result *out);
void ml_free(struct ml_result *result);

/* For each of the n roles, its matching bracket's index plus one, big-endian in 4 bytes (0: no
 * bracket or unmatched), into match (4 * n bytes, zeroed by the caller). A closing bracket
 * matches the nearest open bracket of its kind; the brackets opened after that one stay open
 * no longer. Returns 0, or ML_NO_MEMORY. */
int ml_matches(const char *roles, size_t n, unsigned char *match);

/* For Halstead's counts: the occurrences of each distinct token among the n tokens (ids as in
 * ml_result) in count, and those of a name ("n") followed by "(" in called; both n_distinct
 * long, zeroed by the caller. Returns 0, or -1 for an index past n_distinct. */
int ml_counts(const unsigned char *ids, const char *roles, size_t n, size_t n_distinct, uint32_t *count,
              uint32_t *called);

/* A body foreseen by ml_foresee: the index of its "{", V(g), statements and nesting, and the
 * distinct names it calls (followed by "("): n_called indexes from called_first in the called
 * array. */
struct ml_body {
    size_t open;
    uint32_t vg, statements, nested;
    size_t called_first, n_called;
};

/* Metric::_foresee_c: the bodies that C, C++ and Java units will likely have (each "{" after a
 * ")" and at most three names or keywords, outside such a body), measured as _measure_c
 * measures them. The token list is given by its roles, ids (as in ml_result), n_distinct, and
 * its bracket pairs (ml_matches); constexpr, catch and finally are the indexes of those texts in
 * its table (-1 when absent). A body nested too deep for the C stack is left out (the caller
 * measures it in its own way). Returns 0, or ML_NO_MEMORY; ml_free_bodies releases the arrays. */
int ml_foresee(const char *roles, const unsigned char *ids, const unsigned char *match, size_t n,
               size_t n_distinct, int java, long constexpr_id, long catch_id, long finally_id,
               struct ml_body **bodies, size_t *n_bodies, uint32_t **called, size_t *n_called);
void ml_free_bodies(struct ml_body *bodies, uint32_t *called);

const char *ml_type_name(unsigned type);

#ifdef __cplusplus
}
#endif

#endif
