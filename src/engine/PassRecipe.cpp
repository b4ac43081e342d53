#include "engine/PassRecipe.h"

#include <QDir>

namespace engine {

QString prosignFile(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("pros.dic")); }

PassLoad PassMaker::load(const PassRecipe& recipe) {
    PassLoad loaded;
    dictionary_.clear();
    loaded.dictionary = dictionary_.load(recipe.dictionary);
    if (!recipe.prosigns.isEmpty()) {
        prosigns_.clear();
        loaded.prosigns = prosigns_.load(recipe.prosigns);
    }
    return loaded;
}

ConversionPass PassMaker::pass(const PassRecipe& recipe) const {
    return ConversionPass(dictionary_, recipe.prosigns.isEmpty() ? nullptr : &prosigns_, recipe.mode, recipe.layout);
}

void PassMaker::clear() {
    dictionary_.clear();
    prosigns_.clear();
}

}  // namespace engine
