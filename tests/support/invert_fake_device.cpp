/*
 * Answers device calls without drawing and writes them as text lines to a log, which tests search
 * with Count and Find to check what happened and in which order. Morph weights and world matrices
 * are also kept as values, in the order they were set. Two helpers at the end supply the real data
 * folder and a temporary one.
 */
#include "tests/support/invert_fake_device.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

HRESULT InvertFakeDevice::CreateVertexShader(const DWORD*, const DWORD*, DWORD* handle, DWORD) {
    if (refuseShaders) {
        if (handle) *handle = 0;
        log.push_back("CreateVertexShader refused");
        return D3DERR_INVALIDCALL;
    }
    if (handle) *handle = nextShader++;
    log.push_back("CreateVertexShader");
    return D3D_OK;
}

HRESULT InvertFakeDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    log.push_back("SetRenderState " + std::to_string((int)state) + " " + std::to_string(value));
    return D3D_OK;
}

HRESULT InvertFakeDevice::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
    // Only a single-register write to c2 counts as a weight: (0.75, 0.25, 0, 0) records 0.25.
    // Other writes are logged by register and count.
    if (reg == 2 && data && count == 1) {
        const float* v = static_cast<const float*>(data);
        weights.push_back(v[1]);
        log.push_back("Weight");
    } else {
        log.push_back("SetVertexShaderConstant " + std::to_string(reg) + " " + std::to_string(count));
    }
    return D3D_OK;
}

HRESULT InvertFakeDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (state == D3DTS_WORLD && matrix) {
        D3DXMATRIX m;
        std::memcpy(&m, matrix, sizeof(m));
        worlds.push_back(m);
        log.push_back("SetTransform world");
    } else {
        log.push_back("SetTransform " + std::to_string((int)state));
    }
    return D3D_OK;
}

HRESULT InvertFakeDevice::GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    // The answer is the identity whatever SetTransform was given before.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    std::memcpy(matrix, &identity, sizeof(identity));
    return D3D_OK;
}

int InvertFakeDevice::Count(const std::string& prefix) const {
    int n = 0;
    // The match is on text, so "SetRenderState 2" also counts state 27; end the prefix with a
    // space to match one state.
    for (const std::string& line : log) n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

int InvertFakeDevice::Find(const std::string& prefix, int from) const {
    // To walk through repeated matches, pass the last index plus one.
    for (int i = from < 0 ? 0 : from; i < (int)log.size(); ++i)
        if (log[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

std::string InvertDataFolder() {
    std::string folder = KAIROMI_DATA_DIR;
    if (folder.empty() || folder.back() != '/') folder += "/";
    return folder;
}

std::string InvertEmptyDataFolder(const char* name) {
    const char* base = std::getenv("TMPDIR");
    // The process id keeps test programs running at the same time apart. Within one process,
    // different names give different folders.
    std::string folder = std::string(base && *base ? base : "/tmp") + "/kairomi_invert_" +
                         std::to_string((long)getpid()) + "_" + name + "/";
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "fish").c_str(), 0700);
    return folder;
}
