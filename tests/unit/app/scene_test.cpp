/*
 * Checks the scene base class through a counting subclass that leaves Init's result to the base.
 * Init takes its values from a shared context, and RestoreDevice, called through a base pointer,
 * has to reach the overridden Init. The test changes the context's width between the two calls, so
 * the width the scene reports shows that it was read again.
 */
#include <gtest/gtest.h>

#include "app/records.h"
#include "app/scene.h"

namespace {

class CountingScene : public CScene {
public:
    int Init(SceneContext* context) override {
        ++inits;
        return CScene::Init(context);
    }
    void Finish() { m_finished = 1; }
    int inits = 0;
    float Width() const { return m_screenWidth; }
    TankRecord* Tank() const { return m_tank; }
};

}  // namespace

TEST(AppScene, DefaultsAndRestoreRunsInitAgain) {
    TankRecord tank;
    SceneContext context;
    EXPECT_EQ(context.preGame, 0);
    EXPECT_EQ(context.screensaver, 0);
    context.tank = &tank;
    context.screenWidth = 1280.0f;
    context.screenHeight = 960.0f;

    CountingScene* scene = new CountingScene;
    EXPECT_EQ(scene->IsFinished(), 0);
    EXPECT_EQ(scene->Init(&context), 1);
    EXPECT_EQ(scene->Tank(), &tank);
    // At a width of 1280, 320 becomes 640: positions scale with the context's width.
    EXPECT_FLOAT_EQ(scene->ToScreenX(320.0f), 640.0f);
    EXPECT_EQ(scene->InitHud(&context), 1);
    EXPECT_EQ(scene->GetStatus(5), -1);

    // A scene without its own restore is rebuilt by its own Init, which also
    // clears the finished word.
    scene->Finish();
    context.screenWidth = 800.0f;
    CScene* base = scene;
    base->RestoreDevice(nullptr, &context);
    EXPECT_EQ(scene->inits, 2);
    EXPECT_EQ(scene->IsFinished(), 0);
    EXPECT_FLOAT_EQ(scene->Width(), 800.0f);
    delete base;  // through the virtual destructor
}
