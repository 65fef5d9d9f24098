/*
 * Refills the gizmo record by polling the scene's components.
 */
#include "platform/engine/debug_draw.h"

#include "platform/engine/engine.h"

namespace hunt {

void DebugDraw::collect(const Engine& engine) {
    clear();
    for (Component* c : engine.findObjectsOfType<Component>()) {
        if (!c->isActiveAndEnabled()) continue;
        // GizmoDrawer is not a Component, so a cross-cast finds it.
        if (auto* drawer = dynamic_cast<GizmoDrawer*>(c)) drawer->OnDrawGizmos(*this);
    }
}

}  // namespace hunt
