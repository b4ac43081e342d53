#pragma once

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/PassRecipe.h"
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
        recipe_.dictionary = shippedDataFile(dictionary);
        if (prosigns) recipe_.prosigns = engine::prosignFile(shippedDataFile(QString()));
        const engine::PassLoad loaded = maker_.load(recipe_);
        for (const std::optional<ErrorInfo>& error : {loaded.dictionary, loaded.prosigns}) {
            EXPECT_FALSE(error.has_value()) << dictionary.toStdString() << ": " << error->description.toStdString();
        }
    }

    QString toMorse(const QString& text, engine::morse::Layout layout = engine::morse::Layout::Spaced) const {
        return pass(engine::PairDirection::LeftToRight, layout).run(text);
    }
    QString toText(const QString& morse) const { return pass(engine::PairDirection::RightToLeft).run(morse); }

    const engine::DictionaryEngine& dictionary() const { return maker_.dictionary(); }

    engine::ConversionPass pass(engine::PairDirection mode, engine::morse::Layout layout = engine::morse::Layout::Spaced) const {
        engine::PassRecipe recipe = recipe_;
        recipe.mode = mode;
        recipe.layout = layout;
        return maker_.pass(recipe);
    }

private:
    engine::PassRecipe recipe_;
    engine::PassMaker maker_;
};
