/* The Perl side of metriclex.c: Metric.pm's token lists and bracket pairs from the C lexer. */
#define PERL_NO_GET_CONTEXT
#include "EXTERN.h"
#include "perl.h"
#include "XSUB.h"

#include "metriclex.h"

/* The words of a hash whose values are true, each with its role from the role hash (or none). */
static struct ml_word *
words_of(pTHX_ HV *words, HV *roles, size_t *n)
{
    struct ml_word *out;
    HE *he;
    size_t k = 0;
    Newxz(out, HvUSEDKEYS(words) + 1, struct ml_word);
    SAVEFREEPV(out);
    hv_iterinit(words);
    while ((he = hv_iternext(words))) {
        STRLEN len;
        const char *key = HePV(he, len);
        if (!SvTRUE(HeVAL(he)))
            continue;
        out[k].text = key;
        out[k].len = len;
        out[k].role = 0;
        if (roles) {
            SV **role = hv_fetch(roles, key, (I32)len, 0);
            if (role && SvOK(*role)) {
                STRLEN rlen;
                const char *r = SvPV(*role, rlen);
                if (rlen)
                    out[k].role = r[0];
            }
        }
        k++;
    }
    *n = k;
    return out;
}

static HV *
hash_arg(pTHX_ SV *ref, const char *what)
{
    if (!SvROK(ref) || SvTYPE(SvRV(ref)) != SVt_PVHV)
        croak("MetricLex::lex: %s is not a hash reference", what);
    return (HV *)SvRV(ref);
}

static char
role_arg(pTHX_ HV *type_roles, const char *type)
{
    SV **role = hv_fetch(type_roles, type, (I32)strlen(type), 0);
    STRLEN len;
    const char *r;
    if (!role || !SvOK(*role))
        return 0;
    r = SvPV(*role, len);
    return len ? r[0] : 0;
}

MODULE = MetricLex  PACKAGE = MetricLex

PROTOTYPES: DISABLE

