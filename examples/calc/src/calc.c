/* Compiled with -DCALC_BUG, calc_add is off by one (the failing test of the demo). */
#include "calc.h"

int calc_add(int a, int b)
{
#ifdef CALC_BUG
    return a + b + 1;
#else
    return a + b;
#endif
}

int calc_mul(int a, int b)
{
    return a * b;
}
