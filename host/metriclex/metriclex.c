/* The lexer of C, C++ and Java sources and the bracket matcher: see metriclex.h. Each rule is
 * that of Metric::_lex_c, token by token; the comments name the Perl patterns they follow. */
#include "metriclex.h"

#include <stdlib.h>
#include <string.h>

/* --- Growable buffers --- */

struct buf {
    /* A buffer that is all zero is a valid empty one: data may be NULL while cap is 0, and the
       first reservation allocates it. Its owner frees data or hands it on. */
    unsigned char *data;
    size_t len, cap;
};

/* Makes room for more bytes after len without changing len, so a caller may write there itself and
   then advance len. Capacity starts at 256 and doubles: with 250 bytes used and 300 more wanted it
   goes 256, 512, 1024. Any pointer into data taken earlier is stale after growth. */
static int buf_reserve(struct buf *b, size_t more)
{
    if (b->len + more <= b->cap)
        return 0;
    size_t cap = b->cap ? b->cap : 256;
    while (cap < b->len + more)
        cap *= 2;
    /* The result is kept apart from b->data, because a failed realloc leaves the old block alive
       and it must still be reachable to be freed. */
    unsigned char *data = realloc(b->data, cap);
    if (!data)
        return -1;
    b->data = data;
    b->cap = cap;
    return 0;
}

/* Appends a copy of the bytes, or returns -1 and leaves the buffer as it was. */
static int buf_add(struct buf *b, const void *data, size_t len)
{
    if (buf_reserve(b, len))
        return -1;
    memcpy(b->data + b->len, data, len);
    b->len += len;
    return 0;
}

/* Writes the number with its highest byte first, whatever the machine's byte order; get32 and
   ml_counts read it back the same way. 258 becomes the bytes 0, 0, 1, 2. */
static void put32(unsigned char *at, uint32_t v)
{
    at[0] = (unsigned char)(v >> 24);
    at[1] = (unsigned char)(v >> 16);
    at[2] = (unsigned char)(v >> 8);
    at[3] = (unsigned char)v;
}

/* --- A hash table of texts: a distinct token's or a word's index by its text --- */

struct table {
    /* The shift by one lets the zeroed memory of calloc stand for an empty table, since index 0 is
       stored as 1. */
    uint32_t *slots; /* index + 1, 0 empty */
    /* The number of slots less one. The number is a power of two, so hash & mask picks a slot. */
    size_t mask;
    size_t count;
};

/* The final shift folds higher bits of the hash into the low ones, because the mask in table_slot
   keeps only low bits. */
static uint64_t hash_of(const char *s, size_t len)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < len; i++)
        h = (h ^ (unsigned char)s[i]) * 1099511628211ull;
    return h ^ (h >> 29);
}

/* Allocates at least twice as many slots as the size asked for, and no fewer than 64: a size of
   1024 gives 2048 slots and a mask of 2047. The spare slots are what ends the search in
   table_slot. */
static int table_init(struct table *t, size_t size)
{
    size_t n = 64;
    while (n < size * 2)
        n *= 2;
    t->slots = calloc(n, sizeof *t->slots);
    t->mask = n - 1;
    t->count = 0;
    return t->slots ? 0 : -1;
}

/* The slot of the text: holding its index + 1, or 0 where it goes. */
static uint32_t *table_slot(const struct table *t, const char *s, size_t len,
                            const struct ml_distinct *entries, const struct ml_word *words)
{
    /* Collisions go to the next slot, wrapping round at the mask. The loop has no other end than a
       match or an empty slot, so a table must never be full. */
    size_t i = (size_t)hash_of(s, len) & t->mask;
    for (;;) {
        uint32_t *slot = &t->slots[i];
        if (!*slot)
            return slot;
        /* The table holds no texts of its own; they are looked up in the array it indexes. Just
           one of entries and words is given, and it must be the array the table was built from. */
        const char *text = entries ? entries[*slot - 1].text : words[*slot - 1].text;
        size_t tlen = entries ? entries[*slot - 1].len : words[*slot - 1].len;
        if (tlen == len && memcmp(text, s, len) == 0)
            return slot;
        i = (i + 1) & t->mask;
    }
}

/* Builds a table of at least four slots per entry and places the entries in it again, since a new
   mask moves them. The old table is freed only once the new one exists, so a failure leaves it
   usable. */
static int table_grow(struct table *t, const struct ml_distinct *entries, size_t n)
{
    struct table bigger;
    if (table_init(&bigger, n * 2))
        return -1;
    for (size_t k = 0; k < n; k++)
        *table_slot(&bigger, entries[k].text, entries[k].len, entries, NULL) = (uint32_t)k + 1;
    bigger.count = n;
    free(t->slots);
    *t = bigger;
    return 0;
}

/* Returns the word with exactly this text, or NULL; a table without slots finds nothing. */
static const struct ml_word *word_find(const struct table *t, const struct ml_word *words,
                                       const char *s, size_t len)
{
    if (!t->slots)
        return NULL;
    uint32_t at = *table_slot(t, s, len, NULL, words);
    return at ? &words[at - 1] : NULL;
}

/* Indexes a fixed list of words, which must stay in place as long as the table is used. When a
   text is listed twice, the first entry is the one that lookups find. */
static int words_init(struct table *t, const struct ml_word *words, size_t n)
{
    if (table_init(t, n))
        return -1;
    for (size_t k = 0; k < n; k++) {
        uint32_t *slot = table_slot(t, words[k].text, words[k].len, NULL, words);
        if (!*slot)
            *slot = (uint32_t)k + 1;
    }
    t->count = n;
    return 0;
}

/* --- Characters --- */

static int is_alpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
/* The ranges are written out rather than taken from ctype.h, whose answers depend on the locale. */
static int is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
/* \w of a byte string */
static int is_word(unsigned char c) { return is_alpha(c) || is_digit(c) || c == '_'; }
/* [A-Za-z_\$\x80-\xff] and [\w\$\x80-\xff] */
static int is_name_start(unsigned char c) { return is_alpha(c) || c == '_' || c == '$' || c >= 0x80; }
static int is_name_char(unsigned char c) { return is_name_start(c) || is_digit(c); }
/* [ \t\f\x0b\r] */
static int is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r'; }
/* \s */
static int is_space(unsigned char c) { return is_blank(c) || c == '\n'; }

