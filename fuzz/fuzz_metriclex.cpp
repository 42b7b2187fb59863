// Arbitrary bytes as a C, C++ or Java source for Metric.pm's compiled lexer (the first byte
// chooses the language): every token lies on a line of the text, in order, with the role of its
// distinct token; the distinct tokens are distinct and each a piece of the text; the line
// counts add up; the alternative branches are ordered ranges of tokens; the token limit refuses
// one token less; the bracket pairs are symmetric and nest; Halstead's counts add up; and the
// bodies foreseen lie after one another, each between its braces.

#include "metriclex.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

uint32_t get32(const unsigned char* at)
{
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// A few words of each table: the lexer's rules, not the words, are under test.
const ml_word keywords[] = {{"if", 2, 'i'}, {"while", 5, 'w'}, {"int", 3, 0}, {"else", 4, 'e'}};
const ml_word literals[] = {{"NULL", 4, 0}, {"true", 4, 0}};
const ml_word ops[] = {{"(", 1, '('}, {")", 1, ')'}, {"[", 1, '['}, {"]", 1, ']'}, {"{", 1, '{'},
                       {"}", 1, '}'}, {";", 1, ';'}, {"&&", 2, '&'}, {"->", 2, 'a'}};

void checkMatches(const ml_result& r)
{
    std::vector<unsigned char> match(4 * r.n_tokens + 1, 0);
    check(ml_matches(r.roles, r.n_tokens, match.data()) == 0);
    std::vector<size_t> open;
    for (size_t i = 0; i < r.n_tokens; i++) {
        const uint32_t m = get32(&match[4 * i]);
        if (!m)
            continue;
        const size_t j = m - 1;
        check(j < r.n_tokens && j != i && get32(&match[4 * j]) == i + 1);
        const char a = r.roles[i < j ? i : j], b = r.roles[i < j ? j : i];
        check((a == '(' && b == ')') || (a == '[' && b == ']') || (a == '{' && b == '}'));
        if (i < j) {
            open.push_back(i);
        } else {
            check(!open.empty() && open.back() == j);
            open.pop_back();
        }
    }
    check(open.empty());
}

// The occurrences add up to the tokens, the calls to the names before "(".
void checkCounts(const ml_result& r)
{
    std::vector<uint32_t> count(r.n_distinct), called(r.n_distinct);
    check(ml_counts(r.ids, r.roles, r.n_tokens, r.n_distinct, count.data(), called.data()) == 0);
    size_t total = 0, calls = 0, expected = 0;
    for (size_t k = 0; k < r.n_distinct; k++) {
        total += count[k];
        calls += called[k];
        check(called[k] <= count[k]);
    }
    for (size_t i = 0; i + 1 < r.n_tokens; i++)
        expected += r.roles[i] == 'n' && r.roles[i + 1] == '(';
    check(total == r.n_tokens && calls == expected);
}

// Each body foreseen opens at a "{" after the last one's end, with V(g) of at least 1, and calls
// distinct names, each a name before "(" inside it.
void checkBodies(const ml_result& r, ml_lang lang)
{
    std::vector<unsigned char> match(4 * r.n_tokens + 1, 0);
    check(ml_matches(r.roles, r.n_tokens, match.data()) == 0);
    ml_body* bodies;
    uint32_t* called;
    size_t nBodies, nCalled;
    check(ml_foresee(r.roles, r.ids, match.data(), r.n_tokens, r.n_distinct, lang == ML_JAVA, -1, -1, -1,
                     &bodies, &nBodies, &called, &nCalled) == 0);
    size_t after = 0;
    for (size_t k = 0; k < nBodies; k++) {
        const ml_body& b = bodies[k];
        check(b.open >= after && b.open < r.n_tokens && r.roles[b.open] == '{' && b.vg >= 1);
        const size_t close = get32(&match[4 * b.open]) - 1;
        check(close > b.open && close < r.n_tokens && b.called_first + b.n_called <= nCalled);
        std::set<uint32_t> names;
        for (size_t c = 0; c < b.n_called; c++)
            check(names.insert(called[b.called_first + c]).second && called[b.called_first + c] < r.n_distinct);
        size_t calls = 0;
        for (size_t i = b.open + 1; i < close; i++)
            if (r.roles[i] == 'n' && r.roles[i + 1] == '(')
                calls += names.count(get32(r.ids + 4 * i));
        check(names.empty() || calls > 0);
        after = close + 1;
    }
    ml_free_bodies(bodies, called);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const ml_lang lang = ml_lang(data[0] % 3);
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t len = size - 1;
    ml_tables tables = {keywords, 4, literals, 2, ops, 9, {'n', 'k', 'o', 'l', '9', '"', '\'', '\n'}};
    ml_result r;
    check(ml_lex(text, len, lang, &tables, 1 << 20, &r) == ML_OK);

    size_t ends = 0;
    for (size_t k = 0; k < len; k++)
        ends += text[k] == '\n';
    check(r.lines_total == ends + (len && text[len - 1] != '\n'));
    check(r.src1 + r.src2 + r.blank == r.lines_total && r.src1 + r.src2 <= r.lines_total);
    check(r.n_tokens == 0 || r.src1 > 0);

    check(r.n_distinct >= 1 && r.distinct[0].len == 1 && r.distinct[0].text[0] == '\n');
    std::set<std::string> texts;
    for (size_t k = 0; k < r.n_distinct; k++) {
        const ml_distinct& d = r.distinct[k];
        check(d.type < ML_TYPES && texts.insert(std::string(d.text, d.len)).second);
        if (k)
            check(d.len > 0 && d.text >= text && d.text + d.len <= text + len);
    }
    uint32_t last = 1;
    for (size_t i = 0; i < r.n_tokens; i++) {
        const uint32_t id = get32(r.ids + 4 * i), line = get32(r.lines + 4 * i);
        check(id > 0 && id < r.n_distinct && r.roles[i] == r.distinct[id].role);
        check(line >= last && line <= r.lines_total);
        last = line;
    }
    size_t next = 0;
    for (size_t k = 0; k < r.n_alternatives; k++) {
        check(r.alternatives[k].first >= next && r.alternatives[k].first <= r.alternatives[k].last
              && r.alternatives[k].last < r.n_tokens);
        next = r.alternatives[k].last + 1;
    }
    for (size_t k = 0; k < r.n_includes; k++) {
        const char* name = r.include_text + r.includes[k].first;
        check(r.includes[k].last > 0 && !std::memchr(name, '"', r.includes[k].last)
              && !std::memchr(name, '\n', r.includes[k].last));
    }
    checkMatches(r);
    checkCounts(r);
    checkBodies(r, lang);

    // At the limit the same tokens; one token less is refused.
    ml_result again;
    check(ml_lex(text, len, lang, &tables, (long long)r.n_tokens, &again) == ML_OK);
    check(again.n_tokens == r.n_tokens
          && (!r.n_tokens
              || (std::memcmp(again.roles, r.roles, r.n_tokens) == 0
                  && std::memcmp(again.ids, r.ids, 4 * r.n_tokens) == 0)));
    ml_free(&again);
    ml_result refused;
    check(ml_lex(text, len, lang, &tables, (long long)r.n_tokens - 1, &refused) == ML_TOO_MANY);
    ml_free(&refused);
    ml_free(&r);
    return 0;
}
