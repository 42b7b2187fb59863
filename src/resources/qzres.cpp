/*
 * Keeps a tree of typed, optionally tagged nodes, finds nodes by path and writes the tree out as
 * text. The nodes of one level are linked through _next, and a group or list owns the chain of its
 * children, so deleting a node also frees its followers and everything below it. search() walks
 * such a chain by tag and goes down through groups. Each write() prints the tag through
 * QZRes::write(), then its own value; scalars and lists close with ";" only when tagged, so
 * untagged ones can stand inside a list. Source file names are shared by the nodes through one
 * reference-counted list.
 */
#include "qzres.h"

#include <QCoreApplication>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Holds one entry per file name in use, with refCount as the number of nodes that point to it. It
// is changed without a lock, so nodes used from several threads need one outside.
QZRes::File* listfiles_ = nullptr;

// Null and "" both give nullptr, so an empty text counts as none. The caller frees the copy with
// delete[].
char* copyText(const char* text)
{
    if (!text || !*text)
        return nullptr;
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

void releaseFile(QZRes::File* file)
{
    // Gives up one reference; only the last one goes on to unlink and free the entry.
    if (!file || --file->refCount > 0)
        return;
    // Walking the links instead of the entries lets the head be unlinked in the same way as any
    // later entry.
    for (QZRes::File** p = &listfiles_; *p; p = &(*p)->next) {
        if (*p == file) {
            *p = file->next;
            break;
        }
    }
    delete[] file->name;
    delete file;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // The terminating zero lands here too, which keeps decode() from reading past the end of a
    // cut-off escape.
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QZRes

QZRes::QZRes(Type type, const char* tag) : _type(type)
{
    setTag(tag);
}

QZRes::~QZRes()
{
    // The whole rest of the chain goes with this node. To delete one node alone, unlink it and
    // call setNext(nullptr) on it first.
    if (_next) {
        QZRes* n = _next;
        _next = nullptr;
        destroyChain(n);
    }
    releaseFile(_file);
    if (_tag != _inlineTag)
        delete[] _tag;
}

// Works from a list on the heap instead of recursing through the destructors, so a long chain or
// deep nesting does not use up the call stack.
void QZRes::destroyChain(QZRes* first)
{
    std::vector<QZRes*> pending;
    if (first)
        pending.push_back(first);
    while (!pending.empty()) {
        QZRes* n = pending.back();
        pending.pop_back();
        if (n->_next) {
            pending.push_back(n->_next);
            // The link must be cleared before the delete below, otherwise the destructor would
            // free the followers that are still waiting in pending.
            n->_next = nullptr;
        }
        // Taking the children out first leaves the container's destructor nothing to free.
        if (QZRes* c = n->takeChild())
            pending.push_back(c);
        delete n;
    }
}

void QZRes::setTag(const char* tag)
{
    // Short names, the usual case, live inside the node.
    const size_t n = tag ? std::strlen(tag) : 0;
    // The array also has to hold the terminating zero, so a name of exactly sizeof _inlineTag
    // characters already goes to the heap.
    if (n < sizeof _inlineTag) {
        if (_tag && _tag != _inlineTag)
            delete[] _tag;
        if (n == 0) {
            _tag = nullptr;
            return;
        }
        // memmove, because tag may point into _inlineTag itself.
        std::memmove(_inlineTag, tag, n + 1);
        _tag = _inlineTag;
        return;
    }
    // Copied before the old tag is freed, so a long tag may be set from the node's own current
    // one.
    char* copy = copyText(tag);
    if (_tag != _inlineTag)
        delete[] _tag;
    _tag = copy;
}

void QZRes::setNext(QZRes* next)
{
    // Only relinks: the former follower is not freed and stays with the caller.
    _next = next;
}

void QZRes::write(std::ostream& os, const char* indent)
{
    if (_tag)
        os << (indent ? indent : "") << _tag << " = ";
}

void QZRes::append(QZRes* node)
{
    // Can start at any node of the chain and walks to its end. A parent is not told, so a
    // container's count stays the same until processCount() runs.
    QZRes* last = this;
    while (last->_next)
        last = last->_next;
    last->setNext(node);
}

void QZRes::setSource(int line, int column, const char* fileName)
{
    _line = line;
    _column = column;
    // Without a name only the position changes and the node keeps its file.
    if (!fileName)
        return;
    if (_file && std::strcmp(_file->name, fileName) == 0)
        return;
    releaseFile(_file);
    _file = nullptr;
    for (File* f = listfiles_; f; f = f->next) {
        if (std::strcmp(f->name, fileName) == 0) {
            ++f->refCount;
            _file = f;
            return;
        }
    }
    File* f = new File;
    const size_t n = std::strlen(fileName);
    f->name = new char[n + 1];
    std::memcpy(f->name, fileName, n + 1);
    f->refCount = 1;
    f->next = listfiles_;
    listfiles_ = f;
    _file = f;
}

const char* QZRes::srcFileName() const
{
    return _file ? _file->name : nullptr;
}

bool QZRes::isTag(const char* name) const
{
    return _tag && name && std::strcmp(_tag, name) == 0;
}

bool QZRes::isTagType(const char* name, Type type) const
{
    return _type == type && isTag(name);
}

// These casts rely on _type alone, so each class must pass its own Type to the base constructor. A
// node of another kind gives nullptr.
QZResBoolean* QZRes::toResBoolean() { return _type == Boolean ? static_cast<QZResBoolean*>(this) : nullptr; }
QZResChar* QZRes::toResChar() { return _type == Char ? static_cast<QZResChar*>(this) : nullptr; }
QZResInt* QZRes::toResInt() { return _type == Int ? static_cast<QZResInt*>(this) : nullptr; }
QZResFloat* QZRes::toResFloat() { return _type == Float ? static_cast<QZResFloat*>(this) : nullptr; }
QZResString* QZRes::toResString() { return _type == String ? static_cast<QZResString*>(this) : nullptr; }
QZResIdentifier* QZRes::toResIdentifier() { return _type == Identifier ? static_cast<QZResIdentifier*>(this) : nullptr; }
QZResRGB* QZRes::toResRGB() { return _type == RGB ? static_cast<QZResRGB*>(this) : nullptr; }
QZResGroup* QZRes::toResGroup() { return _type == Group ? static_cast<QZResGroup*>(this) : nullptr; }
QZResList* QZRes::toResList() { return _type == List ? static_cast<QZResList*>(this) : nullptr; }

namespace {

// Finds the component [begin, end) in the chain that starts at `chain`.
QZRes* searchComponent(QZRes* chain, const char* begin, const char* end)
{
    // An empty component matches nothing, so a path such as "a..b" or one that starts with the
    // separator fails.
    if (begin == end)
        return nullptr;
    const char* nameEnd = end;
    int index = 0;
    // A component may carry a zero-based index among nodes of the same tag: "item[2]" is cut to
    // "item" with index 2 and finds the third "item". Without brackets the first one is taken.
    if (end[-1] == ']') {
        const char* open = nullptr;
        for (const char* p = end - 1; p > begin; --p) {
            if (p[-1] == '[') {
                open = p - 1;
                break;
            }
        }
        if (!open || open == begin)
            return nullptr;
        nameEnd = open;
        // atoi() gives 0 for a text that is no number, so "item[]" and "item[x]" find the first
        // "item".
        index = std::atoi(std::string(open + 1, end - 1).c_str());
    }
    if (index < 0)
        return nullptr;
    const size_t len = size_t(nameEnd - begin);
    int seen = 0;
    for (QZRes* n = chain; n; n = n->next()) {
        const char* tag = n->tag();
        // The component is not zero-terminated at its end, so the lengths are compared first; this
        // also keeps "wid" from matching "width".
        if (tag && std::strlen(tag) == len && std::memcmp(tag, begin, len) == 0) {
            if (seen++ == index)
                return n;
        }
    }
    return nullptr;
}

} // namespace

// Looks at this node and its followers, not at earlier siblings. The given separator counts only
// for the first step, after which it is '.': "main/size.width" with '/' finds "main", then "size"
// among its children, then "width" below that. If the separator does not occur, the whole path is
// taken as one tag.
QZRes* QZRes::search(const char* path, char separator)
{
    if (!path)
        return nullptr;
    QZRes* chain = this;
    const char* p = path;
    char sep = separator;
    for (;;) {
        const char* end = std::strchr(p, sep);
        const bool last = !end;
        if (last)
            end = p + std::strlen(p);
        QZRes* match = searchComponent(chain, p, end);
        if (!match)
            return nullptr;
        if (last)
            return match;
        // Only groups are entered; a path that tries to go on below a list or a scalar fails.
        QZResGroup* g = match->toResGroup();
        if (!g)
            return nullptr;
        chain = g->child();
        if (!chain)
            return nullptr;
        p = end + 1;
        sep = '.';
    }
}

// Takes an array that ends with a null pointer. The first entry is sought from this node on, each
// later one among the children of the node found before, and an entry may itself be a path with
// '.'.
QZRes* QZRes::search(const char** components)
{
    if (!components || !components[0])
        return nullptr;
    QZRes* chain = this;
    QZRes* found = nullptr;
    for (const char** c = components; *c; ++c) {
        if (found) {
            QZResGroup* g = found->toResGroup();
            if (!g || !g->child())
                return nullptr;
            chain = g->child();
        }
        found = chain->search(*c, '.');
        if (!found)
            return nullptr;
    }
    return found;
}

const char* QZRes::typeString(Type type)
{
    switch (type) {
    case Generic: return "Generic";
    case Group: return "Group";
    case List: return "List";
    case Char: return "Char";
    case Int: return "Int";
    case Float: return "Float";
    case String: return "String";
    case RGB: return "RGB";
    case Identifier: return "Identifier";
    case Boolean: return "Boolean";
    }
    return "<unknown QZRes::Type>";
}

void QZRes::writeChain(std::ostream& os, QZRes* first)
{
    for (QZRes* n = first; n; n = n->next())
        n->write(os, "");
}

// ---------------------------------------------------------------------------------------------
// Scalars

namespace {
void terminate(std::ostream& os, const QZRes* node)
{
    if (node->tag())
        os << ";\n";
}
} // namespace

QZResBoolean::QZResBoolean(const char* tag, bool value) : QZResSingle<bool>(Boolean, tag)
{
    setValue(value);
}

const char* QZResBoolean::booleanString(bool value)
{
    return value ? "true" : "false";
}

void QZResBoolean::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    os << booleanString(_value);
    terminate(os, this);
}

QZResInt::QZResInt(const char* tag, int value) : QZResSingle<int>(Int, tag)
{
    setValue(value);
}

void QZResInt::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    os << _value;
    terminate(os, this);
}

