#include "preferenceitem.h"

PreferenceItem::PreferenceItem(const QString& title, const QString& tag, const QString& helpTag)
    : QObject(nullptr), _title(title), _tag(tag), _helpTag(helpTag)
{
}

PreferenceItem::~PreferenceItem() = default;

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
