#pragma once

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

inline QString shippedDataFile(const QString& name) {
    return QDir(testing_support::sourceDir()).filePath("data/" + name);
}

// The program's conversion pass with a shipped dictionary and, unless left out, pros.dic.
class ShippedPass {
public:
    explicit ShippedPass(const QString& dictionary, bool prosigns = true) {
        load(dictionary_, shippedDataFile(dictionary));
        if (prosigns) load(prosigns_, shippedDataFile("pros.dic"));
        withProsigns_ = prosigns;
    }

    QString toMorse(const QString& text, engine::morse::Layout layout = engine::morse::Layout::Spaced) const {
        return pass(engine::PairDirection::LeftToRight, layout).run(text);
    }
    QString toText(const QString& morse) const { return pass(engine::PairDirection::RightToLeft).run(morse); }

    const engine::DictionaryEngine& dictionary() const { return dictionary_; }

    engine::ConversionPass pass(engine::PairDirection mode, engine::morse::Layout layout = engine::morse::Layout::Spaced) const {
        return engine::ConversionPass(dictionary_, withProsigns_ ? &prosigns_ : nullptr, mode, layout);
    }

private:
    static void load(engine::DictionaryEngine& engine, const QString& path) {
        engine.clear();
        const std::optional<ErrorInfo> error = engine.load(path);
        EXPECT_FALSE(error.has_value()) << path.toStdString() << ": " << error->description.toStdString();
    }

    engine::DictionaryEngine dictionary_;
    engine::DictionaryEngine prosigns_;
    bool withProsigns_ = true;
};
