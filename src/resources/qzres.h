#ifndef QZRES_H
#define QZRES_H

#include "gravik_export.h"

#include <QChar>
#include <QString>
#include <cstdio>
#include <ostream>

class QZResBoolean;
class QZResChar;
class QZResInt;
class QZResFloat;
class QZResString;
class QZResIdentifier;
class QZResRGB;
class QZResGroup;
class QZResList;

struct RGBValue
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

// A node of a resource-file value tree. Nodes form sibling chains: a node owns the chain that
// follows it, a container owns its child chain. Chains are destroyed without recursion.
class GRAVIK_EXPORT QZRes
{
public:
    enum Type { Generic = 0, Group, List, Char, Int, Float, String, RGB, Identifier, Boolean };

    // One source file name shared by every node read from it.
    struct File
    {
        char* name;
        int refCount;
        File* next;
    };

    typedef void (*ErrorHandler)(const char* file, int line, int column, const QString& message);

    QZRes(Type type, const char* tag);
    virtual ~QZRes();
    QZRes(const QZRes&) = delete;
    QZRes& operator=(const QZRes&) = delete;

    virtual void setTag(const char* tag);
    virtual void setNext(QZRes* next);
    virtual void write(std::ostream& os, const char* indent);

    Type type() const { return _type; }
    const char* tag() const { return _tag; }
    QZRes* next() const { return _next; }
    int line() const { return _line; }
    int column() const { return _column; }
    const File* file() const { return _file; }

    void append(QZRes* node);
    void setSource(int line, int column, const char* fileName);
    const char* srcFileName() const;
    bool isTag(const char* name) const;
    bool isTagType(const char* name, Type type) const;

    QZResBoolean* toResBoolean();
    QZResChar* toResChar();
    QZResInt* toResInt();
    QZResFloat* toResFloat();
    QZResString* toResString();
    QZResIdentifier* toResIdentifier();
    QZResRGB* toResRGB();
    QZResGroup* toResGroup();
    QZResList* toResList();

    QZRes* search(const char* path, char separator = '.');
    QZRes* search(const char** components);

    static const char* typeString(Type type);

    // Writes every node of the chain that starts at `first` with an empty indent.
    static void writeChain(std::ostream& os, QZRes* first);

    // Reading and error reporting.
    static QZRes* read(const char* path, bool crIsSeparator);
    static QZRes* read(FILE* file, const char* fileName, bool crIsSeparator);
    static void error(const char* file, int line, int column, const QString& message);
    static void setErrorHandler(ErrorHandler handler);
    static int errorCount();
    static bool isCRSeparator();

    static bool cr_is_separator;
    static int error_count_;
    static ErrorHandler error_;

protected:
    // Detaches the owned chains of this node (next and, for containers, children) so that the
    // destructor of the caller can free them iteratively.
    virtual QZRes* takeChild() { return nullptr; }
    static void destroyChain(QZRes* first);

private:
    File* _file = nullptr;
    Type _type;
    char* _tag = nullptr; // _inlineTag or a heap copy
    char _inlineTag[24];
    QZRes* _next = nullptr;
    int _line = 0;
    int _column = 0;
};

// Scalar node holding one value.
template <class T>
class QZResSingle : public QZRes
{
public:
    QZResSingle(Type type, const char* tag) : QZRes(type, tag), _value() {}
    virtual void setValue(T value) { _value = value; }
    T value() const { return _value; }

protected:
    T _value;
};

class GRAVIK_EXPORT QZResBoolean : public QZResSingle<bool>
{
public:
    QZResBoolean(const char* tag, bool value);
    void write(std::ostream& os, const char* indent) override;
    static const char* booleanString(bool value);
};

class GRAVIK_EXPORT QZResInt : public QZResSingle<int>
{
public:
    QZResInt(const char* tag, int value);
    void write(std::ostream& os, const char* indent) override;
};

class GRAVIK_EXPORT QZResChar : public QZResSingle<QChar>
{
public:
    QZResChar(const char* tag, QChar value);
    void write(std::ostream& os, const char* indent) override;
};

class GRAVIK_EXPORT QZResFloat : public QZResSingle<float>
{
public:
    QZResFloat(const char* tag, float value);
    void write(std::ostream& os, const char* indent) override;
    // The shortest text that reads back to the same float; always a float literal.
    static std::string floatText(float value);
};

class GRAVIK_EXPORT QZResString : public QZResSingle<QString>
{
public:
    QZResString(const char* tag, const QString& value);
    // A translatable string: the value is the translation of source in context.
    QZResString(const char* tag, const QString& context, const QString& source, const QString& comment);
    void setValue(QString value) override;
    void write(std::ostream& os, const char* indent) override;

    QString context() const { return _context; }
    QString source() const { return _source; }
    QString comment() const { return _comment; }

    static char* encode(char* dest, const char* src);
    static char* decode(char* dest, const char* src);

private:
    QString _context;
    QString _source;
    QString _comment;
};

class GRAVIK_EXPORT QZResIdentifier : public QZResSingle<const char*>
{
public:
    QZResIdentifier(const char* tag, const char* value);
    ~QZResIdentifier() override;
    void setValue(const char* value) override;
    void write(std::ostream& os, const char* indent) override;
};

class GRAVIK_EXPORT QZResRGB : public QZResSingle<RGBValue>
{
public:
    QZResRGB(const char* tag, int red, int green, int blue);
    QZResRGB(const char* tag, const RGBValue& value);
    void setRGB(int red, int green, int blue);
    int red() const { return _value.red; }
    int green() const { return _value.green; }
    int blue() const { return _value.blue; }
    void write(std::ostream& os, const char* indent) override;
};

// Base of the two container kinds.
class GRAVIK_EXPORT QZResMultiple : public QZRes
{
public:
    QZResMultiple(Type type, const char* tag, QZRes* child);
    ~QZResMultiple() override;
    virtual void setChild(QZRes* child);
    int processCount();
    int count() const { return _count; }
    QZRes* child() const { return _child; }

protected:
    QZRes* takeChild() override;
    int _count = 0;
    QZRes* _child = nullptr;
};

class GRAVIK_EXPORT QZResList : public QZResMultiple
{
public:
    QZResList(const char* tag, QZRes* firstItem);
    void write(std::ostream& os, const char* indent) override;
    QZRes* at(int i) const;
    QZRes* operator[](int i) const { return at(i); }
    bool isListOf(QZRes::Type type) const;
    bool isNtupleOf(int n, QZRes::Type type) const;
};

class GRAVIK_EXPORT QZResGroup : public QZResMultiple
{
public:
    QZResGroup(const char* tag, QZRes* firstEntry);
    void write(std::ostream& os, const char* indent) override;
};

GRAVIK_EXPORT std::ostream& operator<<(std::ostream& os, const RGBValue& rgb);
GRAVIK_EXPORT std::ostream& operator<<(std::ostream& os, QZResRGB& rgb);

#endif
