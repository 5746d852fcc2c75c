// A .fh fish body loaded and bent by its bones into a per-fish buffer.
#include <vector>

#include "media/fish_body.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = FuzzWriteFile("body/input.fh", data, size);
    RecordingDevice* device = FuzzDevice();
    CTextureManager textures;
    textures.SetFolder((FuzzFolder() + "body\\").c_str());
    {
        // Scoped so that the body is destroyed before FreeAll is called on the texture manager it
        // was loaded with.
        CFishBody body;
        if (body.Load(device, path.c_str(), &textures)) {
            CDynamicVertexBuffer* buffer = body.CreateDynamicBuffer();
            if (buffer) {
                // Each bone turned a little about its own origin.
                std::vector<D3DXMATRIX> bones(body.GetBoneCount());
                for (DWORD b = 0; b < body.GetBoneCount(); ++b) {
                    D3DXMATRIX turn;
                    // The angle is in radians and grows with the index: bone 0 stays unturned,
                    // bone 5 turns by 0.5. The turn is the left factor of the product, so it
                    // applies before the reference matrix.
                    D3DXMatrixRotationY(&turn, 0.1f * b);
                    D3DXMatrixMultiply(&bones[b], &turn, &body.GetReferenceMatrices()[b]);
                }
                D3DXMATRIX attachments[FH_ATTACHMENT_COUNT];
                body.Deform(buffer, bones.data(), attachments);
                body.Bind(device);
                buffer->Draw(device);
                buffer->Delete();
            }
            // Outside the buffer check, so a loaded body is drawn this way even when no dynamic
            // buffer was made.
            body.DrawUP(device);
        }
    }
    textures.FreeAll();
    device->log.clear();
    return 0;
}
