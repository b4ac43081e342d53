#include "platform/ui/pane/TextPane.h"
#include "support/MainWindowFixture.h"
#include "platform/print/PrintService.h"
#include "print/PrintDialog.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// A word of a printed page, as pdftotext finds it.
struct Word {
    QString text;
    // In points, measured from the top left corner of the page, so a larger yMin is further down.
    double xMin, yMin, xMax;
};
struct Page {
    double width = 0, height = 0;
    QList<Word> words;
    // Joins the words in the order pdftotext gives them, with one blank between. Line breaks are
    // lost: a "K" on a line of its own reads as " K ".
    QString text() const {
        QStringList parts;
        for (const Word& w : words) parts.append(w.text);
        return parts.join(u' ');
    }
};

// A program that cannot start, runs longer than 30 seconds or exits with a code other than 0 marks
// the test as failed but does not end it. The caller then goes on with an empty string, which
// readPdf turns into an empty list of pages.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One pattern with two alternatives finds page and word tags in document order, so a word belongs
// to the page met last. Groups 1 and 2 are the page size, 3 to 5 the word's position and 6 its
// text; yMax is matched without being captured.
QList<Page> readPdf(const QString& file) {
    QList<Page> pages;
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    for (QRegularExpressionMatchIterator it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 1 is empty when the word alternative matched, which tells the two kinds of tag
        // apart.
        if (!m.captured(1).isEmpty()) {
            pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.isEmpty()) {
            QString word = m.captured(6);
            word.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            pages.last().words.append({word, m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble()});
        }
    }
    return pages;
}

// The top of the printable area of a PDF page, in points.
double printableTop(QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    // Nothing is printed here: the printer object is asked for its page layout alone. The value
    // fits a printed page as long as the print job keeps the same default paper and margins.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(orientation);
    return printer.pageLayout().paintRectPoints().top();
}

class PrintTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        start();
    }
    // Prints through the dialog as the user would, to a PDF file at `pdf`.
    std::unique_ptr<PrintDialog> openDialog() {
        auto dialog = std::make_unique<PrintDialog>(win());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    void choose(PrintDialog& dialog, const QString& name) {
        const QList<QListWidgetItem*> items = dialog.List1->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << name.toStdString();
        const QRect place = dialog.List1->visualItemRect(items.first());
        QTest::mouseClick(dialog.List1->viewport(), Qt::LeftButton, {}, place.center());
    }
    void setCopies(PrintDialog& dialog, const QString& copies) {
        dialog.txtCopys->selectAll();
        QTest::keyClicks(dialog.txtCopys, copies);
    }
    void setPaneText(ui::TextPane* pane, const QString& text, const QString& family, double size) {
        QFont font = pane->font();
        font.setFamily(family);
        font.setPointSizeF(size);
        pane->setFont(font);
        const QSignalBlocker quiet(pane);  // only this pane is printed: keep the other as it is
        pane->setPlainText(text);
    }
    QString pdf() const { return folder.file(QStringLiteral("out.pdf")); }
    // The real printing on Qt Print Support, with its PDF output chosen and the file name answered.
    void useQtPrintingToPdf() {
        win().services().printing = std::make_shared<print::QtPrintService>();
        scripted.fileDialogs->setNextFileName(pdf());
    }
};

// The panes differ in text and font, so printing the wrong pane or using the wrong font shows in
// the PDF.
TEST_F(PrintTest, TwoCopiesOfTheActivePaneGoToTwoPagesInThePanesFont) {
    useQtPrintingToPdf();
    setPaneText(top(), QStringLiteral("UPPER PANE"), QStringLiteral("DejaVu Serif"), 10);
    setPaneText(bottom(), QStringLiteral("CQ CQ DE RA3AAA\nK"), QStringLiteral("DejaVu Sans Mono"), 14);
    bottom()->setFocus();
    // Lets the events that follow the change of focus run before the active pane is asked for.
    QApplication::processEvents();
    ASSERT_EQ(win().activePane(), bottom());
    // The position check further down depends on this: without a name the first printed line is
    // empty.
    ASSERT_TRUE(win().documentName().isEmpty());

    auto dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print"));
    EXPECT_EQ(dialog->List1->selectedItems().size(), 0);
    EXPECT_EQ(dialog->List1->item(dialog->List1->count() - 1)->text(), print::pdfOutputName());
    choose(*dialog, print::pdfOutputName());
    setCopies(*dialog, QStringLiteral("2"));
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    // The file name is asked for once, though two copies are printed.
    ASSERT_EQ(scripted.fileDialogs->saved.size(), 1);
    const QList<Page> pages = readPdf(pdf());
    ASSERT_EQ(pages.size(), 2);
    for (const Page& page : pages) {
        EXPECT_EQ(page.text(), QStringLiteral("CQ CQ DE RA3AAA K *** End of document ***"));
        EXPECT_LT(page.width, page.height);
        // The first line is the empty file name: the text starts one line lower.
        const double lineStep = (page.words.last().yMin - page.words.first().yMin) / 2;  // text, K, end mark
        // With a step of 16 points the first word must start between 12.8 and 24 points below the
        // printable top. Without the empty line it would start near 0. The margin allows for a
        // word's box not beginning exactly at the top of its line.
        const double belowTop = page.words.first().yMin - printableTop();
        EXPECT_GT(belowTop, 0.8 * lineStep);
        EXPECT_LT(belowTop, 1.5 * lineStep);
    }
    // pdffonts lists the fonts used in the file, with the blanks taken out of their names. The
    // serif font belongs to the upper pane, so its absence shows that this pane stayed out of the
    // print.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf()});
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSansMono"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(QStringLiteral("DejaVuSerif"))) << fonts.toStdString();
}

