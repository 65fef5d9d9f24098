// Where the UI sits for a renderer: the screen canvas for any window, stacking panels and anchored objects,
// and every screen of the real scenes inside the canvas at any window size.

#include "platform/engine/ui_layout.h"

#include <gtest/gtest.h>

#include "content/builder.h"
#include "level/progress.h"
#include "support/content_scenes.h"
#include "support/world.h"

namespace hunt::test {
namespace {

TEST(UiLayoutTest, ScreenCanvasKeepsTheReferenceCanvasInsideAnyWindow) {
    struct Case {
        Vec2 pixels;
        float scale;
        Vec2 canvas;
    };
    const Case cases[] = {
        {{1920.f, 1080.f}, 1.f, {1920.f, 1080.f}},
        {{1280.f, 720.f}, 2.f / 3.f, {1920.f, 1080.f}},
        {{3840.f, 1080.f}, 1.f, {3840.f, 1080.f}},           // wider: room at the sides
        {{300.f, 600.f}, 300.f / 1080.f, {1080.f, 2160.f}},  // upright: the reference turns, room below
        {{720.f, 1280.f}, 2.f / 3.f, {1080.f, 1920.f}},      // a 9:16 phone held upright
        {{1080.f, 2400.f}, 1.f, {1080.f, 2400.f}},           // 9:20
        {{1.f, 1.f}, 1.f / 1920.f, {1920.f, 1920.f}},
        {{0.f, 0.f}, 0.f, {1920.f, 1080.f}},  // no area: nothing is drawn, the reference stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels.x) + " x " + std::to_string(c.pixels.y));
        EXPECT_FLOAT_EQ(UiLayout::scaleFor(c.pixels), c.scale);
        EXPECT_FLOAT_EQ(UiLayout::canvasFor(c.pixels).x, c.canvas.x);
        EXPECT_FLOAT_EQ(UiLayout::canvasFor(c.pixels).y, c.canvas.y);
    }
}

// The text floor counts in the screen's points: on a phone whose page has 2 or 3 pixels a CSS pixel, small
// text must come out as tall in CSS pixels as on a desktop window, and a thumbnail is judged by its points.
TEST(UiLayoutTest, TheTextFloorHoldsInPointsWhateverThePixelsPerPoint) {
    struct Case {
        Vec2 pixels;
        float pixelsPerPoint;
    };
    for (const Case c : {Case{{1920.f, 1080.f}, 1.f}, Case{{1480.f, 720.f}, 2.f}, Case{{2745.f, 1236.f}, 3.f},
                         Case{{800.f, 360.f}, 1.f}}) {
        const float scale = UiLayout::scaleFor(c.pixels);
        const float canvasUnits = UiLayout::readableFontSize(1.f, c.pixels, c.pixelsPerPoint);
        EXPECT_GE(canvasUnits * scale / c.pixelsPerPoint, UiLayout::kMinTextPixels - 1e-3f)
            << c.pixels.x << "x" << c.pixels.y << " at " << c.pixelsPerPoint;
        // Text already larger than the floor keeps its size.
        EXPECT_EQ(UiLayout::readableFontSize(500.f, c.pixels, c.pixelsPerPoint), 500.f);
    }
    // 400 x 200 pixels at 2 a point is a 200 x 100 point thumbnail: no floor.
    EXPECT_EQ(UiLayout::readableFontSize(1.f, {400.f, 200.f}, 2.f), 1.f);
}

TEST(UiLayoutTest, PanelStacksItsActiveChildrenInOrderAndWrapsThemCentred) {
    World w;
    w.loadScene(0, [](Engine& e) {
        content::Builder b(e);
        GameObject& canvas = b.object("Canvas");  // a root fills the screen canvas
        GameObject& panel = b.panel("Card", &canvas.transform(), true);
        b.text("Title", &panel.transform(), "Title", 40);  // 5 x 20 wide, 50 high
        b.button("First", &panel.transform(), "1");
        b.button("Hidden", &panel.transform(), "2").gameObject().setActive(false);
        b.button("Second", &panel.transform(), "3");
        b.place(b.button("Corner", &panel.transform(), "4").gameObject(), {1.f, 0.f}, {-10.f, 10.f});
    });
    w.frames(1);
    UiLayout layout;
    layout.resolve(w.engine(), {1920.f, 1080.f});
    const auto rect = [&](const char* name) {
        const UiElement* e = layout.find(*w.engine().find(name));
        // An object without an element reads as a default rectangle, so a missing one fails the
        // comparisons below instead of dereferencing null.
        return e ? e->rect : UiRect{};
    };
    const PanelLayout defaults;
    const Vec2 button = UiLayout::kButtonSize;
    // Three children are stacked, Title, First and Second, which leaves two gaps between them.
    // Hidden is inactive and Corner is placed, so neither adds height or spacing.
    const float height = 2.f * defaults.padding + 50.f + 2.f * button.y + 2.f * defaults.spacing;
    const UiRect card = rect("Card");
    // The widest stacked child sets the width: here a button, not the 100-unit title.
    EXPECT_FLOAT_EQ(card.width, button.x + 2.f * defaults.padding);
    EXPECT_FLOAT_EQ(card.height, height);
    EXPECT_FLOAT_EQ(card.x, (1920.f - card.width) * 0.5f);
    EXPECT_FLOAT_EQ(card.y, (1080.f - card.height) * 0.5f);
    EXPECT_FLOAT_EQ(rect("Title").y, card.y + defaults.padding);
    EXPECT_FLOAT_EQ(rect("First").y, rect("Title").y + 50.f + defaults.spacing);
    EXPECT_FLOAT_EQ(rect("Second").y, rect("First").y + button.y + defaults.spacing);
    Transform* cardObject = &w.engine().find("Card")->transform();
    // An inactive child gets no element at all, rather than an empty rectangle.
    EXPECT_EQ(layout.find(cardObject->find("Hidden")->gameObject()), nullptr);
    // Placed, it leaves the stack: its top-right corner 10 units in from the card's.
    EXPECT_FLOAT_EQ(rect("Corner").x + rect("Corner").width, card.x + card.width - 10.f);
    EXPECT_FLOAT_EQ(rect("Corner").y, card.y + 10.f);
    // A button's label covers its button.
    const Transform* label = cardObject->find("First/Label");
    // Stops the test here if the path is wrong, since the next line dereferences the pointer.
    ASSERT_TRUE(label);
    EXPECT_EQ(layout.find(label->gameObject())->rect, rect("First"));
}

using UiLayoutScenesTest = ContentScenes;

// Every panel of the scene shown at once (as no player ever sees them), so that each is measured.
void showEveryPanel(Engine& engine) {
    for (GameObject* o : engine.allObjects()) {
        if (o->getComponent<Panel>()) o->setActive(true);
    }
}

TEST_F(UiLayoutScenesTest, EveryScreenOfTheGameStaysInsideTheCanvasAtAnyWindowSize) {
    // Besides the reference shape these cover narrower, portrait and wider windows, where the
    // canvas grows in height or in width. 640 x 480 gives 1920 x 1440, and 2560 x 720 gives 3840 x
    // 1080.
    const Vec2 windows[] = {
        {1920.f, 1080.f}, {1280.f, 720.f}, {640.f, 480.f}, {300.f, 600.f}, {2560.f, 720.f}};
    for (int scene = 0; scene <= 3; ++scene) {
        load(scene);
        showEveryPanel(w.engine());
        w.frames(1);
        for (const Vec2 pixels : windows) {
            SCOPED_TRACE("scene " + std::to_string(scene) + " in " + std::to_string(pixels.x) + " x " +
                         std::to_string(pixels.y));
            const Vec2 canvas = UiLayout::canvasFor(pixels);
            UiLayout layout;
            layout.resolve(w.engine(), canvas);
            // Without this, a scene that laid out nothing would pass, because the loop below would
            // have nothing to check.
            EXPECT_FALSE(layout.elements().empty());
            for (const UiElement& e : layout.elements()) {
                SCOPED_TRACE(e.object->name());
                EXPECT_GE(e.rect.x, 0.f);
                EXPECT_GE(e.rect.y, 0.f);
                // The far edges are sums of floats, so they get a small tolerance for rounding;
                // the near edges must not fall below zero at all.
                EXPECT_LE(e.rect.x + e.rect.width, canvas.x + 0.01f);
                EXPECT_LE(e.rect.y + e.rect.height, canvas.y + 0.01f);
            }
        }
    }
}

TEST_F(UiLayoutScenesTest, TextsButtonsAndSlidersSideBySideNeverOverlap) {
    for (int scene = 0; scene <= 3; ++scene) {
        load(scene);
        showEveryPanel(w.engine());
        w.frames(1);
        UiLayout layout;
        layout.resolve(w.engine(), {1920.f, 1080.f});
        // Holds pointers to the layout's own elements, so the layout must outlive this list and
        // must not be resolved again while it is in use.
        std::vector<const UiElement*> items;
        for (const UiElement& e : layout.elements()) {
            const Transform* parent = e.object->transform().parent();
            // Things on a button share its area, so a label and a lock there may overlap each
            // other and are left out.
            const bool onAButton = parent && parent->gameObject().getComponent<Button>();  // a label, a lock
            if ((e.button || e.text || e.slider) && !onAButton) items.push_back(&e);
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const UiElement& a = *items[i];
                const UiElement& c = *items[j];
                // Only siblings are compared. With every panel shown at once, items of different
                // panels may well lie over one another.
                if (a.object->transform().parent() != c.object->transform().parent()) continue;
                SCOPED_TRACE(a.object->name() + " and " + c.object->name());
                // Two rectangles are apart if a gap separates them on at least one axis. Touching
                // edges count as apart, hence <= and not <.
                const bool apart =
                    a.rect.x + a.rect.width <= c.rect.x || c.rect.x + c.rect.width <= a.rect.x ||
                    a.rect.y + a.rect.height <= c.rect.y || c.rect.y + c.rect.height <= a.rect.y;
                EXPECT_TRUE(apart);
            }
        }
    }
}

}  // namespace
}  // namespace hunt::test
