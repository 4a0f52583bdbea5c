// The reader and writer of the window frame file as a round trip: a frame
// the reader finds is written and found again unchanged, and any bytes
// written as a frame read back as they were.
#include "FuzzInput.h"

#include "model/WindowFrameFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString group = QStringLiteral("CorvalaTessaroMain");
    if (const std::optional<QByteArray> frame = WindowFrameFile::decode(bytes, group))
        FUZZ_CHECK(WindowFrameFile::decode(WindowFrameFile::encode(group, *frame), group) == frame);
    FUZZ_CHECK(WindowFrameFile::decode(WindowFrameFile::encode(group, bytes), group) == bytes);
    return 0;
}