QZResChar::QZResChar(const char* tag, QChar value) : QZResSingle<QChar>(Char, tag)
{
    setValue(value);
}

void QZResChar::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    const unsigned code = _value.unicode();
    os << '\'';
    // Characters outside 32 to 127 are written as their hexadecimal code: a line feed becomes
    // '&#0A;', and code 0x20AC becomes '&#20AC;'.
    if (code >= 32 && code <= 127) {
        os << char(code);
    } else {
        char buf[16];
        std::snprintf(buf, sizeof buf, code < 0x100 ? "&#%02X;" : "&#%04X;", code);
        os << buf;
    }
    os << '\'';
    terminate(os, this);
}

QZResFloat::QZResFloat(const char* tag, float value) : QZResSingle<float>(Float, tag)
{
    setValue(value);
}

std::string QZResFloat::floatText(float value)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    // A text without '.' or exponent would read back as an integer.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

void QZResFloat::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    os << floatText(_value);
    terminate(os, this);
}

QZResString::QZResString(const char* tag, const QString& value) : QZResSingle<QString>(String, tag)
{
    setValue(value);
}

QZResString::QZResString(const char* tag, const QString& context, const QString& source, const QString& comment)
    : QZResSingle<QString>(String, tag), _context(context), _source(source), _comment(comment)
{
    if (!context.isNull()) {
        const QByteArray c = context.toLatin1();
        const QByteArray s = source.toLatin1();
        const QByteArray m = comment.toLatin1();
        // The translation is looked up once, here, so a translator installed later does not change
        // the value. The byte arrays are named so that their data outlives the call.
        setValue(QCoreApplication::translate(c.constData(), s.constData(),
                                             comment.isNull() ? nullptr : m.constData()));
    } else {
        setValue(source);
    }
}

