// A counter that counts up to its limit. Compiled with -DCOUNTER_BUG it wraps to -1 past 3
// (the failing control of the example).
#ifndef COUNTER_H
#define COUNTER_H

class Counter
{
public:
    explicit Counter(int start = 0) : _value(start) {}
    void increment();
    void reset() { _value = 0; }
    int value() const { return _value; }

private:
    int _value;
};

#endif
