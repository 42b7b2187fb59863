// An outside program built against the installed library: reads a resource text and writes it back.
#include <qzres.h>
#include <cstdio>
#include <iostream>

bool consumerHasPrefixedHeaders();

int main(int argc, char** argv)
{
    if (!consumerHasPrefixedHeaders())
        return 4;
    if (argc < 2)
        return 2;
    QZRes* root = QZRes::read(argv[1], false);
    if (!root)
        return QZRes::errorCount() ? 1 : 3;
    QZRes::writeChain(std::cout, root);
    delete root;
    return 0;
}
