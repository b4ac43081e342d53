#include "localization/MainWindowTexts.h"

#include "platform/ErrorInfo.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <array>

namespace localization {
namespace {

constexpr auto C = TextProperty::Caption;
constexpr auto T = TextProperty::ToolTip;
constexpr auto N = TextProperty::Name;

constexpr std::array<MainWindowText, 99> kTexts = {{
    {"lblDic", C, "lblDic"},
    {"", C, "Title"},
    {"cmdDic", T, "cmdDic"},
    {"cmdDic", N, "cmdDic"},
    {"chkRevert", T, "chkRevert"},
    {"chkRevert", N, "chkRevert"},
    {"mnuFile", C, "mnuFile"},
    {"mnuEdit", C, "mnuEdit"},
    {"mnuView", C, "mnuView"},
    {"mnuHelp", C, "mnuHelp"},
    {"mnuFileNew", C, "mnuFileNew"},
    {"mnuFileOpen", C, "mnuFileOpen"},
    {"mnuFileSave", C, "mnuFileSave"},
    {"mnuFileSaveAs", C, "mnuFileSaveAs"},
    {"mnuFilePrint", C, "mnuFilePrint"},
    {"mnuFileExit", C, "mnuFileExit"},
    {"mnuEditUndo", C, "mnuEditUndo"},
    {"mnuCut", C, "mnuCut"},
    {"mnuCopy", C, "mnuCopy"},
    {"mnuPaste", C, "mnuPaste"},
    {"mnuEditPasteDT", C, "mnuEditPasteDT"},
    {"mnuEditFind", C, "mnuEditFind"},
    {"mnuEditSelectall", C, "mnuEditSelectall"},
    {"mnuViewOptions", C, "mnuViewOptions"},
    {"mnuProsigns", C, "mnuProsigns"},
    {"mnuViewSetFont", C, "mnuViewSetFont"},
    {"mnuViewPractice", C, "mnuViewPractice"},
    {"mnuViewOtherPane", C, "mnuViewOtherPane"},
    {"mnuHelpHelp", C, "mnuHelpHelp"},
    {"mnuPhpBB", C, "mnuPhpBB"},
    {"mnuBug", C, "mnuBug"},
    {"mnuHelpAbout", C, "mnuHelpAbout"},
    {"chkPros", T, "chkpros"},
    {"chkPros", N, "chkpros"},
    {"mnuDicMan", C, "mnudicman"},
    {"lblWPM", C, "lblwpm"},
    {"Key", C, "cmdkey"},
    {"chkEnableKey", T, "chkEnableKey"},
    {"chkEnableKey", N, "chkEnableKey"},
    {"cmbDic", T, "cmbDic"},
    {"cmbDic", N, "cmbDic"},
    {"txtWPM", T, "txtWPM"},
    {"txtWPM", N, "txtWPM"},
    {"sbWPM", T, "sbWPM"},
    {"sbWPM", N, "sbWPM"},
    {"optA", T, "optA"},
    {"optA", N, "optA"},
    {"optB", T, "optB"},
    {"optB", N, "optB"},
    {"mnuCompactMorse", C, "mnuCompactMorse"},
    {"mnuAnnounce", C, "mnuAnnounce"},
    {"chkCompact", T, "chkCompact"},
    {"chkCompact", N, "chkCompact"},
    {"mnuFileExportSound", C, "mnuFileExportSound"},
    {"mnuSound", C, "mnuSound"},
    {"mnuSoundPlay", C, "mnuSoundPlay"},
    {"mnuSoundPause", C, "mnuSoundPause"},
    {"mnuSoundStop", C, "mnuSoundStop"},
    {"mnuSoundOptions", C, "mnuSoundOptions"},
    {"cmdPlay", T, "cmdPlay"},
    {"cmdPlay", N, "cmdPlay"},
    {"cmdPause", T, "cmdPause"},
    {"cmdPause", N, "cmdPause"},
    {"cmdStop", T, "cmdStop"},
    {"cmdStop", N, "cmdStop"},
    {"mnuSoundListen", C, "mnuSoundListen"},
    {"mnuSoundAllSignals", C, "mnuSoundAllSignals"},
    {"mnuSoundCallsigns", C, "mnuSoundCallsigns"},
    {"lblSpots", C, "lblSpots"},
    {"lstSpots", N, "lstSpots"},
    {"mnuSoundLockSpeed", C, "mnuSoundLockSpeed"},
    {"mnuSoundLockPitch", C, "mnuSoundLockPitch"},
    {"mnuSoundResetDecoder", C, "mnuSoundResetDecoder"},
    {"cmdListen", T, "cmdListen"},
    {"cmdListen", N, "cmdListen"},
    {"Key", T, "cmdkeyTT"},
    {"mnuKey", C, "mnuKey"},
    {"mnuKeyOn", C, "mnuKeyOn"},
    {"mnuKeyStraight", C, "mnuKeyStraight"},
    {"mnuKeyPaddles", C, "mnuKeyPaddles"},
    {"mnuIambicA", C, "mnuIambicA"},
    {"mnuIambicB", C, "mnuIambicB"},
    {"mnuUltimatic", C, "mnuUltimatic"},
    {"mnuSingleLever", C, "mnuSingleLever"},
    {"mnuBugKey", C, "mnuBugKey"},
    {"mnuKeyerOptions", C, "mnuKeyerOptions"},
    {"mnuFollowSpeed", C, "mnuFollowSpeed"},
    {"mnuKeyPick", C, "mnuKeyPick"},
    {"mnuKeyInput", C, "mnuKeyInput"},
    {"mnuKeyInputWindow", C, "mnuKeyInputWindow"},
    {"mnuKeyInputSerial", C, "mnuKeyInputSerial"},
    {"mnuKeyInputMidi", C, "mnuKeyInputMidi"},
    {"mnuDotPaddleKey", C, "mnuDotPaddleKey"},
    {"mnuDashPaddleKey", C, "mnuDashPaddleKey"},
    {"mnuKeyInputSettings", C, "mnuKeyInputSettings"},
    {"mnuKeyOut", C, "mnuKeyOut"},
    {"mnuKeyOutSettings", C, "mnuKeyOutSettings"},
    {"mnuKeyTiming", C, "mnuKeyTiming"},
    {"mnuFileOpenRecording", C, "mnuFileOpenRecording"},
}};

// Tries the types in turn, as they share no common setter for a text. QAbstractButton covers push
// buttons, check boxes and radio buttons alike. An object of some other type keeps what it has.
void setCaption(QObject* target, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(target)) {
        menu->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    }
}

void apply(QWidget* window, const MainWindowText& entry, const QString& text) {
    const QString name = QString::fromLatin1(entry.control);
    if (name.isEmpty()) {
        window->setWindowTitle(text);
        return;
    }
    QObject* target = window->findChild<QObject*>(name);
    if (!target) return;
    auto* widget = qobject_cast<QWidget*>(target);
    if (entry.property == TextProperty::Caption) {
        setCaption(target, text);
    } else if (widget && entry.property == TextProperty::ToolTip) {
        widget->setToolTip(text);
    } else if (widget) {
        widget->setAccessibleName(text);
    }
}

}  // namespace

// The span views the constant table itself, which lives as long as the program, so callers may
// keep it.
std::span<const MainWindowText> mainWindowTexts() { return kTexts; }

void applyMainWindowTexts(QWidget* window, const Lookup& lookup) {
    for (const MainWindowText& entry : kTexts) {
        // The try stands inside the loop so that a RaisedError costs one entry only. The lookup
        // runs before apply() is entered, so a failed one has changed nothing. An empty string is
        // no failure and is set like any other text.
        try {
            apply(window, entry, lookup(QString::fromLatin1(entry.key), QStringLiteral("frmMain")));
        } catch (const RaisedError&) {
            // A text that cannot be read leaves the control as it was.
        }
    }
}

}  // namespace localization
