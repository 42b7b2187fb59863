#ifndef TOKEN_H
#define TOKEN_H

#include "gravik_export.h"

#include <QChar>
#include <ostream>

// A token of the resource-file scanner: code, position and an optional typed value.
class GRAVIK_EXPORT Token
{
public:
    // Polymorphic base of token values; type() 0 for the base, 1 is reserved for a void value.
    class GRAVIK_EXPORT Type
    {
    public:
        virtual ~Type();
        virtual int type() const { return 0; }
    };
    class GRAVIK_EXPORT Int : public Type
    {
    public:
        explicit Int(int v) : value(v) {}
        int type() const override { return 2; }
        int value;
    };
    class GRAVIK_EXPORT Float : public Type
    {
    public:
        explicit Float(float v) : value(v) {}
        int type() const override { return 3; }
        float value;
    };
    class GRAVIK_EXPORT Char : public Type
    {
    public:
        explicit Char(QChar v) : value(v) {}
        int type() const override { return 4; }
        QChar value;
    };
    class GRAVIK_EXPORT String : public Type
    {
    public:
        // Takes exactly `length` bytes of text (its whole length when negative). With `unescape`
        // a backslash is dropped and makes the next character literal.
        String(const char* text, int length, bool unescape);
        ~String() override;
        String(const String&) = delete;
        String& operator=(const String&) = delete;
        int type() const override { return 5; }
        char* text = nullptr;
        int length = 0;
    };

    Token(int type, int line, int column, const char* text, int length);
    ~Token();
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    int type() const { return _type; }
    int line() const { return _line; }
    int column() const { return _column; }
    const char* text() const { return _text; }
    int length() const { return _length; }
    Type* value() const { return _value; }
    // Takes ownership of the value, freeing an earlier one.
    void setValue(Type* value);

    Type* typeVoid() const;
    Int* typeInt() const;
    Float* typeFloat() const;
    Char* typeChar() const;
    String* typeString() const;

private:
    int _type;
    int _line;
    int _column;
    char* _text = nullptr;
    int _length;
    Type* _value = nullptr;
};

GRAVIK_EXPORT std::ostream& operator<<(std::ostream& os, Token& token);

#endif
