/*
 * Computes view and projection matrices on request and stores them; the transform setters upload
 * whatever is stored, so after moving the camera call UpdateView before SetViewTransform.
 */
#include "media/camera.h"

CCamera::CCamera() : fov(0.0f) {
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&projection);
}

void CCamera::UpdateView() { ViewFromWorld(&view, GetWorldMatrix()); }

void CCamera::SetProjection(int width, int height, float fieldOfView) {
    fov = fieldOfView;
    // The casts keep the aspect fractional: integer division would turn 640 / 480 into 1.
    D3DXMatrixPerspectiveFovLH(&projection, fieldOfView, (float)width / (float)height, 0.1f,
                               10000.0f);
}

void CCamera::SetViewTransform(IDirect3DDevice8* device) { device->SetTransform(D3DTS_VIEW, &view); }

void CCamera::SetProjectionTransform(IDirect3DDevice8* device) {
    device->SetTransform(D3DTS_PROJECTION, &projection);
}
