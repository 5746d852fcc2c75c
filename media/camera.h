// The tank scene's camera: a transform with view and projection matrices.
#pragma once

#include "media/transform.h"
#include "platform/d3d8.h"

class CCamera : public CTransform {
public:
    CCamera();
    ~CCamera() {}

    // view = ViewFromWorld(world): a scale in the rotation is not undone.
    void UpdateView();
    // Perspective with near 0.1 and far 10000; aspect width / height.
    void SetProjection(int width, int height, float fov);
    D3DXMATRIX* GetViewMatrix() { return &view; }
    D3DXMATRIX* GetProjectionMatrix() { return &projection; }
    void SetViewTransform(IDirect3DDevice8* device);
    void SetProjectionTransform(IDirect3DDevice8* device);

    D3DXMATRIX view;
    D3DXMATRIX projection;  // set by SetProjection
    float fov;
};
