/*
 * Makes audio frames on demand from the mono float samples of a SampleSource. Reads through
 * QIODevice arrive at readData and go on to produce, which can also be called directly. It fetches
 * samples in blocks, converts them and repeats each one across the channels, until the request is
 * filled or the source ends.
 */
#include "sound/SampleSourceDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sound {
namespace {

// Copies bytes because `out` need not be aligned for T.
template <typename T>
void put(char* out, T value) {
    std::memcpy(out, &value, sizeof value);
}

}  // namespace

SampleSourceDevice::SampleSourceDevice(SampleSource& source, const QAudioFormat& format, QObject* parent)
    : QIODevice(parent), source_(source), format_(format) {
    // Unbuffered: nothing is made ahead of what the reader asks for.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SampleSourceDevice::bytesAvailable() const {
    // A made sound has no length that matters here: while it goes on, it can always give more.
    return ended_ ? QIODevice::bytesAvailable() : (qint64(1) << 20) + QIODevice::bytesAvailable();
}

qint64 SampleSourceDevice::readData(char* data, qint64 maxSize) { return produce(data, maxSize); }

qint64 SampleSourceDevice::produce(char* out, qint64 maxBytes) {
    const int frameBytes = format_.bytesPerFrame();
    const int sampleBytes = format_.bytesPerSample();
    const int channels = std::max(1, format_.channelCount());
    if (ended_ || frameBytes <= 0) return 0;
    // A remainder too small for a frame stays unwritten: 10 bytes with 4-byte frames give 2
    // frames, and 8 is returned.
    const qint64 frames = maxBytes / frameBytes;
    block_.resize(std::size_t(std::min<qint64>(frames, 1 << 14)));
    qint64 made = 0;
    while (made < frames) {
        const qsizetype want = qsizetype(std::min<qint64>(frames - made, qint64(block_.size())));
        const qsizetype got = source_.read(block_.data(), want);
        for (qsizetype i = 0; i < got; ++i) {
            const float x = std::clamp(block_[std::size_t(i)], -1.0f, 1.0f);
            char* frame = out + (made + i) * frameBytes;
            for (int c = 0; c < channels; ++c) {
                char* sample = frame + c * sampleBytes;
                switch (format_.sampleFormat()) {
                // Unsigned samples are centred on 128, so -1, 0 and 1 become 1, 128 and 255.
                case QAudioFormat::UInt8: put(sample, std::uint8_t(std::lrint(x * 127.0f) + 128)); break;
                case QAudioFormat::Int16: put(sample, std::int16_t(std::lrint(x * 32767.0f))); break;
                // Computed in double because a float would round 2147483647 up to a value that no
                // longer fits.
                case QAudioFormat::Int32: put(sample, std::int32_t(std::lrint(double(x) * 2147483647.0))); break;
                case QAudioFormat::Float: put(sample, x); break;
                default: std::memset(sample, 0, std::size_t(sampleBytes)); break;
                }
            }
        }
        made += got;
        // A short read counts as the end for good, so a source must fill the whole request while
        // it has more to give.
        if (got < want) {
            ended_ = true;
            break;
        }
    }
    framesRead_ += made;
    return made * frameBytes;
}

}  // namespace sound
