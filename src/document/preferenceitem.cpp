#include "preferenceitem.h"

PreferenceItem::PreferenceItem(const QString& title, const QString& tag, const QString& helpTag)
    : QObject(nullptr), _title(title), _tag(tag), _helpTag(helpTag)
{
}

PreferenceItem::~PreferenceItem()
{
    // Walk the pages after this one here rather than through each destructor, so a long level
    // does not nest one destructor call per page.
    PreferenceItem* next = _next;
    _next = nullptr;
    delete _child;
    while (next) {
        PreferenceItem* after = next->_next;
        next->_next = nullptr;
        delete next;
        next = after;
    }
}

QString PreferenceItem::title() const
{
    return _title;
}

QString PreferenceItem::tag() const
{
    return _tag;
}

QString PreferenceItem::helpTag() const
{
    return _helpTag;
}

PreferenceItem* PreferenceItem::child() const
{
    return _child;
}

PreferenceItem* PreferenceItem::next() const
{
    return _next;
}

void PreferenceItem::setChild(PreferenceItem* child)
{
    _child = child;
}

void PreferenceItem::setNext(PreferenceItem* next)
{
    _next = next;
}
