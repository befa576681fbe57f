#pragma once
// Gives the pages of freed heap blocks back to the system. The C library keeps them resident
// inside its heap for reuse, and as the blocks made and freed while a level is set up and
// played land in ever different places, a long run touches more and more of the heap's pages:
// resident memory creeps towards the heap's size while the memory in use stays flat. Meant for a
// quiet moment (between levels), never per frame, since a page given back is faulted in again
// when a later block lands on it.
namespace hf {

void ReleaseFreedMemory();

}  // namespace hf
