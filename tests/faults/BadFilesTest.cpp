// Documents and dictionaries that are no ordinary text: every byte is kept, and a file far
// larger than any real one is read whole.
#include "documents/Document.h"
#include "engine/DictionaryEngine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::readAll;
using testing_support::TempDir;

namespace {

// Every byte value but CR and LF, in lines of 32 bytes.
QByteArray everyByte() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        if (b == '\r' || b == '\n') continue;
        bytes += char(b);
        if (bytes.size() % 34 == 32) bytes += "\r\n";
    }
    return bytes + "\r\n";
}

}  // namespace

TEST(BadFiles, DocumentsAndDictionariesOfAnyBytesKeepEveryByte) {
    struct Case {
        const char* name;
        QByteArray bytes;  // CR LF line ends and an even number of lines
    };
    const Case cases[] = {
        {"NUL bytes", QByteArray("a\0b\r\n\0\r\n", 8)},
        {"binary garbage", everyByte()},
        // 0x98 is the one byte without a character in Windows-1251.
        {"neither UTF-8 nor Windows-1251", "\x98\xC0\xFF\r\n\xD0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = dir.write("file.dic", c.bytes);
        const documents::OpenResult read = documents::Document::open(path);
        ASSERT_EQ(read.status, documents::ReadStatus::Read);
        documents::Document document = read.document;
        ASSERT_TRUE(document.save(read.text).ok);
        EXPECT_EQ(readAll(path), c.bytes) << "opened and saved again";

        engine::DictionaryEngine engine;
        engine.clear();
        ASSERT_EQ(engine.load(path), std::nullopt);
        EXPECT_EQ(engine.fileLines.join("\n") + "\n", read.text);
    }
}

TEST(BadFiles, AHundredMegabyteFileIsReadWhole) {
    TempDir dir;
    const QByteArray line = QByteArray(98, '.') + "\r\n";
    const int lines = 1024 * 1024;
    const QString path = dir.write("huge.txt", line.repeated(lines));

    const documents::OpenResult read = documents::Document::open(path);
    ASSERT_EQ(read.status, documents::ReadStatus::Read);
    EXPECT_EQ(read.text.size(), qsizetype(line.size() - 1) * lines) << "each CR LF is one line break";

    // Far more lines than a dictionary may have.
    engine::DictionaryEngine engine;
    engine.clear();
    const std::optional<ErrorInfo> error = engine.load(path);
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(error->number, 10002);
    EXPECT_EQ(engine.pairCount, 0);
}
