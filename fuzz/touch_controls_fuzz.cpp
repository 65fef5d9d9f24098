// The touch controls under any sequence of fingers (down, move, up, lost; in play or not; first or third
// person; canvases of any size; frames of any length): never a crash, and what they hand the player stays
// sane: the stick within the unit circle, every number finite, a press only in play. And nothing stays held
// once every finger has lifted and the pinch's hold has had its time: a lost lift never leaves a thumb on a
// control for good.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/touch.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "touch controls: %s\n", why);
    std::abort();
}

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A coordinate over the canvas and a little past its edges, or, now and then, any float at all.
    float coordinate(float span) {
        const std::uint8_t kind = byte();
        if (kind == 255) {
            float v = 0.f;
            std::uint8_t raw[4] = {byte(), byte(), byte(), byte()};
            std::memcpy(&v, raw, sizeof v);
            return v;
        }
        const int units = (byte() << 8) | byte();
        return -200.f + (span + 400.f) * static_cast<float>(units) / 65535.f;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void checkIntent(const hunt::TouchIntent& i, bool inPlay) {
    const float values[] = {i.moveX, i.moveY, i.look.x, i.look.y, i.scroll};
    for (const float v : values)
        if (!std::isfinite(v)) fail("a control that is no finite number");
    if (i.moveX * i.moveX + i.moveY * i.moveY > 1.0001f) fail("the stick past its rim");
    if (!inPlay && !(i == hunt::TouchIntent{})) fail("a control handed out of play");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    hunt::TouchControls controls;
    hunt::TouchContext context;
    const hunt::Vec2 canvas{1920.f + 8.f * in.byte(), 1080.f + 8.f * in.byte()};
    controls.setCanvas(canvas);
    double now = 0.0;
    while (in.more()) {
        const std::uint8_t op = in.byte();
        const std::int64_t id = in.byte() % 6;
        switch (op % 7) {
            case 0: controls.down(id, {in.coordinate(canvas.x), in.coordinate(canvas.y)}, context); break;
            case 1:
            case 2: controls.move(id, {in.coordinate(canvas.x), in.coordinate(canvas.y)}, context); break;
            case 3: controls.up(id, {in.coordinate(canvas.x), in.coordinate(canvas.y)}, context); break;
            case 4: {
                now += (1 + in.byte()) / 600.0;
                context.now = now;
                checkIntent(controls.frame(context), context.inPlay);
                break;
            }
            case 5:
                context.inPlay = (op & 8) != 0;
                context.thirdPerson = (op & 16) != 0;
                break;
            default: controls.cancelAll(); break;
        }
        const hunt::Vec2 stick = controls.stickValue();
        if (stick.x * stick.x + stick.y * stick.y > 1.0001f) fail("the stick's value past its rim");
    }
    // Every finger lifts; a second and 32 frames later nothing is held.
    for (std::int64_t id = 0; id < 6; ++id)
        controls.up(id, {0.f, 0.f}, context);
    context.inPlay = true;
    hunt::TouchIntent last;
    for (int frame = 0; frame < 40; ++frame) {
        now += 1.0 / 30.0;
        context.now = now;
        last = controls.frame(context);
    }
    if (!(last == hunt::TouchIntent{}) || !controls.fingers().empty())
        fail("a control held with no finger down");
    return 0;
}