/* The length of the punctuator at s ($C_PUNCT: the longest of its alternatives), 0 for none. */
static size_t punct_len(const unsigned char *s, size_t n)
{
    /* Longer punctuators are tried first, otherwise ">>=" would come out as ">>" and "=". The one
       of four characters is tested before this list for the same reason. */
    static const char *const three[] = {"<<=", ">>=", ">>>", "...", "->*", "<=>"};
    static const char *const two[] = {"::", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&",
                                      "||", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", ".*", "##"};
    if (n >= 4 && memcmp(s, ">>>=", 4) == 0)
        return 4;
    if (n >= 3)
        for (size_t k = 0; k < sizeof three / sizeof *three; k++)
            if (memcmp(s, three[k], 3) == 0)
                return 3;
    if (n >= 2)
        for (size_t k = 0; k < sizeof two / sizeof *two; k++)
            if (s[0] == (unsigned char)two[k][0] && s[1] == (unsigned char)two[k][1])
                return 2;
    /* strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
       first. */
    return s[0] && strchr("-+*/%=<>!&|^~?:;,.(){}[]#@\\", s[0]) ? 1 : 0;
}

/* --- The lexer --- */

struct lexer {
    /* Interned tokens point into this text instead of copying it, so it has to outlive the result. */
    const unsigned char *s;
    size_t len;
    enum ml_lang lang;
    const struct ml_tables *tables;
    struct table keywords, literals, ops;
    /* Indexes entries, the list of distinct tokens; the three tables above index the caller's word
       lists. */
    struct table distinct;
    struct buf entries; /* struct ml_distinct */
    /* Parallel arrays with one item per token: four bytes each in ids and lines, one in roles. The
       length of roles is therefore the number of tokens so far. */
    struct buf ids, lines, roles;
    /* Bit n stands for line n, counted from 1. A line may be set in both maps, for instance when a
       comment follows code. */
    unsigned char *code, *comment; /* a bit per line */
    size_t line_bits;
    struct buf includes, alternatives; /* struct ml_span */
    struct buf include_text;
    struct buf conditionals;           /* a byte per open #if: its #else or #elif is reached */
    /* The number of bytes in conditionals that are 1. Tokens belong to an alternative branch as
       long as it is not zero, however deep the nesting. */
    size_t in;                         /* the open #if whose #else or #elif is reached */
    int has_alternative;
    /* The index of the first token of the open alternative, valid only when has_alternative is
       set. */
    size_t alternative;
    /* The text of the current directive with comments turned into spaces and continued lines
       joined; it is emptied and used again for each directive. */
    struct buf directive;
};

/* Sets the bits of both end lines and those between. The caller must have allocated enough bytes
   for the line "to". */
static void mark(unsigned char *bits, size_t from, size_t to)
{
    for (size_t k = from; k <= to; k++)
        bits[k >> 3] |= (unsigned char)(1u << (k & 7));
}

/* _span: marks the lines from first over the piece's line ends; returns the last line. */
static size_t span(unsigned char *bits, size_t first, const unsigned char *piece, size_t len)
{
    size_t last = first;
    for (const unsigned char *p = piece, *end = piece + len; (p = memchr(p, '\n', (size_t)(end - p))); p++)
        last++;
    mark(bits, first, last);
    return last;
}

/* A role listed for the very keyword or operator wins; one whose listed role is 0, and any other
   token, gets the role common to its type. */
static char role_of(const struct lexer *lx, const char *text, size_t len, unsigned type)
{
    const struct ml_tables *t = lx->tables;
    const struct ml_word *w = NULL;
    if (type == ML_KW)
        w = word_find(&lx->keywords, t->keywords, text, len);
    else if (type == ML_OP)
        w = word_find(&lx->ops, t->ops, text, len);
    return w && w->role ? w->role : t->type_role[type];
}

/* _intern without a type: names are keywords, literals or identifiers by their text. */
static unsigned type_of(const struct lexer *lx, const char *text, size_t len)
{
    const unsigned char c = (unsigned char)text[0];
    /* Literals are looked up before keywords, so a word in both lists becomes a literal. */
    if (is_name_start(c)) {
        if (word_find(&lx->literals, lx->tables->literals, text, len))
            return ML_LIT;
        return word_find(&lx->keywords, lx->tables->keywords, text, len) ? ML_KW : ML_ID;
    }
    /* A dot starts a number only if a digit follows, so ".5" is a number and "." or "..." an
       operator. */
    return is_digit(c) || (c == '.' && len > 1 && is_digit((unsigned char)text[1])) ? ML_NUM : ML_OP;
}

/* The distinct token's index, interned on its first appearance with the type given (ML_TYPES:
 * by its text). */
static long intern(struct lexer *lx, const char *text, size_t len, unsigned type)
{
    /* The slot lies in the table's own array, so it stays valid when buf_add moves the entries
       below. It is stale once table_grow has run. */
    uint32_t *slot = table_slot(&lx->distinct, text, len, (const struct ml_distinct *)lx->entries.data, NULL);
    if (*slot)
        return (long)*slot - 1;
    size_t n = lx->entries.len / sizeof(struct ml_distinct);
    /* An index is stored plus one in 32 bits, and this keeps that sum from overflowing. */
    if (n >= UINT32_MAX - 1)
        return -1;
    if (type == ML_TYPES)
        type = type_of(lx, text, len);
    /* The entry borrows the text. Its type and role are fixed here, and later tokens with the same
       text share them whatever type they are added with. */
    struct ml_distinct d = {text, len, (unsigned char)type, role_of(lx, text, len, type)};
    if (buf_add(&lx->entries, &d, sizeof d))
        return -1;
    *slot = (uint32_t)n + 1;
    /* Keeps about half of the slots free. A table of 2048 slots has mask 2047, so the 1024th entry
       (2048 > 2047) makes it grow to 4096. The new entry is already in the list and is placed
       along with the others. */
    if (++lx->distinct.count * 2 > lx->distinct.mask
        && table_grow(&lx->distinct, (const struct ml_distinct *)lx->entries.data, n + 1))
        return -1;
    return (long)n;
}

/* Appends the token s[from..to) to the three parallel arrays. The line given is the one the token
   starts on, even if it spans more. */
static int add(struct lexer *lx, size_t from, size_t to, unsigned type, size_t line)
{
    long id = intern(lx, (const char *)lx->s + from, to - from, type);
    /* Room is made in all three arrays before anything is written, so that a failure cannot leave
       them with different numbers of tokens. */
    if (id < 0 || buf_reserve(&lx->ids, 4) || buf_reserve(&lx->lines, 4) || buf_reserve(&lx->roles, 1))
        return -1;
    put32(lx->ids.data + lx->ids.len, (uint32_t)id);
    lx->ids.len += 4;
    put32(lx->lines.data + lx->lines.len, (uint32_t)line);
    lx->lines.len += 4;
    lx->roles.data[lx->roles.len++] = (unsigned char)((const struct ml_distinct *)lx->entries.data)[id].role;
    return 0;
}

/* (?:[eEpP][-+]|[\w.]|'(?=\w))* from p, the digit separator only when sep. */
static size_t number_end(const unsigned char *s, size_t len, size_t p, int sep)
{
    /* The sign test comes first because the plain word test would take the "e" of "1e-5" alone and
       end the number before the "-". A separator counts only before a word character, so 1'000 is
       one number. */
    while (p < len) {
        unsigned char c = s[p];
        if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && p + 1 < len && (s[p + 1] == '-' || s[p + 1] == '+'))
            p += 2;
        else if (is_word(c) || c == '.')
            p++;
        else if (sep && c == '\'' && p + 1 < len && is_word(s[p + 1]))
            p++;
        else
            break;
    }
    return p;
}

