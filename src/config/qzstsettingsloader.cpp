/*
 * Creates the configuration-specific properties of a settings description, finds the project
 * directory their paths relate to, and clones whole property trees. Cloning takes two passes that
 * share one hash from original to copy: copyProperty builds the new tree and records each
 * property, then relinkDependencies uses the finished hash to point dependencies at the copies.
 * The hash is complete only when the first pass succeeds, so _copyDescription skips the second
 * pass after a null result.
 */
#include "qzstsettingsloader.h"

#include "qzpropertymaptargetpackage.h"
#include "qzpropertytablemap.h"
#include "qzpropertytagselector.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstpropertybuildoption.h"
#include "qzstpropertymappathbox.h"
#include "qzstpropertymappathitem.h"
#include "qzstpropertymisra.h"
#include "qzstpropertytspdir.h"

#include <QHash>

#include <typeinfo>

// The first four kinds are returned as constructed, without a look at fields; the path, Misra and
// TSPDir kinds also go through init. The casts fix the type under which init receives the
// property, so Misra is initialized as a path item and TSPDir as a line edit.
QZProperty* QZStSettingsLoader::createProperty(const QString& type, const QString& name, QZRes* fields)
{
    if (type == QLatin1String("TargetPackage"))
        return new QZPropertyMapTargetPackage(name);
    if (type == QLatin1String("TableMap"))
        return new QZPropertyTableMap(name);
    if (type == QLatin1String("TagSelector"))
        return new QZPropertyTagSelector(name);
    if (type == QLatin1String("BuildOption"))
        return new QZStPropertyBuildOption(name);
    if (type == QLatin1String("PathItem")) {
        auto* p = new QZStPropertyMapPathItem(name);
        init(static_cast<QZPropertyMapPathItem*>(p), name, fields);
        return p;
    }
    if (type == QLatin1String("PathBox")) {
        auto* p = new QZStPropertyMapPathBox(name);
        init(static_cast<QZPropertyMapPathBox*>(p), name, fields);
        return p;
    }
    if (type == QLatin1String("Misra")) {
        auto* p = new QZStPropertyMisra2(name);
        init(static_cast<QZPropertyMapPathItem*>(p), name, fields);
        return p;
    }
    if (type == QLatin1String("TSPDir")) {
        auto* p = new QZStPropertyTSPDir(name);
        init(static_cast<QZPropertyMapLineEdit*>(p), name, fields);
        return p;
    }
    return QZPropertyMapLoader::createProperty(type, name, fields);
}

QString _projectPath(QZPropertyStore* store)
{
    auto* configuration = dynamic_cast<QZStConfiguration*>(store);
    // dynamic_cast turns a null store into a null configuration, so this test covers a missing
    // store, a store of another class and a configuration without a node.
    if (!configuration || !configuration->node())
        return QString();
    QZStProjectPref* preferences = QZStData::preferences();
    if (!preferences || !preferences->useRelativePath())
        return QString();
    QZStProject* project = configuration->node()->project();
    return project ? project->directory() : QString();
}

