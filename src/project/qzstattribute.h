#ifndef QZSTATTRIBUTE_H
#define QZSTATTRIBUTE_H

// A setting's value together with a flag telling whether it was given explicitly, and an
// optional link to another attribute of the same type on which it falls back.
//
// value() is the attribute's own value when it is set or has no link; otherwise the first set
// value along the links; otherwise the value of the last attribute of the chain. The attribute
// does not own its link, which must outlive it. Copies take over value, flag and link.
template <class T>
class QZStAttribute
{
public:
    QZStAttribute() : _value(), _set(false), _link(nullptr) {}
    QZStAttribute(const QZStAttribute&) = default;
    QZStAttribute& operator=(const QZStAttribute&) = default;
    ~QZStAttribute() = default;

    // Stores the value and takes `set` as the set flag; the link is kept.
    void init(const T& value, bool set)
    {
        _value = value;
        _set = set;
    }

    // The same as init(value, true).
    QZStAttribute& operator=(const T& value)
    {
        init(value, true);
        return *this;
    }

    // The effective value, by reference: no copy is made.
    const T& value() const
    {
        const QZStAttribute* a = this;
        while (!a->_set && a->_link)
            a = a->_link;
        return a->_value;
    }

    // The value held by this attribute, whatever the flag.
    const T& ownValue() const { return _value; }

    bool isSet() const { return _set; }
    // Clears the set flag; the stored value stays.
    void unset() { _set = false; }

    QZStAttribute* link() const { return _link; }
    // Points the fallback at `link` (null: none). A link that would close a loop is refused.
    bool setLink(QZStAttribute* link)
    {
        for (const QZStAttribute* a = link; a; a = a->_link)
            if (a == this)
                return false;
        _link = link;
        return true;
    }

private:
    T _value;
    bool _set;
    QZStAttribute* _link;
};

#endif
