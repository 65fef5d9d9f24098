#include "window/animal_pictures.h"

#include <string_view>

namespace hunt::window {

namespace {

const PictureBlock kGeneric[] = {
    {2.2f, 3.4f, 4.8f, 2.2f},  // body
    {2.5f, 5.4f, 0.6f, 1.9f}, {3.4f, 5.4f, 0.6f, 1.9f}, {5.6f, 5.4f, 0.6f, 1.9f},
    {6.4f, 5.4f, 0.6f, 1.9f}, {6.4f, 2.3f, 0.9f, 1.6f},  // neck
    {6.7f, 1.7f, 1.6f, 1.0f},                            // head
};

// Slender on long legs, a short tail up, a rack of two tines a side.
const PictureBlock kDeer[] = {
    {2.3f, 3.4f, 4.6f, 1.9f},  {2.5f, 5.2f, 0.45f, 2.4f}, {3.3f, 5.2f, 0.45f, 2.4f},
    {5.7f, 5.2f, 0.45f, 2.4f}, {6.4f, 5.2f, 0.45f, 2.4f}, {6.3f, 2.2f, 0.8f, 1.7f},
    {6.6f, 1.8f, 1.5f, 0.8f},  {8.0f, 2.1f, 0.4f, 0.4f},  {1.9f, 3.2f, 0.5f, 0.6f},
    {6.7f, 0.5f, 0.25f, 1.4f}, {7.5f, 0.5f, 0.25f, 1.4f}, {6.3f, 0.9f, 0.6f, 0.25f},
    {7.6f, 0.9f, 0.7f, 0.25f},
};

// Deep and low on short legs, the head carried low, a long snout with a tusk, a bristly ridge.
const PictureBlock kBoar[] = {
    {1.8f, 3.6f, 5.6f, 2.6f}, {2.2f, 6.0f, 0.7f, 1.3f}, {3.2f, 6.0f, 0.7f, 1.3f}, {5.6f, 6.0f, 0.7f, 1.3f},
    {6.5f, 6.0f, 0.7f, 1.3f}, {2.4f, 3.1f, 3.6f, 0.6f}, {7.1f, 4.0f, 1.6f, 1.6f}, {8.6f, 4.6f, 0.8f, 0.8f},
    {8.5f, 5.4f, 0.3f, 0.7f}, {7.3f, 3.5f, 0.4f, 0.6f}, {1.4f, 3.9f, 0.5f, 0.3f},
};

// Heavy, with a hump over the shoulders, thick legs, a short muzzle and round ears, no tail to speak of.
const PictureBlock kBear[] = {
    {1.7f, 3.2f, 5.6f, 3.0f}, {4.2f, 2.5f, 2.2f, 1.0f}, {2.0f, 5.8f, 1.0f, 1.6f},
    {3.2f, 5.8f, 1.0f, 1.6f}, {5.4f, 5.8f, 1.0f, 1.6f}, {6.5f, 5.8f, 1.0f, 1.6f},
    {7.0f, 3.0f, 1.6f, 1.6f}, {8.5f, 3.8f, 0.8f, 0.7f}, {7.1f, 2.6f, 0.5f, 0.5f},
};

// Tall and long-legged with a wide rack of many tines and a mane under the neck.
const PictureBlock kElk[] = {
    {2.0f, 3.7f, 5.0f, 2.0f},  {2.3f, 5.5f, 0.5f, 2.1f},  {3.1f, 5.5f, 0.5f, 2.1f},
    {5.7f, 5.5f, 0.5f, 2.1f},  {6.4f, 5.5f, 0.5f, 2.1f},  {6.3f, 2.4f, 1.0f, 1.9f},
    {6.6f, 2.0f, 1.7f, 0.9f},  {6.3f, 3.6f, 0.9f, 0.9f},  {5.4f, 0.3f, 3.6f, 0.28f},
    {5.6f, 0.3f, 0.25f, 1.9f}, {8.3f, 0.3f, 0.25f, 1.4f}, {6.5f, 0.3f, 0.25f, 1.9f},
    {7.4f, 0.3f, 0.25f, 1.2f},
};

// A horse's build, a standing mane, a tufted tail, and stripes cut across the body and neck.
const PictureBlock kZebra[] = {
    {2.2f, 3.4f, 4.8f, 2.1f},        {2.5f, 5.3f, 0.55f, 2.1f},       {3.4f, 5.3f, 0.55f, 2.1f},
    {5.6f, 5.3f, 0.55f, 2.1f},       {6.4f, 5.3f, 0.55f, 2.1f},       {6.3f, 2.2f, 0.9f, 1.7f},
    {6.6f, 1.8f, 1.8f, 0.9f},        {6.1f, 1.6f, 0.35f, 2.0f},       {1.8f, 3.6f, 0.35f, 1.8f},
    {3.0f, 3.4f, 0.35f, 2.1f, true}, {3.9f, 3.4f, 0.35f, 2.1f, true}, {4.8f, 3.4f, 0.35f, 2.1f, true},
    {5.7f, 3.4f, 0.35f, 2.1f, true}, {6.3f, 2.9f, 0.9f, 0.25f, true},
};

struct Entry {
    std::string_view animal;
    std::span<const PictureBlock> blocks;
};
const Entry kPictures[] = {
    {"Deer", kDeer}, {"Boar", kBoar}, {"Bear", kBear}, {"Elk", kElk}, {"Zebra", kZebra},
};

}  // namespace

std::span<const PictureBlock> animalPicture(std::string_view animal) {
    for (const Entry& e : kPictures) {
        if (e.animal == animal) return e.blocks;
    }
    return kGeneric;
}

}  // namespace hunt::window