void QZResString::setValue(QString value)
{
    // The context and source are left alone, so a node built with a context still writes those and
    // not the value set here.
    _value = value;
}

void QZResString::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    // A translatable string is saved by its source text and not by its translation, which keeps
    // the output independent of the current language.
    if (!_context.isNull()) {
        os << "QT_TRANSLATE_NOOP( \"" << _context.toLatin1().constData() << "\", \""
           << _source.toLatin1().constData() << '"';
        if (!_comment.isNull())
            os << ", \"" << _comment.toLatin1().constData() << '"';
        os << " )";
    } else if (_value.isEmpty()) {
        os << "\"\"";
    } else {
        const QByteArray utf8 = _value.toUtf8();
        // The UTF-8 bytes are escaped one by one, so the character 0xE9 becomes "&#C3;&#A9;" here.
        // The buffer comes from new[] and is freed below.
        char* enc = encode(nullptr, utf8.constData());
        os << '"' << enc << '"';
        delete[] enc;
    }
    terminate(os, this);
}

char* QZResString::encode(char* dest, const char* src)
{
    if (!src)
        return nullptr;
    // '&' would read as the start of an escape and '"' would end the quoted text, so both are
    // escaped although printable.
    auto kept = [](unsigned char c) { return c >= 32 && c <= 127 && c != '&' && c != '"'; };
    if (!dest) {
        // One byte for the end, one per kept character and five per escape: a"b needs 1 + 1 + 5 +
        // 1 = 8. A caller's own buffer must have that much room.
        size_t n = 1;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(src); *p; ++p)
            n += kept(*p) ? 1 : 5;
        dest = new char[n];
    }
    static const char hex[] = "0123456789ABCDEF";
    char* out = dest;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(src); *p; ++p) {
        if (kept(*p)) {
            *out++ = char(*p);
        } else {
            *out++ = '&';
            *out++ = '#';
            *out++ = hex[*p >> 4];
            *out++ = hex[*p & 15];
            *out++ = ';';
        }
    }
    *out = '\0';
    return dest;
}

