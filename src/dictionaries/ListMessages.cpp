#include "dictionaries/ListMessages.h"

#include "platform/ui/WindowHost.h"

namespace diclist {

namespace {

QString keyOf(Problem problem) {
    switch (problem) {
    case Problem::CountNotANumber: return QStringLiteral("ListCountInvalid");
    case Problem::EntryGone: return QStringLiteral("EntryGone");
    case Problem::ListFull: return QStringLiteral("ListFull");
    case Problem::NotWritten: return QStringLiteral("SettingsNotWritten");
    case Problem::ListBusy: return QStringLiteral("ListBusy");
    }
    return {};
}

}  // namespace

QString failureText(ui::WindowHost& host, const Failure& failure, const QString& section) {
    const QString text = ui::textOrEmpty(host, keyOf(failure.problem), section);
    if (text.isEmpty()) return failure.description;
    return QString(text).replace(u'$', failure.detail);
}

}  // namespace diclist
