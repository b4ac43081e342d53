#include "HelpViewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QStyle>
#include <QToolBar>

namespace {

const QString Scheme = QStringLiteral("help");

QString pathIn(const QUrl& url) {
    QString path = url.path();
    while (path.startsWith(u'/')) path.remove(0, 1);
    return path;
}

}  // namespace

ArchiveBrowser::ArchiveBrowser(const HelpArchive& archive, QWidget* parent) : QTextBrowser(parent), archive_(archive) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant ArchiveBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() != Scheme) return QTextBrowser::loadResource(type, name);
    const auto found = archive_.files.constFind(pathIn(name));
    if (found == archive_.files.constEnd()) return {};
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        return QString::fromUtf8(found.value());
    }
    return found.value();
}

HelpViewer::HelpViewer(HelpArchive archive, bool russian) : archive_(std::move(archive)) {
    setObjectName(QStringLiteral("HelpViewer"));
    browser_ = new ArchiveBrowser(archive_, this);
    browser_->setObjectName(QStringLiteral("pages"));
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("navigation"));
    bar->setMovable(false);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), russian ? QStringLiteral("Назад") : QStringLiteral("Back"));
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                      russian ? QStringLiteral("Вперёд") : QStringLiteral("Forward"));
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                   russian ? QStringLiteral("Содержание") : QStringLiteral("Contents"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home, &QAction::triggered, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::linkClicked);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tappograph") : title);
    });

    browser_->setSource(QUrl(Scheme + QStringLiteral(":/") + startPage()));
    resize(760, 560);
}

QString HelpViewer::startPage() const {
    if (archive_.files.contains(QStringLiteral("index.html"))) return QStringLiteral("index.html");
    QStringList pages;
    for (auto it = archive_.files.constBegin(); it != archive_.files.constEnd(); ++it) {
        if (it.key().endsWith(QStringLiteral(".html"))) pages.append(it.key());
    }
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
