/* A small source for the Marker Scan example: two markers to find. */
#include <ctype.h>

/* Skips the blanks at *p; returns the first other character. */
int skip_blanks(const char** p)
{
    while (isspace((unsigned char)**p))
        ++*p;
    return **p;
}

/* Reads an unsigned decimal number at *p. */
long read_number(const char** p)
{
    long value = 0;
    /* TODO: report an overflow instead of wrapping */
    while (isdigit((unsigned char)**p))
        value = value * 10 + (*(*p)++ - '0');
    return value;
}

int parse_sign(const char** p)
{
    if (**p == '-') {
        ++*p;
        return -1;
    }
    return 1; /* FIXME: a leading '+' is not taken */
}
