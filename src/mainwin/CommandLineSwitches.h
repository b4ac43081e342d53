#pragma once

#include <QString>

// The maintenance switches of the command line. A switch counts only when the whole command
// line equals it, letter case included; anything else is a document name.
namespace switches {

inline const QString SelLang = QStringLiteral("/sellang");
inline const QString Help = QStringLiteral("/?");
inline const QString HelpDash = QStringLiteral("-?");
inline const QString HelpLong = QStringLiteral("--help");
inline const QString HelpShort = QStringLiteral("-h");
inline const QString Version = QStringLiteral("--version");
inline const QString Reset = QStringLiteral("/reset");
inline const QString ResetClose = QStringLiteral("/resetclose");
inline const QString FixDic = QStringLiteral("/fixdic");
inline const QString DicMan = QStringLiteral("/dicman");
inline const QString DicManShort = QStringLiteral("/d");

// "/?", "-?", "--help" and "-h". After the help box "/?" and "-?" go on with a normal start,
// "--help" and "-h" end the program.
bool isHelp(const QString& commandLine);
bool helpEnds(const QString& commandLine);

QString helpTitle();  // "Tappograph 2.1"
QString helpText();
inline const QString ResetDoneText = QStringLiteral("The application's settings is sucscessfully resetted.");

}  // namespace switches
