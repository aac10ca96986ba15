/*
 * Joins two world pieces at their connectors. SaveDefaults records where a connector sits in its
 * own piece; MoveToConnector uses the connector as a probe, moves the piece by what the probe had
 * to travel and turn, and puts it back at those defaults. The traffic lanes are then linked both
 * ways.
 */
#include "game/world/Connector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace haulway {

void Connector::SaveDefaults() {
    defLocalRotation = transform().localEulerAngles();
    defLocalPosition = transform().localPosition();
}

void Connector::MoveToConnector(Connector& targetCon) {
    hw::Transform& c = transform();
    hw::Transform* piece = c.parent();
    if (!piece) {
        hw::Log::Warning("Connector '" + gameObject().name() + "' has no piece to move");
        return;
    }
    const hw::Transform& t = targetCon.transform();

    // Slide the piece so that the connector, back at its default local place, sits on T.
    c.setPosition(t.position());
    // The difference is taken in the piece's own axes but added to its world position, so the
    // piece must stand unrotated, as a parked one does. With a default of (0,0,-50) and a target
    // at (100,0,20) the piece at the origin goes to (100,0,70), which puts the connector on the
    // target.
    piece->setPosition(piece->position() + (c.localPosition() - defLocalPosition));
    c.setLocalPosition(defLocalPosition);

    // Turn the piece about the joint by the heading the connector had to take.
    c.setEulerAngles(t.eulerAngles());
    // Only the heading is compared. With a default of 0 and a local heading of 90 after the copy,
    // the piece turns by 90, or by 270 when a city meets a front.
    float turn = c.localEulerAngles().y - defLocalRotation.y;
    const bool faceToFace = (targetCon.type == Types::FRONT && type == Types::CITY) ||
                            (targetCon.type == Types::CITY && type == Types::FRONT);
    if (faceToFace) turn += 180.f;
    // The connector already lies on the joint, so turning about it keeps the joint in place.
    piece->rotateAround(c.position(), c.up(), turn);
    c.setLocalEulerAngles(defLocalRotation);

    LinkFirst(rightOut, targetCon.rightIn);
    LinkFirst(leftOut, targetCon.leftIn);
    LinkFirst(targetCon.rightOut, rightIn);
    LinkFirst(targetCon.leftOut, leftIn);
}

void Connector::LinkFirst(const hw::Handle<Waypoint>& from, const hw::Handle<Waypoint>& to) {
    if (!from) return;
    if (from->possibleNodes.empty()) from->possibleNodes.resize(1);
    // Slot 0 is overwritten, so a piece laid against another neighbour drops the earlier link; an
    // empty `to` clears it. Further nodes are kept.
    from->possibleNodes[0] = to ? &to->gameObject() : nullptr;
}

const hw::ExposedType& Connector::Exposed() {
    static const auto table = hw::Exposure<Connector>("Connector")
                                  .field("defLocalPosition", &Connector::defLocalPosition)
                                  .field("defLocalRotation", &Connector::defLocalRotation)
                                  .field("type", &Connector::type)
                                  .field("rightOut", &Connector::rightOut)
                                  .field("leftOut", &Connector::leftOut)
                                  .field("rightIn", &Connector::rightIn)
                                  .field("leftIn", &Connector::leftIn)
                                  .operation("SaveDefaults", &Connector::SaveDefaults);
    return table;
}

}  // namespace haulway
