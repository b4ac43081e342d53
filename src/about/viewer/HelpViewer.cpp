#include "HelpViewer.h"

#include "platform/ui/PaletteColours.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace {

const QString Scheme = QStringLiteral("help");

// The path leaves out the fragment, so help:/dictionaries.html#editor gives dictionaries.html, the
// key used in the archive.
QString pathIn(const QUrl& url) {
    QString path = url.path();
    while (path.startsWith(u'/')) path.remove(0, 1);
    return path;
}

}  // namespace

ArchiveBrowser::ArchiveBrowser(const HelpArchive& archive, QWidget* parent) : QTextBrowser(parent), archive_(archive) {
    // With its own link handling off, the browser just reports a click through anchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant ArchiveBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() != Scheme) return QTextBrowser::loadResource(type, name);
    const auto found = archive_.files.constFind(pathIn(name));
    if (found == archive_.files.constEnd()) return {};
    // Text goes out decoded as UTF-8, whatever the page declares; pictures stay raw bytes.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        return QString::fromUtf8(found.value());
    }
    return found.value();
}

HelpViewer::HelpViewer(HelpArchive archive, const QString& path) : archive_(std::move(archive)), path_(path) {
    setObjectName(QStringLiteral("HelpViewer"));
    browser_ = new ArchiveBrowser(archive_, this);
    browser_->setObjectName(QStringLiteral("pages"));
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("navigation"));
    bar->setMovable(false);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString());
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString());
    home_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString());
    nameTools();
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    // Escape and Ctrl+W close the viewer, as they close other windows of pages.
    auto* closeViewer = new QAction(this);
    closeViewer->setObjectName(QStringLiteral("closeViewer"));
    closeViewer->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    addAction(closeViewer);
    connect(closeViewer, &QAction::triggered, this, &QWidget::close);
    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home_, &QAction::triggered, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::linkClicked);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tappograph") : title);
        browser_->setAccessibleName(windowTitle());  // a screen reader names the page it reads
    });

    applyPalette();
    browser_->setSource(QUrl(Scheme + QStringLiteral(":/") + startPage()));
    // As large as its pages want, as far as the screen's free area leaves room for the frame.
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    QSize size(760, 560);
    if (shownOn) size = size.boundedTo(shownOn->availableGeometry().size() - QSize(16, 64));
    resize(size);
}

// The pages' colours follow the palette: light pages in a light theme, dark in a dark one.
void HelpViewer::applyPalette() {
    browser_->document()->setDefaultStyleSheet(ui::helpStyleSheet(palette()));
}

void HelpViewer::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && browser_) {
        applyPalette();
        if (!browser_->source().isEmpty()) browser_->reload();
    }
}

bool HelpViewer::isRussian(const QString& path) {
    return QFileInfo(path).completeBaseName().endsWith(QStringLiteral("ru"), Qt::CaseInsensitive);
}

void HelpViewer::nameTools() {
    const bool russian = isRussian(path_);
    back_->setText(russian ? QStringLiteral("Назад") : QStringLiteral("Back"));
    forward_->setText(russian ? QStringLiteral("Вперёд") : QStringLiteral("Forward"));
    home_->setText(russian ? QStringLiteral("Содержание") : QStringLiteral("Contents"));
}

void HelpViewer::showPage(const QString& page) {
    const QUrl url(Scheme + QStringLiteral(":/") + page);
    // An empty page name matches no file in the archive and so leads to the start page.
    browser_->setSource(archive_.files.contains(pathIn(url)) ? url : QUrl(Scheme + QStringLiteral(":/") + startPage()));
}

bool HelpViewer::showArchive(const QString& path, const QString& page) {
    if (path != path_) {
        // Read into a local first: if that fails, the help on screen stays as it was.
        HelpArchive other = HelpArchive::read(path);
        if (!other.error.isEmpty()) return false;
        archive_ = std::move(other);
        path_ = path;
        nameTools();
        // Both archives use the same help:/ addresses, and setSource() does not load an address
        // again that is already shown; without the reload the old text would stay.
        browser_->clearHistory();
        browser_->reload();  // the page shown now, from the other archive
    }
    showPage(page);
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    return true;
}

QString HelpViewer::startPage() const {
    if (archive_.files.contains(QStringLiteral("index.html"))) return QStringLiteral("index.html");
    QStringList pages;
    for (auto it = archive_.files.constBegin(); it != archive_.files.constEnd(); ++it) {
        if (it.key().endsWith(QStringLiteral(".html"))) pages.append(it.key());
    }
    // The hash has no fixed order, so sorting makes the choice repeatable; without any page the
    // result is empty.
    pages.sort();
    return pages.value(0);
}

void HelpViewer::linkClicked(const QUrl& url) {
    if (url.scheme() == Scheme || url.isRelative()) {
        browser_->setSource(url);
        return;
    }
    QDesktopServices::openUrl(url);
}
