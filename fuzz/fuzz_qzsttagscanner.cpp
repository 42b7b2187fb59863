// Arbitrary bytes as a tags file: the first byte chooses the size of the reads from the stream,
// the rest is the file. Scanned from the bytes and from the stream, the tokens are the same;
// they cover the input in order, leaving out only header lines; the line counter counts the
// TK_EOL tokens; and short inputs give the tokens of the rules written as regular expressions.

#include "qzsttagscanner.h"
#include "tagscannerreference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Token
{
    int code;
    long long start;
    int length;
    int line;
};

std::vector<Token> scanAll(QZStTagScanner& scanner, const char* data, size_t size)
{
    std::vector<Token> tokens;
    long long reached = scanner.offset();
    bool lineStart = true;
    for (int code = scanner.yylex(); code != QZStTagScanner::TK_END; code = scanner.yylex()) {
        const long long start = scanner.offset() - scanner.yyleng();
        if (scanner.yyleng() <= 0 || start < reached || size_t(scanner.offset()) > size)
            std::abort();
        if (start > reached) {
            // Only a header line is left out: "!" at a line start, up to its line feed.
            if (!lineStart || data[reached] != '!' || data[start] != '\n'
                || std::memchr(data + reached, '\n', size_t(start - reached)))
                std::abort();
        }
        if (std::memcmp(scanner.yytext(), data + start, size_t(scanner.yyleng())) != 0
            || scanner.yytext()[scanner.yyleng()] != '\0')
            std::abort();
        tokens.push_back({ code, start, scanner.yyleng(), scanner.yyline() });
        reached = scanner.offset();
        lineStart = code == QZStTagScanner::TK_EOL;
    }
    if (scanner.yylex() != QZStTagScanner::TK_END)
        std::abort();
    return tokens;
}

bool same(const std::vector<Token>& a, const std::vector<Token>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code || a[i].start != b[i].start || a[i].length != b[i].length || a[i].line != b[i].line)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const size_t readSize = 1 + bytes[0] % 16;
    const char* data = reinterpret_cast<const char*>(bytes) + 1;
    --size;

    QZStTagScanner scanner;
    scanner.setUnknownTokenStream(nullptr);
    scanner.restart(data, size);
    const std::vector<Token> fromBytes = scanAll(scanner, data, size);
    int line = 1;
    for (const Token& t : fromBytes) {
        if (t.code == QZStTagScanner::TK_EOL)
            ++line;
        if (t.line != line)
            std::abort();
    }

    if (size > 0) {
        FILE* f = fmemopen(const_cast<char*>(data), size, "r");
        if (!f)
            std::abort();
        scanner.restart(f);
        scanner.setReadSize(readSize);
        const std::vector<Token> fromStream = scanAll(scanner, data, size);
        std::fclose(f);
        if (!same(fromBytes, fromStream))
            std::abort();
    }

    if (size <= 200) {
        static const TagScannerReference reference;
        const std::vector<TagScannerReference::Token> expected = reference.scan(data, size);
        if (expected.size() != fromBytes.size())
            std::abort();
        for (size_t i = 0; i < expected.size(); ++i) {
            if (expected[i].code != fromBytes[i].code || (long long)expected[i].start != fromBytes[i].start
                || expected[i].length != size_t(fromBytes[i].length))
                std::abort();
        }
    }
    return 0;
}
