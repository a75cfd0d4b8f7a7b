#include "base/Memory.h"
// Any C library header defines __GLIBC__ where the library is glibc; without one the test below
// would always fail and the memory would never be handed back.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
