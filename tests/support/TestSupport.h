#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Readable QString values in GoogleTest failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testing_support {

// A temporary folder for one test, removed with the object.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // The full name of `name` inside the folder.
    QString file(const QString& name) const;
    // Writes `bytes` to `name` inside the folder and returns its full name.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

QByteArray readAll(const QString& path);

// The folder where the build puts the program, its libraries and data files.
QString binDir();
// The top of the source tree.
QString sourceDir();

}  // namespace testing_support
