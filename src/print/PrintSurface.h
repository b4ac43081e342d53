#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

class QPrinter;

// The printing surface of one job: a font and an orientation, text printed as lines, new
// pages and the end of the document. Lines wider than the printable width are wrapped (at
// the gaps of Morse, never inside one of its characters, and at the spaces of other text;
// inside a word only when it is wider than a line), and text that does not
// fit on a page continues on the next. A page is started only when something is printed on it,
// so a new page asked for at the end leaves no empty page.
namespace print {

enum Orientation { Portrait = 1, Landscape = 2 };

class PrintSurface {
public:
    explicit PrintSurface(QPrinter& printer);
    ~PrintSurface();
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;

    QString fontName;
    double fontSize = 10;
    Orientation orientation = Portrait;

    // Prints `text` from the current line on; each line break (CR LF, CR or LF) starts a new
    // line, and the text ends with one. Throws RaisedError 482 when the printer fails.
    void print(const QString& text);
    void newPage();
    // Hands the job to the printer. Throws RaisedError 482 when the printer fails.
    void endDocument();

private:
    void begin();
    void printLine(const QString& line);
    void ensureRoom(double height);
    [[noreturn]] static void fail();

    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    bool pageWanted_ = false;
    double y_ = 0;
    double pageHeight_ = 0;
    double pageWidth_ = 0;
};

}  // namespace print
