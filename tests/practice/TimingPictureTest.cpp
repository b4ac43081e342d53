// The timing picture in the light and the dark Fusion palettes: its bars in the palette's
// colours, each standing out on the picture's background, at the places its time line puts them.
#include "practice/TimingPicture.h"
#include "platform/ui/PaletteColours.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace {

using keyer::KeyTime;

QPalette lightPalette() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// The colours of the dark palette Fusion is commonly given that the picture draws with.
QPalette darkPalette() {
    QPalette dark = lightPalette();
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::Mid, QColor(45, 45, 45));
    return dark;
}

// K keyed with a long dash and short gaps, then M, at 20 WPM.
QList<practice::CharacterTiming> keyedRun() {
    QList<keyer::KeyTransition> transitions;
    qint64 at = 0;
    for (auto [mark, gap] : {std::pair{240, 40}, {60, 40}, {200, 200}, {180, 60}, {180, 0}}) {
        transitions.append({KeyTime(at * 1000), true});
        at += mark;
        transitions.append({KeyTime(at * 1000), false});
        at += gap;
    }
    const auto run = practice::marksAndGaps(transitions);
    return practice::characterTimings(run, practice::timingFigures(run, 60'000), 60'000);
}

}  // namespace

TEST(TimingPictureTest, BarsInThePalettesColoursStandOutInLightAndDark) {
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"light", lightPalette()}, {"dark", darkPalette()}};
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        TimingPicture picture;
        picture.setPalette(palette);
        picture.setRun(keyedRun(), 60'000);
        picture.resize(picture.sizeHint());
        const QImage shot = picture.grab().toImage();

        EXPECT_EQ(picture.background(), palette.color(QPalette::Base));
        EXPECT_GE(ui::contrastRatio(picture.keyedColour(), picture.background()), 4.5);
        EXPECT_GE(ui::contrastRatio(picture.idealColour(), picture.background()), 4.5);
        EXPECT_GE(ui::contrastRatio(picture.tickColour(), picture.background()), 3.0);
        EXPECT_NE(picture.keyedColour(), picture.idealColour()) << "the keyed and the ideal told apart";
        EXPECT_EQ(picture.keyedColour(), palette.color(QPalette::Text)) << "the keyed marks in the text colour";

        auto colourAt = [&](const QRect& r) { return shot.pixel(r.center()); };
        const QRect keyedDash = picture.stretchRect(0, 0, false);
        const QRect idealDash = picture.stretchRect(0, 0, true);
        EXPECT_EQ(colourAt(keyedDash), picture.keyedColour().rgb());
        EXPECT_EQ(colourAt(idealDash), picture.idealColour().rgb());
        EXPECT_EQ(colourAt(picture.stretchRect(0, 1, false)), picture.background().rgb()) << "a gap is left empty";
        EXPECT_GT(keyedDash.width(), idealDash.width()) << "the dash held longer than three dots";
        EXPECT_EQ(idealDash.width(), 3 * TimingPicture::PixelsPerDot);
        EXPECT_EQ(picture.stretchRect(0, 2, true).left() - idealDash.left(), 4 * TimingPicture::PixelsPerDot)
            << "the ideal dot after a dash and one gap";
        EXPECT_GT(picture.stretchRect(1, 0, false).top(), keyedDash.bottom()) << "a row a character";
    }
}
