// The demo played twice in one process prints the same timeline, byte for byte: once baking every level as
// it loads, and once with the levels' meshes baked when the game was built.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ads/admob_manager.h"
#include "app/ad_services.h"
#include "app/demo.h"
#include "content/baked_meshes.h"
#include "content/scenes.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "support/world.h"

namespace hunt::test {
namespace {

std::string demoTimeline(bool bakedMeshes) {
    World w;
    std::string error;
    auto services = app::AdServices::create(w.engine(), 1, app::AdsOptions{}, error);
    EXPECT_TRUE(services) << error;
    if (!services) return {};
    content::registerScenes(w.engine());
    if (bakedMeshes) w.engine().navigation().setBakedMeshes(content::bakedMeshes());
    w.engine().scenes().loadScene(0);
    std::ostringstream out;
    app::DemoOptions options;
    options.network = &services->network();
    options.analytics = &services->analytics();
    EXPECT_EQ(app::runDemo(w.engine(), out, options), 0);
    return out.str();
}

TEST(DemoRepeat, TwoRunsOfTheDemoPrintTheSameTimelineWithOrWithoutBakedMeshes) {
    const std::string first = demoTimeline(false);
    const std::string second = demoTimeline(true);
    ASSERT_NE(first.find("level won"), std::string::npos) << first;
    EXPECT_EQ(first, second);
}

TEST(DemoRepeat, TheMeshesBakedWithTheGameAreWhatTheLevelsBakeToNow) {
    // The build made them from this very content; a bake now finds every one of them by its key.
    ASSERT_FALSE(content::bakedMeshes().empty());
    for (const int scene : {2, 3}) {
        SCOPED_TRACE(scene);
        World w;
        content::registerScenes(w.engine());
        w.engine().scenes().loadScene(scene);
        w.frames(1);
        int found = 0;
        w.engine().navigation().bakeEachIsland([&](std::uint64_t key, const unsigned char* data, int size) {
            for (const BakedMesh& b : content::bakedMeshes()) {
                if (b.key != key) continue;
                ++found;
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data), b.size),
                          std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)));
            }
        });
        EXPECT_GE(found, 2);
    }
}

}  // namespace
}  // namespace hunt::test