char* QZResString::decode(char* dest, const char* src)
{
    if (!src)
        return nullptr;
    // Decoding never lengthens the text, so the source length is enough.
    if (!dest)
        dest = new char[std::strlen(src) + 1];
    char* out = dest;
    const char* p = src;
    while (*p) {
        if (p[0] == '&' && p[1] == '#') {
            const int h = hexValue(p[2]);
            // The second digit is read only after a valid first one. "&#41;" gives 4 * 16 + 1 =
            // 65, the letter A, and the ';' may be absent.
            const int l = h >= 0 ? hexValue(p[3]) : -1;
            if (h >= 0 && l >= 0) {
                *out++ = char(h * 16 + l);
                p += 4;
                if (*p == ';')
                    ++p;
                continue;
            }
        }
        // A malformed escape is kept as it stands.
        *out++ = *p++;
    }
    *out = '\0';
    return dest;
}

QZResIdentifier::QZResIdentifier(const char* tag, const char* value) : QZResSingle<const char*>(Identifier, tag)
{
    // Must be null before setValue(), which deletes the old pointer.
    _value = nullptr;
    setValue(value);
}

QZResIdentifier::~QZResIdentifier()
{
    delete[] _value;
}

void QZResIdentifier::setValue(const char* value)
{
    // Copied before the old text is freed, so value may be the node's own current text.
    char* copy = copyText(value);
    delete[] _value;
    _value = copy;
}

void QZResIdentifier::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    if (_value)
        os << _value;
    terminate(os, this);
}

