#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/scene/LightSource.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawOrder.h"

using namespace hw;

namespace {

std::vector<const MeshRenderer*> Live(const Engine& engine) {
    std::vector<const MeshRenderer*> out;
    if (const auto* list = LiveList<MeshRenderer>::Find(engine))
        list->forEach([&](MeshRenderer& r) { out.push_back(&r); });
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<const MeshRenderer*> Sorted(std::vector<const MeshRenderer*> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The list holds exactly the live renderers through every way of going live and
// stopping: enabling, switching an object or its parent, destroying at once or at the
// frame's end, and members leaving from the middle of the list.
TEST(LiveList, HoldsTheLiveComponentsThroughEveryChange) {
    Engine engine;
    GameObject& parent = engine.createObject("Parent");
    std::vector<MeshRenderer*> r;
    std::vector<GameObject*> o;
    for (int i = 0; i < 5; ++i) {
        o.push_back(&engine.createObject("Child", &parent.transform()));
        r.push_back(&o.back()->addComponent<MeshRenderer>());
    }
    EXPECT_EQ(Live(engine), Sorted({r[0], r[1], r[2], r[3], r[4]}));

    r[1]->setEnabled(false);
    o[3]->setActive(false);
    EXPECT_EQ(Live(engine), Sorted({r[0], r[2], r[4]}));

    parent.setActive(false);
    EXPECT_TRUE(Live(engine).empty());
    parent.setActive(true);
    EXPECT_EQ(Live(engine), Sorted({r[0], r[2], r[4]}));

    r[1]->setEnabled(true);
    o[3]->setActive(true);
    engine.destroyImmediate(*o[0]);
    engine.destroy(*o[4]);
    EXPECT_EQ(Live(engine), Sorted({r[1], r[2], r[3], r[4]}));
    engine.step(1.0 / 60.0);
    EXPECT_EQ(Live(engine), Sorted({r[1], r[2], r[3]}));

    // A component that was never live (its object made inactive) never joins.
    GameObject& hidden = engine.createObject("Hidden");
    hidden.setActive(false);
    hidden.addComponent<MeshRenderer>();
    EXPECT_EQ(Live(engine).size(), 3u);
}

TEST(LiveList, EachKindHasItsOwnList) {
    Engine engine;
    GameObject& o = engine.createObject("Lamp");
    o.addComponent<MeshRenderer>();
    LightSource& light = o.addComponent<LightSource>();
    ASSERT_NE(LiveList<LightSource>::Find(engine), nullptr);
    EXPECT_EQ(LiveList<LightSource>::Find(engine)->size(), 1u);
    EXPECT_EQ(&(*LiveList<LightSource>::Find(engine))[0], &light);
    EXPECT_EQ(LiveList<MeshRenderer>::Find(engine)->size(), 1u);
    light.setEnabled(false);
    EXPECT_EQ(LiveList<LightSource>::Find(engine)->size(), 0u);
    EXPECT_EQ(LiveList<MeshRenderer>::Find(engine)->size(), 1u);
}

// The canvases come from the kept list in draw order: by sort order, then creation,
// whatever order they went live in; nested canvases are not roots.
TEST(LiveList, CanvasesKeepTheirDrawOrder) {
    Engine engine;
    GameObject& a = engine.createObject("A");
    GameObject& b = engine.createObject("B");
    GameObject& c = engine.createObject("C");
    GameObject& nested = engine.createObject("Nested", &a.transform());
    a.setActive(false);
    Canvas& ca = a.addComponent<Canvas>();
    Canvas& cb = b.addComponent<Canvas>();
    Canvas& cc = c.addComponent<Canvas>();
    nested.addComponent<Canvas>();
    cc.sortOrder = -1;
    a.setActive(true);  // live last, made first
    EXPECT_EQ(UiDrawOrder::Canvases(engine), (std::vector<Canvas*>{&cc, &ca, &cb}));
    cb.setEnabled(false);
    EXPECT_EQ(UiDrawOrder::Canvases(engine), (std::vector<Canvas*>{&cc, &ca}));
}

}  // namespace
