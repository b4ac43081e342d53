// The engine under an address-space limit: a conversion that needs more memory than there is
// fails with Out of string space instead of ending the program, and plans of pathological
// dictionaries take little time and little memory. Each case runs in its own process
// (engine_under_limit), which sets the limit for itself.
#include "support/AddressSanitizer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

using testing_support::kAddressSanitizer;

struct Outcome {
    int status = -1;
    QString out;
};

// Runs a case with `megabytes` of address space beyond what the helper uses when it starts.
Outcome underLimit(const QString& which, int megabytes) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // One malloc arena: each further one reserves 64 MB of address space.
    environment.insert("MALLOC_ARENA_MAX", "1");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ENGINE_UNDER_LIMIT), {which, QString::number(megabytes), testing_support::binDir()});
    if (!process.waitForFinished(600000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())};
}

}  // namespace

class ResourceLimits : public ::testing::Test {
protected:
    void SetUp() override {
        if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    }
};

// An 8 MB text with a dictionary of twelve pairs A -> AA, in a gigabyte: every way of converting
// reports Out of string space, and the live conversion keeps its texts.
TEST_F(ResourceLimits, ATextThatWouldNotFitInMemoryIsOutOfStringSpace) {
    const Outcome run = underLimit("growth", 1024);
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_EQ(run.out.count(": 14"), 4) << run.out.toStdString();
}

// Two left sides of a million A, followed by B and by C: the plans both ways and the
// conversions take a moment and a little memory.
TEST_F(ResourceLimits, SidesWithALongCommonStartArePlannedAtOnce) {
    const Outcome run = underLimit("plan", 192);
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
}

// A dictionary whose one line has ten million characters, loaded, planned both ways and used
// in both directions and live, with a text of ten million characters, in 320 MB.
TEST_F(ResourceLimits, ADictionaryOfOneLongLineNeedsLittleMemoryPerCharacter) {
    const Outcome run = underLimit("line", 320);
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
}
