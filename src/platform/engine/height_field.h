#pragma once
// Ground relief as a grid of heights, the one surface that physics (a Bullet height field), the navigation
// bake (its triangles) and a renderer (its mesh) all read, so that a body, an agent and a drawn foot meet the
// same ground.
//
// The grid is centred on its collider's object: sample (i, j) lies at x = (i - (columns - 1) / 2) * spacing,
// z = (j - (rows - 1) / 2) * spacing, its height in metres above the object's origin. Each cell is cut into
// two triangles along the diagonal from (i + 1, j) to (i, j + 1), as Bullet's height field cuts it, and
// heightAt() reads the surface of those triangles.

#include <vector>

#include "platform/engine/math.h"

namespace hunt {

struct HeightField {
    int columns = 2;                                          // samples along x, at least 2
    int rows = 2;                                             // samples along z, at least 2
    float spacing = 1.f;                                      // metres between neighbouring samples
    std::vector<float> heights = std::vector<float>(4, 0.f);  // metres, row after row (j * columns + i)

    float at(int i, int j) const { return heights[static_cast<std::size_t>(j * columns + i)]; }
    // The sample's place in the field's frame (its height included).
    Vec3 point(int i, int j) const;
    // Metres across x and z from the first sample to the last.
    Vec2 extent() const;
    float minHeight() const;
    float maxHeight() const;
    // The surface's height over (x, z) of the field's frame; points off the grid read the nearest edge.
    float heightAt(float x, float z) const;
    // Whether the grid's fields agree with each other (enough samples, a positive spacing).
    bool valid() const;
};

}  // namespace hunt
