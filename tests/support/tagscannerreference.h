#ifndef TAGSCANNERREFERENCE_H
#define TAGSCANNERREFERENCE_H

// A second scanner of the tags-file tokens, written from the rules as POSIX extended regular
// expressions (leftmost-longest matching) and tried one by one at each position: the longest
// match wins, the earlier rule on a tie. Slow, for comparing with QZStTagScanner in tests and
// the fuzz target. A search from the position finds a match there first when there is one,
// so the patterns need no anchor.

#include <regex.h>

#include <cstddef>
#include <string>
#include <vector>

class TagScannerReference
{
public:
    struct Token
    {
        int code;
        size_t start;
        size_t length;
    };

    TagScannerReference()
    {
        std::string start = "]A-Za-z #$%&'()*+./<=>?@[\\^_`{|}~";
        for (int b = 127; b <= 255; ++b)
            start += char(b);
        std::string ident = start + "0-9!\";";
        for (int b = 16; b <= 31; ++b)
            ident += char(b);
        // ']' first and '-' last keep their literal meaning inside the brackets.
        const std::string S = "[" + start + "-]";
        const std::string C = "[" + ident + "-]";
        const std::string word = "([A-Za-z]:" + S + "|" + S + ")(" + C + "|::)*:?";

        add(0, "![^\n]*");   // header line, checked for its line feed and line start below
        add(257, "(\n|\r\n)");
        add(272, ",");
        add(258, "\t");
        add(259, ";\"");
        const char* const keywords[] = { "file:", "namespace:", "class:", "struct:", "union:", "interface:",
                                         "inherits:", "outer:", "from:", "parent:", "separate:", "access:",
                                         "implementation:", "signature:" };
        const int codes[] = { 260, 261, 262, 262, 262, 263, 264, 265, 266, 267, 268, 269, 270, 274 };
        for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i)
            add(codes[i], keywords[i]);
        add(271, word);
        add(271, "\"[^\"]*\"");
        add(271, "[1-9][0-9]*" + word);
        add(273, "[1-9][0-9]*");
    }

    ~TagScannerReference()
    {
        for (Rule& r : _rules)
            regfree(&r.re);
    }

    TagScannerReference(const TagScannerReference&) = delete;
    TagScannerReference& operator=(const TagScannerReference&) = delete;

    bool valid() const { return _valid; }

    // The tokens of the bytes, header lines left out; the rules are tried in their order, so a
    // later rule wins only with a longer match.
    std::vector<Token> scan(const char* bytes, size_t size) const
    {
        // A null byte behind the end: regexec interceptors of the sanitizers read up to one.
        const std::string copy(bytes, size);
        const char* const data = copy.c_str();
        std::vector<Token> tokens;
        size_t pos = 0;
        bool lineStart = true;
        while (pos < size) {
            int best = 275;
            size_t bestLength = 0;
            bool header = false;
            for (const Rule& r : _rules) {
                regmatch_t m[1];
                m[0].rm_so = regoff_t(pos);
                m[0].rm_eo = regoff_t(size);
                if (regexec(&r.re, data, 1, m, REG_STARTEND) != 0 || m[0].rm_so != regoff_t(pos))
                    continue;
                const size_t length = size_t(m[0].rm_eo - m[0].rm_so);
                if (r.code == 0) {
                    if (!lineStart || pos + length >= size || data[pos + length] != '\n')
                        continue;
                } else if (length == 0) {
                    continue;
                }
                if (length > bestLength) {
                    best = r.code;
                    bestLength = length;
                    header = r.code == 0;
                }
            }
            if (bestLength == 0)
                bestLength = 1;  // any other byte
            if (!header)
                tokens.push_back({ best, pos, bestLength });
            pos += bestLength;
            lineStart = !header && best == 257;
        }
        return tokens;
    }

private:
    struct Rule
    {
        int code;
        regex_t re;
    };

    void add(int code, const std::string& pattern)
    {
        Rule r;
        r.code = code;
        if (regcomp(&r.re, pattern.c_str(), REG_EXTENDED) != 0) {
            _valid = false;
            return;
        }
        _rules.push_back(r);
    }

    std::vector<Rule> _rules;
    bool _valid = true;
};

#endif