/* The end of /\*(?:[^*]++|\*(?!/))*+(?:\*\/|\z)/ from p, at "/\*". */
static size_t block_comment_end(const unsigned char *s, size_t len, size_t p)
{
    for (size_t k = p + 2; k + 1 < len; k++)
        if (s[k] == '*' && s[k + 1] == '/')
            return k + 2;
    return len;
}

/* After the literal prefix (?:u8|[uUL])? at p: the index of the character c, or (size_t)-1. */
static size_t after_prefix(const unsigned char *s, size_t len, size_t p, unsigned char c)
{
    if (p + 2 < len && s[p] == 'u' && s[p + 1] == '8' && s[p + 2] == c)
        return p + 2;
    if (p + 1 < len && (s[p] == 'u' || s[p] == 'U' || s[p] == 'L') && s[p + 1] == c)
        return p + 1;
    return p < len && s[p] == c ? p : (size_t)-1;
}

/* (?:u8|[uUL])?R"([^()\\\s]{0,16})\(.*?\)\1" from p: its end, or 0. */
static size_t raw_string_end(const unsigned char *s, size_t len, size_t p)
{
    size_t r = after_prefix(s, len, p, 'R');
    if (r == (size_t)-1 || r + 1 >= len || s[r + 1] != '"')
        return 0;
    /* The delimiter runs from d to k and may be empty. A 17th character, a blank or a backslash
       before the "(" means this is no raw string. */
    size_t d = r + 2, k = d;
    while (k < len && k - d < 16 && s[k] != '(' && s[k] != ')' && s[k] != '\\' && !is_space(s[k]))
        k++;
    if (k >= len || s[k] != '(')
        return 0;
    size_t dlen = k - d;
    /* For R"ab(x)ab" at 0, d is 2, k is 4 and dlen is 2; the ")" at 6 is followed by ab and a
       quote, so the end is 6 + 2 + 2 = 10. A ")" with anything else after it is part of the text. */
    for (size_t q = k + 1; q + dlen + 1 < len; q++)
        if (s[q] == ')' && memcmp(s + q + 1, s + d, dlen) == 0 && s[q + 1 + dlen] == '"')
            return q + dlen + 2;
    return 0;
}

/* """(?:[^\\]|\\.)*?""" from p (at """): its end, or 0. */
static size_t text_block_end(const unsigned char *s, size_t len, size_t p)
{
    size_t q = p + 3;
    while (q < len) {
        if (q + 2 < len && s[q] == '"' && s[q + 1] == '"' && s[q + 2] == '"')
            return q + 3;
        /* An escaped character is stepped over together with its backslash, so \""" does not close
           the block at its first quote. */
        if (s[q] == '\\') {
            if (q + 1 >= len)
                return 0;
            q += 2;
        } else {
            q++;
        }
    }
    /* Without a closing """ the result is 0, and lex falls back to ordinary strings: the first two
       quotes become an empty string and the third opens another. */
    return 0;
}

/* The end of a string or character literal from its quote at q, to the same quote, before a
 * line end or at the end of the text: "(?:[^"\\\n]++|\\(?:\n|.))*+"? (over_lines: a backslash
 * continues a string over its line end) or '(?:[^'\\\n]++|\\.)*+'?. */
static size_t quoted_end(const unsigned char *s, size_t len, size_t q, int over_lines)
{
    const unsigned char quote = s[q];
    size_t p = q + 1;
    while (p < len && s[p] != '\n') {
        if (s[p] == quote)
            return p + 1;
        if (s[p] == '\\') {
            /* The literal ends before the backslash here, which is then left for the next token.
               In a character literal a backslash does not carry on over the line end. */
            if (p + 1 >= len || (!over_lines && s[p + 1] == '\n'))
                break;
            p += 2;
        } else {
            p++;
        }
    }
    return p;
}

