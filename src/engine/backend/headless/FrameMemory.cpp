/*
 * Maps the frame's block and lets a worker thread fault its pages in while the caller goes on. The
 * destructor joins that thread before unmapping, so the request never touches a range already
 * given back.
 */
#include "engine/backend/headless/FrameMemory.h"

#include <sys/mman.h>

#include <system_error>

namespace engine {

FrameMemory::FrameMemory(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    data_ = p;
    size_ = bytes;
#ifdef MADV_POPULATE_WRITE
    try {
        populate_ = std::thread([p, bytes] { madvise(p, bytes, MADV_POPULATE_WRITE); });
    } catch (const std::system_error&) {
        // no thread: the pages come on first touch
    }
#endif
}

FrameMemory::~FrameMemory() {
    if (populate_.joinable()) populate_.join();
    if (data_ != nullptr) munmap(data_, size_);
}

}  // namespace engine
