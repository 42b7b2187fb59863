/* Test program of calc: "test_calc add" checks calc_add, "test_calc mul" checks calc_mul, both
   with "test_calc add mul" or no argument. Prints one line per failed check and a verdict per
   function; exits 0 when every check passed. */
#include <stdio.h>
#include <string.h>

#include "calc.h"

struct check {
    int a, b, expected;
};

static int run(const char *what, int (*f)(int, int), const struct check *checks, int count)
{
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const int got = f(checks[i].a, checks[i].b);
        if (got != checks[i].expected) {
            printf("FAIL calc_%s(%d, %d) = %d, expected %d\n", what, checks[i].a, checks[i].b, got,
                   checks[i].expected);
            ++failed;
        }
    }
    printf("%s %s: %d of %d checks passed\n", failed ? "FAIL" : "PASS", what, count - failed, count);
    return failed ? 1 : 0;
}

int main(int argc, char **argv)
{
    static const struct check adds[] = {{2, 3, 5}, {0, 0, 0}, {-4, 4, 0}, {1000, 24, 1024}};
    static const struct check muls[] = {{2, 3, 6}, {0, 7, 0}, {-4, 4, -16}, {32, 32, 1024}};

    static const char *const both[] = {"add", "mul"};
    const char *const *what = argc > 1 ? (const char *const *)argv + 1 : both;
    const int count = argc > 1 ? argc - 1 : 2;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        if (strcmp(what[i], "add") == 0)
            failed |= run("add", calc_add, adds, 4);
        else if (strcmp(what[i], "mul") == 0)
            failed |= run("mul", calc_mul, muls, 4);
        else {
            fprintf(stderr, "usage: test_calc [add] [mul]\n");
            return 2;
        }
    }
    return failed;
}
