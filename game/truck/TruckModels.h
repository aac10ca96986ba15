#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace hw {
class PictureBook;
}

namespace haulway {

class ContentContainer;
class ContentReader;

// The truck models of the content (assets/truckmodels.json): each truck's body,
// wheels, cab, lights and the trailers it can pull, built as templates.
struct TruckModels {
    struct Model {
        std::string name;
        hw::Vec3 colour{1.f};
        float mass = 8000.f;
        hw::Vec3 bodySize{2.4f, 2.6f, 7.f};
        bool twinRearAxle = false;
    };
    struct Trailer {
        // How the trailer is built: a closed van, a tank, or an open deck with its load.
        enum class Body { Van, Tank, Flatbed };
        std::string name;
        Body body = Body::Van;
        hw::Vec3 colour{1.f};
        float length = 12.f;
        float mass = 4500.f;  // kilograms, loaded
        std::vector<std::string> cargoTypes;
    };

    std::vector<Model> models;
    std::vector<Trailer> trailers;

    // Reads and checks the file; a bad entry throws a ContentError naming its path.
    static TruckModels Load(const std::string& fileName = "truckmodels.json");
    // The models of a content file's parsed text, each value checked.
    static TruckModels Read(const ContentReader& reader);
    const Model* find(const std::string& name) const;
    // The recipe of one truck model with every trailer under it, hidden.
    hw::Template recipe(const Model& model) const;
    // Gives each truck of the content the template of the model it names.
    void fill(ContentContainer& content) const;
    // Draws each filled truck's garage picture and driving-screen cab picture from
    // its model, under the picture names the content gives them.
    void drawPictures(const ContentContainer& content, hw::PictureBook& book) const;
};

}  // namespace haulway
