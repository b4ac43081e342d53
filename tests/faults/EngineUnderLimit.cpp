// engine_under_limit CASE MEGABYTES PROGRAM_FOLDER: runs one case of the engine with its address
// space limited to what it uses at the start plus MEGABYTES, and tells on standard output what
// each conversion gave ("14" for Out of string space, "ok" for a result as expected). Exit 0
// when every conversion behaved; a failed allocation that escapes ends the process instead.
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/IncrementalConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool allWell = true;

void tell(const char* what, const char* outcome) {
    std::printf("%s: %s\n", what, outcome);
    std::fflush(stdout);
}

void expect(bool condition, const char* what) {
    if (!condition) allWell = false;
    tell(what, condition ? "ok" : "WRONG");
}

// Runs `conversion`, which must fail with Out of string space.
void expectOutOfStringSpace(const char* what, const std::function<void()>& conversion) {
    try {
        conversion();
        allWell = false;
        tell(what, "no error");
    } catch (const RaisedError& error) {
        if (error.info().number != 14) allWell = false;
        tell(what, QByteArray::number(error.info().number).constData());
    }
}

long virtualMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const long pages = statm.readAll().split(' ').value(0).toLong();
    return pages * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

engine::DictionaryEngine loaded(const QString& path) {
    engine::DictionaryEngine engine;
    engine.clear();
    if (engine.load(path)) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(path));
        std::exit(2);
    }
    return engine;
}

QString writeDictionary(const QTemporaryDir& dir, const QString& name, const QStringList& lines) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(QStringLiteral("\r\n")).toUtf8()) < 0) std::exit(2);
    return path;
}

// An 8 MB document converted with International Morse, then with a dictionary of twelve pairs
// A -> AA: the result would be thousands of times the text.
void growthWithoutEnd(const QString& programFolder, const QTemporaryDir& dir) {
    QString text;
    while (text.size() < 8'000'000) text += QStringLiteral("a quick brown fox jumps over the lazy dog. ");
    const engine::DictionaryEngine international = loaded(QDir(programFolder).filePath(QStringLiteral("International.dic")));
    expect(!engine::ConversionPass(international, nullptr, engine::PairDirection::LeftToRight).run(text).isEmpty(), "International");

    QStringList doubling;
    for (int i = 0; i < 12; ++i) doubling << QStringLiteral("A") << QStringLiteral("AA");
    const engine::DictionaryEngine engine = loaded(writeDictionary(dir, QStringLiteral("doubling.dic"), doubling));
    expectOutOfStringSpace("engine", [&] { (void)engine.convert(text.toUpper(), engine::PairDirection::LeftToRight); });
    const engine::ConversionPass pass(engine, nullptr, engine::PairDirection::LeftToRight);
    expectOutOfStringSpace("pass", [&] { (void)pass.run(text); });
    expectOutOfStringSpace("stream", [&] { pass.stream(text.toUtf8(), [](QStringView) {}, 4); });
    engine::IncrementalConversion live(pass);
    live.reset(QStringLiteral("bbb"));
    expectOutOfStringSpace("incremental", [&] { live.apply({1, 0, text}); });
    expect(live.input() == QStringLiteral("bbb") && live.output() == QStringLiteral("BBB"),
           "incremental keeps its texts");
}

// Left sides of a million A followed by B, and by C: the plan is made at once.
void longCommonStart(const QTemporaryDir& dir) {
    const QString a(1'000'000, u'A');
    const engine::DictionaryEngine engine = loaded(writeDictionary(
        dir, QStringLiteral("long.dic"), {a + u'B', QStringLiteral("1"), a + u'C', QStringLiteral("2")}));
    const engine::ConversionPass forth(engine, nullptr, engine::PairDirection::LeftToRight);
    expect(forth.run(QStringLiteral("x") + a + u'C' + a + u'B') == QStringLiteral("X21"), "both sides found");
    expect(engine::ConversionPass(engine, nullptr, engine::PairDirection::RightToLeft).run(QStringLiteral("12")).size() == 2 * a.size() + 2, "back");
}

// A dictionary of one ten-million-character line: loaded, planned both ways and used in both
// directions, also live.
void oneLongLine(const QTemporaryDir& dir) {
    QString line(10'000'000, u'A');
    for (qsizetype i = 0; i < line.size(); i += 7) line[i] = QChar(u'B' + char16_t(i % 20));
    const engine::DictionaryEngine engine =
        loaded(writeDictionary(dir, QStringLiteral("line.dic"), {line, QStringLiteral("#")}));
    const QString text = QStringLiteral("ab") + line + QStringLiteral("cd");
    expect(engine::ConversionPass(engine, nullptr, engine::PairDirection::LeftToRight).run(text) == QStringLiteral("AB#CD"), "forth");
    expect(engine::ConversionPass(engine, nullptr, engine::PairDirection::RightToLeft).run(QStringLiteral("x#")) == QStringLiteral("X") + line, "back");
    engine::IncrementalConversion live{engine::ConversionPass(engine, nullptr, engine::PairDirection::LeftToRight)};
    live.reset(text);
    live.apply({5, 1, QStringLiteral("q")});
    expect(live.output().size() == text.size(), "an edit inside the side");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: engine_under_limit CASE MEGABYTES PROGRAM_FOLDER\n", stderr);
        return 2;
    }
    const QTemporaryDir dir;
    if (!dir.isValid()) return 2;
    // A case that hangs (an algorithm that takes hours) ends as a failure.
    alarm(300);
    const rlim_t bytes = rlim_t(virtualMegabytes() + std::atol(argv[2])) << 20;
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;

    const QString which = QString::fromLocal8Bit(argv[1]);
    if (which == QStringLiteral("growth")) growthWithoutEnd(QString::fromLocal8Bit(argv[3]), dir);
    else if (which == QStringLiteral("plan")) longCommonStart(dir);
    else if (which == QStringLiteral("line")) oneLongLine(dir);
    else return 2;
    return allWell ? 0 : 1;
}
