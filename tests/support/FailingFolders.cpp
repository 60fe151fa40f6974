/*
 * Makes the kernel itself refuse writes, either for lack of space or for lack of permission.
 * SmallDisk mounts a tmpfs of limited size and uses up its room with one filler file, which Free
 * deletes again. RefusingFolder clears write bits, drops a root privilege where needed and then
 * probes whether that worked. The members record how far each constructor got, and the destructors
 * go by them when they unmount or restore.
 */
#include "tests/support/FailingFolders.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace testsupport {
namespace {

constexpr char kFillerName[] = ".filler";

// The calling thread's effective capabilities: CAP_DAC_OVERRIDE taken away or given back.
bool SetDacOverride(bool on)
{
    // Process ID 0 in the header means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // Capabilities are spread over 32-bit words: CAP_DAC_OVERRIDE is 1, so it is bit value 2 in
    // word 0.
    const unsigned bit = 1u << (CAP_DAC_OVERRIDE % 32);
    __user_cap_data_struct& word = data[CAP_DAC_OVERRIDE / 32];
    // Only the effective set changes. The permitted set keeps the bit, which is what lets a later
    // call raise it again; asking for a bit that isn't permitted would make capset fail.
    if (on)
        word.effective |= bit & word.permitted;
    else
        word.effective &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Writes `size` bytes of `chunk` to `fd` in writes of at most chunk's size; the bytes written.
uint64_t WriteUpTo(int fd, uint64_t size, const std::vector<char>& chunk)
{
    uint64_t written = 0;
    while (written < size) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - written));
        const ssize_t done = ::write(fd, chunk.data(), n);
        // A write may take less than asked, so the loop goes on with the rest; a full disk ends it
        // and the result stays below `size`.
        if (done <= 0)
            break;
        written += static_cast<uint64_t>(done);
    }
    return written;
}

}  // namespace

SmallDisk::SmallDisk(uint64_t bytes)
{
    static std::atomic<int> counter{0};
    namespace fs = std::filesystem;
    // The process ID and the counter keep the folders of parallel test processes and of several
    // disks in one process apart.
    const fs::path path =
        fs::temp_directory_path() / ("mt_disk_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::error_code ignored;
    fs::create_directories(path, ignored);
    mPath = path.string();
    // The thread's own mount namespace, whose mounts reach no other: the disk goes with the
    // process whatever becomes of the test.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mMounted = ::mount("tmpfs", mPath.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk()
{
    // The unmount comes before the removal, because a folder can't be removed while it is a mount
    // point. MNT_DETACH works even with files still open on the disk.
    if (mMounted)
        ::umount2(mPath.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

uint64_t SmallDisk::FreeBytes() const
{
    struct statvfs info {};
    if (::statvfs(mPath.c_str(), &info) != 0)
        return 0;
    // 64 free blocks of 4096 bytes give 262144. A failed query also gives 0.
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

bool SmallDisk::Fill(uint64_t leave)
{
    if (!mMounted)
        return false;
    const std::string filler = mPath + "/" + kFillerName;
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    const uint64_t free = FreeBytes();
    if (leave > 0) {
        // With 262144 bytes free and `leave` 10000, 252144 are written. They occupy 62 pages of
        // 4096 bytes, so 8192 stay free, which is why the check below is "at most" and not
        // "equal".
        const uint64_t want = free > leave ? free - leave : 0;
        const bool done = WriteUpTo(fd, want, std::vector<char>(64 * 1024, 'f')) == want;
        ::close(fd);
        return done && FreeBytes() <= leave;
    }
    // Large writes first, then smaller ones, until not one byte more goes in.
    for (size_t size : {64 * 1024, 4096, 1}) {
        const std::vector<char> chunk(size, 'f');
        while (::write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size())) {}
    }
    ::close(fd);
    return FreeBytes() == 0;
}

void SmallDisk::Free()
{
    if (mMounted)
        ::unlink((mPath + "/" + kFillerName).c_str());
}

RefusingFolder::RefusingFolder(std::string folder) : mFolder(std::move(folder))
{
    struct stat info {};
    if (::stat(mFolder.c_str(), &info) != 0)
        return;
    mMode = info.st_mode & 07777;
    ::chmod(mFolder.c_str(), mMode & ~0222u);
    // Root passes permission checks through this capability, so the cleared write bits alone
    // wouldn't stop it.
    if (::geteuid() == 0)
        mDroppedPrivilege = SetDacOverride(false);
    // O_EXCL ensures that a file opened here was made here, so deleting it loses nothing.
    const std::string probe = mFolder + "/.probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    mRefuses = fd < 0;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
}

RefusingFolder::~RefusingFolder()
{
    if (mDroppedPrivilege)
        SetDacOverride(true);
    // A mode of 0 means stat failed in the constructor and nothing was changed.
    if (mMode != 0)
        ::chmod(mFolder.c_str(), mMode);
}

}  // namespace testsupport
