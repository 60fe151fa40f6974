// mt_titlewriter [--no-sound] DESCRIPTION OUTPUT: writes the title file that a description
// describes, its style file (".sty") beside it when the description has style statements, and its
// sound set spoken by espeak-ng when it has a soundset statement (unless --no-sound).
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleSoundSet.h"
#include "tools/titlewriter/TitleWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char kUsage[] = "usage: mt_titlewriter [--no-sound] DESCRIPTION OUTPUT\n";

}  // namespace

int main(int argc, char** argv)
{
    // Help is recognised only as the sole argument and goes to stdout with exit code 0, while a
    // usage error prints to stderr and returns 2.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        std::fputs("Writes the title file OUTPUT that the readable DESCRIPTION describes (see\n"
                   "tools/titlewriter/TitleDescription.h), its style file (\".sty\") beside it when the\n"
                   "description has style statements, and its sound set and word-sound file (\".WSN\")\n"
                   "beside it, spoken by espeak-ng, when it has a soundset statement. --no-sound leaves\n"
                   "the sound set out.\n",
                   stdout);
        return 0;
    }
    // The option counts only as the first of exactly three arguments; with two arguments,
    // "--no-sound" would be taken as the description's path.
    const bool sound = !(argc == 4 && std::strcmp(argv[1], "--no-sound") == 0);
    if (!sound) {
        // Shifting by one drops the option, so argc 4 becomes 3 and argv[1] and argv[2] are the
        // description and the output in both forms.
        --argc;
        ++argv;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Binary mode hands the parser the file's bytes without line-end translation.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mt_titlewriter: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const titlewriter::Title title = titlewriter::ParseDescription(text);
        // The title goes first, so a failure in a later step returns 1 with the title file already
        // on disk.
        if (!titlewriter::WriteTitleFile(title, argv[2])) {
            std::fprintf(stderr, "mt_titlewriter: cannot write %s\n", argv[2]);
            return 1;
        }
        if (title.styles.present && !titlewriter::WriteStyleFileBeside(title.styles, argv[2])) {
            std::fprintf(stderr, "mt_titlewriter: cannot write the style file beside %s\n", argv[2]);
            return 1;
        }
        if (sound && title.soundSet.version != 0) {
            // The speaker is constructed only when a sound set is wanted, so other titles do not
            // depend on it.
            titlewriter::EspeakSpeaker speaker(title.soundSet.voice);
            titlewriter::WriteTitleSoundSet(title, argv[2], speaker);
        }
    } catch (const std::exception& e) {
        // Exceptions from parsing and from the sound set end here, reported under the
        // description's path.
        std::fprintf(stderr, "mt_titlewriter: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
