// bench_text LENGTH: writes LENGTH characters of the benchmarks' prose (lower case, UTF-8) to
// standard output, for the batch comparison.
#include "BenchTexts.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bench_text LENGTH\n", stderr);
        return 2;
    }
    const QByteArray text = bench::latinText(std::atoll(argv[1]), false).toUtf8();
    return std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout) == std::size_t(text.size()) ? 0 : 1;
}
