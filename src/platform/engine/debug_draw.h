#pragma once
// The engine's debug drawing, standing in for the editor's gizmos. A component that draws gizmos implements
// GizmoDrawer; DebugDraw::collect asks every active, enabled one to draw, and records the lines and spheres
// they draw, for a script to list or a window to draw over the scene. Nothing is drawn unless somebody asks,
// so gizmos cost the game nothing per frame.

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render_settings.h"

namespace hunt {

class Engine;
class DebugDraw;

struct DebugLine {
    Vec3 from{0.f};
    Vec3 to{0.f};
    Color color;
};

struct DebugSphere {
    Vec3 centre{0.f};
    float radius = 0.f;  // metres
    Color color;
};

class GizmoDrawer {
  public:
    virtual ~GizmoDrawer() = default;
    // Draws this component's gizmos into `draw`.
    virtual void OnDrawGizmos(DebugDraw& draw) = 0;
};

class DebugDraw {
  public:
    void line(const Vec3& from, const Vec3& to, const Color& color) { lines_.push_back({from, to, color}); }
    void sphere(const Vec3& centre, float radius, const Color& color) {
        spheres_.push_back({centre, radius, color});
    }
    void clear() {
        lines_.clear();
        spheres_.clear();
    }
    // Clears, then lets every active, enabled gizmo drawer of the engine draw, in creation order.
    void collect(const Engine& engine);

    const std::vector<DebugLine>& lines() const { return lines_; }
    const std::vector<DebugSphere>& spheres() const { return spheres_; }

  private:
    std::vector<DebugLine> lines_;
    std::vector<DebugSphere> spheres_;
};

}  // namespace hunt
