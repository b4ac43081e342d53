// The shipped language files: every text the program looks up is there, in every language,
// fit to be shown.

#include "platform/profile/Profile.h"
#include "platform/text/TextCodec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// How the program uses a text beyond showing it.
enum class Use {
    Shown,        // shown as stored
    Placeholder,  // every "$" is replaced, so the text must hold one
    Prefix,       // another text follows directly, so the text must end in a blank
};

// One text the program asks for, with the form it must have. The tests look up each entry in every
// language, so a new lookup in the program needs one line in the table below.
struct IndexEntry {
    const char* section;  // in the letter case of the program's own lookup
    const char* key;
    // Entries that give no use are plain texts and must hold no "$".
    Use use = Use::Shown;
};

// Every lookup of the program.
const IndexEntry kIndex[] = {
    {"frmMain", "Title"},
    {"frmMain", "UntitledFile"},
    {"frmMain", "SaveAsk"},
    {"frmMain", "RecoverAsk", Use::Placeholder},
    {"frmMain", "SaveMask"},
    {"frmMain", "SaveTitle"},
    {"frmMain", "OpenMask"},
    {"frmMain", "OpenTitle"},
    {"frmMain", "FNF"},
    {"frmMain", "CantLoadDicList", Use::Placeholder},
    {"frmMain", "CantFindProsDic"},
    {"frmMain", "PleaseRestart"},
    {"frmMain", "FailedAct", Use::Prefix},
    {"frmMain", "NoHelp1"},
    {"frmMain", "NoHelp3"},
    {"frmMain", "FileNotFound", Use::Placeholder},
    {"frmMain", "FileIsFolder", Use::Placeholder},
    {"frmMain", "FileNotRegular", Use::Placeholder},
    {"frmMain", "CannotOpenFile", Use::Placeholder},
    {"frmMain", "CannotReadFile", Use::Placeholder},
    {"frmMain", "CannotWriteFile", Use::Placeholder},
    {"frmMain", "lblDic"},
    {"frmMain", "cmdDic"},
    {"frmMain", "chkRevert"},
    {"frmMain", "chkpros"},
    {"frmMain", "chkEnableKey"},
    {"frmMain", "cmdkey"},
    {"frmMain", "KeyName"},
    {"frmMain", "KeyDown"},
    {"frmMain", "KeyUp"},
    {"frmMain", "lblwpm"},
    {"frmMain", "mnuFile"},
    {"frmMain", "mnuEdit"},
    {"frmMain", "mnuView"},
    {"frmMain", "mnuHelp"},
    {"frmMain", "mnuFileNew"},
    {"frmMain", "mnuFileOpen"},
    {"frmMain", "mnuFileSave"},
    {"frmMain", "mnuFileSaveAs"},
    {"frmMain", "mnuFilePrint"},
    {"frmMain", "mnuFileExit"},
    {"frmMain", "mnuEditUndo"},
    {"frmMain", "mnuCut"},
    {"frmMain", "mnuCopy"},
    {"frmMain", "mnuPaste"},
    {"frmMain", "mnuEditPasteDT"},
    {"frmMain", "mnuEditFind"},
    {"frmMain", "mnuEditSelectall"},
    {"frmMain", "mnuViewOptions"},
    {"frmMain", "mnuProsigns"},
    {"frmMain", "mnuAnnounce"},
    {"frmMain", "mnudicman"},
    {"frmMain", "mnuViewSetFont"},
    {"frmMain", "mnuHelpHelp"},
    {"frmMain", "mnuPhpBB"},
    {"frmMain", "mnuBug"},
    {"frmMain", "mnuHelpAbout"},
    {"frmMain", "mnuFileExportSound"},
    {"frmMain", "mnuSound"},
    {"frmMain", "mnuSoundPlay"},
    {"frmMain", "mnuSoundPause"},
    {"frmMain", "mnuSoundStop"},
    {"frmMain", "mnuSoundOptions"},
    {"frmMain", "cmdPlay"},
    {"frmMain", "cmdPause"},
    {"frmMain", "cmdStop"},
    {"frmMain", "NothingToPlay"},
    {"frmMain", "NothingToExport"},
    {"frmMain", "NoSoundDevice"},
    {"frmMain", "SoundDeviceFailed"},
    {"frmMain", "SidetoneNoDevice"},
    {"frmMain", "SidetoneFailed"},
    {"frmMain", "SoundPlaying"},
    {"frmMain", "SoundPaused"},
    {"frmMain", "SoundFiles"},
    {"frmMain", "ExportTitle"},
    {"frmMain", "ExportProgress"},
    {"frmMain", "ExportCancel"},
    {"frmMain", "ExportFailed"},
    {"frmMain", "ExportFormat", Use::Placeholder},
    {"frmMain", "cmdkeyTT"},
    {"frmMain", "mnuKey"},
    {"frmMain", "mnuKeyOn"},
    {"frmMain", "mnuKeyStraight"},
    {"frmMain", "mnuKeyPaddles"},
    {"frmMain", "mnuIambicA"},
    {"frmMain", "mnuIambicB"},
    {"frmMain", "mnuFollowSpeed"},
    {"frmMain", "mnuKeyPick"},
    {"frmMain", "KeyPickTitle"},
    {"frmMain", "KeyPickPrompt", Use::Placeholder},
    {"frmMain", "KeyPickNone"},
    {"frmMain", "mnuFileOpenRecording"},
    {"frmMain", "RecordingTitle"},
    {"frmMain", "RecordingFiles"},
    {"frmMain", "AllFiles"},
    {"frmMain", "ReadingRecording"},
    {"frmMain", "RecordingTooShort"},
    {"frmMain", "RecordingSilent"},
    {"frmMain", "RecordingNoTone"},
    {"frmMain", "RecordingNotKeyed", Use::Placeholder},
    {"frmsplash", "Label1"},
    {"frmsplash", "Label2", Use::Placeholder},
    {"StartupSteps", "LoadModules"},
    {"StartupSteps", "Init"},
    {"StartupSteps", "LoadSetts"},
    {"StartupSteps", "Error"},
    {"Info", "Name"},
    {"Info", "Info"},
    {"Info", "Copyright"},
    {"Info", "Contact"},
    {"frmAbout", "Title"},
    {"frmAbout", "lblTitle"},
    {"frmAbout", "lblVersion", Use::Placeholder},
    {"frmAbout", "lblLexiport", Use::Placeholder},
    {"frmAbout", "lblWWW"},
    {"frmdicman", "Title"},
    {"frmdicman", "lnkInstall"},
    {"frmdicman", "cmdExit"},
    {"frmdicman", "cmdEdit"},
    {"frmdicman", "cmdDelete"},
    {"frmdicman", "lstDics"},
    {"frmDicMan", "YouMustSelect"},
    {"frmDicMan", "NothingToDel"},
    {"frmDicMan", "DelAsk", Use::Placeholder},
    {"frmdicman", "mnuAddDic"},
    {"frmdicman", "mnuEditDic"},
    {"frmdicman", "mnuDelDic"},
    {"frmdicman", "mnuMoveUp"},
    {"frmdicman", "mnuMoveDown"},
    {"frmDicMan", "CantLoadList"},
    {"frmDicMan", "ListCountInvalid"},
    {"frmDicMan", "EntryGone", Use::Placeholder},
    {"frmDicMan", "ListBusy"},
    {"frmDicMan", "SettingsNotWritten", Use::Placeholder},
    {"frmadddic", "Title"},
    {"frmadddic", "lblSetDic"},
    {"frmadddic", "txtFiNa"},
    {"frmadddic", "cmdBrowse"},
    {"frmadddic", "lblInternet"},
    {"frmadddic", "lblInternetTT"},
    {"frmadddic", "lblSetName"},
    {"frmadddic", "Label1"},
    {"frmadddic", "txtTitle"},
    {"frmadddic", "cmdGo"},
    {"frmadddic", "cmdCancel"},
    {"frmAddDic", "Mask"},
    {"frmAddDic", "NoFile"},
    {"frmAddDic", "ListCountInvalid"},
    {"frmAddDic", "ListFull", Use::Placeholder},
    {"frmAddDic", "SettingsNotWritten", Use::Placeholder},
    {"frmAddDic", "ListBusy"},
    {"frmEditDic", "Title"},
    {"frmEditDic", "lblTitle"},
    {"frmEditDic", "lblFile"},
    {"frmEditDic", "cmdselectf"},
    {"frmEditDic", "cmdadd"},
    {"frmEditDic", "cmdedit"},
    {"frmEditDic", "cmddelete"},
    {"frmEditDic", "cmdsave"},
    {"frmEditDic", "cmdcancel"},
    {"frmEditDic", "SettingsNotWritten", Use::Placeholder},
    {"frmEditDic", "cmdselectfTT"},
    {"frmEditDic", "lblTitleNoList"},
    {"frmEditDic", "NoEntry", Use::Placeholder},
    {"frmEditDic", "Unstable", Use::Placeholder},
    {"frmEditDic", "FileNotFound"},
    {"frmEditDic", "CantRead", Use::Placeholder},
    {"frmEditDic", "NotAFile"},
    {"frmEditDic", "CantWrite", Use::Placeholder},
    {"frmEditDic", "EntryGone", Use::Placeholder},
    {"frmEditDic", "ListBusy"},
    {"frmEditDic", "ListCountInvalid"},
    {"frmEditDic", "DelAsk"},
    {"frmEditDic", "lstDic0"},
    {"frmEditDic", "lstDic1"},
    {"frmEditDic", "txtEdit0"},
    {"frmEditDic", "txtEdit1"},
    {"frmFindR", "Title"},
    {"frmFindR", "lblWhat"},
    {"frmFindR", "lblWith"},
    {"frmFindR", "chkE"},
    {"frmFindR", "chkRE"},
    {"frmFindR", "cmdFind"},
    {"frmFindR", "cmdReplace"},
    {"frmFindR", "cmdCancel"},
    {"frmFindR", "NoneToFind"},
    {"frmFindR", "InvalRE"},
    {"frmFindR", "NoneToRepl"},
    {"frmFindR", "NothingFound"},
    {"frmFindR", "REF_Title"},
    {"frmFindR", "REF_Found1", Use::Prefix},
    {"frmFindR", "REF_Found2", Use::Prefix},
    {"frmFindR", "REF_Title2", Use::Placeholder},
    {"frmFindR", "cmdFindNext"},
    {"frmFindR", "cmdFindPrev"},
    {"frmFindR", "WrapEnd"},
    {"frmFindR", "WrapStart"},
    {"frmFindR", "ReplNoLetters"},
    {"frmFindR", "REF_Changed"},
    {"frmFindR", "IntErr"},
    {"frmFindR", "IntErrTitle"},
    {"frmPrint", "Title"},
    {"frmPrint", "lblOrient"},
    {"frmPrint", "optBook"},
    {"frmPrint", "optAlbum"},
    {"frmPrint", "lblCopys"},
    {"frmPrint", "List1"},
    {"frmPrint", "cmdOk"},
    {"frmPrint", "cmdcancel"},
    {"frmPrint", "Endmark"},
    {"frmPrint", "PrErr"},
    {"frmPrint", "Cantprint"},
    {"frmPrint", "BadCopies", Use::Placeholder},
    {"frmSetFont", "Title"},
    {"frmSetFont", "frapreview"},
    {"frmSetFont", "chkbold"},
    {"frmSetFont", "chkitalic"},
    {"frmSetFont", "chkUnderlined"},
    {"frmSetFont", "lstFonts"},
    {"frmSetFont", "txtFoNa"},
    {"frmSetFont", "txtSize"},
    {"frmSetFont", "whgw"},
    {"frmSetFont", "cmdok"},
    {"frmSetFont", "cmdcancel"},
    {"frmSetFont", "SettingsNotWritten", Use::Placeholder},
    {"frmSound", "Title"},
    {"frmSound", "fraPlay"},
    {"frmSound", "lblPitch"},
    {"frmSound", "lblWPM"},
    {"frmSound", "lblFarnsworth"},
    {"frmSound", "lblWordSpace"},
    {"frmSound", "lblVolume"},
    {"frmSound", "lblRise"},
    {"frmSound", "fraSidetone"},
    {"frmSound", "chkSidetone"},
    {"frmSound", "lblSidetonePitch"},
    {"frmSound", "lblSidetoneVolume"},
    {"frmSound", "fraOutput"},
    {"frmSound", "lblLeadIn"},
    {"frmSound", "Hz"},
    {"frmSound", "wpm"},
    {"frmSound", "ms"},
    {"frmSound", "dots"},
    {"frmSound", "Off"},
    {"frmSound", "cmdOk"},
    {"frmSound", "cmdCancel"},
    {"QtTexts", "QAbstractFileIconProvider.Folder"},
    {"QtTexts", "QAbstractFileIconProvider.File Folder"},
    {"QtTexts", "QAbstractFileIconProvider.Drive"},
    {"QtTexts", "QAbstractFileIconProvider.Shortcut"},
    {"QtTexts", "QAbstractFileIconProvider.Alias"},
    {"QtTexts", "QAbstractFileIconProvider.Unknown"},
};

