#pragma once

#include "platform/ui/WrappedLines.h"

#include <QStringView>

#include <vector>

namespace pane_test {

// Places after every run of spaces; after two spaces or more they are preferred (as the gap
// between words of Morse is wider than the one between its characters).
inline std::vector<ui::WrapPlace> placesAfterSpaces(QStringView line) {
    std::vector<ui::WrapPlace> places;
    qsizetype run = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u' ') {
            ++run;
            continue;
        }
        if (run > 0 && i > run) places.push_back({i, run >= 2});
        run = 0;
    }
    return places;
}

}  // namespace pane_test
