/*
 * Reads a property description from a resource file and builds a tree of properties under one root
 * group. load() parses the file, makes a property per entry through createProperty() and its
 * init() overloads, fills the common keys with loadProperty(), and collects the nodes in two lists
 * before hanging them under their parents with searchPath(). The monitor is a file-level static
 * set for the length of a load, which lets the static reportError() and the free _errorHandler()
 * reach it.
 */
#include "qzpropertymaploader.h"

#include "qzfileutil.h"
#include "qzilogmonitor.h"
#include "qzpathbox.h"
#include "qzpropertymap.h"
#include "qzres.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Set at the start of load() and reset to null on each of its return paths, since the caller's
// monitor need not outlive the call.
QZILogMonitor* currentMonitor_ = nullptr;

QString tr(const char* text)
{
    return QCoreApplication::translate("QZPropertyMapLoader", text);
}

QZRes* field(QZRes* fields, const char* key)
{
    return fields ? fields->search(key, '.') : nullptr;
}

QZResString* stringField(QZRes* fields, const char* key)
{
    QZRes* r = field(fields, key);
    return r ? r->toResString() : nullptr;
}

QZResInt* intField(QZRes* fields, const char* key)
{
    QZRes* r = field(fields, key);
    return r ? r->toResInt() : nullptr;
}

// A list whose items are all strings, or null.
QZResList* stringListField(QZRes* fields, const char* key)
{
    QZRes* r = field(fields, key);
    QZResList* list = r ? r->toResList() : nullptr;
    return list && list->isListOf(QZRes::String) ? list : nullptr;
}

// Copies the values in list order; a null list gives an empty result. The items must be strings,
// because the result of toResString() is used unchecked; stringListField() or an isListOf() test
// has to come first.
QStringList strings(QZResList* list)
{
    QStringList out;
    for (QZRes* item = list ? list->child() : nullptr; item; item = item->next())
        out << item->toResString()->value();
    return out;
}

QString atLine(int line)
{
    return tr("Property at line %1: ").arg(line);
}

} // namespace

void _errorHandler(const char* file, int line, int column, const QString& message)
{
    if (!currentMonitor_)
        return;
    QString text = QString::fromLocal8Bit(file ? file : "") + QLatin1Char(':') + QString::number(line)
        + QLatin1Char(':') + QString::number(column) + QLatin1Char(':') + message;
    // Monitors add no line end.
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    currentMonitor_->error(text);
}

QZPropertyMapLoader::QZPropertyMapLoader() = default;

QZPropertyMapLoader::~QZPropertyMapLoader() = default;

QZILogMonitor* QZPropertyMapLoader::currentMonitor()
{
    return currentMonitor_;
}

void QZPropertyMapLoader::reportError(const QString& text)
{
    if (currentMonitor_)
        currentMonitor_->error(text);
}

