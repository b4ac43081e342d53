// The system calls of an atomic write: the new file is flushed to the disk before it is renamed
// over the old one, and the folder after the rename. fsync and rename are defined here, so the
// calls of the code under test reach these first; each notes the call and passes it on to the
// C library.
#include "platform/text/TextFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

struct Call {
    QString what;
    QString path;  // the file flushed, or the name a file is renamed to
    QString from;  // the name it had
};

std::vector<Call>* noted = nullptr;

QString pathOf(int fd) { return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)); }

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (noted) noted->push_back({QStringLiteral("fsync"), pathOf(fd), {}});
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (noted) noted->push_back({QStringLiteral("rename"), QFile::decodeName(to), QFile::decodeName(from)});
    return real(from, to);
}

TEST(DurableWrite, TheFileIsFlushedBeforeItsRenameAndTheFolderAfter) {
    const testing_support::TempDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString path = QFileInfo(dir.write("doc.txt", "old")).canonicalFilePath();
    std::vector<Call> calls;
    noted = &calls;
    const text::WriteResult written = text::writeTextFile(path, QStringLiteral("new"));
    noted = nullptr;
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    const auto renamed = std::find_if(calls.begin(), calls.end(),
                                      [&](const Call& c) { return c.what == "rename" && c.path == path; });
    ASSERT_NE(renamed, calls.end()) << "the new file is renamed into place";
    const QString temporary = renamed->from;
    EXPECT_EQ(QFileInfo(temporary).absolutePath(), folder) << "beside the old file";
    EXPECT_TRUE(std::any_of(calls.begin(), renamed, [&](const Call& c) { return c.what == "fsync" && c.path == temporary; }))
        << "the new file is flushed before the rename";
    EXPECT_TRUE(std::any_of(renamed, calls.end(), [&](const Call& c) { return c.what == "fsync" && c.path == folder; }))
        << "the folder is flushed after it";
}
