// Any bytes opened as a recording: the reader either refuses them with a reason or reads mono
// samples to an end, never more than the file could hold.
#include "FuzzSupport.h"
#include "sound/SoundFileReader.h"

#include <cmath>
#include <vector>

// libsndfile 1.2.0 does not free the Vorbis setup it has begun when it refuses a damaged Ogg
// file (sf_open fails and there is nothing to close: the same bytes leak from a plain C
// program). Only that allocation is let through; any other leak is still a finding.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzzing::scratchFile(QStringLiteral("fuzz.wav"));
    fuzzing::writeFile(path, fuzzing::bytesOf(data, size));

    sound::SoundFileReader reader;
    if (!reader.open(path)) {
        FUZZ_REQUIRE(!reader.errorString().isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(reader.channels() >= 1);
    std::vector<float> block(1024);
    std::int64_t frames = 0;
    // A header may promise any length; a few million samples are enough to see it read on.
    while (frames < (std::int64_t(1) << 22)) {
        const qsizetype n = reader.read(block.data(), qsizetype(block.size()));
        FUZZ_REQUIRE(n >= 0 && n <= qsizetype(block.size()));
        if (n == 0) break;
        frames += n;
    }
    FUZZ_REQUIRE(!reader.failed() || !reader.errorString().isEmpty());
    return 0;
}
