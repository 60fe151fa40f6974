// Other processes that keep every core of the machine busy for as long as this object lives: a
// load under which a test checks what must not suffer from it. Each process is a shell that loops
// without end at normal priority, in this process's session; they are killed and reaped when the
// object goes.
#pragma once

#include <sys/types.h>

#include <vector>

namespace testsupport {

class BusyCores {
public:
    // `perCore` busy processes for each core the machine has.
    explicit BusyCores(int perCore);
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    // How many busy processes run; 0 when none could be started.
    size_t Count() const { return mBusy.size(); }

private:
    std::vector<pid_t> mBusy;
};

}  // namespace testsupport