/* A directive's text: #\s*include\s*"([^"\n]+)" and #\s*(if|el|endif\b). */
static int directive_done(struct lexer *lx)
{
    const unsigned char *d = lx->directive.data;
    /* Index 0 is the "#" that directive puts there, so the scan for the word starts at 1. */
    size_t n = lx->directive.len, i = 1;
    while (i < n && is_space(d[i]))
        i++;
    if (n - i >= 7 && memcmp(d + i, "include", 7) == 0) {
        size_t k = i + 7;
        while (k < n && is_space(d[k]))
            k++;
        if (k < n && d[k] == '"') {
            size_t from = ++k;
            while (k < n && d[k] != '"' && d[k] != '\n')
                k++;
            if (k < n && d[k] == '"' && k > from) {
                /* The name is stored as its offset in include_text and its length, as offsets stay
                   right when that buffer moves. Only quoted names that are not empty are recorded;
                   those in angle brackets are passed over. */
                struct ml_span inc = {lx->include_text.len, k - from};
                if (buf_add(&lx->includes, &inc, sizeof inc) || buf_add(&lx->include_text, d + from, k - from))
                    return -1;
            }
        }
    }
    /* The first two letters are enough for opening and middle directives: "if" covers #ifdef and
       #ifndef, "el" covers #else and #elif. "endif" must be a whole word. */
    int kind = 0;
    if (n - i >= 2 && d[i] == 'i' && d[i + 1] == 'f')
        kind = 'i';
    else if (n - i >= 2 && d[i] == 'e' && d[i + 1] == 'l')
        kind = 'e';
    else if (n - i >= 5 && memcmp(d + i, "endif", 5) == 0 && (n - i == 5 || !is_word(d[i + 5])))
        kind = 'p';
    if (!kind)
        return 0;
    /* This is a stack of the open conditionals. A byte turns from 0 to 1 at the first #else or
       #elif, and later ones of the same #if change nothing, so "in" is raised once for it. */
    struct buf *c = &lx->conditionals;
    if (kind == 'i') {
        unsigned char no = 0;
        if (buf_add(c, &no, 1))
            return -1;
    } else if (kind == 'e') {
        if (c->len && !c->data[c->len - 1]) {
            c->data[c->len - 1] = 1;
            lx->in++;
        }
    } else if (c->len) {
        /* Takes back what this conditional added to "in", which is 0 if it had no #else or #elif.
           An #endif without an open #if is ignored, like such an #else. */
        lx->in -= c->data[--c->len];
    }
    size_t count = lx->roles.len;
    /* A span opens when "in" leaves 0 and closes when it returns there, so alternatives nested in
       one another give one span. In "#if A", "x;", "#else", "y;", "#endif" the tokens are 0 to 3,
       the #else comes at count 2 and the span recorded is {2, 3}. */
    if (lx->in && !lx->has_alternative) {
        lx->alternative = count;
        lx->has_alternative = 1;
    } else if (!lx->in && lx->has_alternative) {
        /* An alternative without tokens gives no span. Unlike in includes, the second number is
           the index of the last token, not a length. */
        if (count >= lx->alternative + 1) {
            struct ml_span alt = {lx->alternative, count - 1};
            if (buf_add(&lx->alternatives, &alt, sizeof alt))
                return -1;
        }
        lx->has_alternative = 0;
    }
    return 0;
}

/* A directive from the "#" at *pos to its line end, over continued lines and comments. */
static int directive(struct lexer *lx, size_t *pos, size_t *line)
{
    const unsigned char *s = lx->s;
    size_t len = lx->len, p = *pos + 1, start = *line;
    lx->directive.len = 0;
    if (buf_add(&lx->directive, "#", 1))
        return -1;
    while (p < len) {
        unsigned char c = s[p];
        int next_nl = p + 1 < len && s[p + 1] == '\n';
        int next_comment = p + 1 < len && (s[p + 1] == '/' || s[p + 1] == '*');
        if (c != '\n' && c != '\\' && c != '/') {
            size_t q = p;
            while (q < len && s[q] != '\n' && s[q] != '\\' && s[q] != '/')
                q++;
            if (buf_add(&lx->directive, s + p, q - p))
                return -1;
            /* Ordinary text is copied in runs up to the next character that could matter, and the
               branches below deal with that one. */
            p = q;
        } else if ((c == '/' && !next_comment) || (c == '\\' && !next_nl)) {
            if (buf_add(&lx->directive, s + p, 1))
                return -1;
            p++;
        } else if (c == '\\') {
            (*line)++;
            p += 2;
        } else if (c == '/' && s[p + 1] == '*') {
            /* The comment's lines are marked as comment here and as code below, for the directive
               covers them too. The space put in its place keeps the words on either side apart. */
            size_t end = block_comment_end(s, len, p);
            *line = span(lx->comment, *line, s + p, end - p);
            p = end;
            if (buf_add(&lx->directive, " ", 1))
                return -1;
        } else {
            break; /* a line end or a // comment */
        }
    }
    mark(lx->code, start, *line);
    *pos = p;
    return directive_done(lx);
}

/* Tries the rules in a fixed order: comments and blanks first, then the frequent plain tokens, and
   last the literals and leftovers. Each round must move pos forward, and each rule that passes a
   line end must add it to line, or all later tokens get wrong lines. */
