// The fixture of the D3DX tests that draw on the real device: a 64 x 64
// offscreen device, unlit, without depth, cleared to black, and its pixels
// read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/testing.h"

class D3dx8Draw : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = PlatformCreateTestDevice(64, 64, &window_);
        ASSERT_NE(device_, nullptr);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }
    void TearDown() override {
        if (device_) {
            std::string gl;
            EXPECT_TRUE(PlatformGlErrorFree(&gl)) << gl;
            EXPECT_EQ(device_->Release(), 0u);
        }
        PlatformDestroyTestWindow(window_);
    }
    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> argb;
        int w = 0, h = 0;
        EXPECT_TRUE(PlatformReadBackBuffer(device_, &argb, &w, &h));
        if (w != 64 || h != 64) return 0xDEADBEEF;
        return argb[static_cast<size_t>(y) * w + x] | 0xFF000000u;
    }

    IDirect3DDevice8* device_ = nullptr;
    HWND window_ = nullptr;
};
