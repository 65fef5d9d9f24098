#pragma once
// The seeded random generator behind every random choice of the game: spawn points, wander targets,
// reaction times.
//
// Runs with the same seed must be the same run on every machine, so the generator is std::mt19937, whose
// output the C++ standard fixes, and the mapping to ranges is done here rather than by the standard
// distributions, whose results differ between library implementations. Range() keeps the original engine's
// rules: floats include both ends, integers exclude the upper one.

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace hunt {

class Random {
  public:
    explicit Random(std::uint32_t seed = 1);
    // Restarts the sequence: the draws that follow are those of a generator constructed with this seed.
    void seed(std::uint32_t seed);

    // Between a and b, both included; the order of the ends does not matter, and Range(a, a) is a.
    float Range(float a, float b);
    // From a included to b excluded, without modulo bias. When b <= a there is nothing to choose from and
    // the result is a, as in the original engine; no number is drawn then.
    int Range(int a, int b);
    // In [0, 1], both ends included: one of 2^24 evenly spaced values, as fine as a float resolves near 1.
    float value();
    // Uniform over the disc of radius 1, its edge included.
    glm::vec2 insideUnitCircle();
    // Uniform over the volume of the ball of radius 1, its surface included.
    glm::vec3 insideUnitSphere();

  private:
    std::mt19937 engine_;
};

}  // namespace hunt
