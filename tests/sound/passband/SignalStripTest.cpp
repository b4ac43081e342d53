// The signal strip as its user works it: the strongest keyed tone followed, a tone locked by a
// click and moved by the arrow keys, the filter's width; and its picture in the light and the
// dark palette.
#include "sound/passband/view/SignalStrip.h"
#include "sound/passband/view/WaterfallView.h"

#include "platform/ui/PaletteColours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

using passband::SignalStrip;
using passband::WaterfallView;

namespace {

// Two tones keyed on and off (60 ms on, 60 off, 180 on, 180 off) in a little noise; the second
// is a tenth as loud.
std::vector<float> keyedTones(double rate, double seconds, double loudHz, double faintHz) {
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::vector<float> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate, cycle = std::fmod(t, 0.48);
        const bool on = cycle < 0.06 || (cycle >= 0.12 && cycle < 0.30);
        double x = noise(random);
        if (on) x += 0.3 * std::sin(2 * std::numbers::pi * loudHz * t) + 0.03 * std::sin(2 * std::numbers::pi * faintHz * t);
        samples[i] = float(x);
    }
    return samples;
}

QPalette lightPalette() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

QPalette darkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(42, 42, 42);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

class SignalStripTest : public testing::Test {
protected:
    void SetUp() override {
        strip.resize(640, 140);
        strip.start(22050);
        const std::vector<float> samples = keyedTones(22050, 4, 900, 1500);
        for (std::size_t at = 0; at < samples.size(); at += 2205) {
            strip.feed(std::span(samples).subspan(at, std::min<std::size_t>(2205, samples.size() - at)));
        }
        QApplication::processEvents();
    }
    QString heard() const { return strip.findChild<QLabel*>(QStringLiteral("lblHeard"))->text(); }
    QCheckBox* follow() const { return strip.findChild<QCheckBox*>(QStringLiteral("chkFollowStrongest")); }
    QPoint at(double hz) const {
        WaterfallView* view = strip.waterfall();
        return {int(std::lround(view->xOf(hz))), view->height() / 2};
    }

    SignalStrip strip;
};

}  // namespace

TEST_F(SignalStripTest, FollowsTheStrongestKeyedToneAndShowsWhatIsHeard) {
    EXPECT_TRUE(strip.isVisible() || !strip.isHidden());
    EXPECT_GE(strip.waterfall()->rows(), 90u);
    EXPECT_FALSE(strip.trackedTone());  // nothing tracked until asked
    QSignalSpy following(&strip, &SignalStrip::followingChanged);
    follow()->click();
    ASSERT_EQ(following.size(), 1);
    ASSERT_TRUE(strip.trackedTone());
    EXPECT_NEAR(*strip.trackedTone(), 900, 6);
    EXPECT_EQ(strip.waterfall()->trackedTone(), strip.trackedTone());
    strip.showReading({900, 20, true, 10});
    EXPECT_TRUE(heard().startsWith(QStringLiteral("Tone 9"))) << heard().toStdString();
    EXPECT_TRUE(heard().contains(QStringLiteral("20 WPM"))) << heard().toStdString();
    EXPECT_TRUE(heard().contains(QStringLiteral("S/N "))) << heard().toStdString();
    EXPECT_TRUE(heard().endsWith(QStringLiteral("squelch 10 dB: open"))) << heard().toStdString();
    strip.showReading({900, 20, false, 10});
    EXPECT_TRUE(heard().endsWith(QStringLiteral("squelch 10 dB: closed"))) << heard().toStdString();
}

// A click locks the tone under the pointer and stops following; the arrow keys move it by 10 Hz,
// with Shift by 50 Hz; "Follow" again releases the lock.
TEST_F(SignalStripTest, AClickOrTheArrowKeysLockATone) {
    follow()->setChecked(true);
    QSignalSpy locked(&strip, &SignalStrip::toneLocked);
    QTest::mouseClick(strip.waterfall(), Qt::LeftButton, {}, at(1500));
    ASSERT_EQ(locked.size(), 1);
    const double clicked = locked.takeFirst().at(0).toDouble();
    EXPECT_NEAR(clicked, 1500, 5);
    EXPECT_FALSE(follow()->isChecked());
    EXPECT_EQ(strip.trackedTone(), clicked);
    EXPECT_TRUE(strip.waterfall()->hasFocus() || QApplication::focusWidget() == nullptr);

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double expected;
    };
    const double from = std::round(clicked / 10) * 10;
    for (const Press press : {Press{Qt::Key_Right, {}, from + 10}, Press{Qt::Key_Left, {}, from},
                              Press{Qt::Key_Left, Qt::ShiftModifier, std::round((from - 50) / 50) * 50},
                              Press{Qt::Key_Up, {}, 0}}) {
        QTest::keyClick(strip.waterfall(), press.key, press.modifiers);
        if (press.expected == 0) {
            EXPECT_TRUE(locked.isEmpty());  // other keys leave the lock alone
            continue;
        }
        ASSERT_EQ(locked.size(), 1);
        EXPECT_DOUBLE_EQ(locked.takeFirst().at(0).toDouble(), press.expected);
    }
    follow()->setChecked(true);
    EXPECT_FALSE(strip.lockedTone());
    EXPECT_NEAR(*strip.trackedTone(), 900, 6);
}

