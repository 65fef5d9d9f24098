#pragma once
// The target picture of each prey kind, as the HUD's tile shows it: a side view of the animal (facing right)
// in blocks on a 10 x 10 grid of the tile, so that a deer's antlers, a boar's low snout and tusks, a bear's
// hump, an elk's wide rack and a zebra's stripes tell the level's quarry at a glance. A kind not in the table
// gets a plain four-legged animal.

#include <span>
#include <string_view>

namespace hunt::window {

struct PictureBlock {
    float x, y, width, height;  // grid units, y down
    bool cut = false;           // cut out of what is drawn before it (a stripe), in the tile's own colour
};

std::span<const PictureBlock> animalPicture(std::string_view animal);

}  // namespace hunt::window
