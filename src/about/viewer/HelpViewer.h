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

class QAction;

class HelpViewer : public QMainWindow {
    Q_OBJECT
public:
    // The archive read from `path`, at its start page.
    HelpViewer(HelpArchive archive, const QString& path);
    ArchiveBrowser* browser() const { return browser_; }
    // The page the archive opens with: index.html, else its first page.
    QString startPage() const;

    // Shows `page` ("find.html", "dictionaries.html#editor"), or the start page when the
    // archive has no such page.
    void showPage(const QString& page);
    // What a viewer started later hands over: the archive at `path` (read anew when it is not
    // the one shown) at `page`, brought to the front. False when that archive cannot be read.
    bool showArchive(const QString& path, const QString& page);

    // The Russian help is named ...Ru.7z: its tool tips are Russian too.
    static bool isRussian(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyPalette();
    void linkClicked(const QUrl& url);
    void nameTools();

    HelpArchive archive_;
    QString path_;
    ArchiveBrowser* browser_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
};