TEST_F(SignalStripTest, TheFilterWidthGoesFromOneHundredToOneThousandHertz) {
    QSignalSpy changed(&strip, &SignalStrip::filterWidthChanged);
    auto* box = strip.findChild<QSpinBox*>(QStringLiteral("spnFilter"));
    EXPECT_EQ(strip.filterWidth(), SignalStrip::DefaultFilterHz);
    for (const auto& [set, kept] : {std::pair{50, 100}, std::pair{500, 500}, std::pair{5000, 1000}}) {
        box->setValue(set);
        EXPECT_EQ(strip.filterWidth(), kept);
    }
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.last().at(0).toInt(), 1000);
}

TEST_F(SignalStripTest, HideAndEscapeHideTheStripAndSaySo) {
    strip.show();
    QSignalSpy shown(&strip, &SignalStrip::shownChanged);
    strip.findChild<QToolButton*>(QStringLiteral("cmdHideSignal"))->click();
    EXPECT_TRUE(strip.isHidden());
    strip.start(22050);  // the next signal shows it again
    EXPECT_FALSE(strip.isHidden());
    QTest::keyClick(strip.waterfall(), Qt::Key_Escape);
    EXPECT_TRUE(strip.isHidden());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0).at(0).toBool(), false);
    EXPECT_EQ(shown.at(1).at(0).toBool(), true);
    EXPECT_EQ(shown.at(2).at(0).toBool(), false);
}

// The picture in both palettes: the quiet passband in the palette's base colour, the keyed tone's
// column standing out of it, the tracked tone's line drawn, the readings legible. The pictures
// are written to TAPPOGRAPH_SCREENSHOTS when it names a folder.
TEST_F(SignalStripTest, ThePictureReadsInTheLightAndTheDarkPalette) {
    follow()->setChecked(true);
    strip.showReading({900, 20, true, 10});
    const std::pair<const char*, QPalette> palettes[] = {{"light", lightPalette()}, {"dark", darkPalette()}};
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        strip.setPalette(palette);
        QApplication::processEvents();
        WaterfallView* view = strip.waterfall();
        const QImage shot = strip.grab().toImage();
        if (const QString folder = qEnvironmentVariable("TAPPOGRAPH_SCREENSHOTS"); !folder.isEmpty()) {
            shot.save(QDir(folder).filePath(QStringLiteral("signal-strip-%1.png").arg(QLatin1String(name))));
        }
        const QPoint origin = view->geometry().topLeft();
        const int y = origin.y() + view->height() - 6;  // well inside the picture, among older rows
        const QColor quiet = shot.pixelColor(origin.x() + int(view->xOf(400)), y);
        const QColor base = palette.color(QPalette::Base);
        EXPECT_LT(ui::contrastRatio(quiet, base), 1.3) << quiet.name().toStdString();
        // The loudest part of the tone's column, a few pixels either side of its line.
        double loudest = 1;
        for (int dy = 0; dy < view->height() / 2; ++dy) {
            for (const int dx : {-3, 3}) {
                const QColor c = shot.pixelColor(origin.x() + int(view->xOf(900)) + dx, y - dy);
                loudest = std::max(loudest, ui::contrastRatio(c, base));
            }
        }
        EXPECT_GE(loudest, 4.5);
        const QColor line = shot.pixelColor(origin.x() + int(std::lround(view->xOf(*strip.trackedTone()))), y);
        EXPECT_GE(ui::contrastRatio(line, quiet), 3.0) << line.name().toStdString();
        auto* label = strip.findChild<QLabel*>(QStringLiteral("lblHeard"));
        EXPECT_GE(ui::contrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)), 4.5);
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_FALSE(view->accessibleName().isEmpty());
    }
}