static int lex(struct lexer *lx, long long max)
{
    const unsigned char *s = lx->s;
    const size_t len = lx->len;
    const int cpp = lx->lang == ML_CPP, c_family = lx->lang != ML_JAVA;
    size_t pos = 0, line = 1;
    int bol = 1; /* only blanks since the start of the line */
/* Returns from lex itself on failure. The limit is tested after adding, so exactly max tokens are
   accepted and one more gives ML_TOO_MANY. */
#define TOKEN(from, to, type, at)                                                                  \
    do {                                                                                           \
        if (add(lx, (from), (to), (type), (at)))                                                   \
            return ML_NO_MEMORY;                                                                   \
        if ((long long)lx->roles.len > max)                                                        \
            return ML_TOO_MANY;                                                                    \
    } while (0)
    if (max < 0)
        return ML_TOO_MANY;
    while (pos < len) {
        const unsigned char c = s[pos];
        /* A zero byte in the text looks the same as no next byte, hence the added tests of pos + 1
           < len. */
        const unsigned char next = pos + 1 < len ? s[pos + 1] : 0;
        /* Comments: a C or C++ line comment goes on over a backslash at its line end. */
        if (c == '/' && next == '/' && pos + 1 < len) {
            size_t p = pos + 2;
            if (c_family) {
                while (p < len && s[p] != '\n') {
                    if (s[p] == '\\' && p + 1 < len && s[p + 1] == '\n')
                        p += 2;
                    else
                        p++;
                }
            } else {
                const unsigned char *nl = memchr(s + p, '\n', len - p);
                p = nl ? (size_t)(nl - s) : len;
            }
            line = span(lx->comment, line, s + pos, p - pos);
            pos = p;
            continue;
        }
        if (c == '/' && next == '*' && pos + 1 < len) {
            size_t p = block_comment_end(s, len, pos);
            line = span(lx->comment, line, s + pos, p - pos);
            pos = p;
            continue;
        }
        if (is_space(c)) {
            size_t ends = 0;
            while (pos < len && is_space(s[pos]))
                ends += s[pos++] == '\n';
            /* Only a line end sets bol again; blanks leave it alone, so an indented "#" still
               starts a directive. */
            if (ends) {
                line += ends;
                bol = 1;
            }
            continue;
        }
        /* A name, unless a quote follows it (a literal's prefix). */
        if (is_name_start(c)) {
            size_t p = pos + 1;
            while (p < len && is_name_char(s[p]))
                p++;
            /* A name right before a quote may be a prefix, as in u8"x", so it is not taken here
               but falls through to the literals below. */
            if (p >= len || (s[p] != '"' && s[p] != '\'')) {
                bol = 0;
                mark(lx->code, line, line);
                TOKEN(pos, p, ML_TYPES, line);
                pos = p;
                continue;
            }
        }
        /* Characters missing from this list, such as "/", ".", "#" and the quotes, can begin
           something longer and are decided further down. The "&& c" rejects a zero byte, which
           strchr would find. */
        if (strchr("-+*%=<>!&|^~?:;,(){}[]@", c) && c) {
            size_t n = punct_len(s + pos, len - pos);
            bol = 0;
            mark(lx->code, line, line);
            TOKEN(pos, pos + n, ML_OP, line);
            pos += n;
            continue;
        }
        if (is_digit(c)) {
            size_t p = number_end(s, len, pos + 1, 1);
            bol = 0;
            mark(lx->code, line, line);
            TOKEN(pos, p, ML_NUM, line);
            pos = p;
            continue;
        }
        /* A continued line outside a literal yields no token and marks nothing. bol stays as it
           was, because the logical line goes on. */
        if (c_family && c == '\\' && next == '\n' && pos + 1 < len) {
            line++;
            pos += 2;
            continue;
        }
        if (c_family && bol && c == '#') {
            if (directive(lx, &pos, &line))
                return ML_NO_MEMORY;
            continue;
        }
        bol = 0;
        /* The line is kept before span moves it on, so a string over several lines is recorded at
           its first line. */
        const size_t at = line;
        size_t p, q;
        /* Raw strings go before plain ones: in R"(a"b)" the rule for names would take R, and the
           quote inside would end the string too early. */
        if (cpp && (p = raw_string_end(s, len, pos))) {
            line = span(lx->code, line, s + pos, p - pos);
            TOKEN(pos, p, ML_STR, at);
        } else if (!c_family && c == '"' && next == '"' && pos + 2 < len && s[pos + 2] == '"'
                   && (p = text_block_end(s, len, pos))) {
            line = span(lx->code, line, s + pos, p - pos);
            TOKEN(pos, p, ML_STR, at);
        } else if ((q = after_prefix(s, len, pos, '"')) != (size_t)-1) {
            p = quoted_end(s, len, q, 1);
            line = span(lx->code, line, s + pos, p - pos);
            TOKEN(pos, p, ML_STR, at);
        } else if ((q = after_prefix(s, len, pos, '\'')) != (size_t)-1) {
            p = quoted_end(s, len, q, 0);
            /* One line is enough, since a character literal never passes a line end. */
            mark(lx->code, line, line);
            TOKEN(pos, p, ML_CHR, at);
        } else if (c == '.' && is_digit(next) && pos + 1 < len) {
            p = number_end(s, len, pos + 2, 1);
            mark(lx->code, line, line);
            TOKEN(pos, p, ML_NUM, at);
        } else if (is_name_start(c)) {
            /* a name before a quote that starts no literal */
            for (p = pos + 1; p < len && is_name_char(s[p]); p++)
                ;
            mark(lx->code, line, line);
            TOKEN(pos, p, ML_TYPES, at);
        } else {
            size_t n = punct_len(s + pos, len - pos);
            /* A byte that no rule knows becomes an operator of length 1, which guarantees that the
               loop advances. */
            p = pos + (n ? n : 1);
            mark(lx->code, line, line);
            TOKEN(pos, p, ML_OP, at);
        }
        pos = p;
    }
#undef TOKEN
    size_t count = lx->roles.len;
    /* An alternative whose #endif never came runs to the last token. */
    if (lx->has_alternative && count >= lx->alternative + 1) {
        struct ml_span alt = {lx->alternative, count - 1};
        if (buf_add(&lx->alternatives, &alt, sizeof alt))
            return ML_NO_MEMORY;
    }
    return ML_OK;
}

static unsigned long count_bits(const unsigned char *bits, const unsigned char *without, size_t n)
{
    unsigned long count = 0;
    for (size_t k = 0; k < n; k++) {
        unsigned char b = (unsigned char)(bits[k >> 3] & ~(without ? without[k >> 3] : 0));
        count += (b >> (k & 7)) & 1u;
    }
    return count;
}

/* Sets up the tables, runs lex and moves its buffers into out. On any failure out stays all zero
   and everything allocated is freed, so the caller has nothing to release. */
