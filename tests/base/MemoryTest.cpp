#include "base/Memory.h"
#include <cstdlib>
#include <gtest/gtest.h>

// Where the C library keeps freed memory for reuse (glibc) and the test sees the program's own
// allocator (no sanitizer's).
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <cstring>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

// A device model is many blocks among which others stay in use; once it is destroyed, the pages
// between them go back to the system only when asked for, and the resident size drops.
TEST(Memory, FreedBlocksBetweenLiveOnesGoBackToTheSystem)
{
    constexpr size_t blockSize = 64 * 1024; // below the size the allocator maps on its own
    std::vector<std::unique_ptr<char[]>> blocks, kept;
    for (int i = 0; i < 1024; ++i) {
        blocks.emplace_back(new char[blockSize]);
        std::memset(blocks.back().get(), 1, blockSize);
        kept.emplace_back(new char[16]);
    }
    blocks.clear();
    const long before = residentKb();
    returnFreedMemory();
    EXPECT_LT(residentKb(), before - 32 * 1024) << "of 64 MiB freed, less than half went back";
}

#endif
