#pragma once

#include <QString>

// Every section and key of the settings store that the program reads, writes or deletes, with
// the defaults its readers use. Names are case-blind in the store; they are written here in the
// letter case the program writes them.
namespace keys {

inline const QString Application = QStringLiteral("Tappograph");

namespace section {
inline const QString Settings = QStringLiteral("Settings");
inline const QString Options = QStringLiteral("options");
inline const QString Dics = QStringLiteral("Dics");
}  // namespace section

// Section "Settings"
inline const QString UIlanguage = QStringLiteral("UIlanguage");
inline const QString DefaultLanguage = QStringLiteral("en");
// Written at start-up when the language file is missing and nothing is stored.
inline const QString FallbackLanguage = QStringLiteral("ru");
// A default no language code can equal: tells "nothing stored" apart from any stored code.
inline const QString LanguageNotStored = QStringLiteral("<no language stored>");

// Section "options"
inline const QString WPM = QStringLiteral("WPM");
inline const QString DefaultWPM = QStringLiteral("5");
// "1": the Morse pane writes the compact form (".- / -..."); "0", the default: the spaced form.
inline const QString CompactMorse = QStringLiteral("CompactMorse");
inline const QString DefaultCompactMorse = QStringLiteral("0");
// "0": text the program writes by itself is not told to screen readers; "1", the default: it is.
inline const QString AnnounceText = QStringLiteral("AnnounceText");
inline const QString DefaultAnnounceText = QStringLiteral("1");
inline const QString FontN = QStringLiteral("FontN");
inline const QString DefaultFontN = QStringLiteral("courier new cyr");
inline const QString ResetFontN = QStringLiteral("Courier New CYR");  // written by /reset
inline const QString FontS = QStringLiteral("FontS");
inline const QString DefaultFontS = QStringLiteral("11");
// A stored size outside these points is taken as none stored.
inline constexpr double SmallestFontS = 1;
inline constexpr double LargestFontS = 200;
inline const QString dicpath = QStringLiteral("dicpath");  // default: the program folder
// The file of the dictionary last chosen in the selector; without it, or when the list no
// longer holds that file, the first entry is selected.
inline const QString ChosenDic = QStringLiteral("ChosenDic");
// The main window's place, size and state as the user left it (Qt's saveGeometry, in base64).
inline const QString WindowPlace = QStringLiteral("WindowPlace");
// The maker's web site, scheme and host ("https://host"); each web link adds its own path.
inline const QString WebSite = QStringLiteral("WebSite");
inline const QString DefaultWebSite = QStringLiteral("https://tappograph.example");

// Section "Dics"
inline const QString DCount = QStringLiteral("DCount");
inline const QString DCountNotStored = QStringLiteral("-1");  // start-up and the manager
inline const QString DCountEmpty = QStringLiteral("0");       // the add dialog and /fixdic
inline const QString NoData = QStringLiteral("Нет данных");   // file and name default of the list
inline const QString EditorFileDefault = QStringLiteral("ERROR");
inline const QString EditorNameDefault = QStringLiteral("Название не обнаружено");
inline const QString FailSafeDicFile = QStringLiteral("RuEnT.dic");  // in the program folder
inline const QString FailSafeDicName = QStringLiteral("Русско-латинский словарь");

// "D" + n + "file" and "D" + n + "name", n from 1, in decimal without leading zeros.
inline QString dicFileKey(int n) { return QStringLiteral("D%1file").arg(n); }
inline QString dicNameKey(int n) { return QStringLiteral("D%1name").arg(n); }

}  // namespace keys