int ml_lex(const char *text, size_t len, enum ml_lang lang, const struct ml_tables *tables,
           long long max_tokens, struct ml_result *out)
{
    memset(out, 0, sizeof *out);
    struct lexer lx;
    /* The zeroes matter for the cleanup: an early jump to done then frees NULL for whatever was
       not yet allocated. */
    memset(&lx, 0, sizeof lx);
    lx.s = (const unsigned char *)text;
    lx.len = len;
    lx.lang = lang;
    lx.tables = tables;
    /* Lines: the line ends, one more after a last line without one; a line past them is marked
     * (a continued line at the end) but not counted. */
    size_t ends = 0;
    for (const char *p = text, *end = text + len; p && (p = memchr(p, '\n', (size_t)(end - p))); p++)
        ends++;
    /* "a\nb" has one line end and 2 lines, "a\n" has one line end and 1 line, and an empty text
       has none. */
    size_t lines = ends + (len && text[len - 1] != '\n');
    lx.line_bits = ends + 3;
    int status = ML_NO_MEMORY;
    lx.code = calloc(lx.line_bits / 8 + 1, 1);
    lx.comment = calloc(lx.line_bits / 8 + 1, 1);
    /* The line end takes index 0 among the distinct tokens. lex never makes a token of this text,
       so the ids it writes start at 1. */
    static const struct ml_distinct line_end = {"\n", 1, ML_NL, '\n'};
    if (!lx.code || !lx.comment || words_init(&lx.keywords, tables->keywords, tables->n_keywords)
        || words_init(&lx.literals, tables->literals, tables->n_literals)
        || words_init(&lx.ops, tables->ops, tables->n_ops) || table_init(&lx.distinct, 1024)
        || buf_add(&lx.entries, &line_end, sizeof line_end))
        goto done;
    *table_slot(&lx.distinct, "\n", 1, (const struct ml_distinct *)lx.entries.data, NULL) = 1;
    lx.distinct.count = 1;
    status = lex(&lx, max_tokens);
    if (status != ML_OK)
        goto done;
    out->distinct = (struct ml_distinct *)lx.entries.data;
    out->n_distinct = lx.entries.len / sizeof(struct ml_distinct);
    /* Each buffer handed to out is cleared here, or the cleanup below would free memory that the
       caller now owns. */
    lx.entries.data = NULL;
    out->ids = lx.ids.data;
    out->lines = lx.lines.data;
    out->roles = (char *)lx.roles.data;
    out->n_tokens = lx.roles.len;
    lx.ids.data = lx.lines.data = lx.roles.data = NULL;
    out->includes = (struct ml_span *)lx.includes.data;
    out->n_includes = lx.includes.len / sizeof(struct ml_span);
    out->alternatives = (struct ml_span *)lx.alternatives.data;
    out->n_alternatives = lx.alternatives.len / sizeof(struct ml_span);
    out->include_text = (char *)lx.include_text.data;
    lx.includes.data = lx.alternatives.data = lx.include_text.data = NULL;
    out->lines_total = (unsigned long)lines;
    /* A line with both code and comment counts as code only; src2 holds lines with a comment and
       no code. The rest are blank, so the three always add up to lines_total. */
    out->src1 = count_bits(lx.code, NULL, lines + 1);
    out->src2 = count_bits(lx.comment, lx.code, lines + 1);
    out->blank = out->lines_total - out->src1 - out->src2;
done:;
    /* What the result did not take. */
    void *owned[] = {lx.code, lx.comment, lx.keywords.slots, lx.literals.slots, lx.ops.slots,
                     lx.distinct.slots, lx.entries.data, lx.ids.data, lx.lines.data, lx.roles.data,
                     lx.includes.data, lx.include_text.data, lx.alternatives.data, lx.conditionals.data,
                     lx.directive.data};
    for (size_t k = 0; k < sizeof owned / sizeof *owned; k++)
        free(owned[k]);
    return status;
}

/* Frees the arrays but not the lexed text, which the distinct tokens only point into. The result
   is zeroed afterwards, so calling this twice does no harm. */
void ml_free(struct ml_result *r)
{
    free(r->distinct);
    free(r->ids);
    free(r->lines);
    free(r->roles);
    free(r->includes);
    free(r->include_text);
    free(r->alternatives);
    memset(r, 0, sizeof *r);
}

const char *ml_type_name(unsigned type)
{
    /* The type number is the index, so the order has to follow the numbers of enum ml_lang's
       companion types; any other number gives an empty string. */
    static const char *const names[ML_TYPES] = {"id", "kw", "op", "lit", "num", "str", "chr", "nl"};
    return type < ML_TYPES ? names[type] : "";
}

/* --- Halstead's counts --- */

int ml_counts(const unsigned char *ids, const char *roles, size_t n, size_t n_distinct, uint32_t *count,
              uint32_t *called)
{
    /* The counts are added to what the arrays hold, so the caller passes them zeroed, with
       n_distinct items each. A token with role 'n' directly before a "(" counts as called. */
    for (size_t i = 0; i < n; i++) {
        const uint32_t id = (uint32_t)ids[4 * i] << 24 | (uint32_t)ids[4 * i + 1] << 16
                          | (uint32_t)ids[4 * i + 2] << 8 | ids[4 * i + 3];
        /* The check comes before the id is used as an index. Counts made up to this token remain
           in the arrays. */
        if (id >= n_distinct)
            return -1;
        count[id]++;
        if (roles[i] == 'n' && i + 1 < n && roles[i + 1] == '(')
            called[id]++;
    }
    return 0;
}

/* --- Bracket pairs --- */

int ml_matches(const char *roles, size_t n, unsigned char *match)
{
    /* The open brackets, and for each kind the places of its own among them, so that a closing
     * bracket finds its opening one without a walk down the stack. */
    uint32_t *open = NULL, *kind[3] = {NULL, NULL, NULL};
    /* kdepth[k] never exceeds depth, so one capacity serves all four arrays. */
    size_t depth = 0, kdepth[3] = {0, 0, 0}, cap = 0;
    int status = 0;
    for (size_t i = 0; i < n; i++) {
        const char r = roles[i];
        int k = r == '(' || r == ')' ? 0 : r == '[' || r == ']' ? 1 : r == '{' || r == '}' ? 2 : -1;
        if (k < 0)
            continue;
        if (r == '(' || r == '[' || r == '{') {
            if (depth == cap) {
                size_t more = cap ? cap * 2 : 256;
                uint32_t *a = realloc(open, more * sizeof *a);
                if (!a) {
                    status = ML_NO_MEMORY;
                    break;
                }
                open = a;
                int failed = 0;
                /* Each array that did grow is stored even if another fails, because its old
                   pointer is no longer valid. cap is raised only when all of them have the new
                   size. */
                for (int j = 0; j < 3; j++) {
                    uint32_t *b = realloc(kind[j], more * sizeof *b);
                    if (!b)
                        failed = 1;
                    else
                        kind[j] = b;
                }
                if (failed) {
                    status = ML_NO_MEMORY;
                    break;
                }
                cap = more;
            }
            kind[k][kdepth[k]++] = (uint32_t)depth;
            open[depth++] = (uint32_t)i;
            continue;
        }
        /* A closing bracket with no open one of its kind is skipped and disturbs nothing. */
        if (!kdepth[k])
            continue;
        size_t at = kind[k][kdepth[k] - 1];
        size_t o = open[at];
        /* Drops the opening bracket and whatever was left open inside it, lowering the count of
           each one's kind. In "([)" the ")" pairs with the "(", and the "[" between them is
           dropped without a partner. */
        while (depth > at) {
            const char x = roles[open[--depth]];
            kdepth[x == '(' ? 0 : x == '[' ? 1 : 2]--;
        }
        /* Places are stored plus one so that 0 can mean no partner. Entries of unpaired brackets
           are not written, so match must come in zeroed, with 4 * n bytes. */
        put32(match + 4 * o, (uint32_t)i + 1);
        put32(match + 4 * i, (uint32_t)o + 1);
    }
    free(open);
    for (int j = 0; j < 3; j++)
        free(kind[j]);
    return status;
}

