// The offscreen frame's pixels: zeroed anonymous memory whose pages the kernel maps on a background
// thread. At the 1080 x 1920 reference size the frame is 8 MB, two thousand page faults that would
// otherwise all fall on the main thread, in the middle of the first frame or in a memset before it.
#pragma once

#include <cstddef>
#include <thread>

namespace engine {

class FrameMemory {
public:
    // No memory (data() == nullptr) when the system refuses the mapping.
    explicit FrameMemory(size_t bytes);
    ~FrameMemory();
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;

    void* data() const { return data_; }
    size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
    // Asks the kernel to map every page writable (it writes nothing: the frame may already be drawn
    // into meanwhile). Where that request is unknown the pages are mapped on first touch as usual.
    std::thread populate_;
};

}  // namespace engine
