// The layers of the source tree, read from the includes of every file under src/: the platform
// at the bottom; the engine, the documents, the Ini library, sound and the keyer on it; the
// feature windows on those; the main window and the programs on top. A folder includes only
// itself and the layers below it (the folders of the two lower layers also their neighbours),
// the folders' include graph has no circle, and nothing outside src/mainwin includes a header
// of the main window.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

// The folder of a file or header path below src/: "platform/ui" for platform files, else the
// first component ("find", "mainwin", ...).
QString folderOf(const QString& relativePath) {
    const QStringList parts = relativePath.split(u'/');
    if (parts.size() < 2) return QStringLiteral("(top)");
    if (parts[0] == QLatin1String("platform")) return parts.size() > 2 ? parts[0] + u'/' + parts[1] : parts[0];
    return parts[0];
}

int layerOf(const QString& folder) {
    if (folder.startsWith(QLatin1String("platform"))) return 0;
    static const QMap<QString, int> layers{
        {"engine", 1},        {"documents", 1}, {"ini", 1},   {"sound", 1},     {"keyer", 1},
        {"localization", 2},  {"dictionaries", 2}, {"find", 2}, {"print", 2}, {"font", 2}, {"about", 2},
        {"soundsettings", 2}, {"practice", 2},  {"listening", 2},
        {"mainwin", 3},       {"convert", 3},
    };
    return layers.value(folder, -1);
}

struct Include {
    QString file;     // the including file, below src/
    QString header;   // as written between the quotes
};

QList<Include> includesOfTheSourceTree() {
    const QDir src(QDir(testing_support::sourceDir()).filePath(QStringLiteral("src")));
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QList<Include> found;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString header = match.next().captured(1);
            if (header.contains(u'/')) found.append({src.relativeFilePath(path), header});
        }
    }
    return found;
}

}  // namespace

TEST(IncludeGraph, EveryFolderIncludesOnlyItselfAndTheLayersBelow) {
    const QList<Include> includes = includesOfTheSourceTree();
    ASSERT_GT(includes.size(), 100) << "the source tree was not found";
    for (const Include& i : includes) {
        const QString from = folderOf(i.file);
        const QString to = folderOf(i.header);
        SCOPED_TRACE((i.file + " includes " + i.header).toStdString());
        ASSERT_GE(layerOf(from), 0) << "a folder of no layer: " << from.toStdString();
        ASSERT_GE(layerOf(to), 0) << "a folder of no layer: " << to.toStdString();
        if (from == to) continue;
        // The folders of the two lower layers build on one another (the circle test watches
        // them); a window folder uses none of its neighbours.
        if (layerOf(from) <= 1 && layerOf(to) == layerOf(from)) continue;
        EXPECT_LT(layerOf(to), layerOf(from)) << "an include that points up or sideways";
        EXPECT_NE(to, QStringLiteral("mainwin")) << "only the main window's folder includes its headers";
    }
}

TEST(IncludeGraph, TheFoldersIncludeEachOtherInNoCircle) {
    QMap<QString, QSet<QString>> edges;
    for (const Include& i : includesOfTheSourceTree()) {
        const QString from = folderOf(i.file);
        const QString to = folderOf(i.header);
        if (from != to) edges[from].insert(to);
    }
    // Depth-first search; a folder met again while it is still on the path closes a circle.
    QMap<QString, int> state;  // 0 unseen, 1 on the path, 2 done
    QStringList path;
    std::function<void(const QString&)> visit = [&](const QString& folder) {
        state[folder] = 1;
        path.append(folder);
        for (const QString& next : edges.value(folder)) {
            if (state.value(next) == 1) {
                ADD_FAILURE() << "include circle: " << (path.join(" -> ") + " -> " + next).toStdString();
            } else if (state.value(next) == 0) {
                visit(next);
            }
        }
        path.removeLast();
        state[folder] = 2;
    };
    for (const QString& folder : edges.keys()) {
        if (state.value(folder) == 0) visit(folder);
    }
}