// The stored font is not installed: the panes show the system's fixed-pitch font in its place,
// which keeps the Morse code's gaps, the page is printed in that font, and the PDF output gets
// its suffix.
TEST_F(PrintTest, APaneFontThatIsNotInstalledPrintsInTheFontThePaneShows) {
    SettingsStore().write(keys::section::Options, keys::FontN, QStringLiteral("No Such Font CYR"));
    window.reset();
    start();
    win().services().printing = std::make_shared<print::QtPrintService>();
    scripted.fileDialogs->setNextFileName(folder.file(QStringLiteral("letter")));
    {
        const QSignalBlocker quiet(top());
        top()->setPlainText(QStringLiteral(". - -   . . . ."));
    }
    const QString shown = QFontInfo(top()->font()).family();
    ASSERT_EQ(shown, QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
    EXPECT_TRUE(evenMorseWidths(top()->font()));

    auto dialog = openDialog();
    choose(*dialog, print::pdfOutputName());
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    const QString file = folder.file(QStringLiteral("letter.pdf"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("letter"))));
    QStringList fonts = run(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& line : fonts) {
        // The embedded subset's PostScript name: a tag, "+", the family without blanks, and the
        // style after "-" where the face names one.
        const QString name = line.section(u' ', 0, 0).section(u'+', -1).section(u'-', 0, 0);
        EXPECT_EQ(name, QString(shown).remove(u' ')) << line.toStdString();
    }
}

TEST_F(PrintTest, LongLinesWrapAndLongTextsGoOnToFurtherPages) {
    // Opening an empty file gives the document a name for the first printed line; the text is put
    // in afterwards.
    openFile(folder.write(QStringLiteral("LOG.TXT"), ""));
    useQtPrintingToPdf();
    QStringList lines;
    for (int i = 1; i <= 150; ++i) lines.append(QStringLiteral("L%1").arg(i));
    // One line of 461 characters with a single blank: it can break once between words, but the run
    // of 400 has to be cut inside.
    const QString wide = QString(60, u'W') + QStringLiteral(" ") + QString(400, u'X');
    setPaneText(top(), wide + u'\n' + lines.join(u'\n'), QStringLiteral("DejaVu Sans Mono"), 11);

    auto dialog = openDialog();
    choose(*dialog, print::pdfOutputName());
    // Clicked near the left edge, over the round mark: the middle of a wide button can lie beyond
    // its label, where a click has no effect.
    QTest::mouseClick(dialog->optAlbum, Qt::LeftButton, {}, QPoint(8, dialog->optAlbum->height() / 2));
    ASSERT_TRUE(dialog->optAlbum->isChecked());
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);

    const QList<Page> pages = readPdf(pdf());
    // A landscape A4 page is 595 points high and holds at most 54 lines of 11 points, so 150 lines
    // need at least three pages.
    ASSERT_GE(pages.size(), 3);
    QStringList all;
    for (const Page& page : pages) {
        EXPECT_GT(page.width, page.height);  // landscape
        for (const Word& word : page.words) {
            EXPECT_LE(word.xMax, page.width) << word.text.toStdString();
            all.append(word.text);
        }
    }
    EXPECT_EQ(all.first(), win().documentName());
    EXPECT_EQ(all.value(1), QString(60, u'W'));  // the wide line broke at the blank, then inside the X
    EXPECT_GT(all.filter(QRegularExpression(QStringLiteral("^X+$"))).size(), 1);
    // Put together again the pieces make 400 characters, so none was lost or printed twice where
    // the line was cut.
    EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^X+$"))).join(QString()).size(), 400);
    // A line lost or repeated at a page break would change this count.
    EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^L\\d+$"))).size(), 150);
    EXPECT_EQ(all.last(), QStringLiteral("***"));
    EXPECT_EQ(pages.last().words.first().text, all.at(all.size() - pages.last().words.size()));
}

