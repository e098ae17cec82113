#pragma once

namespace velto::platform {

// A pay run computes on several threads at once. Each thread's allocator
// heap otherwise grows a page at a time, every step a call into the kernel
// that the threads queue for one after another: the first employees of
// every worker pay for it. Called once at program start, before any thread.
void tuneAllocatorForThreads();

} // namespace velto::platform