/* --- Bodies: _foresee_c, _measure_c, _block, _simple, _statement --- */

/* Nesting beyond this many statements in one another is left to the caller. */
#define ML_MAX_DEPTH 4000

struct parser {
    const char *roles;
    const unsigned char *ids, *match;
    /* The last token of the body, inclusive; tokens after it are not the parser's to read. */
    long to;
    int java;
    /* Token ids of these words, negative when the text does not contain them. */
    long constexpr_id, catch_id, finally_id;
    /* depth counts the calls of statement now open. too_deep, once set, stays set until the next
       body and makes the walk end quickly. */
    int depth, too_deep;
};

static uint32_t get32(const unsigned char *at)
{
    return (uint32_t)at[0] << 24 | (uint32_t)at[1] << 16 | (uint32_t)at[2] << 8 | at[3];
}

/* As places are stored plus one, the value for an opening bracket is also the index of the token
   after its closing one: a ")" at 6 gives 7. 0 means no partner. */
static long match_of(const struct parser *p, long k) { return (long)get32(p->match + 4 * k); }
static long id_of(const struct parser *p, long k) { return (long)get32(p->ids + 4 * k); }
/* Past the end the role is 0, which equals none of the roles compared with it, so callers can look
   ahead without a check of their own. */
static char role_at(const struct parser *p, long k) { return k <= p->to ? p->roles[k] : 0; }

/* Returns the index after the group that opens at i. If there is no "(" at i, it steps over one
   token; a group that is not closed within the body gives the end of the body. */
static long skip_group(const struct parser *p, long i)
{
    if (!(i <= p->to && p->roles[i] == '('))
        return i + 1;
    long m = match_of(p, i);
    return m && m - 1 <= p->to ? m : p->to + 1;
}

/* The index after a simple statement from i: up to its ";" outside brackets; a "}" ends it too. */
static long simple(const struct parser *p, long i)
{
    for (long k = i; k <= p->to;) {
        const char x = p->roles[k];
        if (x == ';')
            return k + 1;
        if (x == '}')
            return k;
        if (x == '(' || x == '[' || x == '{') {
            long m = match_of(p, k);
            /* A group is jumped over whole, so the semicolons of a lambda or the "}" of an
               initializer do not end the statement. A bracket without a partner is passed like any
               token. */
            if (m && m - 1 <= p->to) {
                k = m;
                continue;
            }
        }
        k++;
    }
    return p->to + 2;
}

static long statement(struct parser *p, long i, long level, long *deepest, long *count);

/* Walks the statements from k up to but not including end, summing their counts and keeping the
   greatest nesting. level is the nesting of the block itself and the least that is reported. */
static void block(struct parser *p, long k, long end, long level, long *deepest, long *count)
{
    *deepest = level;
    *count = 0;
    while (k < end && !p->too_deep) {
        const char r = p->roles[k];
        long next;
        /* Only roles that statement_in treats specially, and labels, are worth a recursive call;
           the others go straight to simple. The test of r keeps strchr from matching its
           terminating zero. */
        if (!(r && strchr("{ifwsdcDet", r)) && !(r == 'n' && k < p->to && p->roles[k + 1] == ':')) {
            next = simple(p, k);
            ++*count;
        } else {
            long d, c;
            next = statement(p, k, level, &d, &c);
            if (d > *deepest)
                *deepest = d;
            *count += c;
        }
        /* simple can return k itself when it stands on a "}", and without this the loop would not
           move on. */
        k = next > k ? next : k + 1;
    }
}

static long statement_in(struct parser *p, long i, long level, long *deepest, long *count)
{
    const long to = p->to;
    *deepest = level;
    *count = 0;
    if (i > to)
        return to + 1;
    const char r = p->roles[i];
    if (r == '{') {
        long m = match_of(p, i);
        /* Without a closing brace in the body, the block takes all that is left. */
        long end = m && m - 1 <= to ? m - 1 : to + 1;
        block(p, i + 1, end, level, deepest, count);
        return end + 1;
    }
    if (r == 'i') {
        long k = i + 1;
        if (k <= to && p->constexpr_id >= 0 && id_of(p, k) == p->constexpr_id)
            k++;
        /* The head is skipped as a group, so its contents are not counted as statements. "if (a)
           x; else if (b) y;" gives a count of 4 (two ifs, x and y) and a nesting of 1. */
        long next = statement(p, skip_group(p, k), level + 1, deepest, count);
        ++*count;
        if (*deepest < level + 1)
            *deepest = level + 1;
        if (role_at(p, next) == 'e') {
            long d, c, other = next + 1;
            /* "else if" continues the chain at the same nesting. */
            next = statement(p, other, role_at(p, other) == 'i' ? level : level + 1, &d, &c);
            if (d > *deepest)
                *deepest = d;
            *count += c;
        }
        return next;
    }
    if (r == 'f' || r == 'w' || r == 's') {
        /* Skipping the head also keeps the two semicolons of a for loop from being taken for
           statement ends. */
        long next = statement(p, skip_group(p, i + 1), level + 1, deepest, count);
        if (*deepest < level + 1)
            *deepest = level + 1;
        ++*count;
        return next;
    }
    if (r == 'd') {
        long next = statement(p, i + 1, level + 1, deepest, count);
        if (*deepest < level + 1)
            *deepest = level + 1;
        /* Its "while (...)" and ";" belong to it. */
        if (role_at(p, next) == 'w') {
            next = skip_group(p, next + 1);
            if (role_at(p, next) == ';')
                next++;
        }
        ++*count;
        return next;
    }
    if (r == 'c' || r == 'D') {
        /* A label counts as no statement. Brackets are tracked so that a ":" inside them does not
           end it; a ";" or brace outside them means there is no label end, and the token is left
           for the caller. */
        long k = i + 1, depth = 0;
        while (k <= to) {
            const char x = p->roles[k];
            if (x == '(' || x == '[')
                depth++;
            else if (x == ')' || x == ']')
                depth--;
            else if (depth <= 0 && (x == ':' || (x == 'a' && p->java)))
                break;
            else if (depth <= 0 && (x == ';' || x == '{' || x == '}'))
                return k;
            k++;
        }
        return k + 1;
    }
    if (r == 'e')
        return i + 1;
    if (r == 't') {
        long k = i + 1;
        if (role_at(p, k) == '(')
            k = skip_group(p, k); /* Java's resources */
        /* The body keeps the level it was given and nothing is added for the try itself, so only
           the statements inside it and its handlers count. */
        long next = statement(p, k, level, deepest, count);
        while (next <= to && !p->too_deep) {
            /* The handlers are recognised by token id rather than by role, and any number of them
               may follow. */
            const long h = id_of(p, next);
            const int is_catch = p->catch_id >= 0 && h == p->catch_id;
            if (!is_catch && !(p->finally_id >= 0 && h == p->finally_id))
                break;
            long d, c;
            next = statement(p, is_catch ? skip_group(p, next + 1) : next + 1, level, &d, &c);
            if (d > *deepest)
                *deepest = d;
            *count += c;
        }
        return next;
    }
    if (r == 'n' && role_at(p, i + 1) == ':')
        return i + 2; /* a label */
    *count = 1;
    return simple(p, i);
}

