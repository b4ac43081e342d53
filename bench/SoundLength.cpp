// sound_length FILE: the length of a sound file in seconds, as libsndfile reads it, for the
// sound comparison of bench/run.
#include "sound/SoundFileReader.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: sound_length FILE\n", stderr);
        return 2;
    }
    sound::SoundFileReader reader;
    if (!reader.open(QString::fromLocal8Bit(argv[1])) || reader.sampleRate() <= 0) {
        std::fprintf(stderr, "%s\n", qPrintable(reader.errorString()));
        return 1;
    }
    std::printf("%.1f\n", double(reader.frames()) / reader.sampleRate());
    return 0;
}
