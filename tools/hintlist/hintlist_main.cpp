// mt_hintlist <hint source (UTF-8)> <hint list file>: writes the hint of the day's list of one
// interface language from its source text (HintListWriter.h).
#include "tools/hintlist/HintListWriter.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mt_hintlist <hint source> <hint list file>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "mt_hintlist: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    try {
        hintlist::WriteHintList(argv[2], hintlist::ParseHintSource(source.str()));
    } catch (const hintlist::HintListError& error) {
        std::cerr << "mt_hintlist: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
