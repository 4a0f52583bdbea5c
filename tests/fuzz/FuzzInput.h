#pragma once

// What the fuzz programs share: taking typed values off the front of the
// fuzzer's bytes, and a check that stops the run with a message.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken property is a finding: print it and abort, so libFuzzer keeps the
// input as a crash reproducer.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Reads the input front to back; past the end every value is zero or empty.
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }

    uint8_t byte()
    {
        return at_ < size_ ? data_[at_++] : 0;
    }

    // A value in 0 .. count-1 (count > 0).
    unsigned pick(unsigned count) { return byte() % count; }

    int32_t int32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        return static_cast<int32_t>(value);
    }

    int64_t int64()
    {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | byte();
        return static_cast<int64_t>(value);
    }

    // Bytes up to the next `separator` (dropped) or the end.
    QByteArray until(char separator)
    {
        const size_t start = at_;
        while (at_ < size_ && data_[at_] != uint8_t(separator))
            ++at_;
        QByteArray out(reinterpret_cast<const char *>(data_ + start), qsizetype(at_ - start));
        if (at_ < size_)
            ++at_;
        return out;
    }

    QByteArray rest()
    {
        QByteArray out(reinterpret_cast<const char *>(data_ + at_), qsizetype(size_ - at_));
        at_ = size_;
        return out;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

// The whole input as text (invalid UTF-8 becomes replacement characters,
// which is what a pasted or received text can hold too).
inline QString fuzzText(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}
