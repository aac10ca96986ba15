// What the renderer works out on the CPU before it draws: which static meshes a piece of
// the world merges and how, and where a vehicle's shadow lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshFactory.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/StaticBatch.h"
#include "render/BlobShadows.h"
#include "render/StaticMerge.h"

namespace {

using namespace hw;
using hw::render::BlobShadows;
using hw::render::StaticMerge;

struct Piece : ::testing::Test {
    Engine engine;
    GameObject& root = engine.createObject("Piece");
    StaticBatch& batch = root.addComponent<StaticBatch>();

    MeshRenderer& add(const std::string& name, const Vec3& at, bool isStatic,
                      GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, &(parent ? *parent : root).transform());
        o.transform().setLocalPosition(at);
        auto& r = o.addComponent<MeshRenderer>(MeshRenderer::Shape::Box, Vec3(2.f), Vec3(0.5f));
        r.isStatic = isStatic;
        return r;
    }
};

// A piece's batch holds its live static renderers, not the others nor those of a piece
// within it, and its version moves on with each change of what it holds.
TEST_F(Piece, TheBatchHoldsTheLiveStaticRenderersUnderIt) {
    MeshRenderer& wall = add("Wall", {5, 0, 0}, true);
    MeshRenderer& car = add("Car", {0, 0, 5}, false);
    GameObject& inner = engine.createObject("Inner", &root.transform());
    inner.addComponent<StaticBatch>();
    MeshRenderer& nested = add("Nested", {0, 0, 0}, true, &inner);
    const auto held = batch.gather();
    EXPECT_EQ(held, (std::vector<MeshRenderer*>{&wall}));
    EXPECT_EQ(wall.batch(), &batch);
    EXPECT_EQ(car.batch(), nullptr);
    EXPECT_EQ(nested.batch(), nullptr);

    const uint64_t v = batch.version();
    wall.gameObject().setActive(false);
    EXPECT_GT(batch.version(), v);
    EXPECT_EQ(wall.batch(), nullptr);
    EXPECT_TRUE(batch.gather().empty());
    const uint64_t w = batch.version();
    wall.gameObject().setActive(true);
    EXPECT_GT(batch.version(), w);
    EXPECT_EQ(batch.gather().size(), 1u);
}

// Merged, each renderer's triangles lie in the piece's space with its paint, by surface,
// the ground's apart from what stands on it.
TEST_F(Piece, AMergeLaysTheTrianglesInThePiecesSpaceBySurface) {
    root.transform().setPosition({1000, 0, -500});
    MeshRenderer& box = add("Box", {5, 1, 0}, true);
    GameObject& field = engine.createObject("Field", &root.transform());
    auto grass = std::make_shared<const MeshData>(
        MeshFactory::Ground({20.f, 20.f}, 0.f, Vec3(0.4f, 0.6f, 0.3f), Surface::Grass, 10.f));
    field.addComponent<MeshRenderer>(grass, Vec3(1.f)).isStatic = true;
    const auto packed = StaticMerge::Pack(batch.gather(), root.transform().worldToLocal());
    const auto& plain = packed.vertices[static_cast<size_t>(Surface::Plain)];
    const auto& ground = packed.vertices[static_cast<size_t>(Surface::Grass)];
    ASSERT_EQ(plain.size(), 24u);  // the box's faces
    ASSERT_EQ(ground.size(), grass->vertices().size());
    EXPECT_EQ(packed.indices[static_cast<size_t>(Surface::Grass)].size(), grass->indices().size());
    float lowX = 1e9f, highX = -1e9f;
    for (const auto& v : plain) {
        lowX = std::min(lowX, v.position[0]);
        highX = std::max(highX, v.position[0]);
        EXPECT_EQ(v.colour[0], 128);  // the box's grey paint
    }
    EXPECT_NEAR(lowX, 4.f, 1e-4f);  // at its place in the piece, not in the world
    EXPECT_NEAR(highX, 6.f, 1e-4f);
    EXPECT_NEAR(packed.hi.x, 10.f, 1e-4f);
    EXPECT_NEAR(packed.lo.x, -10.f, 1e-4f);
    (void)box;
}

// A piece is merged once what it holds has held still for a frame: not in the frame a
// world is laid out whole (it hides most pieces in the next), but at most a frame late
// however often it changes, and never again while it stays as merged.
TEST(MergeTiming, APieceIsMergedOnceItsContentsHoldForAFrame) {
    struct Step {
        uint64_t version;
        bool due;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;  // one a frame, from frame 1
    } cases[] = {
        {"shown, then steady", {{2, false}, {2, true}, {2, false}, {2, false}}},
        {"laid out whole, hidden at once", {{2, false}, {5, false}, {5, true}, {5, false}}},
        {"changing every frame",
         {{2, false}, {3, false}, {4, true}, {5, false}, {6, false}, {7, true}}},
        {"changed after a merge", {{2, false}, {2, true}, {3, false}, {3, true}, {3, false}}},
    };
    for (const auto& c : cases) {
        StaticMerge::Merged m;
        uint64_t frame = 1;
        for (const Step& s : c.steps) {
            const bool due = StaticMerge::Due(m, s.version, frame);
            EXPECT_EQ(due, s.due) << c.name << ", frame " << frame;
            if (due) m.version = s.version;
            ++frame;
        }
    }
}

struct Shadow : ::testing::Test {
    Engine engine;
    GameObject& ground = engine.createObject("Ground");
    GameObject& car = engine.createObject("Car");
    Rigidbody& body = car.addComponent<Rigidbody>();

    void SetUp() override {
        ground.addComponent<BoxCollider>().setSize({100.f, 1.f, 100.f});
        ground.transform().setPosition({0.f, -0.5f, 0.f});  // its top at y = 0
        body.setKinematic(true);
        car.transform().setPosition({3.f, 1.f, 2.f});
        auto& box = car.addComponent<BoxCollider>();
        box.setSize({2.f, 1.f, 4.f});
    }
};

TEST_F(Shadow, ItLiesOnTheGroundUnderTheBodysFootprintAndFadesAsItRises) {
    BlobShadows::Blob b;
    ASSERT_TRUE(BlobShadows::Of(engine, body, b));
    const Vec3 centre(b.place[3]);
    EXPECT_NEAR(centre.x, 3.f, 1e-3f);
    EXPECT_NEAR(centre.z, 2.f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.f, 0.05f);
    // A little wider and longer than the body's box, along its axes.
    const float halfWidth = glm::length(Vec3(b.place[0])),
                halfLength = glm::length(Vec3(b.place[2]));
    EXPECT_GT(halfWidth, 1.f);
    EXPECT_LT(halfWidth, 2.f);
    EXPECT_GT(halfLength, 2.f);
    EXPECT_LT(halfLength, 3.f);
    EXPECT_GT(b.darkness, 0.5f);
    car.transform().setPosition({3.f, 3.5f, 2.f});
    BlobShadows::Blob high;
    ASSERT_TRUE(BlobShadows::Of(engine, body, high));
    EXPECT_LT(high.darkness, b.darkness);
    // With no ground in reach below, no shadow.
    car.transform().setPosition({300.f, 1.f, 2.f});
    EXPECT_FALSE(BlobShadows::Of(engine, body, high));
}

// A body with only a trigger or only spheres (the traffic sphere) casts none.
TEST_F(Shadow, ABodyWithoutSolidBoxesCastsNone) {
    car.getComponent<BoxCollider>()->setTrigger(true);
    BlobShadows::Blob b;
    EXPECT_FALSE(BlobShadows::Of(engine, body, b));
}

}  // namespace
