/*
 * Stands in for a Direct3D device and remembers what was asked of it. The setters keep the latest
 * world matrix, material, texture flag and shader, and each draw call copies them into a record,
 * so a test can check the state a draw was made with. Most calls also add a text line to the log,
 * which Count searches. The folder and file helpers at the end prepare data for the tests.
 */
#include "tests/support/world_fake_device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

WorldFakeDevice::WorldFakeDevice() {
    D3DXMatrixIdentity(&world);
    std::memset(&material, 0, sizeof(material));
}

HRESULT WorldFakeDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer8** buffer) {
    if (failVertexBuffers) {
        if (buffer) *buffer = nullptr;
        log.push_back("CreateVertexBuffer failed");
        return D3DERR_INVALIDCALL;
    }
    return D3dx8FakeDevice::CreateVertexBuffer(length, usage, fvf, pool, buffer);
}

HRESULT WorldFakeDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
    // The state is copied by value, so later setter calls leave this record as it was.
    draws.push_back({type, start, count, world, material, textured, shader});
    log.push_back("DrawPrimitive " + std::to_string(type) + " " + std::to_string(start) + " " +
                  std::to_string(count));
    return D3D_OK;
}

HRESULT WorldFakeDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT start,
                                              UINT count) {
    draws.push_back({type, start, count, world, material, textured, shader});
    return D3dx8FakeDevice::DrawIndexedPrimitive(type, minIndex, vertices, start, count);
}

HRESULT WorldFakeDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    // Other transforms, such as view and projection, leave only a log line.
    if (state == D3DTS_WORLD && matrix) std::memcpy(&world, matrix, sizeof(world));
    log.push_back("SetTransform " + std::to_string(state));
    return D3D_OK;
}

HRESULT WorldFakeDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    log.push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
    return D3D_OK;
}

HRESULT WorldFakeDevice::SetMaterial(const D3DMATERIAL8* m) {
    if (m) material = *m;
    log.push_back("SetMaterial");
    return D3D_OK;
}

HRESULT WorldFakeDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage == 0) textured = texture != nullptr;
    log.push_back(std::string("SetTexture ") + std::to_string(stage) + (texture ? " tex" : " null"));
    return D3D_OK;
}

HRESULT WorldFakeDevice::SetVertexShader(DWORD handle) {
    shader = handle;
    return D3dx8FakeDevice::SetVertexShader(handle);
}

int WorldFakeDevice::Count(const std::string& prefix) const {
    int n = 0;
    // The match is textual: "SetTexture 1" would also count a line for stage 10, and an empty
    // prefix counts every line.
    for (const std::string& line : log) n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

void WorldFakeDevice::ClearRecords() {
    // Only the history goes; the current matrix, material, texture flag and shader carry over into
    // the next draw's record.
    log.clear();
    draws.clear();
}

std::string WorldDataFolder() {
    std::string folder = KAIROMI_DATA_DIR;
    if (folder.empty() || folder.back() != '/') folder += "/";
    return folder;
}

std::string WorldTempFolder(const char* name) {
    const char* base = std::getenv("TMPDIR");
    // The process id keeps test programs running side by side apart: with TMPDIR unset or empty,
    // process 42 and name "a" give /tmp/kairomi_world_42_a/.
    std::string folder = std::string(base && *base ? base : "/tmp") + "/kairomi_world_" +
                         std::to_string((long)getpid()) + "_" + name + "/";
    mkdir(folder.c_str(), 0700);
    return folder;
}

bool WorldWriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // buffered bytes that could not be written.
    return std::fclose(f) == 0 && ok;
}
