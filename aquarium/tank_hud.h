// Layout of the tank's coin HUD in the top right corner of the menu screens:
// a translucent dark panel, a caption from the interface sheet, the spinning
// coin medal and the three-digit coin count. The HUD's operations are members
// of CTankScene (InitHud, RenderHud, UpdateHud), built in tank_hud.cpp.
#pragma once

#include "media/sprite.h"
#include "platform/win32_types.h"

// {texel x, y, width, height, screen x, y, z, offset x, y} in 640x480 units.
inline constexpr SpriteLayoutRecord g_hudCaptionLayout = {48.0f, 445.0f, 88.0f, 11.0f, 536.0f, 12.0f, 0.0f, 0.0f, 0.0f};
inline constexpr SpriteLayoutRecord g_hudPanelLayout = {0.0f, 0.0f, 120.0f, 56.0f, 520.0f, 3.0f, 0.0f, 0.0f, 0.0f};

inline constexpr DWORD kHudCaptionColor = 0xffffffff;
inline constexpr DWORD kHudPanelColor = 0x80191919;  // dark grey at half alpha
inline constexpr DWORD kHudCoinColor = 0xffffffff;
inline constexpr float kHudCoinX = 566.0f;
inline constexpr float kHudCoinY = 30.0f;
inline constexpr int kHudCoinDigits = 3;
inline constexpr int kHudCoinFont = 0;

// The coin digits' colour while the panel fades: alpha follows the panel's
// sine, 255 at phase 0.5 and 0 at phases 0 and 1.
DWORD HudCoinFadeColor(float panelPhase);
