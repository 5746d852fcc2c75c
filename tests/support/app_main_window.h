// The pieces the start-up tests on the real device layer share: a main
// window as the program's own start makes it (640x480 with a caption), and
// a scene that counts the device restores and renders it receives.
#pragma once

#include "app/scene.h"
#include "platform/win32.h"

HWND AppMakeMainWindow(const char* title);

class DeviceCountingScene : public CScene {
public:
    void RestoreDevice(IDirect3DDevice8*, SceneContext*) override { ++restores; }
    void Render(IDirect3DDevice8*) override { ++renders; }
    int restores = 0;
    int renders = 0;
};
