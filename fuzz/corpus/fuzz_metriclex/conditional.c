#include "a.h"
#if A
int f(int x) {
#else
int f(int y) {
#endif
  return x ? 1 : 0; } // c \
 more
