// SPDX-License-Identifier: GPL-3.0-or-later
// Commits one fault of the kind named on its command line, so the sanitizer build can prove that
// its checks and options are in force: each run must end in a failure report.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void* volatile lost = nullptr;

[[gnu::noinline]] void Leak()
{
    lost = std::malloc(64);
    lost = nullptr;
}

[[gnu::noinline]] int Overflow(int base)
{
    return base + INT_MAX;
}

[[gnu::noinline]] int ReadPastEnd(int count)
{
    char* bytes = static_cast<char*>(std::calloc(static_cast<std::size_t>(count), 1));
    const int value = bytes[count];
    std::free(bytes);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "leak") == 0)
        Leak();
    else if (std::strcmp(argv[1], "overflow") == 0)
        std::printf("%d\n", Overflow(argc));
    else if (std::strcmp(argv[1], "heap") == 0)
        std::printf("%d\n", ReadPastEnd(argc + 14));
    else
        return 2;
    // Reaching here with a clean exit means the fault went unseen (a leak is reported at exit).
    return 0;
}
