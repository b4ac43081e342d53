#pragma once

#include <QString>
#include <QStringList>

// Web pages and other programs are started through this seam so tests can see what would
// have been started.
namespace ui {

class ShellService {
public:
    virtual ~ShellService() = default;
    virtual bool openUrl(const QString& url) = 0;
    // Starts a program with its arguments, each passed as one argument (never through a shell).
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

class QtShellService final : public ShellService {
public:
    bool openUrl(const QString& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};

}  // namespace ui