// Captions shown together, whose access keys must differ. In a menu every caption has one.
struct KeyGroup {
    const char* name;
    const char* section;
    // Only captions visible at the same time belong in one group. The same letter may serve again
    // in another group, as in two different menus.
    std::vector<const char*> keys;
    // Decides whether a caption without an access key is an error (menus) or allowed (dialogs).
    bool isMenu;
};

const KeyGroup kKeyGroups[] = {
    {"menu bar", "frmMain", {"mnuFile", "mnuEdit", "mnuView", "mnuSound", "mnuHelp"}, true},
    {"File menu", "frmMain",
     {"mnuFileNew", "mnuFileOpen", "mnuFileOpenRecording", "mnuFileSave", "mnuFileSaveAs", "mnuFileExportSound",
      "mnuFilePrint",
      "mnuFileExit"},
     true},
    {"Edit menu", "frmMain",
     {"mnuEditUndo", "mnuCut", "mnuCopy", "mnuPaste", "mnuEditPasteDT", "mnuEditFind",
      "mnuEditSelectall", "mnuViewOptions"},
     true},
    {"View menu", "frmMain", {"mnuProsigns", "mnuCompactMorse", "mnuAnnounce", "mnudicman", "mnuViewSetFont", "mnuKey"}, true},
    {"manual key menu", "frmMain",
     {"mnuKeyOn", "mnuKeyStraight", "mnuKeyPaddles", "mnuIambicA", "mnuIambicB", "mnuFollowSpeed", "mnuKeyPick"}, true},
    {"Sound menu", "frmMain", {"mnuSoundPlay", "mnuSoundPause", "mnuSoundStop", "mnuSoundOptions"}, true},
    {"Help menu", "frmMain", {"mnuHelpHelp", "mnuPhpBB", "mnuBug", "mnuHelpAbout"}, true},
    {"dictionary manager", "frmdicman", {"lnkInstall", "cmdExit"}, false},
    {"dictionary manager's pop-up menu", "frmdicman",
     {"mnuAddDic", "mnuEditDic", "mnuDelDic", "mnuMoveUp", "mnuMoveDown"}, true},
    {"add-dictionary dialog", "frmadddic", {"cmdBrowse", "cmdGo", "cmdCancel"}, false},
    {"dictionary editor", "frmEditDic",
     {"cmdselectf", "cmdadd", "cmdedit", "cmddelete", "cmdsave", "cmdcancel"}, false},
    {"find dialog", "frmFindR",
     {"lblWhat", "lblWith", "chkE", "chkRE", "cmdFind", "cmdFindNext", "cmdFindPrev", "cmdReplace", "cmdCancel"},
     false},
    {"print dialog", "frmPrint", {"optBook", "optAlbum", "cmdOk", "cmdcancel"}, false},
    {"font dialog", "frmSetFont", {"cmdok", "cmdcancel"}, false},
    {"sound options", "frmSound",
     {"lblPitch", "lblWPM", "lblFarnsworth", "lblWordSpace", "lblVolume", "lblRise", "chkSidetone", "lblSidetonePitch",
      "lblSidetoneVolume", "lblLeadIn", "cmdOk", "cmdCancel"},
     false},
};

