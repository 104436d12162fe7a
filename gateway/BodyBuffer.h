#pragma once

// The bytes of one request body. A small body comes from the heap; one past SmallBytes has a mapping
// of its own, grown in place where it can, and gives it back to the system whole when it is
// cleared. In the heap, the memory a large body leaves behind stays with the heap of the thread that
// read it (a thread's heap returns its free top only beyond a bound), and a few uploads left the
// gateway hundreds of megabytes larger after they ended.

#include <cstddef>
#include <string_view>

class TBodyBuffer
{
public:
    static constexpr std::size_t SmallBytes = 256 * 1024;

    TBodyBuffer() = default;
    TBodyBuffer(const TBodyBuffer&) = delete;
    TBodyBuffer& operator=(const TBodyBuffer&) = delete;
    ~TBodyBuffer() { Clear(); }

    // Room for bytes in all; a mapping's pages are taken only as the bytes come.
    void Reserve(std::size_t bytes);
    void Append(const char* data, std::size_t size);
    std::size_t Size() const { return FSize; }
    std::string_view View() const { return {FData, FSize}; }
    // Gives the memory back.
    void Clear();

private:
    char* FData = nullptr;
    std::size_t FSize = 0;
    std::size_t FCapacity = 0;
    bool FMapped = false;
};