# (TOKEN LIST, LINE COUNTS, INCLUDES, ALTERNATIVES) of a C, C++ or Java text, as Metric::_lex_c
# gives them; undef past MAX_TOKENS tokens.
void
lex(text, lang, keywords, literals, keyword_roles, op_roles, type_roles, max_tokens)
    SV *text
    const char *lang
    SV *keywords
    SV *literals
    SV *keyword_roles
    SV *op_roles
    SV *type_roles
    IV max_tokens
  PPCODE:
    {
        STRLEN len;
        const char *s;
        struct ml_tables tables;
        struct ml_result r;
        enum ml_lang language;
        HV *type_hv, *list, *table, *counts;
        AV *texts, *types, *roles, *includes, *alternatives;
        int status;
        size_t k;
        static const char *const type_names[] = {"id", "kw", "op", "lit", "num", "str", "chr"};
        ENTER;
        SAVETMPS;
        if (strcmp(lang, "C") == 0)
            language = ML_C;
        else if (strcmp(lang, "CPP") == 0)
            language = ML_CPP;
        else if (strcmp(lang, "JAVA") == 0)
            language = ML_JAVA;
        else
            croak("MetricLex::lex: no lexer for the language %s", lang);
        s = SvPV(text, len);
        if (SvUTF8(text))
            croak("MetricLex::lex: the text is not a byte string");
        memset(&tables, 0, sizeof tables);
        tables.keywords = words_of(aTHX_ hash_arg(aTHX_ keywords, "the keyword table"),
                                   hash_arg(aTHX_ keyword_roles, "the keyword role table"), &tables.n_keywords);
        tables.literals = words_of(aTHX_ hash_arg(aTHX_ literals, "the literal table"), NULL, &tables.n_literals);
        tables.ops = words_of(aTHX_ hash_arg(aTHX_ op_roles, "the punctuator role table"),
                              hash_arg(aTHX_ op_roles, "the punctuator role table"), &tables.n_ops);
        type_hv = hash_arg(aTHX_ type_roles, "the type role table");
        for (k = 0; k < sizeof type_names / sizeof *type_names; k++)
            tables.type_role[k] = role_arg(aTHX_ type_hv, type_names[k]);
        tables.type_role[ML_NL] = '\n';
        status = ml_lex(s, len, language, &tables, (long long)max_tokens, &r);
        if (status != ML_OK) {
            ml_free(&r);
            FREETMPS;
            LEAVE;
            if (status == ML_NO_MEMORY)
                croak("MetricLex::lex: out of memory");
            XPUSHs(&PL_sv_undef);
            XSRETURN(1);
        }
        list = newHV();
        texts = newAV();
        types = newAV();
        roles = newAV();
        table = newHV();
        av_extend(texts, (SSize_t)r.n_distinct);
        av_extend(types, (SSize_t)r.n_distinct);
        av_extend(roles, (SSize_t)r.n_distinct);
        for (k = 0; k < r.n_distinct; k++) {
            const struct ml_distinct *d = &r.distinct[k];
            av_push(texts, newSVpvn(d->text, d->len));
            av_push(types, newSVpv(ml_type_name(d->type), 0));
            av_push(roles, newSVpvn(&d->role, 1));
            (void)hv_store(table, d->text, (I32)d->len, newSViv((IV)k), 0);
        }
        (void)hv_stores(list, "lang", newSVpv(lang, 0));
        (void)hv_stores(list, "ids", newSVpvn(r.n_tokens ? (const char *)r.ids : "", 4 * r.n_tokens));
        (void)hv_stores(list, "lines", newSVpvn(r.n_tokens ? (const char *)r.lines : "", 4 * r.n_tokens));
        (void)hv_stores(list, "roles", newSVpvn(r.n_tokens ? r.roles : "", r.n_tokens));
        (void)hv_stores(list, "text", newRV_noinc((SV *)texts));
        (void)hv_stores(list, "type", newRV_noinc((SV *)types));
        (void)hv_stores(list, "role", newRV_noinc((SV *)roles));
        (void)hv_stores(list, "id", newRV_noinc((SV *)table));
        counts = newHV();
        (void)hv_stores(counts, "Lines", newSVuv(r.lines_total));
        (void)hv_stores(counts, "Src1", newSVuv(r.src1));
        (void)hv_stores(counts, "Src2", newSVuv(r.src2));
        (void)hv_stores(counts, "Blank", newSVuv(r.blank));
        includes = newAV();
        for (k = 0; k < r.n_includes; k++)
            av_push(includes, newSVpvn(r.include_text + r.includes[k].first, r.includes[k].last));
        alternatives = newAV();
        for (k = 0; k < r.n_alternatives; k++) {
            AV *pair = newAV();
            av_push(pair, newSVuv(r.alternatives[k].first));
            av_push(pair, newSVuv(r.alternatives[k].last));
            av_push(alternatives, newRV_noinc((SV *)pair));
        }
        ml_free(&r);
        FREETMPS;
        LEAVE;
        EXTEND(SP, 4);
        PUSHs(sv_2mortal(newRV_noinc((SV *)list)));
        PUSHs(sv_2mortal(newRV_noinc((SV *)counts)));
        PUSHs(sv_2mortal(newRV_noinc((SV *)includes)));
        PUSHs(sv_2mortal(newRV_noinc((SV *)alternatives)));
    }

# The bracket pairs of a role string, packed as Metric::_matches gives them.
SV *
matches(roles)
    SV *roles
  CODE:
    {
        STRLEN n;
        const char *r = SvPV(roles, n);
        char *match;
        RETVAL = newSV(4 * n + 1);
        SvPOK_on(RETVAL);
        match = SvPVX(RETVAL);
        memset(match, 0, 4 * n + 1);
        SvCUR_set(RETVAL, 4 * n);
        if (ml_matches(r, n, (unsigned char *)match)) {
            SvREFCNT_dec(RETVAL);
            croak("MetricLex::matches: out of memory");
        }
    }
  OUTPUT:
    RETVAL