// File-dialog filters, "description|pattern|...", and the patterns each must offer.
struct FilterCase {
    const char* section;
    const char* key;
    // The least that the filter must offer, in no particular order; further patterns in the file
    // are accepted.
    QStringList patterns;
};

const FilterCase kFilters[] = {
    {"frmMain", "SaveMask", {"*.txt", "*.mrs", "*.mrc", "*.*"}},
    {"frmMain", "OpenMask", {"*.txt", "*.mrs", "*.mrc", "*.mrb", "*.*"}},
    {"frmAddDic", "Mask", {"*.dic", "*.*"}},
};

// A longer text would reach the user cut off, so the language files must stay within this length.
constexpr qsizetype kMaxText = 254;  // what a lookup returns of a text

// The parameter is the language code, which is also the base name of the file: "ru" stands for
// data/ru.ini. Each TEST_P below runs once for every code.
class LanguageFile : public testing::TestWithParam<const char*> {
protected:
    // The file is taken from the source tree, not from a build folder, so the tests judge the text
    // as it is edited.
    QString path() const {
        return QDir(testing_support::sourceDir()).filePath(QStringLiteral("data/%1.ini").arg(GetParam()));
    }

    // The whole stored text, read with a buffer far larger than the program's.
    QString text(const char* section, const char* key) const {
        QString value;
        // The default is empty, so a missing section or key gives an empty string, which the tests
        // report as an error. The size of 4096 is well above kMaxText: a text of 300 characters
        // arrives whole and fails the length check, where a smaller buffer would cut it and hide
        // the excess.
        profile::getPrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key), {},
                                         value, 4096, path());
        return value;
    }
};