// The type word is matched exactly, including case. Each branch keeps the concrete pointer type in
// p because that type selects the init() overload; a plain QZProperty* would match none of them.
// The caller owns the result.
QZProperty* QZPropertyMapLoader::createProperty(const QString& type, const QString& name, QZRes* fields)
{
    if (type == QLatin1String("Group")) {
        auto* p = new QZPropertyMapGroup(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("Int")) {
        auto* p = new QZPropertyMapInt(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("ComboInt")) {
        auto* p = new QZPropertyMapComboInt(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("Bool")) {
        auto* p = new QZPropertyMapBool(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("YesNo")) {
        auto* p = new QZPropertyMapYesNo(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("LineEdit")) {
        auto* p = new QZPropertyMapLineEdit(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("ComboString")) {
        auto* p = new QZPropertyMapComboString(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("PathItem")) {
        auto* p = new QZPropertyMapPathItem(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("ListBox")) {
        auto* p = new QZPropertyMapListBox(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("PathBox")) {
        auto* p = new QZPropertyMapPathBox(name);
        init(p, name, fields);
        return p;
    }
    reportError(atLine(fields ? fields->line() : 0) + tr("the type '%1' is not expected\n").arg(type));
    return nullptr;
}

void QZPropertyMapLoader::init(QZPropertyMapGroup*, const QString&, QZRes*) {}
void QZPropertyMapLoader::init(QZPropertyMapBool*, const QString&, QZRes*) {}
void QZPropertyMapLoader::init(QZPropertyMapYesNo*, const QString&, QZRes*) {}
void QZPropertyMapLoader::init(QZPropertyMapLineEdit*, const QString&, QZRes*) {}
void QZPropertyMapLoader::init(QZPropertyMapListBox*, const QString&, QZRes*) {}

// A missing or non-integer key falls back to min 0, max -1 and step 1, so with none of them given
// max lies below min. Without a suffix string the property's suffix is left untouched.
void QZPropertyMapLoader::init(QZPropertyMapInt* property, const QString&, QZRes* fields)
{
    QZResInt* v = intField(fields, "min");
    property->setMin(v ? v->value() : 0);
    v = intField(fields, "max");
    property->setMax(v ? v->value() : -1);
    v = intField(fields, "step");
    property->setStep(v ? v->value() : 1);
    if (QZResString* s = stringField(fields, "suffix"))
        property->setSuffix(s->value());
}

// Reads content as a flat list of label and integer pairs: ("Low", 1, "High", 5) adds Low with 1
// and High with 5. A missing or non-list content adds no choices.
void QZPropertyMapLoader::init(QZPropertyMapComboInt* property, const QString&, QZRes* fields)
{
    QZRes* r = field(fields, "content");
    QZResList* list = r ? r->toResList() : nullptr;
    if (!list)
        return;
    for (QZRes* item = list->child(); item; item = item->next()) {
        QString label;
        // -1 stays as the value when the label is the last item or is followed by something other
        // than an integer; that following item is used up with the label. A non-string where a
        // label is due gives an empty label with -1.
        int value = -1;
        if (QZResString* s = item->toResString()) {
            label = s->value();
            item = item->next();
            if (item && item->toResInt())
                value = item->toResInt()->value();
        }
        property->addChoice(label, value);
        // The step to the value may have run past the end, and the loop's own item->next() would
        // then dereference null.
        if (!item)
            break;
    }
}

// The same walk as for ComboInt with string pairs: ("Fast", "f", "Small", "s") inserts Fast with f
// and Small with s. A label with no string after it gets a null value string.
void QZPropertyMapLoader::init(QZPropertyMapComboString* property, const QString&, QZRes* fields)
{
    QZRes* r = field(fields, "content");
    QZResList* list = r ? r->toResList() : nullptr;
    if (!list)
        return;
    for (QZRes* item = list->child(); item; item = item->next()) {
        QString label;
        QString value;
        if (QZResString* s = item->toResString()) {
            label = s->value();
            item = item->next();
            if (item && item->toResString())
                value = item->toResString()->value();
        }
        property->insertItem(label, value);
        if (!item)
            break;
    }
}

void QZPropertyMapLoader::init(QZPropertyMapPathItem* property, const QString&, QZRes* fields)
{
    property->setFileDialogMode(loadFileDialogMode(fields));
    property->setExtensions(loadFileExtension(fields));
}

// Adds the button key to the two that a PathItem reads. A missing or unknown word leaves the
// buttons mode the property was constructed with, and an unknown one is not reported.
void QZPropertyMapLoader::init(QZPropertyMapPathBox* property, const QString&, QZRes* fields)
{
    property->setFileDialogMode(loadFileDialogMode(fields));
    property->setExtensions(loadFileExtension(fields));
    QZResString* s = stringField(fields, "button");
    if (!s)
        return;
    const QString word = s->value();
    if (word == QLatin1String("NoButton"))
        property->setButtonsMode(QZPathBox::NoButton);
    else if (word == QLatin1String("Single"))
        property->setButtonsMode(QZPathBox::Single);
    else if (word == QLatin1String("SingleWithoutMoves"))
        property->setButtonsMode(QZPathBox::SingleWithoutMoves);
    else if (word == QLatin1String("Multi"))
        property->setButtonsMode(QZPathBox::Multi);
    else if (word == QLatin1String("MultiWithMoves"))
        property->setButtonsMode(QZPathBox::MultiWithMoves);
}

QString QZPropertyMapLoader::loadPath(QZRes* fields)
{
    QZResString* s = stringField(fields, "path");
    return s ? s->value() : QString();
}

QString QZPropertyMapLoader::loadType(QZRes* fields)
{
    QZResString* s = stringField(fields, "type");
    return s ? s->value() : QString();
}

// ExistingFile is both the default for a missing field and the result for a word not listed here,
// which passes without a report.
QZFileDialogMode QZPropertyMapLoader::loadFileDialogMode(QZRes* fields)
{
    QZResString* s = stringField(fields, "mode");
    if (!s)
        return QZFileDialogMode::ExistingFile;
    const QString word = s->value();
    if (word == QLatin1String("AnyFile"))
        return QZFileDialogMode::AnyFile;
    if (word == QLatin1String("Directory"))
        return QZFileDialogMode::Directory;
    if (word == QLatin1String("ExistingFiles"))
        return QZFileDialogMode::ExistingFiles;
    if (word == QLatin1String("DirectoryOnly"))
        return QZFileDialogMode::DirectoryOnly;
    return QZFileDialogMode::ExistingFile;
}

QStringList QZPropertyMapLoader::loadFileExtension(QZRes* fields)
{
    return strings(stringListField(fields, "extension"));
}

void QZPropertyMapLoader::loadProperty(QZProperty* property, QZRes* fields)
{
    if (QZResString* s = stringField(fields, "name"))
        property->setLabel(s->value());
    if (QZResString* s = stringField(fields, "whatThis"))
        property->setWhatThis(s->value());
    if (QZResString* s = stringField(fields, "perlVarName")) {
        // The name is written raw into generated Perl: only identifiers are accepted.
        const QString name = s->value();
        // An empty name skips the identifier check and is set as it is. A rejected name leaves the
        // property's own unchanged, and the load goes on.
        if (name.isEmpty() || QZFileUtil::isPerlIdentifier(name.toUtf8().constData()))
            property->setPerlVarName(name);
        else
            reportError(atLine(s->line())
                        + tr("the Perl variable name '%1' is not a Perl identifier\n").arg(name));
    }
    if (QZRes* r = field(fields, "readonly")) {
        if (QZResBoolean* b = r->toResBoolean())
            property->setReadOnly(b->value());
    }
    if (QZResList* list = stringListField(fields, "apply")) {
        uint bits = 0;
        for (const QString& name : strings(list)) {
            const auto it = _filters.constFind(name);
            if (it == _filters.constEnd())
                reportError(tr("The value for filter '%1' does not exist in the loader\n").arg(name));
            else
                bits |= uint(it.value());
        }
        uint mask = property->mask();
        // A group hit by the named bits is cleared and then given those bits, while a group not
        // hit keeps what it had. With mask 1111, groups 0011 and 1100 and apply 0001, the first
        // group gives (1111 & 1100) | 0001 = 1101 and the second is skipped. If no group is hit,
        // the mask stays as it was.
        for (unsigned g : _filterGroups) {
            if (g & bits)
                mask = (mask & ~g) | bits;
        }
        property->setMask(mask);
    }
    if (QZResList* list = stringListField(fields, "unapply")) {
        // Starts from the mask that apply has just left, so an entry with both keys gets both
        // effects in that order.
        uint mask = property->mask();
        for (const QString& name : strings(list)) {
            const auto it = _filters.constFind(name);
            if (it == _filters.constEnd())
                reportError(tr("The value for filter '%1' does not exist in the loader\n").arg(name));
            else
                mask ^= uint(it.value());
        }
        property->setMask(mask);
    }
    // The variant's type follows the kind of value in the file, not the property's type. Booleans
    // become the integers 1 and 0, and a list is taken only if its items are strings; other kinds
    // leave the default as it was.
    if (QZRes* r = field(fields, "value")) {
        switch (r->type()) {
        case QZRes::Int:
            property->setDefaultValue(QVariant(r->toResInt()->value()));
            break;
        case QZRes::Float:
            property->setDefaultValue(QVariant(double(r->toResFloat()->value())));
            break;
        case QZRes::String:
            property->setDefaultValue(QVariant(r->toResString()->value()));
            break;
        case QZRes::Boolean:
            property->setDefaultValue(QVariant(r->toResBoolean()->value() ? 1 : 0));
            break;
        case QZRes::List:
            if (r->toResList()->isListOf(QZRes::String))
                property->setDefaultValue(QVariant(strings(r->toResList())));
            break;
        default:
            break;
        }
    }
}

// Walks down from the root by name and stops one step short: for {"opt", "build", "flags"} it
// matches opt with the root, descends into build and returns it, without looking at flags. Two
// components give the root itself. A missing step, or one that is not a group, gives null.
QZPropertyGroup* QZPropertyMapLoader::searchPath(const QStringList& components, QZPropertyGroup* root)
{
    if (!root || components.isEmpty() || components.first() != root->name())
        return nullptr;
    QZPropertyGroup* g = root;
    for (int i = 1; i < components.size() - 1; ++i) {
        QZProperty* c = g->property(components.at(i));
        if (!c || !c->isGroup())
            return nullptr;
        g = static_cast<QZPropertyGroup*>(c);
    }
    return g;
}

QZPropertyMapGroup* QZPropertyMapLoader::load(const QString& path, const QMap<QString, int>& filters,
                                              const QList<unsigned>& filterGroups, QZILogMonitor* monitor)
{
    currentMonitor_ = monitor;
    _filters = filters;
    _filterGroups = filterGroups;

    if (!QFileInfo::exists(path)) {
        reportError(path + tr(": not found\n"));
        currentMonitor_ = nullptr;
        return nullptr;
    }
    // Installed for the read alone, since the handler is process-wide and writes to this load's
    // monitor.
    QZRes::setErrorHandler(_errorHandler);
    QZRes* res = QZRes::read(path.toLocal8Bit().constData(), false);
    QZRes::setErrorHandler(nullptr);

    QZPropertyMapGroup* root = nullptr;
    QList<Record> groups;
    QList<Record> properties;
    // Captures by reference, so it sees res, the lists and root as they are when the failure
    // happens; those still null are harmless to delete. The root goes last because the loops ask
    // parentGroup() of nodes that may already hang under it.
    auto fail = [&]() -> QZPropertyMapGroup* {
        delete res;
        // Nodes not yet placed first: the placed ones go with the root.
        for (const Record& r : groups) {
            if (!r.property->parentGroup())
                delete r.property;
        }
        for (const Record& r : properties) {
            if (!r.property->parentGroup())
                delete r.property;
        }
        delete root;
        currentMonitor_ = nullptr;
        return nullptr;
    };

    // A non-null result is not enough: a file with counted errors is refused whole.
    if (!res || QZRes::errorCount() > 0) {
        reportError(tr("%1 Error(s) in property file %2\n").arg(QString::number(QZRes::errorCount()), path));
        return fail();
    }
    QZResGroup* top = res->toResGroup();
    if (!top || !top->isTag("properties")) {
        reportError(path + tr(" is not property definition file\n"));
        return fail();
    }

    for (QZRes* entry = top->child(); entry; entry = entry->next()) {
        QZResGroup* g = entry->toResGroup();
        if (!g || !entry->isTag("property"))
            continue;
        QZRes* fields = g->child();
        const int line = fields ? fields->line() : entry->line();
        const QString text = loadPath(fields);
        // Empty parts are dropped, so "/opt//build/" and "opt/build" name the same node. The text
        // as written is kept for messages.
        const QStringList components = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (components.isEmpty()) {
            reportError(atLine(line) + tr("the field path is required in property definition\n"));
            return fail();
        }
        const QString type = loadType(fields);
        if (type.isNull()) {
            reportError(atLine(line) + tr("the field type is required in property definition\n"));
            return fail();
        }
        QZProperty* property = createProperty(type, components.last(), fields);
        if (!property)
            return fail();
        loadProperty(property, fields);
        // Nodes are just recorded for now: the root may come later in the file, and for a plain
        // property its group may too.
        if (!property->isGroup()) {
            properties.append({text, property, components});
        } else if (components.size() != 1) {
            groups.append({text, property, components});
        } else {
            auto* newRoot = dynamic_cast<QZPropertyMapGroup*>(property);
            if (!newRoot) {
                // A subclass's group kind that is not a map group cannot be bound as the root.
                delete property;
                reportError(atLine(line) + tr("the type '%1' is not expected\n").arg(type));
                return fail();
            }
            // A later group with a one-part path replaces an earlier one. Nothing has been placed
            // yet, so deleting the old root takes no recorded node with it.
            delete root;
            root = newRoot;
        }
    }
    // The records hold their own path strings, so the parsed tree can go before placement.
    // Resetting res keeps a later fail() from deleting it twice.
    delete res;
    res = nullptr;

    if (!root) {
        reportError(path + tr(": no group defined in the file\n"));
        return fail();
    }
    // Groups are placed in file order and searchPath() sees just those already under the root, so
    // "opt/a" must come before "opt/a/b" in the file or the load fails.
    for (const Record& r : groups) {
        QZPropertyGroup* parent = searchPath(r.components, root);
        if (!parent) {
            reportError(path + tr(": unable to find the group '%1'\n").arg(r.path));
            return fail();
        }
        parent->addChild(r.property);
    }
    // With the groups in place, a plain property finds its parent wherever it stood in the file.
    for (const Record& r : properties) {
        QZPropertyGroup* parent = searchPath(r.components, root);
        if (!parent) {
            reportError(path + tr(": unable to find the path '%1'\n").arg(r.path));
            return fail();
        }
        parent->addChild(r.property);
    }
    currentMonitor_ = nullptr;
    return root;
}
