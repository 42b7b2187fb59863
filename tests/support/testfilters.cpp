/*
 * Implements a family of string filters: expressions test one item, groups offer a fixed set of
 * expression types, and a filter owns one name group and one text group. One table ties each type
 * number to its file key, label and needs, and the groups answer questions about types from it.
 * Saving writes those keys and loading turns them back into numbers. Loading is all or nothing,
 * both for a single filter and for the manager's whole list.
 */
#include "testfilters.h"

#include "qzfileutil.h"
#include "qzfiltereditor.h"

#include <QDomDocument>
#include <QDomElement>

// ---- TestFilterExpr

TestFilterExpr::TestFilterExpr(unsigned t, const QString& s, bool cs)
    : QZFilterExpr(t, QString(), cs)
{
    setText(s);
}

void TestFilterExpr::setText(const QString& t)
{
    QZFilterExpr::setText(t);
    // The cache check in pattern() does not compare the text, so a new text has to invalidate the
    // compiled expression here.
    _rxValid = false;
}

// Returns the cached expression, rebuilt when the text was set anew or when the kind, the
// anchoring or the case rule differs from the last call. The reference is to the member, so the
// next call may change what it refers to.
const QRegularExpression& TestFilterExpr::pattern(bool wildcard, bool anchored, Qt::CaseSensitivity cs)
{
    if (!_rxValid || _rxWildcard != wildcard || _rxAnchored != anchored || _rxCase != cs) {
        if (wildcard) {
            _rx = QZFileUtil::wildcardToRegularExpression(text, cs, anchored);
        } else {
            // The group keeps alternatives together: "a|b" becomes \A(?:a|b)\z, which rejects
            // "ax", while \Aa|b\z would accept it. \z also refuses a trailing line feed, which $
            // would let pass.
            const QString rx = anchored ? QStringLiteral("\\A(?:%1)\\z").arg(text) : text;
            _rx.setPattern(rx);
            // Options are set in both cases, since _rx may still carry those of an earlier build.
            _rx.setPatternOptions(cs == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                            : QRegularExpression::NoPatternOption);
        }
        _rx.optimize();
        _rxValid = true;
        _rxWildcard = wildcard;
        _rxAnchored = anchored;
        _rxCase = cs;
    }
    return _rx;
}

bool TestFilterExpr::match(void* item, void*, bool wildcard)
{
    // Counted before any early return, so calls that fail for lack of a text are included.
    ++matchCalls;
    lastWildcard = wildcard;
    const QString& s = *static_cast<const QString*>(item);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Without this test an empty prefix, suffix or unanchored pattern would accept any non-empty
    // item. The two exempt types never look at the text.
    if (text.isEmpty() && type != NameEmpty && type != IsLong)
        return false;
    switch (type) {
    // The name types compare case-sensitively whatever caseSensitive says; only the text types
    // from StartsWith to Matches use cs. An invalid regular expression matches nothing.
    case NameIs: return pattern(wildcard, true, Qt::CaseSensitive).match(s).hasMatch();
    case NameContains: return pattern(wildcard, false, Qt::CaseSensitive).match(s).hasMatch();
    case NameEmpty: return s.isEmpty();
    case StartsWith: return s.startsWith(text, cs);
    case EndsWith: return s.endsWith(text, cs);
    case Matches: return pattern(wildcard, true, cs).match(s).hasMatch();
    // Ten characters fail and eleven pass; size() counts UTF-16 units.
    case IsLong: return s.size() > 10;
    default: return false;
    }
}

// ---- groups

namespace {

struct TypeInfo
{
    unsigned type;
    const char* key;
    const char* label;
    bool needText;
    bool needCase;
};

// Every type that a group lists in types() needs a row here, because toType() uses the result of
// _info() without a null test. The key is what filter files store, so changing one makes existing
// files unreadable.
const TypeInfo _types[] = {
    {TestFilterExpr::NameIs, "is", "Name is", true, false},
    {TestFilterExpr::NameContains, "contains", "Name contains", true, false},
    {TestFilterExpr::NameEmpty, "empty", "Name is empty", false, false},
    {TestFilterExpr::StartsWith, "starts", "Starts with", true, true},
    {TestFilterExpr::EndsWith, "ends", "Ends with", true, true},
    {TestFilterExpr::Matches, "matches", "Matches", true, true},
    {TestFilterExpr::IsLong, "long", "Is long", false, false},
};

const TypeInfo* _info(unsigned type)
{
    for (const TypeInfo& t : _types) {
        if (t.type == type)
            return &t;
    }
    return nullptr;
}

} // namespace

QString TestGroupBase::strType(unsigned type) const
{
    // Limited to the group's own types: the text group returns an empty string for NameIs although
    // the table has a row for it.
    const TypeInfo* t = canHandle(type) ? _info(type) : nullptr;
    return t ? QString::fromLatin1(t->key) : QString();
}