// The letters after single "&" (lower case); "&&" stands for an ampersand.
QList<QChar> accessKeys(const QString& caption) {
    // Several keys can come back from one caption, and a caption without a marker gives an empty
    // list; the caller decides what is allowed.
    QList<QChar> keys;
    // The loop stops one character early because each "&" is judged with the one after it. A lone
    // "&" at the very end marks nothing and is ignored.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        // Lower case makes "&File" and "&find" clash, as access keys do not depend on the letter
        // case.
        if (caption[i + 1] != u'&') keys.append(caption[i + 1].toLower());
        // The character after "&" is used up whether or not it was a key. In "A&&B" this keeps the
        // second "&" from marking B, while "&&&File" still gives f: the first two are the
        // ampersand and the third is the marker.
        ++i;
    }
    return keys;
}

}  // namespace

TEST_P(LanguageFile, IsUtf8WithCrLfLineEnds) {
    const QByteArray bytes = testing_support::readAll(path());
    // A missing or unreadable file comes out as empty bytes, so the test ends here with the path
    // instead of failing on every later check.
    ASSERT_FALSE(bytes.isEmpty()) << path().toStdString();
    EXPECT_TRUE(text::isValidUtf8(bytes));
    // Without this check a byte-order mark would pass unnoticed, since its three bytes are valid
    // UTF-8.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "byte-order mark";
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The bound is tested before the next byte is read, so a CR that ends the file counts as
        // lone.
        const bool crLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (bytes[i] == '\r' && !crLf) ADD_FAILURE() << "lone CR at byte " << i;
        // The LF is checked against the byte before it, and one at index 0 has none. In "a\n" the
        // LF at byte 1 is reported; in "\r\r\n" only the CR at byte 0 is, because the other two
        // form a pair.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ADD_FAILURE() << "lone LF at byte " << i;
    }
}

