#pragma once

#include "HelpArchive.h"

#include <QMainWindow>
#include <QTextBrowser>

// Shows the pages of one help archive; links between them, back and forward.
class ArchiveBrowser : public QTextBrowser {
    Q_OBJECT
public:
    ArchiveBrowser(const HelpArchive& archive, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    const HelpArchive& archive_;
};

class HelpViewer : public QMainWindow {
    Q_OBJECT
public:
    // `russian` picks the language of the viewer's own tool tips.
    HelpViewer(HelpArchive archive, bool russian);
    ArchiveBrowser* browser() const { return browser_; }
    // The page the archive opens with: index.html, else its first page.
    QString startPage() const;

private:
    void linkClicked(const QUrl& url);

    HelpArchive archive_;
    ArchiveBrowser* browser_ = nullptr;
};
