#pragma once

namespace vistaloom {

// Lets the C library keep freed multi-megabyte blocks (frames, decoded
// photos) for reuse instead of returning each one to the system at once.
// Safe to call more than once; does nothing where it does not apply.
void reuse_large_blocks();

}  // namespace vistaloom
