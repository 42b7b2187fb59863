/*
 * Keeps a list of names in the store found by qzPropertyStoreOf, with no copy of its own, so each
 * read reflects the store. The editor widget takes the names from classes() and the place to
 * collect tags from out of node().
 */
#include "qzpropertytagselector.h"

#include "qzpropertymap.h"
#include "qzpropertytagselectorwidget.h"
#include "qzpropertystore.h"
#include "qzstconfiguration.h"

QString QZPropertyTagSelector::displayValue()
{
    const QStringList names = classes();
    return names.isEmpty() ? QString() : names.join(QLatin1Char(','));
}

bool QZPropertyTagSelector::isOverriden() const
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    return s && s->hasProperty(name());
}

bool QZPropertyTagSelector::isResetable() const
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    return s && s->inheritOf();
}

void QZPropertyTagSelector::reset()
{
    if (QZPropertyStore* s = qzPropertyStoreOf(this))
        s->unsetProperty(name());
}

void QZPropertyTagSelector::setValue(const QVariant& value)
{
    // toStringList turns a lone string into a one-entry list: "a,b" is stored as one name, since
    // splitting at commas is done by the widget.
    if (QZPropertyStore* s = qzPropertyStoreOf(this))
        s->setProperty(name(), value.toStringList());
}

QVariant QZPropertyTagSelector::value()
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    const QVariant v = s ? s->property(name()) : QVariant();
    return v.typeId() == QMetaType::QStringList ? v : QVariant();
}

QWidget* QZPropertyTagSelector::createEditor(QWidget* parent)
{
    return new QZPropertyTagSelectorWidget(this, parent);
}

QStringList QZPropertyTagSelector::classes()
{
    return value().toStringList();
}

QZStNode* QZPropertyTagSelector::node() const
{
    // The cast yields null for a store that is no configuration and also for a null store, so one
    // test covers both.
    const auto* configuration = dynamic_cast<const QZStConfiguration*>(qzPropertyStoreOf(this));
    return configuration ? configuration->node() : nullptr;
}
