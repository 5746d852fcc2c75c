// A screen that changes the tank, paired with the real tank scene on the
// offscreen device with the sample data, stepped and clicked as the
// application routes frames and the mouse: the screen first, then the tank.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/scene.h"
#include "aquarium/tank_scene.h"
#include "device/frame_clock.h"
#include "platform/win32.h"
#include "tests/support/tank_harness.h"

struct ScreensWithTank : ::testing::Test {
    static constexpr int kW = 640, kH = 480;

    void SetUp() override {
        SetCursorPos(-100, -100);
        ASSERT_TRUE(harness.Open(kW, kH));
        harness.context.preGame = 0;  // as after the first tank view
        for (int& c : harness.tank.count) c = 0;
        for (int& r : harness.tank.rocks) r = -1;
        harness.tank.coins = 200;
        harness.tank.aeration = 0;
        ASSERT_EQ(harness.CreateTank(), 1);
        tank = harness.Tank();
    }
    void TearDown() override { delete scene; }

    template <class Scene>
    void Enter() {
        delete scene;
        scene = new Scene;
        ASSERT_EQ(scene->Init(&harness.context), 1);
        Frames(1500);  // menus and panels popped in
    }
    // Frames as the application runs them: the screen, then the tank.
    void Frames(int ms) {
        for (int t = 0; t < ms; t += 20) {
            g_frameClock.now += 20;
            g_frameClock.delta = 20;
            harness.playState.cursorX = x;
            harness.playState.cursorY = y;
            scene->Update();
            tank->Update();
        }
    }
    void Move(float toX, float toY) {
        x = toX;
        y = toY;
        scene->OnMouseMove(x, y, 0);
        tank->OnMouseMove(x, y, 0);
        Frames(40);
    }
    // A click as the application routes it: the screen first, then the tank.
    void Click(float atX, float atY) {
        Move(atX, atY);
        scene->OnLButtonDown(x, y, 0);
        tank->OnLButtonDown(x, y, 0);
        scene->OnLButtonUp(x, y, 0);
        tank->OnLButtonUp(x, y, 0);
        Frames(40);
    }
    std::vector<uint32_t> Draw() {
        std::vector<uint32_t> pixels;
        harness.Draw(&pixels);
        return pixels;
    }

    TankHarness harness;
    CTankScene* tank = nullptr;
    CScene* scene = nullptr;
    float x = 300, y = 300;
};
