#include "sound/LeadIn.h"

#include <algorithm>

namespace sound {

qsizetype LeadIn::read(float* out, qsizetype frames) {
    const qsizetype silent = qsizetype(std::min<qint64>(left_, frames));
    std::fill(out, out + silent, 0.0f);
    left_ -= silent;
    if (silent == frames) return silent;
    return silent + next_.read(out + silent, frames - silent);
}

}  // namespace sound
