#pragma once
// The allocator keeps freed pages resident for the next allocation; after a
// whole scene (or its GPU copies) is freed, they are better handed back.
namespace bl {

// Gives the heap's free pages back to the system where the C library can (glibc); else nothing.
void returnFreedHeap();

}  // namespace bl
