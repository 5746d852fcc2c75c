#include "tests/support/media3d_fake_device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

std::vector<std::string> Media3dCalls(const RecordingDevice& device) {
    const std::string software = "SetRenderState " + std::to_string((int)D3DRS_SOFTWAREVERTEXPROCESSING) + " ";
    std::vector<std::string> out;
    for (const std::string& line : device.Log({"CreateVertexBuffer", "CreateIndexBuffer", "SetVertexShader",
                                               "SetStreamSource", "SetIndices", "SetTexture", "SetMaterial",
                                               "DrawIndexedPrimitive", "DrawIndexedPrimitiveUP", "SetRenderState",
                                               "CreateVertexShader", "DeleteVertexShader",
                                               "SetVertexShaderConstant"})) {
        if (line.compare(0, 15, "SetRenderState ") == 0 && line.compare(0, software.size(), software) != 0) continue;
        out.push_back(line);
    }
    return out;
}

std::string Media3dTempFolder() {
    static std::string folder;
    if (folder.empty()) {
        const char* base = std::getenv("TMPDIR");
        folder = std::string(base && *base ? base : "/tmp") + "/media3d_" + std::to_string(getpid());
        mkdir(folder.c_str(), 0700);
    }
    return folder + "\\";
}

std::string Media3dWriteTemp(const std::string& name, const std::vector<BYTE>& bytes) {
    std::string folder = Media3dTempFolder();
    std::string hostPath = folder.substr(0, folder.size() - 1) + "/" + name;
    std::FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (f) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return folder + name;
}

std::string Media3dWriteTemp(const std::string& name, const std::string& text) {
    return Media3dWriteTemp(name, std::vector<BYTE>(text.begin(), text.end()));
}
