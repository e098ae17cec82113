#include "memory_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velto::platform {

void tuneAllocatorForThreads()
{
#if defined(__GLIBC__)
    // Room for a few employees' working rows at each growth; the pages are
    // only mapped, not touched, until they are used.
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

} // namespace velto::platform
