/*
 * Builds a project node from scratch, from XML or from a legacy resource, and keeps its named
 * configurations in step with those of the nodes around it. A change of configuration is made on
 * the node asked first and then passed to its child nodes, and QZPropertyStore::chainsChanged()
 * follows changes of the map because configurations read unset keys through their parent node.
 * write() and the XML init() are a pair: the order of elements written is the order the reader
 * relies on. Edits from the property panel arrive through propertyModified().
 */
#include "qzstnode.h"

#include "qzlogging.h"
#include "qzpropertyattrcomboint.h"
#include "qzpropertyattryesno.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"

#include <QDomElement>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextStream>

namespace {

// Names hold neither a full stop nor a comma; one validator serves every node.
const QValidator* nameValidator()
{
    // Built on the first call and kept for the life of the program. The plus sign also refuses an
    // empty name: "Motor1" passes, "a.b" and "" do not.
    static const QRegularExpressionValidator validator(QRegularExpression(QStringLiteral("^[^.,]+$")));
    return &validator;
}

} // namespace

QZStNode::QZStNode(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStData(name, icon, parent, after)
{
    _state = 0;
    _background = false;
    initGlobal();
    connectConfigurations();
}

QZStNode::QZStNode(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStData(element.firstChildElement(), version, parent, after)
{
    // The defaults come before init(), so an element without state or background leaves the node
    // included in the build and in the foreground. connectConfigurations() is not called here: the
    // configurations come from the element's own list.
    _state.init(0, false);
    _background.init(false, false);
    initGlobal();
    init(element, version);
}

QZStNode::QZStNode(QZRes* res, QZStData* parent, QZStData* after) : QZStData(res, parent, after)
{
    _state.init(0, false);
    _background.init(false, false);
    initGlobal();
    init(res);
}

QZStNode::~QZStNode()
{
    // Goes without removal signals. Deleting the pending list below frees the list only, not the
    // nodes in it.
    removeAllConfigurations();
    delete _pendingChildren;
}

void QZStNode::initGlobal()
{
    // For constructors only: the pending list pointer is overwritten without freeing what it held.
    _forceRebuild = false;
    _debug = false;
    _pendingChildren = nullptr;
}

QList<QZStNode*> QZStNode::children() const
{
    QList<QZStNode*> nodes;
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (QZStNode* n = toNode(c))
            nodes.append(n);
    return nodes;
}

QZPropertyGroup* QZStNode::propertyGroup()
{
    QZPropertyGroup* group = QZStData::propertyGroup();
    if (QZProperty* name = group->property(QStringLiteral("name")))
        name->setValidator(nameValidator());
    // The property is given the address of this node's attribute, as is the background one below,
    // so the group must not be edited once the node is gone.
    auto* state = new QZPropertyAttrComboInt(QStringLiteral("state"), &_state);
    state->setLabel(tr("Build State"));
    state->addChoice(tr("Include for build"), Build);
    state->addChoice(tr("Exclude for build"), NoBuild);
    state->addChoice(tr("Provide Report Files Only"), ReportOnly);
    group->addChild(state);
    auto* back = new QZPropertyAttrYesNo(QStringLiteral("backMode"), &_background);
    back->setLabel(tr("Execute in background"));
    group->addChild(back);
    return group;
}

void QZStNode::propertyModified(QZProperty* property)
{
    // The build state goes through the virtual setState(), so that overrides run and
    // stateChanged() is emitted; the base class is not told of this property.
    if (property && property->name() == QLatin1String("state")) {
        setState(State(property->value().toInt()));
        setModified(true);
        return;
    }
    QZStData::propertyModified(property);
}

void QZStNode::setState(QZStNode::State state)
{
    // The signal is emitted even when the state stays the same. The modified flag is left to the
    // caller, as propertyModified() does.
    _state = int(state);
    emit stateChanged(state);
}

void QZStNode::settings()
{
    emit editSettings();
}

void QZStNode::settingsCommited()
{
    _forceRebuild = true;
    setModified(true);
    for (QZStData* d : childrenOfClass("QZStNode", true)) {
        // User nodes keep their rebuild flag and are not marked as modified. The cast below relies
        // on the class name asked for in the loop.
        if (d->inherits("QZStNodeUser"))
            continue;
        QZStNode* n = static_cast<QZStNode*>(d);
        n->_forceRebuild = true;
        n->setModified(true);
    }
}

void QZStNode::moveUp()
{
    QZStData* parent = QZStData::parent();
    QZStData* previous = previousSibling();
    if (!parent || !previous || isInRunningChain())
        return;
    // Both neighbours are looked up before remove() takes the node out of the sibling list. With
    // children A, B, C, moving C up finds B as previous and A as the new predecessor, which gives
    // A, C, B.
    QZStData* after = previous->previousSibling();
    remove();
    parent->addChild(this, after);
}

void QZStNode::moveDown()
{
    QZStData* parent = QZStData::parent();
    QZStData* next = nextSibling();
    if (!parent || !next || isInRunningChain())
        return;
    // The old next sibling becomes the predecessor: with A, B, C, moving A down puts it behind B,
    // which gives B, A, C.
    remove();
    parent->addChild(this, next);
}

// --- Configurations ---

QZStConfiguration* QZStNode::configuration(const QString& name) const
{
    return _configurations.value(name, nullptr);
}

QZStConfiguration* QZStNode::currentConfiguration() const
{
    if (QZStConfiguration* c = configuration(_currentConfiguration))
        return c;
    // The map is sorted by name, so the fallback is the first name in that order, not the oldest
    // configuration: of "Release" and "Debug" it is "Debug". The stored current name is not
    // corrected, so the warning returns at each call.
    if (_configurations.isEmpty())
        return nullptr;
    qCWarning(gravikProjectLog, "ERROR : configuration #0 has been taken by default");
    return _configurations.first();
}

QStringList QZStNode::configurations() const
{
    QStringList names;
    for (const QZStConfiguration* c : _configurations)
        names << c->name();
    return names;
}

QList<QZStConfiguration*> QZStNode::configurationList() const
{
    return _configurations.values();
}

QZStConfiguration* QZStNode::inheritConfiguration(const QZStConfiguration* c)
{
    if (!c || c->node() != this)
        return nullptr;
    // The name comes from the configuration's own store, and its type is checked because the cast
    // below reads the string in place.
    const QVariant* v = c->localProperty(QStringLiteral("name"));
    if (!v || v->typeId() != QMetaType::QString)
        return nullptr;
    const QString& name = *static_cast<const QString*>(v->constData());
    // Only the configuration stored in the map under its name inherits. One still being filled,
    // such as the copy in dupConfiguration() before its insertion, gets null even if its name is
    // already taken by another.
    const auto own = _configurations.constFind(name);
    if (own == _configurations.constEnd() || own.value() != c)
        return nullptr;
    QZStNode* parent = toNode(QZStData::parent());
    return parent ? parent->configuration(name) : nullptr;
}

QZStConfiguration* QZStNode::addConfiguration(const QString& name)
{
    // A node that already has the name returns its configuration at once, with no signal and
    // without visiting its children.
    if (QZStConfiguration* c = configuration(name))
        return c;
    auto* c = new QZStConfiguration(name, this);
    // The map and the chains are up to date before the signal, so a listener can already look the
    // configuration up. Children follow afterwards, so that theirs find this one to inherit from.
    _configurations.insert(name, c);
    QZPropertyStore::chainsChanged();
    emit configurationAdded(name);
    for (QZStNode* child : children())
        child->addConfiguration(name);
    setModified(true);
    return c;
}

void QZStNode::dropConfiguration(const QString& name)
{
    QZStConfiguration* c = configuration(name);
    if (!c)
        return;
    // Listeners hear the first signal while the configuration can still be looked up, and the
    // second when it is out of the map. The object is deleted last, so a pointer held by a
    // listener stays valid through both.
    emit configurationWillBeRemoved(name);
    _configurations.remove(name);
    QZPropertyStore::chainsChanged();
    emit configurationRemoved(name);
    delete c;
}

void QZStNode::removeConfiguration(const QString& name)
{
    if (!configuration(name))
        return;
    // The current name is not touched: after the current configuration is removed,
    // currentConfiguration() falls back to the first one left.
    dropConfiguration(name);
    for (QZStNode* child : children())
        child->removeConfiguration(name);
    setModified(true);
}

void QZStNode::removeAllConfigurations()
{
    // Works on this node alone and emits no signals, unlike removeConfiguration().
    qDeleteAll(_configurations);
    _configurations.clear();
    QZPropertyStore::chainsChanged();
}

QZStConfiguration* QZStNode::dupConfiguration(const QString& from, const QString& to)
{
    QZStConfiguration* source = configuration(from);
    if (!source)
        return nullptr;
    // The copy is filled before anything stored under the target name is dropped. This matters
    // when both names are equal: the source itself is then deleted by dropConfiguration(), and
    // must not be read after that.
    auto* copy = new QZStConfiguration(to, this);
    *copy = *source;
    // Set again after the assignment so that the name agrees with the map key; configurations()
    // lists names, while lookups go by key.
    copy->setName(to);
    // A configuration already stored under `to` leaves with its removal signals, so that
    // whoever holds it lets it go before it is deleted.
    dropConfiguration(to);
    _configurations.insert(to, copy);
    QZPropertyStore::chainsChanged();
    emit configurationAdded(to);
    for (QZStNode* child : children())
        child->dupConfiguration(from, to);
    setModified(true);
    return copy;
}

void QZStNode::setCurrentConfiguration(const QString& name)
{
    // An unknown name leaves this node and its descendants as they were. Otherwise the signal is
    // emitted even if the name was already current.
    if (!configuration(name))
        return;
    _currentConfiguration = name;
    emit configurationChanged(name);
    for (QZStNode* child : children())
        child->setCurrentConfiguration(name);
}

void QZStNode::changeCurrentConfiguration(const QString& name)
{
    setCurrentConfiguration(name);
    setModified(true);
}

void QZStNode::connectConfigurations()
{
    QZStNode* parent = toNode(QZStData::parent());
    if (!parent)
        return;
    // Only names are taken over, not values: new configurations start empty and read through to
    // the parent's. With "Debug" and "Release" above and "Debug" here, only "Release" is made and
    // the existing one keeps its settings. No configurationAdded() is emitted.
    _currentConfiguration = parent->_currentConfiguration;
    for (auto it = parent->_configurations.cbegin(); it != parent->_configurations.cend(); ++it)
        if (!_configurations.contains(it.key()))
            _configurations.insert(it.key(), new QZStConfiguration(it.key(), this));
    QZPropertyStore::chainsChanged();
    for (QZStNode* child : children())
        child->connectConfigurations();
}

int QZStNode::executionFlag()
{
    QZStConfiguration* c = currentConfiguration();
    // Zero stands both for no configuration and for a value that does not convert to a number.
    return c ? c->property(QStringLiteral("executionFlag")).toInt() : 0;
}

void QZStNode::setTSP(const QZStTargetPackage& tsp)
{
    if (QZStConfiguration* c = currentConfiguration())
        c->init(tsp);
}

bool QZStNode::getTSP(const QString& name, QZStTargetPackage& out)
{
    QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages();
    if (!list)
        return false;
    // Names are compared exactly and the first match is copied; without one, the caller's object
    // is left untouched.
    for (QZStTargetPackage* p : *list) {
        if (p->name == name) {
            out = *p;
            return true;
        }
    }
    return false;
}

QString QZStNode::getcurrentTSP() const
{
    QZStConfiguration* c = currentConfiguration();
    return c ? c->property(QStringLiteral("targetName")).toString() : QString();
}

QStringList QZStNode::getTSPnames()
{
    QStringList names;
    if (QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages())
        for (QZStTargetPackage* p : *list)
            names << p->name;
    return names;
}

// --- The <node> element ---

void QZStNode::write(QTextStream& s, int level)
{
    indentXML(s, level);
    s << "<node>\n";
    const int l = level + 1;
    // Must stay the first thing written inside the element: the reading constructor hands the
    // first child element to the base class, and init() starts behind it.
    QZStData::write(s, l);
    toStream(s, "current_configuration", stringToXMLValue(_currentConfiguration), l);
    toStream(s, "state", intToXMLValue(_state.value()), l);
    toStream(s, "background", boolToXMLValue(_background.value()), l);
    if (!_outFilenames.isEmpty()) {
        indentXML(s, l);
        s << "<outfilename_list>\n";
        for (auto it = _outFilenames.cbegin(); it != _outFilenames.cend(); ++it) {
            // A key with an empty list is not written, so it is gone after saving and loading.
            if (it.value().isEmpty())
                continue;
            indentXML(s, l + 1);
            s << "<outfilename>\n";
            // The type must precede the path with nothing between them, because init() takes the
            // first child as the type and its next sibling as the path.
            toStream(s, "filetype", stringToXMLValue(it.key()), l + 2);
            toStream(s, "filepath", stringListToXMLValue(it.value()), l + 2);
            indentXML(s, l + 1);
            s << "</outfilename>\n";
        }
        indentXML(s, l);
        s << "</outfilename_list>\n";
    }
    if (!_perlScriptBeforeChild.isEmpty())
        toStream(s, "perlscript_before_child", stringToXMLValue(_perlScriptBeforeChild), l);
    if (!_perlScriptAfterChild.isEmpty())
        toStream(s, "perlscript_after_child", stringToXMLValue(_perlScriptAfterChild), l);
    indentXML(s, l);
    s << "<configuration_list>\n";
    for (QZStConfiguration* c : std::as_const(_configurations))
        c->write(s, l + 1);
    indentXML(s, l);
    s << "</configuration_list>\n";
    indentXML(s, level);
    s << "</node>\n";
}

void QZStNode::init(const QDomElement& e, int version)
{
    if (!CHECK_TAG(e, "node"))
        return;
    // Starts behind the first child element, which the base class has already read. An element
    // without children gives a null node and the loop does not run.
    for (QDomNode n = e.firstChildElement().nextSibling(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const QDomElement c = n.toElement();
        const QString tag = c.tagName();
        if (tag == QLatin1String("current_configuration")) {
            _currentConfiguration = xmlValueToString(c.text());
        } else if (tag == QLatin1String("checked")) {
            // An alternative to the state element that knows two values: true becomes 1 (NoBuild),
            // false becomes 0 (Build). If both elements are present, the later one wins.
            _state = xmlValueToBool(c.text()) ? 1 : 0;
        } else if (tag == QLatin1String("state")) {
            _state = xmlValueToInt(c.text());
        } else if (tag == QLatin1String("background")) {
            _background = xmlValueToBool(c.text());
        } else if (tag == QLatin1String("outfilename_list")) {
            for (QDomElement o = c.firstChildElement(QStringLiteral("outfilename")); !o.isNull();
                 o = o.nextSiblingElement(QStringLiteral("outfilename"))) {
                const QDomElement type = o.firstChild().toElement();
                if (type.isNull() || type.tagName() != QLatin1String("filetype"))
                    continue;
                const QDomElement path = type.nextSibling().toElement();
                if (path.isNull() || path.tagName() != QLatin1String("filepath"))
                    continue;
                // A repeated file type replaces the earlier list rather than extending it.
                _outFilenames.insert(sharedOutFileNameKey(xmlValueToString(type.text())),
                                     xmlValueToStringList(path.text()));
            }
        } else if (tag == QLatin1String("perlscript_before_child")) {
            _perlScriptBeforeChild = xmlValueToString(c.text());
        } else if (tag == QLatin1String("perlscript_after_child")) {
            _perlScriptAfterChild = xmlValueToString(c.text());
        } else if (tag == QLatin1String("configuration_list")) {
            // The list read replaces what the node had; an element without a list leaves the
            // configurations alone.
            removeAllConfigurations();
            for (QDomElement ce = c.firstChildElement(QStringLiteral("configuration")); !ce.isNull();
                 ce = ce.nextSiblingElement(QStringLiteral("configuration"))) {
                // The name is known only after init() has read the element, so the object starts
                // unnamed and enters the map afterwards.
                auto* conf = new QZStConfiguration(QString(), this);
                conf->init(ce, version);
                const QString name = conf->name();
                // Of two configurations with the same name the later one stays. Taking a name that
                // is not there yields null, and deleting that does nothing.
                delete _configurations.take(name);
                _configurations.insert(name, conf);
                QZPropertyStore::chainsChanged();
            }
        } else {
            // An unknown element is reported and skipped; reading goes on with the next one.
            displayMessage(SecondConsole, tr("Element unknown in node : %1").arg(tag), NormalText);
        }
    }
}

void QZStNode::init(QZRes* res)
{
    QZResGroup* group = res ? res->toResGroup() : nullptr;
    if (!group)
        return;
    QZRes* first = group->child();
    QZRes* confs = first ? first->search("configurations", '.') : nullptr;
    QZResGroup* confGroup = confs ? confs->toResGroup() : nullptr;
    // Without a configurations group nothing else is read either: build state, background and
    // output files keep their values.
    if (!confGroup)
        return;
    removeAllConfigurations();
    for (QZRes* e = confGroup->child(); e; e = e->next()) {
        if (!e->toResGroup())
            continue;
        auto* conf = new QZStConfiguration(QString(), this);
        conf->init(e);
        const QString name = conf->name();
        delete _configurations.take(name);
        _configurations.insert(name, conf);
        QZPropertyStore::chainsChanged();
    }
    if (QZRes* r = first->search("activate_configuration", '.'))
        if (QZResString* s = r->toResString())
            _currentConfiguration = s->value();
    if (QZRes* r = first->search("checked", '.'))
        if (QZResBoolean* b = r->toResBoolean())
            _state = b->value() ? 1 : 0;
    if (QZRes* r = first->search("background", '.'))
        if (QZResBoolean* b = r->toResBoolean())
            _background = b->value();
    QZRes* out = first->search("_outFilenames", '.');
    QZResGroup* outGroup = out ? out->toResGroup() : nullptr;
    if (!outGroup)
        return;
    _outFilenames.clear();
    for (QZRes* e = outGroup->child(); e; e = e->next()) {
        QZResString* s = e->toResString();
        if (!s || s->value().isEmpty())
            continue;
        // Entries with the same tag add up here: two non-empty strings under one tag become a list
        // of two paths, where the XML reader expects one entry per type.
        _outFilenames[QString::fromUtf8(e->tag())].append(s->value());
    }
}
