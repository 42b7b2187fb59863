// Expands arbitrary text as a command line. Project values are short texts, one of which holds
// macros again (nested expansion). Text without '$', '@' or line breaks must come back as it is.

#include "qzstanalysemacro.h"

#include <cstdint>
#include <cstdlib>

namespace {

class Expander : public QZStAnalyseMacro
{
public:
    int depth = 0;
    QString interpretMacro(int& token) override
    {
        if (token == PRJDIR && depth < 3) {
            ++depth;
            const QString r = analyse(QStringLiteral("$$PRJNAME/$(HOME)/@@OPEN('x')"), QString(), nullptr);
            --depth;
            return r;
        }
        return QStringLiteral("v");
    }
    QString interpretFunction(int&, QStringList args, QString) override { return args.join(QLatin1Char(',')); }
    void errorHandle(const QString&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Expander e;
    QStringList items{QStringLiteral("a"), QStringLiteral("b")};
    const QString result = e.analyse(text, QStringLiteral("caption"), size % 2 ? &items : nullptr);
    if (!text.contains(QLatin1Char('$')) && !text.contains(QLatin1Char('@')) && !text.contains(QLatin1Char('\n'))
        && result != (text.isEmpty() ? QString() : text))
        std::abort();
    return 0;
}
