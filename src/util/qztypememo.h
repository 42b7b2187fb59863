#ifndef QZTYPEMEMO_H
#define QZTYPEMEMO_H

#include <typeinfo>
#include <utility>
#include <vector>

// An answer kept per C++ type of the objects asked about, computed at the first object of each
// type. A tree holds objects of a few types: a short list, scanned, answers faster than a hash.
template <typename T>
class QZTypeMemo
{
public:
    template <typename Object, typename Compute>
    T value(const Object& object, Compute compute)
    {
        const std::type_info* type = &typeid(object);
        for (const auto& known : _known)
            if (known.first == type)
                return known.second;
        _known.emplace_back(type, compute());
        return _known.back().second;
    }

private:
    std::vector<std::pair<const std::type_info*, T>> _known;
};

#endif
