#include "npc/npc_world.h"

namespace hunt::test {
namespace {

TEST_F(NpcTest, FeetAreSilentAndTheModelHoldsIdleYawUntilTheNpcMoves) {
    GameObject* model = nullptr;
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [&](AI& a) {
        model = &w->object("Model", &a.transform());
        a.objectWithAnims = Ref<GameObject>(*model);
        a.movingYaw = 30.f;
        a.footSteps = {AudioClip{"step", 0.2f}};
        a.standWatch = true;
    });
    w->seconds(1.0);
    ai.stopAllCoroutines();
    ai.startCoroutine(ai.PlayFootSteps());
    ai.startCoroutine(ai.UpdateModelYaw());
    ai.stepInterval = 0.f;
    w->seconds(1.0);
    const std::size_t before = ai.footstepsFx->played().size();
    EXPECT_EQ(model->transform().localEulerAngles().y, 0.f);

    ai.stepInterval = 0.5f;
    w->seconds(1.0 / 6.0 - 1.0 / 60.0);
    EXPECT_LT(ai.yawAmt, 30.f);
    w->frames(1);
    EXPECT_FLOAT_EQ(ai.yawAmt, 30.f) << "180 degrees per second";
    w->seconds(1.0);
    EXPECT_GE(ai.footstepsFx->played().size(), before + 2);
    EXPECT_EQ(ai.transform().localEulerAngles().y, 0.f) << "only the model is yawed";
}

}  // namespace
}  // namespace hunt::test
