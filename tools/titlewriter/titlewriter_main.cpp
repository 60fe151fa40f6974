// mt_titlewriter DESCRIPTION OUTPUT: writes the title file that a description describes, and its
// style file (".sty") beside it when the description has style statements.
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mt_titlewriter DESCRIPTION OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mt_titlewriter: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const titlewriter::Title title = titlewriter::ParseDescription(text);
        if (!titlewriter::WriteTitleFile(title, argv[2])) {
            std::fprintf(stderr, "mt_titlewriter: cannot write %s\n", argv[2]);
            return 1;
        }
        if (title.styles.present && !titlewriter::WriteStyleFileBeside(title.styles, argv[2])) {
            std::fprintf(stderr, "mt_titlewriter: cannot write the style file beside %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mt_titlewriter: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
