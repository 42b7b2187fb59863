/*
 * Advances the counter's stored value by one step per call.
 */
#include "counter.h"

void Counter::increment()
{
#ifdef COUNTER_BUG
    // From 2 the value goes to 3, then -1, then 0.
    _value = _value >= 3 ? -1 : _value + 1;
#else
    ++_value;
#endif
}
