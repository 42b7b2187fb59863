#ifndef TESTFILTERS_H
#define TESTFILTERS_H

// A small filter family for tests, benchmarks and the fuzz target. Items are strings (the
// `item` pointer is a `const QString*`; `data` is not used). Two kinds of group:
//   "name" (label "Name"): can be switched off, no case switch; its expressions compare the
//          whole item or a part with the filter's pattern kind (wildcard or regular expression);
//   "text" (label "Text"): always on, with a case switch on its text expressions.
// A group without expressions, and an expression that needs a text and has none, pass nothing.
// Filter files hold <testfilter id name enabled wildcard> elements with <group tag all invert
// enabled> children holding <expr type case>text</expr>.

#include "qzfilter.h"
#include "qzfiltersmgr.h"
#include "qzfiltersmgreditor.h"

#include <QRegularExpression>

class TestFilterExpr : public QZFilterExpr
{
public:
    // Expression types of the two groups.
    enum Type : unsigned {
        NameIs = 1,        // the whole item matches the pattern
        NameContains = 2,  // a part of the item matches the pattern
        NameEmpty = 3,     // the item is empty (no text)
        StartsWith = 10,   // literal prefix, with the case switch
        EndsWith = 11,     // literal suffix, with the case switch
        Matches = 12,      // the whole item matches the pattern, with the case switch
        IsLong = 13        // more than ten characters (no text, no case switch)
    };

    TestFilterExpr() = default;
    TestFilterExpr(unsigned type, const QString& text, bool caseSensitive);

    void setText(const QString& text) override;
    bool match(void* item, void* data, bool wildcard) override;

    // Calls of match, for tests that follow the evaluation.
    int matchCalls = 0;
    bool lastWildcard = false;

private:
    const QRegularExpression& pattern(bool wildcard, bool anchored, Qt::CaseSensitivity cs);

    QRegularExpression _rx;
    bool _rxValid = false;
    bool _rxWildcard = false;
    bool _rxAnchored = false;
    Qt::CaseSensitivity _rxCase = Qt::CaseSensitive;
};

class TestGroupBase : public QZFilterExprGroup
{
public:
    QString strType(unsigned type) const override;
    unsigned toType(const QString& key, bool* ok) const override;
    unsigned exprCount() const override;
    unsigned exprTypeAt(unsigned index) override;
    QString typeName(unsigned type) const override;
    bool canHandle(unsigned type) const override;
    bool exprNeedText(unsigned type) const override;
    bool exprNeedCaseSensitive(unsigned type) const override;
    QZFilterExpr* createExpr() override;
    // A group without expressions passes nothing.
    bool match(void* item, void* data, bool wildcard) override;

protected:
    virtual QList<unsigned> types() const = 0;
};

class TestNameGroup : public TestGroupBase
{
public:
    QString groupName() const override { return QStringLiteral("Name"); }
    QString groupTag() const override { return QStringLiteral("name"); }
    bool haveDisable() const override { return true; }
    // A group that is switched off passes nothing.
    bool match(void* item, void* data, bool wildcard) override;

protected:
    QList<unsigned> types() const override;
};

class TestTextGroup : public TestGroupBase
{
public:
    QString groupName() const override { return QStringLiteral("Text"); }
    QString groupTag() const override { return QStringLiteral("text"); }
    bool haveCaseSensitive() const override { return true; }

protected:
    QList<unsigned> types() const override;
};

class TestFilter : public QZFilter
{
public:
    // A filter holding a "name" and a "text" group, in that order.
    explicit TestFilter(const QString& label = QString(), bool enabled = true);

    TestNameGroup* nameGroup() const;
    TestTextGroup* textGroup() const;
    static TestFilterExpr* addExpr(QZFilterExprGroup* group, unsigned type, const QString& text = QString(),
                                   bool caseSensitive = true);

    QString xmlTag() const override { return QStringLiteral("testfilter"); }
    void xmlSave(QDomDocument& doc, QDomElement& parent) override;
    bool xmlLoad(QDomDocument& doc, QDomElement& element) override;
};

class TestFiltersMgr : public QZFiltersMgr
{
public:
    QZFiltersMgrEditor* createEditor(QWidget* parent, const char* name) override;
    QZFilter* createFilter() override;
    // All <testfilter> children or nothing.
    bool xmlLoad(QDomDocument& doc, QDomElement& filters) override;

    bool refuseCreate = false;        // createFilter returns null
    bool noFilterEditor = false;      // the dialog has no filter editor
    int createdFilters = 0;
};

// The manager dialog of the family: a plain filter editor.
class TestFiltersMgrEditor : public QZFiltersMgrEditor
{
public:
    TestFiltersMgrEditor(TestFiltersMgr* manager, QWidget* parent, const char* name);
    QZFilterEditor* createEditor(QWidget* parent, const char* name) override;

private:
    TestFiltersMgr* _testManager;
};

#endif
