#pragma once

// The conversion pass of a fuzzer's input, for the targets that take a dictionary part: a
// dictionary file, then after a NUL byte the prosign dictionary.
#include "FuzzSupport.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"

#include <optional>

namespace fuzzing {

inline bool loads(engine::DictionaryEngine& engine, const QString& name, const QByteArray& bytes) {
    const QString path = scratchFile(name);
    writeFile(path, bytes);
    engine.clear();
    return !engine.load(path);
}

// The dictionaries of `dictionaries` and their pass in `mode`, with the prosign dictionary when
// `prosignsWanted` and there is one. The files are named after `stem`.
struct FuzzedPass {
    engine::DictionaryEngine dictionary;
    engine::DictionaryEngine prosigns;
    bool withProsigns = false;
    std::optional<engine::ConversionPass> pass;  // nothing when a dictionary does not load

    FuzzedPass(const QByteArray& dictionaries, bool prosignsWanted, engine::PairDirection mode, const QString& stem) {
        const qsizetype nul = dictionaries.indexOf('\0');
        if (!loads(dictionary, stem + QStringLiteral(".dic"), dictionaries.left(nul < 0 ? dictionaries.size() : nul))) {
            return;
        }
        withProsigns = prosignsWanted && nul >= 0;
        if (withProsigns && !loads(prosigns, stem + QStringLiteral("-pros.dic"), dictionaries.mid(nul + 1))) return;
        pass.emplace(dictionary, withProsigns ? &prosigns : nullptr, mode);
    }
};

}  // namespace fuzzing