/* The guard around statement_in that bounds the recursion. Past the limit it returns the end of
   the body, so the callers' loops stop, and the figures so far are worthless; ml_foresee then
   discards them. */
static long statement(struct parser *p, long i, long level, long *deepest, long *count)
{
    if (++p->depth > ML_MAX_DEPTH)
        p->too_deep = 1;
    long next;
    if (p->too_deep) {
        *deepest = level;
        *count = 0;
        next = p->to + 1;
    } else {
        next = statement_in(p, i, level, deepest, count);
    }
    p->depth--;
    return next;
}

void ml_free_bodies(struct ml_body *bodies, uint32_t *called)
{
    free(bodies);
    free(called);
}

/* Finds the bodies from roles and brackets alone: a "{" that has a partner and follows a ")". For
   each it works out the figures and the distinct names it calls. On success the caller owns both
   arrays and releases them with ml_free_bodies. */
int ml_foresee(const char *roles, const unsigned char *ids, const unsigned char *match, size_t n,
               size_t n_distinct, int java, long constexpr_id, long catch_id, long finally_id,
               struct ml_body **bodies_out, size_t *n_bodies, uint32_t **called_out, size_t *n_called)
{
    struct buf bodies = {NULL, 0, 0}, called = {NULL, 0, 0};
    /* The extra item avoids a request for zero bytes, which may return NULL and would look like a
       lack of memory. */
    uint32_t *seen = calloc(n_distinct + 1, sizeof *seen); /* the body that last called each name, + 1 */
    uint32_t stamp = 0;
    *bodies_out = NULL;
    *called_out = NULL;
    *n_bodies = *n_called = 0;
    if (!seen)
        return ML_NO_MEMORY;
    struct parser p = {roles, ids, match, 0, java, constexpr_id, catch_id, finally_id, 0, 0};
    const char *start = roles, *end = n ? roles + n : roles, *at;
    long k = 0;
    while (k < (long)n && (at = memchr(start + k, '{', (size_t)(end - start - k)))) {
        k = (long)(at - start);
        long m = (long)get32(match + 4 * k), j = k - 1;
        /* Up to three tokens of role 'n' or 'k' may stand between the ")" and the "{", such as
           qualifiers after a parameter list. */
        while (j >= 0 && k - j <= 3 && (roles[j] == 'n' || roles[j] == 'k'))
            j--;
        if (!(m && j >= 0 && roles[j] == ')')) {
            /* Moves on by one token only, so that bodies inside this brace are still found, for
               example the methods in a class. */
            k++;
            continue;
        }
        /* m is the place of the "}" plus one, so the last token inside is m - 2. For an empty body
           "to" is less than from, and the loops below do not run. */
        const long from = k + 1, to = m - 2;
        /* The fifth value is where this body's names begin in called; n_called of them follow. */
        struct ml_body b = {(size_t)k, 1, 0, 0, called.len / sizeof(uint32_t), 0};
        /* This runs over all tokens of the body, however nested, so conditions inside lambdas or
           inner blocks count too. */
        for (long i = from; i <= to; i++) {
            const char r = roles[i];
            if (r == 'i' || r == 'f' || r == 'w' || r == 'c' || r == '&')
                b.vg++;
            else if (r == '?') {
                /* A Java wildcard (List<?>, <? extends T>) is no condition. */
                const char next = i + 1 < (long)n ? roles[i + 1] : 0;
                if (!java || !(next && strchr(">,ESgG", next)))
                    b.vg++;
            }
        }
        p.to = to;
        p.depth = p.too_deep = 0;
        long nested, statements;
        block(&p, from, to + 1, 0, &nested, &statements);
        /* A body nested too deeply is left out of the result altogether, its calls included. */
        if (!p.too_deep) {
            b.statements = (uint32_t)statements;
            b.nested = (uint32_t)nested;
            /* A new stamp makes all earlier marks in seen count as unseen, so the array need not
               be cleared for each body. It starts at 1, because 0 is what calloc left there. */
            stamp++;
            for (long i = from; i <= to && i + 1 < (long)n; i++) {
                if (roles[i] != 'n' || roles[i + 1] != '(')
                    continue;
                uint32_t id = get32(ids + 4 * i);
                if (id >= n_distinct || seen[id] == stamp)
                    continue;
                seen[id] = stamp;
                /* These ids are written in the machine's own byte order, as called_out is read as
                   uint32_t, unlike the bytes in ids. */
                if (buf_add(&called, &id, sizeof id))
                    goto no_memory;
                b.n_called++;
            }
            if (buf_add(&bodies, &b, sizeof b))
                goto no_memory;
        }
        /* Goes on after the closing brace, so a body inside this one is not listed separately. */
        k = m;
    }
    free(seen);
    *bodies_out = (struct ml_body *)bodies.data;
    *n_bodies = bodies.len / sizeof(struct ml_body);
    *called_out = (uint32_t *)called.data;
    *n_called = called.len / sizeof(uint32_t);
    return 0;
no_memory:
    /* The outputs were set to NULL and 0 at the start and are still so, hence the caller has
       nothing to free. */
    free(seen);
    free(bodies.data);
    free(called.data);
    return ML_NO_MEMORY;
}
