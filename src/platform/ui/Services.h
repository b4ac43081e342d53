/*
 * Bundles four services behind shared pointers, so a window can be handed the Qt implementations
 * or substitutes as one value, and copies of the bundle share the same objects.
 */
#pragma once

#include "platform/ui/FileDialogService.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/ShellService.h"
#include "platform/print/PrintService.h"

#include <memory>

namespace ui {

// The seams a window reaches the user and the desktop through.
struct Services {
    std::shared_ptr<MessageService> messages;
    std::shared_ptr<FileDialogService> fileDialogs;
    std::shared_ptr<ShellService> shell;
    std::shared_ptr<print::PrintService> printing;

    static Services real();
};

inline Services Services::real() {
    // Aggregate initialisation: the order here must match the order of the members.
    return {std::make_shared<QtMessageService>(), std::make_shared<QtFileDialogService>(),
            std::make_shared<QtShellService>(), std::make_shared<print::QtPrintService>()};
}

}  // namespace ui
