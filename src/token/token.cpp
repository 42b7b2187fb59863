#include "token.h"

#include <cstring>

Token::Type::~Type() = default;

Token::String::String(const char* src, int len, bool unescape)
{
    if (!src)
        return;
    if (len < 0)
        len = int(std::strlen(src));
    text = new char[size_t(len) + 1];
    int out = 0;
    for (int i = 0; i < len; ++i) {
        if (unescape && src[i] == '\\' && i + 1 < len)
            ++i;
        text[out++] = src[i];
    }
    text[out] = '\0';
    length = out;
}

Token::String::~String()
{
    delete[] text;
}

Token::Token(int type, int line, int column, const char* text, int length)
    : _type(type), _line(line), _column(column), _length(length)
{
    if (text) {
        if (length < 1)
            length = int(std::strlen(text));
        _text = new char[size_t(length) + 1];
        std::memcpy(_text, text, size_t(length));
        _text[length] = '\0';
        _length = length;
    }
}

Token::~Token()
{
    delete[] _text;
    delete _value;
}

void Token::setValue(Type* value)
{
    if (value != _value)
        delete _value;
    _value = value;
}

Token::Type* Token::typeVoid() const
{
    return _value && _value->type() == 1 ? _value : nullptr;
}

Token::Int* Token::typeInt() const
{
    return _value && _value->type() == 2 ? static_cast<Int*>(_value) : nullptr;
}

Token::Float* Token::typeFloat() const
{
    return _value && _value->type() == 3 ? static_cast<Float*>(_value) : nullptr;
}

Token::Char* Token::typeChar() const
{
    return _value && _value->type() == 4 ? static_cast<Char*>(_value) : nullptr;
}

Token::String* Token::typeString() const
{
    return _value && _value->type() == 5 ? static_cast<String*>(_value) : nullptr;
}

std::ostream& operator<<(std::ostream& os, Token& token)
{
    os << "Token( " << token.type() << ", " << token.line() << ", " << token.column() << ", ";
    if (!token.text())
        os << "<no-text> )";
    else
        os << '"' << token.text() << "\", " << token.length() << ")";
    return os;
}
