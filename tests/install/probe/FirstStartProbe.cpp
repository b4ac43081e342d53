// A Qt plugin that the first-start test loads into the installed program, unchanged, through
// Qt's own hook for generic plugins:
//   QT_PLUGIN_PATH=<this build>/tests/install/plugins QT_QPA_GENERIC_PLUGINS=tappographprobe:REPORT
// It watches the program's windows from inside. When the main window is on the screen it types
// "sos" into the control that has the focus, as a user would, and writes what it saw to REPORT
// as key=value lines. Any dialog that shows up (a message box of the start-up, or one that
// typing brings) is written as a fault. The report is complete once it exists.
#include <QApplication>
#include <QDialog>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>
#include <QWindow>

namespace {

QString describeDialog(const QDialog* dialog) {
    QString text = dialog->windowTitle();
    if (const auto* box = qobject_cast<const QMessageBox*>(dialog)) text += QStringLiteral(": ") + box->text();
    return text.replace(u'\n', u' ');
}

class FirstStartProbe : public QObject {
public:
    explicit FirstStartProbe(QString reportFile) : reportFile_(std::move(reportFile)) {
        connect(&timer_, &QTimer::timeout, this, &FirstStartProbe::look);
        timer_.start(50);
    }

private:
    // Runs also inside the event loop of a message box that typing opened.
    void look() {
        if (done_) return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const auto* dialog = qobject_cast<const QDialog*>(widget);
            if (dialog && dialog->isVisible()) {
                finish({QStringLiteral("fault=a dialog is shown: ") + describeDialog(dialog)});
                return;
            }
        }
        if (typing_) return;
        QMainWindow* window = shownMainWindow();
        if (!window) return;
        if (!typed_) {
            typeSos(window);
            return;
        }
        // The panes are the program's own widgets; their text is their "plainText".
        const auto* lower = window->findChild<QWidget*>(QStringLiteral("txtBottom"));
        const auto* upper = window->findChild<QWidget*>(QStringLiteral("txtTop"));
        if (!lower || !upper) {
            finish({QStringLiteral("fault=the main window has no panes")});
        } else if (!lower->property("plainText").toString().isEmpty() || ++waited_ > 100) {
            // The title as the window shows it: Qt's "[*]" is the changed mark.
            QString title = window->windowTitle();
            title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
            finish({QStringLiteral("window=") + title,
                    QStringLiteral("icon=") + (window->windowIcon().isNull() ? QStringLiteral("none") : QStringLiteral("set")),
                    QStringLiteral("typed-into=") + typedInto_,
                    QStringLiteral("upper=") + upper->property("plainText").toString(),
                    QStringLiteral("lower=") + lower->property("plainText").toString()});
        }
    }

    static QMainWindow* shownMainWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<QMainWindow*>(widget);
            if (window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed()) {
                return window;
            }
        }
        return nullptr;
    }

    // Without a window manager nothing activates the window, so the keys go to the control
    // that has the window's focus, where the keyboard would send them.
    void typeSos(QMainWindow* window) {
        typing_ = true;
        window->activateWindow();
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        typedInto_ = target->objectName();
        for (const char letter : {'s', 'o', 's'}) {
            const int key = Qt::Key_A + (letter - 'a');
            const QString text(QChar::fromLatin1(letter));
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(target, &release);
        }
        typing_ = false;
        typed_ = true;
    }

    void finish(const QStringList& lines) {
        done_ = true;
        timer_.stop();
        QSaveFile report(reportFile_);
        if (!report.open(QIODevice::WriteOnly)) return;
        report.write((lines.join(u'\n') + u'\n').toUtf8());
        report.commit();
    }

    QString reportFile_;
    QTimer timer_;
    bool typing_ = false;
    bool typed_ = false;
    bool done_ = false;
    int waited_ = 0;
    QString typedInto_;
};

}  // namespace

class FirstStartProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString& key, const QString& reportFile) override {
        if (key.compare(QLatin1String("tappographprobe"), Qt::CaseInsensitive) != 0 || reportFile.isEmpty()) return nullptr;
        return new FirstStartProbe(reportFile);
    }
};

#include "FirstStartProbe.moc"
