/*
 * Turns a centred grid of samples into positions, bounds and interpolated heights. Grid indexes
 * and field coordinates differ by half the extent, which point() subtracts and heightAt() adds
 * back.
 */
#include "platform/engine/height_field.h"

#include <algorithm>
#include <cmath>

namespace hunt {

Vec3 HeightField::point(int i, int j) const {
    const Vec2 half = extent() * 0.5f;
    return {static_cast<float>(i) * spacing - half.x, at(i, j), static_cast<float>(j) * spacing - half.y};
}

Vec2 HeightField::extent() const {
    return Vec2{static_cast<float>(columns - 1), static_cast<float>(rows - 1)} * spacing;
}

float HeightField::minHeight() const {
    return heights.empty() ? 0.f : *std::min_element(heights.begin(), heights.end());
}

float HeightField::maxHeight() const {
    return heights.empty() ? 0.f : *std::max_element(heights.begin(), heights.end());
}

float HeightField::heightAt(float x, float z) const {
    if (!valid()) return 0.f;
    const Vec2 half = extent() * 0.5f;
    // With 3 columns and spacing 2, half.x is 2, so x = 1 gives gx = 1.5: cell 1, halfway across.
    const float gx = std::clamp((x + half.x) / spacing, 0.f, static_cast<float>(columns - 1));
    const float gz = std::clamp((z + half.y) / spacing, 0.f, static_cast<float>(rows - 1));
    // On the far edge gx equals columns - 1; the cap keeps i + 1 inside the grid and fx becomes 1.
    const int i = std::min(static_cast<int>(gx), columns - 2);
    const int j = std::min(static_cast<int>(gz), rows - 2);
    const float fx = gx - static_cast<float>(i);
    const float fz = gz - static_cast<float>(j);
    // The triangle of the cell that holds the point, either side of the diagonal (i + 1, j)-(i, j + 1).
    if (fx + fz <= 1.f) return at(i, j) + fx * (at(i + 1, j) - at(i, j)) + fz * (at(i, j + 1) - at(i, j));
    // The far triangle is measured back from its own corner: fx = fz = 0.75 weighs each
    // neighbour's difference by 0.25.
    const float h11 = at(i + 1, j + 1);
    return h11 + (1.f - fx) * (at(i, j + 1) - h11) + (1.f - fz) * (at(i + 1, j) - h11);
}

bool HeightField::valid() const {
    // Widening before multiplying keeps a large grid's product from overflowing int.
    return columns >= 2 && rows >= 2 && spacing > 0.f &&
           heights.size() == static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
}

}  // namespace hunt
