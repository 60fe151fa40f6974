// The program's start: the one application object and the framework's entry. `meridian`'s main
// calls it, and so do the journey tests, which start the program exactly as a learner does.
#pragma once

namespace meridian {

// Runs the program with its command line (the program's own path first); returns its exit status.
int RunProgram(int argc, char** argv);

}  // namespace meridian