namespace {

// Carries over what the kinds share. The name is absent because the constructors take it, and the
// dependency because its target may not have been copied yet.
void copyCommon(const QZProperty* from, QZProperty* to)
{
    to->setLabel(from->label());
    to->setWhatThis(from->whatThis());
    to->setMask(from->mask());
    to->setReadOnly(from->isReadOnly());
    to->setValidator(from->validator());
    to->setPerlVarName(from->perlVarName());
    to->setDefaultValue(from->defaultValue());
}

void copyInt(const QZPropertyInt* from, QZPropertyInt* to)
{
    to->setMin(from->min());
    to->setMax(from->max());
    to->setStep(from->step());
    to->setSuffix(from->suffix());
}

void copyPathItem(const QZPropertyPathItem* from, QZPropertyPathItem* to)
{
    to->setFileDialogMode(from->fileDialogMode());
    to->setExtensions(from->extensions());
}

void copyPathBox(const QZPropertyPathBox* from, QZPropertyPathBox* to)
{
    to->setButtonsMode(from->buttonsMode());
    to->setSelectorMode(from->selectorMode());
    to->setFileDialogMode(from->fileDialogMode());
    to->setExtensions(from->extensions());
}

// Matches the exact dynamic type, unlike dynamic_cast: a QZStPropertyMapPathItem does not pass for
// a QZPropertyMapPathItem, so it is not copied as the plainer kind. p must not be null, since
// typeid of a dereferenced null pointer throws.
template <class Kind>
bool is(const QZProperty* p)
{
    return typeid(*p) == typeid(Kind);
}

// The copy of one property (of a group with its children); null for a kind no loader here makes.
QZProperty* copyProperty(QZProperty* p, QHash<const QZProperty*, QZProperty*>& copies)
{
    const QString& name = p->name();
    QZProperty* copy = nullptr;
    if (is<QZPropertyMapGroup>(p)) {
        auto* group = new QZPropertyMapGroup(name);
        for (QZProperty* child : static_cast<QZPropertyGroup*>(p)->children()) {
            QZProperty* c = copyProperty(child, copies);
            // One child that cannot be copied fails the whole tree: the null passes up through the
            // enclosing groups, and each deletes its partial copy. Entries already in the hash
            // stay there, so the hash must not be used after a failure.
            if (!c) {
                delete group;
                return nullptr;
            }
            group->addChild(c);
        }
        copy = group;
    } else if (is<QZPropertyMapInt>(p) || is<QZStPropertyBuildOption>(p)) {
        QZPropertyMapInt* n = is<QZPropertyMapInt>(p) ? new QZPropertyMapInt(name) : new QZStPropertyBuildOption(name);
        copyInt(static_cast<QZPropertyInt*>(p), n);
        copy = n;
    } else if (is<QZPropertyMapComboInt>(p)) {
        auto* from = static_cast<QZPropertyComboInt*>(p);
        auto* n = new QZPropertyMapComboInt(name);
        const QMap<QString, int> content = from->content();
        // Labels are added in the order of originalList, with the numbers looked up in the map.
        // Walking the QMap itself would go by key: Low=1, High=2 would come out as High, Low.
        for (const QString& label : from->originalList())
            n->addChoice(label, content.value(label));
        copy = n;
    } else if (is<QZPropertyMapBool>(p)) {
        copy = new QZPropertyMapBool(name);
    } else if (is<QZPropertyMapYesNo>(p)) {
        copy = new QZPropertyMapYesNo(name);
    } else if (is<QZPropertyMapLineEdit>(p)) {
        copy = new QZPropertyMapLineEdit(name);
    } else if (is<QZStPropertyTSPDir>(p)) {
        copy = new QZStPropertyTSPDir(name);
    } else if (is<QZPropertyMapComboString>(p)) {
        auto* from = static_cast<QZPropertyComboString*>(p);
        auto* n = new QZPropertyMapComboString(name);
        const QMap<QString, QString> content = from->content();
        for (const QString& label : from->originalList())
            n->insertItem(label, content.value(label));
        copy = n;
    } else if (is<QZPropertyMapTargetPackage>(p)) {
        copy = new QZPropertyMapTargetPackage(name);
    } else if (is<QZPropertyMapPathItem>(p) || is<QZStPropertyMapPathItem>(p) || is<QZStPropertyMisra2>(p)) {
        QZPropertyMapPathItem* n = is<QZPropertyMapPathItem>(p) ? new QZPropertyMapPathItem(name)
                                   : is<QZStPropertyMisra2>(p) ? static_cast<QZPropertyMapPathItem*>(new QZStPropertyMisra2(name))
                                                               : new QZStPropertyMapPathItem(name);
        copyPathItem(static_cast<QZPropertyPathItem*>(p), n);
        copy = n;
    } else if (is<QZPropertyMapListBox>(p)) {
        copy = new QZPropertyMapListBox(name);
    } else if (is<QZPropertyMapPathBox>(p) || is<QZStPropertyMapPathBox>(p)) {
        QZPropertyMapPathBox* n = is<QZPropertyMapPathBox>(p) ? new QZPropertyMapPathBox(name) : new QZStPropertyMapPathBox(name);
        copyPathBox(static_cast<QZPropertyPathBox*>(p), n);
        copy = n;
    } else if (is<QZPropertyTableMap>(p)) {
        copy = new QZPropertyTableMap(name);
    } else if (is<QZPropertyTagSelector>(p)) {
        copy = new QZPropertyTagSelector(name);
    } else {
        // A kind added to createProperty needs its own branch above, or a description that uses it
        // can no longer be copied.
        return nullptr;
    }
    // Runs after limits and choices are in place, so setDefaultValue meets a property that already
    // has them.
    copyCommon(p, copy);
    copies.insert(p, copy);
    return copy;
}

// A separate pass, because a property may depend on one that comes later in the tree. If A follows
// B and both were copied, the copy of A follows the copy of B; a followed property outside the
// tree is absent from the hash, and the second argument of value keeps the original as target.
void relinkDependencies(QZPropertyGroup* from, const QHash<const QZProperty*, QZProperty*>& copies)
{
    for (QZProperty* p : from->children()) {
        if (QZProperty* followed = p->dependsOn())
            copies.value(p)->setDependsOn(copies.value(followed, followed));
        if (p->isGroup())
            relinkDependencies(static_cast<QZPropertyGroup*>(p), copies);
    }
}

} // namespace

QZPropertyMapGroup* _copyDescription(const QZPropertyMapGroup* tree)
{
    if (!tree)
        return nullptr;
    QHash<const QZProperty*, QZProperty*> copies;
    // The cast back is valid because a non-null result here comes from the group branch, which
    // demands exactly QZPropertyMapGroup.
    auto* copy = static_cast<QZPropertyMapGroup*>(copyProperty(const_cast<QZPropertyMapGroup*>(tree), copies));
    if (copy)
        relinkDependencies(const_cast<QZPropertyMapGroup*>(tree), copies);
    return copy;
}
