// The main window's pictures and texts and the help pages, in the light and the dark Fusion
// palettes: each stands at 4.5:1 contrast or more on what it is drawn on, also after the palette
// changes while the window is open.
#include "support/MainWindowFixture.h"

#include "HelpViewer.h"
#include "platform/ui/PaletteColours.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <memory>

namespace {

QPalette lightPalette() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// The dark palette Fusion is commonly given.
QPalette darkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(42, 42, 42), disabled(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::ToolTipBase, Qt::white);
    dark.setColor(QPalette::ToolTipText, window);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 128));
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Dark, QColor(35, 35, 35));
    dark.setColor(QPalette::Mid, QColor(45, 45, 45));
    dark.setColor(QPalette::Shadow, QColor(20, 20, 20));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, disabled);
    }
    return dark;
}

struct NamedPalette {
    const char* name;
    QPalette palette;
};

// The Fusion style for the test, the application's palette and style as they were after it.
class FusionPalettes : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The pictures the program ships.
        const QDir shipped(QDir(testing_support::sourceDir()).filePath(QStringLiteral("data/pictures")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("pictures")));
        for (const QString& name : shipped.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), folder.file(QStringLiteral("pictures/") + name)));
        }
        oldStyle_ = QApplication::style()->name();
        oldPalette_ = QApplication::palette();
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        QApplication::setStyle(oldStyle_);
        QApplication::setPalette(oldPalette_);
    }
    static void use(const QPalette& palette) {
        QApplication::setPalette(palette);
        QApplication::processEvents();
    }
    const NamedPalette palettes[2] = {{"light", lightPalette()}, {"dark", darkPalette()}};

private:
    QString oldStyle_;
    QPalette oldPalette_;
};

// In a rendered picture of a control: its background (the colour most of it has) and the
// contrast on it of the pixel that stands out most, its ink.
double inkContrast(const QImage& shot) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y) | 0xFF000000u];
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > most) std::tie(background, most) = std::pair(it.key(), it.value());
    }
    double best = 1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        best = std::max(best, ui::contrastRatio(QColor(it.key()), QColor(background)));
    }
    return best;
}

// The control as its window shows it: for a picture button its picture's square, else all of it.
QImage shotOf(QWidget* control) {
    QRect area = control->geometry();
    if (auto* button = qobject_cast<QToolButton*>(control); button && !button->icon().isNull()) {
        QRect picture(QPoint(), button->iconSize());
        picture.moveCenter(area.center());
        area = picture;
    }
    return control->parentWidget()->grab(area).toImage();
}

void expectReadable(MainWindow& window, const char* when) {
    const char* controls[] = {"chkRevert", "cmdDic", "chkPros", "chkCompact", "optA", "optB", "cmdPlay", "lblDic",
                              "lblWPM", "lblTopPane", "lblBottomPane", "Key"};
    for (const char* name : controls) {
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        // A disabled control need not stand out; the indicators are disabled buttons that show
        // which pane is active.
        const bool indicator = control->objectName().startsWith(QStringLiteral("opt"));
        if (!control->isVisible() || (!control->isEnabled() && !indicator)) continue;
        EXPECT_GE(inkContrast(shotOf(control)), 4.5) << name << " " << when;
    }
}

TEST_F(FusionPalettes, TheMainWindowsPicturesAndTextsReadInTheLightAndTheDarkPalette) {
    use(palettes[0].palette);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "a");
    for (const NamedPalette& p : {palettes[1], palettes[0], palettes[1]}) {  // changed while open
        SCOPED_TRACE(p.name);
        use(p.palette);
        for (bool checked : {true, false}) {
            for (const char* name : {"chkPros", "chkRevert", "chkCompact"}) {
                auto* button = widget<QToolButton>(name);
                if (button->isChecked() != checked) button->click();
            }
            QApplication::processEvents();
            expectReadable(win(), checked ? "checked" : "unchecked");
        }
    }
}

QString sourcePages(const char* language) {
    return QDir(testing_support::sourceDir()).filePath(QStringLiteral("src/about/help/") + QString::fromLatin1(language));
}

HelpArchive pagesOf(const char* language) {
    HelpArchive archive;
    const QDir folder(sourcePages(language));
    for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        archive.files.insert(name, testing_support::readAll(folder.filePath(name)));
    }
    return archive;
}

// Every run of text of the page shown: its colour on its background (its own, its block's, or
// the page's), with the place it is at when it reads badly.
void expectReadablePage(QTextBrowser* browser, const QString& page) {
    const QColor text = browser->palette().color(QPalette::Text);
    const QColor base = browser->palette().color(QPalette::Base);
    int runs = 0;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            if (run.text().trimmed().isEmpty()) continue;
            const QTextCharFormat format = run.charFormat();
            const QColor ink = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : text;
            QColor background = base;
            if (block.blockFormat().hasProperty(QTextFormat::BackgroundBrush)) background = block.blockFormat().background().color();
            if (format.hasProperty(QTextFormat::BackgroundBrush)) background = format.background().color();
            ++runs;
            EXPECT_GE(ui::contrastRatio(ink, background), 4.5)
                << page.toStdString() << ": \"" << run.text().left(40).toStdString() << "\" " << ink.name().toStdString()
                << " on " << background.name().toStdString();
        }
    }
    EXPECT_GT(runs, 0) << page.toStdString();
}

TEST_F(FusionPalettes, TheHelpPagesReadInTheLightAndTheDarkPalette) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        use(palettes[0].palette);
        const HelpArchive archive = pagesOf(language);
        ASSERT_GE(archive.files.size(), 8);
        HelpViewer viewer(archive, QStringLiteral("TappographHelp%1.7z").arg(QString::fromLatin1(language)));
        viewer.show();
        for (const NamedPalette& p : {palettes[1], palettes[0]}) {  // changed while open
            SCOPED_TRACE(p.name);
            use(p.palette);
            for (auto it = archive.files.constBegin(); it != archive.files.constEnd(); ++it) {
                viewer.showPage(it.key());
                QApplication::processEvents();
                expectReadablePage(viewer.browser(), it.key());
            }
        }
    }
}

TEST(PaletteColours, ContrastAndTheShadesMadeReadable) {
    EXPECT_NEAR(ui::contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ui::contrastRatio(QColor(0x2b2f36), QColor(53, 53, 53)), 1.13, 0.05);
    const QColor grey(127, 127, 127);
    for (const QColor background : {QColor(Qt::white), QColor(42, 42, 42), QColor(0x80, 0x80, 0x80)}) {
        const QColor strongest = ui::contrastRatio(Qt::black, background) > ui::contrastRatio(Qt::white, background)
                                     ? QColor(Qt::black)
                                     : QColor(Qt::white);
        const QColor made = ui::readableOn(grey, background, strongest);
        EXPECT_GE(ui::contrastRatio(made, background), std::min(4.5, ui::contrastRatio(strongest, background)))
            << background.name().toStdString();
    }
    // Inked pictures keep their shapes' coverage: dark parts whole, white fills gone.
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0x2b, 0x2f, 0x36, 255));
    picture.setPixel(1, 0, qRgba(255, 255, 255, 255));
    const QImage inked = ui::inked(picture, Qt::white);
    EXPECT_EQ(inked.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(inked.pixel(1, 0)), 0);
}

}  // namespace