TEST_F(PrintTest, EnterOnCancelCancelsAndEnterInTheCopiesBoxPrints) {
    scripted.printing->outputFile = pdf();
    auto dialog = openDialog();
    pressEnterOn(dialog->cmdCancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(scripted.printing->jobFiles.isEmpty());

    auto again = openDialog();
    pressEnterOn(again->txtCopys);
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(scripted.printing->jobFiles, QStringList{pdf()});
}

// The box is checked when the user leaves it or prints, not while a number is being typed.
TEST_F(PrintTest, TheCopiesBoxIsCheckedWhenLeftOrPrintedAndRefusesWhatCannotBePrinted) {
    scripted.printing->outputFile = pdf();
    auto dialog = openDialog();
    const QString warning =
        QStringLiteral("The number of copies is not valid.\r\nIt must be a whole number from 1 to 32767.");
    dialog->txtCopys->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog->txtCopys, Qt::Key_End);
    QTest::keyClick(dialog->txtCopys, Qt::Key_Backspace);
    EXPECT_TRUE(dialog->txtCopys->text().isEmpty());
    QTest::keyClicks(dialog->txtCopys, QStringLiteral("3"));
    QTest::keyClick(dialog->txtCopys, Qt::Key_Tab);
    EXPECT_EQ(dialog->txtCopys->text(), QStringLiteral("3"));
    EXPECT_TRUE(messages().isEmpty());

    for (const QString& copies : {QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("1.5"), QStringLiteral("AB"),
                                  QString(), QStringLiteral("32768"), QStringLiteral("40000")}) {
        SCOPED_TRACE(copies.toStdString());
        for (const bool byEnter : {false, true}) {
            scripted.messages->shown.clear();
            dialog->txtCopys->setFocus(Qt::TabFocusReason);
            dialog->txtCopys->selectAll();
            QTest::keyClick(dialog->txtCopys, Qt::Key_Delete);
            QTest::keyClicks(dialog->txtCopys, copies);
            EXPECT_TRUE(messages().isEmpty());
            QTest::keyClick(dialog->txtCopys, byEnter ? Qt::Key_Return : Qt::Key_Tab);
            EXPECT_EQ(messages(), QStringList{warning});
            EXPECT_EQ(scripted.messages->shown.last().icon, ui::MsgIcon::Warning);
            EXPECT_EQ(dialog->txtCopys->text(), QStringLiteral("1"));
            EXPECT_TRUE(dialog->txtCopys->hasFocus());
            EXPECT_TRUE(dialog->isVisible());
        }
    }
    EXPECT_TRUE(scripted.printing->jobFiles.isEmpty());

    // Cancel after a wrong number only cancels.
    scripted.messages->shown.clear();
    dialog->txtCopys->selectAll();
    QTest::keyClicks(dialog->txtCopys, QStringLiteral("0"));
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(messages().isEmpty());

    auto again = openDialog();
    setCopies(*again, QStringLiteral("32767"));
    QTest::keyClick(again->txtCopys, Qt::Key_Tab);
    EXPECT_TRUE(messages().isEmpty());
    setCopies(*again, QStringLiteral("3"));
    QTest::keyClick(again->txtCopys, Qt::Key_Return);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(readPdf(pdf()).size(), 3);
}

TEST_F(PrintTest, TheChosenPrinterStaysCurrentAfterCancelAndTheLastOfOneNameWins) {
    // "Office" stands at index 0 and at index 2.
    scripted.printing->entries = {{QStringLiteral("Office"), false},
                                  {QStringLiteral("Laser"), false},
                                  {QStringLiteral("Office"), false},
                                  {print::pdfOutputName(), true}};
    auto dialog = openDialog();
    EXPECT_EQ(dialog->List1->count(), 4);
    choose(*dialog, QStringLiteral("Office"));
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The click fell on the first "Office", index 0, yet the service was told 2.
    EXPECT_EQ(scripted.printing->choices, QList<int>{2});

    scripted.printing->outputFile = pdf();
    setPaneText(top(), QStringLiteral("QRV"), QStringLiteral("DejaVu Sans"), 12);
    auto again = openDialog();
    // No printer is clicked in this second dialog: the choice made before the cancel is what
    // prints.
    QTest::mouseClick(again->cmdOk, Qt::LeftButton);
    EXPECT_EQ(scripted.printing->currentIndex, 2);
    EXPECT_EQ(scripted.printing->jobFiles, QStringList{pdf()});
    // value(0) gives an empty page if the PDF has none, so the comparison fails instead of the
    // test crashing.
    EXPECT_EQ(readPdf(pdf()).value(0).text(), QStringLiteral("QRV *** End of document ***"));
}

TEST_F(PrintTest, APrinterErrorKeepsTheDialogOpen) {
    // The PDF output cannot write into a folder that does not exist: the printer fails.
    win().services().printing = std::make_shared<print::QtPrintService>();
    scripted.fileDialogs->setNextFileName(folder.file(QStringLiteral("no such folder/out.pdf")));
    auto dialog = openDialog();
    choose(*dialog, print::pdfOutputName());
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The printer reported an error:\r\nPrinter error")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