// Searches only the group's own types, so "is" is unknown to the text group. An unknown key gives
// 0, which is no expression type, and ok may be null.
unsigned TestGroupBase::toType(const QString& key, bool* ok) const
{
    for (unsigned type : types()) {
        if (key == QLatin1String(_info(type)->key)) {
            if (ok)
                *ok = true;
            return type;
        }
    }
    if (ok)
        *ok = false;
    return 0;
}

unsigned TestGroupBase::exprCount() const
{
    return unsigned(types().size());
}

unsigned TestGroupBase::exprTypeAt(unsigned index)
{
    const QList<unsigned> t = types();
    // An index past the end gives 0. In the name group, index 2 is NameEmpty and index 3 gives 0.
    return index < unsigned(t.size()) ? t.at(index) : 0;
}

QString TestGroupBase::typeName(unsigned type) const
{
    const TypeInfo* t = canHandle(type) ? _info(type) : nullptr;
    return t ? QString::fromLatin1(t->label) : QZFilterExprGroup::typeName(type);
}

bool TestGroupBase::canHandle(unsigned type) const
{
    return types().contains(type);
}

bool TestGroupBase::exprNeedText(unsigned type) const
{
    // Looks in the whole table without canHandle(), so it also answers for types of the other
    // group; an unknown type needs nothing.
    const TypeInfo* t = _info(type);
    return t && t->needText;
}

bool TestGroupBase::exprNeedCaseSensitive(unsigned type) const
{
    const TypeInfo* t = _info(type);
    return t && t->needCase;
}

QZFilterExpr* TestGroupBase::createExpr()
{
    return new TestFilterExpr();
}

bool TestGroupBase::match(void* item, void* data, bool wildcard)
{
    // The base class is not asked about an empty group, so such a group passes nothing even when
    // invert is set.
    return !exprs.isEmpty() && QZFilterExprGroup::match(item, data, wildcard);
}

bool TestNameGroup::match(void* item, void* data, bool wildcard)
{
    // Tested ahead of the base class too, so invert cannot turn a disabled group into one that
    // passes.
    return enabled && TestGroupBase::match(item, data, wildcard);
}

QList<unsigned> TestNameGroup::types() const
{
    return {TestFilterExpr::NameIs, TestFilterExpr::NameContains, TestFilterExpr::NameEmpty};
}

QList<unsigned> TestTextGroup::types() const
{
    return {TestFilterExpr::StartsWith, TestFilterExpr::EndsWith, TestFilterExpr::Matches, TestFilterExpr::IsLong};
}

// ---- TestFilter

TestFilter::TestFilter(const QString& label, bool enabled)
    : QZFilter(label, enabled)
{
    // The order is fixed: nameGroup() and textGroup() cast by index without a check, and xmlLoad()
    // pairs the groups of two filters by index.
    groups.append(new TestNameGroup());
    groups.append(new TestTextGroup());
}

TestNameGroup* TestFilter::nameGroup() const
{
    return static_cast<TestNameGroup*>(groups.at(0));
}

TestTextGroup* TestFilter::textGroup() const
{
    return static_cast<TestTextGroup*>(groups.at(1));
}

// The group's list takes the expression over; the returned pointer is for the caller's use and
// must not be deleted while it is in the list.
TestFilterExpr* TestFilter::addExpr(QZFilterExprGroup* group, unsigned type, const QString& text, bool cs)
{
    auto* e = new TestFilterExpr(type, text, cs);
    group->exprs.append(e);
    return e;
}

namespace {

QString _flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Accepts exactly "1" or "0". A missing attribute reads as an empty string and fails, leaving
// *value as it was.
bool _readFlag(const QDomElement& e, const char* name, bool* value)
{
    const QString v = e.attribute(QString::fromLatin1(name));
    if (v == QLatin1String("1"))
        *value = true;
    else if (v == QLatin1String("0"))
        *value = false;
    else
        return false;
    return true;
}

} // namespace

void TestFilter::xmlSave(QDomDocument& doc, QDomElement& parent)
{
    QDomElement f = doc.createElement(xmlTag());
    f.setAttribute(QStringLiteral("id"), objectName());
    f.setAttribute(QStringLiteral("name"), name);
    f.setAttribute(QStringLiteral("enabled"), _flag(enabled));
    f.setAttribute(QStringLiteral("wildcard"), _flag(wildcard));
    for (QZFilterExprGroup* g : std::as_const(groups)) {
        QDomElement ge = doc.createElement(QStringLiteral("group"));
        ge.setAttribute(QStringLiteral("tag"), g->groupTag());
        ge.setAttribute(QStringLiteral("all"), _flag(g->all));
        ge.setAttribute(QStringLiteral("invert"), _flag(g->invert));
        ge.setAttribute(QStringLiteral("enabled"), _flag(g->enabled));
        for (QZFilterExpr* e : std::as_const(g->exprs)) {
            QDomElement ee = doc.createElement(QStringLiteral("expr"));
            // The type is stored as its key, which xmlLoad() passes to toType() of the group with
            // the same tag.
            ee.setAttribute(QStringLiteral("type"), g->strType(e->type));
            ee.setAttribute(QStringLiteral("case"), _flag(e->caseSensitive));
            ee.appendChild(doc.createTextNode(e->text));
            ge.appendChild(ee);
        }
        f.appendChild(ge);
    }
    parent.appendChild(f);
}

