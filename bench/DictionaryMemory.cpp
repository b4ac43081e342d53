// dictionary_memory CASE: the memory a dictionary costs, per character of its file, from
// reading the file to both plans and a conversion each way: the process's peak resident memory
// less what it held before. CASE is one-line (one line of 10 million characters and a short
// one) or many-pairs (16,383 pairs of sides of 1 to 40 letters and digits).
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray dictionaryText(const QString& which) {
    std::mt19937 random(7);
    QString text;
    if (which == QStringLiteral("one-line")) {
        QString line(10'000'000, u'A');
        for (qsizetype i = 0; i < line.size(); i += 3) line[i] = QChar(u'B' + char16_t(random() % 20));
        text = line + QStringLiteral("\r\n#\r\n");
    } else {
        // Letters on the left, digits on the right, so that no replacement feeds another.
        for (int pair = 0; pair < 16383; ++pair) {
            for (const char16_t first : {u'A', u'0'}) {
                const int length = 1 + int(random() % 40);
                for (int i = 0; i < length; ++i) text += QChar(first + char16_t(random() % 10));
                text += QStringLiteral("\r\n");
            }
        }
    }
    return text.toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: dictionary_memory one-line|many-pairs\n", stderr);
        return 2;
    }
    const QString which = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.dic"));
    qsizetype characters = 0;
    {
        const QByteArray bytes = dictionaryText(which);
        characters = QString::fromUtf8(bytes).size();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 1;
    }
    const long before = peakKilobytes();
    engine::DictionaryEngine engine;
    engine.clear();
    if (engine.load(path)) return 1;
    const QString forth = engine::ConversionPass(engine, nullptr, engine::PairDirection::LeftToRight).run(QStringLiteral("ab"));
    const QString back = engine::ConversionPass(engine, nullptr, engine::PairDirection::RightToLeft).run(QStringLiteral("ab"));
    const long after = peakKilobytes();
    std::printf("%s %lld %.1f\n", qPrintable(which), static_cast<long long>(characters),
                double(after - before) * 1024.0 / double(characters));
    return forth.isEmpty() || back.isEmpty() ? 1 : 0;
}
