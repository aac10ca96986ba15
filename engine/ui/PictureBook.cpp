/*
 * Keeps drawings by name in one book per engine, which Of creates on first use, while Find only
 * looks and returns null if there is none.
 */
#include "engine/ui/PictureBook.h"

#include <memory>

#include "engine/core/Engine.h"

namespace hw {

PictureBook& PictureBook::Of(Engine& engine) {
    if (auto* book = engine.system<PictureBook>()) return *book;
    return engine.addSystem(std::make_unique<PictureBook>());
}

const PictureBook* PictureBook::Find(const Engine& engine) {
    return engine.system<PictureBook>();
}

// Adding a name again replaces its earlier drawing.
void PictureBook::add(const std::string& name, const VehicleDrawing& drawing) {
    drawings_[name] = drawing;
}

const VehicleDrawing* PictureBook::find(std::string_view name) const {
    auto it = drawings_.find(name);
    return it == drawings_.end() ? nullptr : &it->second;
}

}  // namespace hw