TEST_P(LanguageFile, HoldsEveryTextTheProgramLooksUp) {
    for (const IndexEntry& e : kIndex) {
        // The trace names the section and key with every failure, since the loop goes on after one
        // and can report all faulty texts of a language in a single run.
        SCOPED_TRACE(testing::Message() << "[" << e.section << "] " << e.key);
        const QString value = text(e.section, e.key);
        // A text of blanks alone would show as nothing, so it counts as missing.
        EXPECT_FALSE(value.trimmed().isEmpty());
        EXPECT_LE(value.size(), kMaxText);
        // The check works both ways. A Placeholder text without "$" would drop the value it should
        // show, and a "$" in any other text would be displayed as it stands, because nothing
        // replaces it there.
        EXPECT_EQ(value.contains(u'$'), e.use == Use::Placeholder) << value.toStdString();
        if (e.use == Use::Prefix) {
            // The following text is attached directly, so without the blank the two would run
            // together.
            EXPECT_TRUE(value.endsWith(u' ')) << value.toStdString();
        }
    }
    // This message has to name the /fixdic switch in every language. The switch is a literal, so a
    // translation must leave it unchanged.
    EXPECT_TRUE(text("frmMain", "CantLoadDicList").contains(QStringLiteral("/fixdic")));
}

TEST_P(LanguageFile, AccessKeysDoNotCollide) {
    for (const KeyGroup& group : kKeyGroups) {
        SCOPED_TRACE(group.name);
        // The map starts empty for each group, so letters are compared only within it.
        std::map<QChar, const char*> taken;
        for (const char* key : group.keys) {
            const QString caption = text(group.section, key);
            const QList<QChar> keys = accessKeys(caption);
            if (group.isMenu) {
                // In a menu both a missing key and a second one are errors; in the dialogs below a
                // caption may go without.
                EXPECT_EQ(keys.size(), 1) << key << ": " << caption.toStdString();
            } else {
                EXPECT_LE(keys.size(), 1) << key << ": " << caption.toStdString();
            }
            for (const QChar c : keys) {
                // emplace does not replace an existing entry. For "&File" followed by "&Find", the
                // second call leaves f with the first caption, returns false in `fresh`, and `at`
                // points to the earlier holder, so the message can name both.
                const auto [at, fresh] = taken.emplace(c, key);
                EXPECT_TRUE(fresh) << key << " and " << at->second << " share the key "
                                   << QString(c).toStdString();
            }
        }
    }
}