# (COUNT, CALLED) of a token list for Halstead's counts: for each distinct token its
# occurrences, and those of a name followed by "(", as array references.
void
counts(ids, roles, n_distinct)
    SV *ids
    SV *roles
    UV n_distinct
  PPCODE:
    {
        STRLEN nids, n;
        const char *i = SvPV(ids, nids);
        const char *r = SvPV(roles, n);
        uint32_t *count, *called;
        AV *count_av, *called_av;
        size_t k;
        if (nids != 4 * n)
            croak("MetricLex::counts: %lu ids for %lu roles", (unsigned long)(nids / 4), (unsigned long)n);
        Newxz(count, n_distinct + 1, uint32_t);
        SAVEFREEPV(count);
        Newxz(called, n_distinct + 1, uint32_t);
        SAVEFREEPV(called);
        if (ml_counts((const unsigned char *)i, r, n, n_distinct, count, called))
            croak("MetricLex::counts: a token index past the %lu distinct tokens", (unsigned long)n_distinct);
        count_av = newAV();
        called_av = newAV();
        av_extend(count_av, (SSize_t)n_distinct);
        av_extend(called_av, (SSize_t)n_distinct);
        for (k = 0; k < n_distinct; k++) {
            av_push(count_av, newSVuv(count[k]));
            av_push(called_av, newSVuv(called[k]));
        }
        EXTEND(SP, 2);
        PUSHs(sv_2mortal(newRV_noinc((SV *)count_av)));
        PUSHs(sv_2mortal(newRV_noinc((SV *)called_av)));
    }

# The bodies foreseen in a token list, as Metric::_foresee_c gives them: by the index of each
# "{", V(g), statements and nesting packed (N3), then the names called (N*).
SV *
foresee(roles, ids, match, n_distinct, java, constexpr_id, catch_id, finally_id)
    SV *roles
    SV *ids
    SV *match
    UV n_distinct
    IV java
    IV constexpr_id
    IV catch_id
    IV finally_id
  CODE:
    {
        STRLEN n, nids, nmatch;
        const char *r = SvPV(roles, n);
        const char *i = SvPV(ids, nids);
        const char *m = SvPV(match, nmatch);
        struct ml_body *bodies;
        uint32_t *called;
        size_t n_bodies, n_called, k, c;
        HV *out;
        if (nids != 4 * n || nmatch < 4 * n)
            croak("MetricLex::foresee: the ids or bracket pairs are not those of the roles");
        if (ml_foresee(r, (const unsigned char *)i, (const unsigned char *)m, n, n_distinct, java ? 1 : 0,
                       (long)constexpr_id, (long)catch_id, (long)finally_id, &bodies, &n_bodies, &called, &n_called))
            croak("MetricLex::foresee: out of memory");
        out = newHV();
        for (k = 0; k < n_bodies; k++) {
            const struct ml_body *b = &bodies[k];
            SV *packed = newSV(12 + 4 * b->n_called);
            unsigned char *at;
            char key[32];
            int klen;
            SvPOK_on(packed);
            at = (unsigned char *)SvPVX(packed);
            at[0] = (unsigned char)(b->vg >> 24); at[1] = (unsigned char)(b->vg >> 16);
            at[2] = (unsigned char)(b->vg >> 8); at[3] = (unsigned char)b->vg;
            at[4] = (unsigned char)(b->statements >> 24); at[5] = (unsigned char)(b->statements >> 16);
            at[6] = (unsigned char)(b->statements >> 8); at[7] = (unsigned char)b->statements;
            at[8] = (unsigned char)(b->nested >> 24); at[9] = (unsigned char)(b->nested >> 16);
            at[10] = (unsigned char)(b->nested >> 8); at[11] = (unsigned char)b->nested;
            for (c = 0; c < b->n_called; c++) {
                const uint32_t id = called[b->called_first + c];
                unsigned char *to = at + 12 + 4 * c;
                to[0] = (unsigned char)(id >> 24); to[1] = (unsigned char)(id >> 16);
                to[2] = (unsigned char)(id >> 8); to[3] = (unsigned char)id;
            }
            SvCUR_set(packed, 12 + 4 * b->n_called);
            *SvEND(packed) = '\0';
            klen = snprintf(key, sizeof key, "%lu", (unsigned long)b->open);
            (void)hv_store(out, key, klen, packed, 0);
        }
        ml_free_bodies(bodies, called);
        RETVAL = newRV_noinc((SV *)out);
    }
  OUTPUT:
    RETVAL
