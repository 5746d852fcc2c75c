// The 2D media tests' drawing on a real device: a device of the screen's
// size, the state the tank scene leaves for the 2D drawing after it, and the
// frame read back and searched.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "media/screen_vertex.h"
#include "platform/d3d8.h"
#include "platform/testing.h"

class Draw2d {
public:
    Draw2d(int width, int height) : width_(width), height_(height) {
        device_ = PlatformCreateTestDevice(width, height, &window_);
    }
    ~Draw2d() {
        if (device_) device_->Release();
        if (window_) PlatformDestroyTestWindow(window_);
    }
    IDirect3DDevice8* device() const { return device_; }

    // The device state the tank scene leaves for the 2D drawing after it.
    void States() {
        for (D3DTEXTURESTAGESTATETYPE op : {D3DTSS_COLOROP, D3DTSS_ALPHAOP})
            device_->SetTextureStageState(0, op, D3DTOP_MODULATE);
        for (D3DTEXTURESTAGESTATETYPE arg : {D3DTSS_COLORARG1, D3DTSS_ALPHAARG1})
            device_->SetTextureStageState(0, arg, D3DTA_TEXTURE);
        for (D3DTEXTURESTAGESTATETYPE arg : {D3DTSS_COLORARG2, D3DTSS_ALPHAARG2})
            device_->SetTextureStageState(0, arg, D3DTA_DIFFUSE);
    }
    void Begin(DWORD clear) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        device_->BeginScene();
        States();
        device_->SetRenderState(D3DRS_LIGHTING, TRUE);  // pre-transformed vertices ignore it
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        device_->SetVertexShader(SCREEN_VERTEX_FVF);
        device_->SetTexture(0, nullptr);
    }
    std::vector<uint32_t> End() {
        device_->EndScene();
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(PlatformReadBackBuffer(device_, &pixels, &w, &h));
        EXPECT_EQ(w, width_);
        EXPECT_EQ(h, height_);
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& p, int x, int y) const { return p[(size_t)y * width_ + x] | 0xFF000000u; }

    // Bounding box of the pixels that differ from `background`; false if none.
    bool Box(const std::vector<uint32_t>& p, uint32_t background, int box[4]) const {
        box[0] = width_, box[1] = height_, box[2] = -1, box[3] = -1;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(p, x, y) != background) {
                    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
                }
        return box[2] >= 0;
    }

    int width_, height_;
    HWND window_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
};