TEST_P(LanguageFile, FileFiltersPairDescriptionsWithPatterns) {
    // One pattern or several joined by ";", each "*." followed by small letters, digits or "*".
    // "*.mrs;*.mrc" and "*.*" match; "*.TXT", "*.mrs; *.mrc" with a blank and a trailing ";" do
    // not.
    static const QRegularExpression pattern(QStringLiteral(R"(^\*\.[a-z0-9*]+(;\*\.[a-z0-9*]+)*$)"));
    for (const FilterCase& f : kFilters) {
        SCOPED_TRACE(f.key);
        const QStringList parts = text(f.section, f.key).split(u'|');
        // This must be an ASSERT, because the loop below reads parts[i + 1] and would run past the
        // end of an odd list. A missing filter is caught here too: splitting an empty string gives
        // one part.
        ASSERT_EQ(parts.size() % 2, 0) << parts.join(u'|').toStdString();
        QStringList offered;
        // Descriptions stand at even positions and their patterns at the odd ones after them, so
        // "Text|*.txt|All|*.*" is read as two pairs.
        for (qsizetype i = 0; i < parts.size(); i += 2) {
            EXPECT_FALSE(parts[i].trimmed().isEmpty()) << "description " << i / 2;
            EXPECT_TRUE(pattern.match(parts[i + 1]).hasMatch()) << parts[i + 1].toStdString();
            // Joined patterns are split, so "*.mrs;*.mrc" counts as offering both.
            offered += parts[i + 1].split(u';');
        }
        // The whole pattern must be equal, so "*.*" in the list does not stand in for a missing
        // "*.mrs".
        for (const QString& p : f.patterns) EXPECT_TRUE(offered.contains(p)) << p.toStdString();
        // parts.last() is the final pattern field as a whole, so "*.*" must stand there alone and
        // not joined with others.
        EXPECT_EQ(parts.last(), QStringLiteral("*.*")) << "all files come last";
    }
}

// A new language file is covered by these tests only once its code is added to the values here.
INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile, testing::Values("en", "ru"),
                         [](const testing::TestParamInfo<const char*>& language) {
                             // The language code becomes the end of the test name, as in
                             // Shipped/LanguageFile.AccessKeysDoNotCollide/ru, where the default
                             // would be an index. Such names may hold only ASCII letters, digits
                             // and underscores, so a code with a hyphen would have to be converted
                             // here.
                             return std::string(language.param);
                         });
