#include "game/truck/StationSign.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Lettering.h"
#include "game/truck/TruckConditionMaster.h"

namespace haulway {

void StationSign::Update() {
    const TruckConditionMaster* tc = TruckConditionMaster::instance.get();
    const int price = tc ? (repairStation ? tc->repairPrice : tc->refillPrice) : -1;
    if (price != shownPrice_) letter(price);
}

void StationSign::letter(int price) {
    shownPrice_ = price;
    hw::MeshData lines;
    const float gap = 0.4f * LetterHeight;
    const float top = price >= 0 ? 0.5f * (LetterHeight + gap) : 0.f;
    lines.append(hw::Lettering::Build(repairStation ? "REPAIR" : "FUEL", LetterHeight),
                 glm::translate(hw::Mat4(1.f), hw::Vec3(0.f, top, 0.f)));
    if (price >= 0)
        lines.append(hw::Lettering::Build("$" + std::to_string(price), LetterHeight),
                     glm::translate(hw::Mat4(1.f), hw::Vec3(0.f, -top, 0.f)));
    auto mesh = std::make_shared<const hw::MeshData>(std::move(lines));
    if (front) front->setMesh(mesh);
    if (back) back->setMesh(mesh);
}

const hw::ExposedType& StationSign::Exposed() {
    static const auto table =
        hw::Exposure<StationSign>("StationSign")
            .field("repairStation", &StationSign::repairStation)
            .field("front", &StationSign::front)
            .field("back", &StationSign::back)
            .property("shownPrice", [](const StationSign& s) { return s.shownPrice(); });
    return table;
}

}  // namespace haulway