// Works in two phases: parse and check everything into a temporary filter, then move the result
// over. Every return of false lies in the first phase, so a failed load leaves this filter as it
// was.
bool TestFilter::xmlLoad(QDomDocument&, QDomElement& element)
{
    if (element.tagName() != xmlTag())
        return false;
    bool on = false;
    bool wild = false;
    if (!_readFlag(element, "enabled", &on) || !_readFlag(element, "wildcard", &wild))
        return false;
    // Read everything into fresh groups first, so a bad element changes nothing.
    TestFilter loaded;
    // A group missing from the file keeps the state the constructor gave it, without expressions;
    // this filter's old expressions in that group are then dropped below.
    for (QDomElement ge = element.firstChildElement(); !ge.isNull(); ge = ge.nextSiblingElement()) {
        if (ge.tagName() != QLatin1String("group"))
            return false;
        QZFilterExprGroup* g = nullptr;
        // Groups are found by tag, so their order in the file does not matter.
        for (QZFilterExprGroup* candidate : std::as_const(loaded.groups)) {
            if (candidate->groupTag() == ge.attribute(QStringLiteral("tag")))
                g = candidate;
        }
        // The null test must come first, since the flags are read straight into the group. An
        // unknown tag therefore fails the load.
        if (!g || !_readFlag(ge, "all", &g->all) || !_readFlag(ge, "invert", &g->invert)
            || !_readFlag(ge, "enabled", &g->enabled))
            return false;
        // If a tag occurs twice, the later element replaces the expressions and flags of the
        // earlier one.
        g->exprs.clear();
        for (QDomElement ee = ge.firstChildElement(); !ee.isNull(); ee = ee.nextSiblingElement()) {
            bool known = false;
            const unsigned type = g->toType(ee.attribute(QStringLiteral("type")), &known);
            bool cs = true;
            if (ee.tagName() != QLatin1String("expr") || !known || !_readFlag(ee, "case", &cs))
                return false;
            addExpr(g, type, ee.text(), cs);
        }
    }
    setObjectName(element.attribute(QStringLiteral("id")));
    name = element.attribute(QStringLiteral("name"));
    enabled = on;
    wildcard = wild;
    // Both filters come from the same constructor, so equal indexes mean the same kind of group.
    for (int i = 0; i < groups.size(); ++i) {
        QZFilterExprGroup* mine = groups.at(i);
        QZFilterExprGroup* theirs = loaded.groups.at(i);
        mine->all = theirs->all;
        mine->invert = theirs->invert;
        mine->enabled = theirs->enabled;
        mine->exprs.clear();
        // From here until the clear() below, both lists hold the same pointers, so nothing in
        // between may return early.
        mine->exprs.append(theirs->exprs);
        // The expressions now belong to this filter's group.
        theirs->exprs.setAutoDelete(false);
        // With automatic deletion off, this drops the pointers only. Otherwise the temporary
        // filter would delete expressions that this filter now uses.
        theirs->exprs.clear();
    }
    return true;
}

// ---- TestFiltersMgr

QZFiltersMgrEditor* TestFiltersMgr::createEditor(QWidget* parent, const char* name)
{
    return new TestFiltersMgrEditor(this, parent, name);
}

QZFilter* TestFiltersMgr::createFilter()
{
    // A refused call is not counted. xmlLoad() makes its filters directly, so neither refuseCreate
    // nor createdFilters has a part in loading.
    if (refuseCreate)
        return nullptr;
    ++createdFilters;
    return new TestFilter();
}

bool TestFiltersMgr::xmlLoad(QDomDocument& doc, QDomElement& root)
{
    QList<QZFilter*> loaded;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        auto* f = new TestFilter();
        // Added before it is loaded, so that a failure frees this filter along with the earlier
        // ones. If the third of three elements is bad, all three are deleted and the manager's
        // list is untouched.
        loaded.append(f);
        if (!f->xmlLoad(doc, e)) {
            qDeleteAll(loaded);
            return false;
        }
    }
    // Loaded filters are added behind those already present; nothing is cleared here.
    filters.append(loaded);
    return true;
}

// ---- TestFiltersMgrEditor

TestFiltersMgrEditor::TestFiltersMgrEditor(TestFiltersMgr* manager, QWidget* parent, const char* name)
    : QZFiltersMgrEditor(manager, parent, name), _testManager(manager)
{
}

QZFilterEditor* TestFiltersMgrEditor::createEditor(QWidget* parent, const char* name)
{
    // The flag is read on each call, so a test must set it before the dialog asks for its editor.
    return _testManager->noFilterEditor ? nullptr : new QZFilterEditor(parent, name);
}