QZResRGB::QZResRGB(const char* tag, int red, int green, int blue) : QZResSingle<RGBValue>(RGB, tag)
{
    setRGB(red, green, blue);
}

QZResRGB::QZResRGB(const char* tag, const RGBValue& value) : QZResSingle<RGBValue>(RGB, tag)
{
    setValue(value);
}

void QZResRGB::setRGB(int red, int green, int blue)
{
    _value.red = red;
    _value.green = green;
    _value.blue = blue;
}

void QZResRGB::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    // Picks the overload that writes "rgb( 255, 128, 0 )"; a bare RGBValue is written without the
    // "rgb".
    os << *this;
    terminate(os, this);
}

std::ostream& operator<<(std::ostream& os, const RGBValue& rgb)
{
    return os << "( " << rgb.red << ", " << rgb.green << ", " << rgb.blue << " )";
}

std::ostream& operator<<(std::ostream& os, QZResRGB& rgb)
{
    return os << "rgb( " << rgb.red() << ", " << rgb.green() << ", " << rgb.blue() << " )";
}

// ---------------------------------------------------------------------------------------------
// Containers

QZResMultiple::QZResMultiple(Type type, const char* tag, QZRes* child) : QZRes(type, tag)
{
    _child = child;
    processCount();
}

QZResMultiple::~QZResMultiple()
{
    if (_child) {
        QZRes* c = _child;
        _child = nullptr;
        destroyChain(c);
    }
}

// The caller becomes the owner of the returned chain.
QZRes* QZResMultiple::takeChild()
{
    QZRes* c = _child;
    _child = nullptr;
    _count = 0;
    return c;
}

void QZResMultiple::setChild(QZRes* child)
{
    // The former children are not freed; fetch them with takeChild() first if they have to go.
    _child = child;
    processCount();
}

int QZResMultiple::processCount()
{
    // Counts the direct children only. It has to run again after the chain was changed from
    // outside.
    int n = 0;
    for (QZRes* c = _child; c; c = c->next())
        ++n;
    _count = n;
    return n;
}

QZResList::QZResList(const char* tag, QZRes* firstItem) : QZResMultiple(List, tag, firstItem) {}

void QZResList::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    os << "( ";
    bool first = true;
    for (QZRes* c = _child; c; c = c->next()) {
        if (!first)
            os << ", ";
        first = false;
        // Untagged items stay on one line, as in "( 1, 2, 3)"; a tagged one would add its own name
        // and ";". An empty list gives "( )".
        c->write(os, "");
    }
    os << ")";
    terminate(os, this);
}

QZRes* QZResList::at(int i) const
{
    if (i < 0)
        return nullptr;
    QZRes* c = _child;
    // Zero-based: at(2) takes two steps and returns the third item, and an index past the end
    // gives nullptr.
    while (c && i-- > 0)
        c = c->next();
    return c;
}

bool QZResList::isListOf(QZRes::Type type) const
{
    for (QZRes* c = _child; c; c = c->next()) {
        if (c->type() != type)
            return false;
    }
    // An empty list counts as a list of whatever type is asked for.
    return true;
}

bool QZResList::isNtupleOf(int n, QZRes::Type type) const
{
    // Uses the stored count, so that must be up to date. "( 1, 2, 3)" is a 3-tuple of Int.
    return _count == n && isListOf(type);
}

QZResGroup::QZResGroup(const char* tag, QZRes* firstEntry) : QZResMultiple(Group, tag, firstEntry) {}

void QZResGroup::write(std::ostream& os, const char* indent)
{
    QZRes::write(os, indent);
    os << "{\n";
    // Each level indents its entries by two more blanks. The string is kept in a variable because
    // c_str() must stay valid through the loop.
    const std::string inner = std::string(indent ? indent : "") + "  ";
    for (QZRes* c = _child; c; c = c->next())
        c->write(os, inner.c_str());
    // The closing brace lines up with the group's own tag and takes no ";", tagged or not.
    os << (indent ? indent : "") << "}\n";
}
