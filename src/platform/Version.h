#pragma once

#include <QString>

// The program's version: major, minor, revision.
namespace version {
inline constexpr int Major = TAPPOGRAPH_VERSION_MAJOR;
inline constexpr int Minor = TAPPOGRAPH_VERSION_MINOR;
inline constexpr int Revision = TAPPOGRAPH_VERSION_PATCH;
inline QString text() { return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision); }
}  // namespace version
