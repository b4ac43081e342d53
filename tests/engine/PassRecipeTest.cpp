// The recipe of the program's pass: the dictionaries it names read afresh at each load, what
// loading met, and the pass made of them.
#include "engine/PassRecipe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& path, const QByteArray& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines);
}

}  // namespace

TEST(PassRecipe, LoadsWhatItNamesAfreshAndTellsWhatCannotBeLoaded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dictionary = folder.filePath("words.dic");
    writeFile(dictionary, "AB\r\n12\r\n");
    engine::PassMaker maker;

    const engine::PassRecipe plain{dictionary, {}, engine::PairDirection::LeftToRight, engine::morse::Layout::Spaced};
    EXPECT_TRUE(maker.load(plain).complete());
    EXPECT_EQ(maker.pass(plain).run("AB"), "12");

    writeFile(dictionary, "AB\r\n34\r\n");
    ASSERT_TRUE(maker.load(plain).complete());
    EXPECT_EQ(maker.pass(plain).run("AB"), "34") << "a file changed on disk is read again";

    const engine::PassRecipe back{dictionary, {}, engine::PairDirection::RightToLeft, engine::morse::Layout::Spaced};
    EXPECT_EQ(maker.pass(back).run("34"), "AB");

    const engine::PassRecipe noProsigns{dictionary, engine::prosignFile(folder.path()), engine::PairDirection::LeftToRight,
                                        engine::morse::Layout::Spaced};
    const engine::PassLoad withoutProsigns = maker.load(noProsigns);
    EXPECT_FALSE(withoutProsigns.dictionary.has_value());
    EXPECT_TRUE(withoutProsigns.prosigns.has_value()) << "pros.dic is not in the folder";
    EXPECT_FALSE(withoutProsigns.complete());

    const engine::PassRecipe missing{folder.filePath("none.dic"), {}, engine::PairDirection::LeftToRight,
                                     engine::morse::Layout::Spaced};
    EXPECT_TRUE(maker.load(missing).dictionary.has_value());
}
