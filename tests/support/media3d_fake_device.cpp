/*
 * Narrows a recording device's log to the calls the mesh and manager tests compare, and writes
 * their files into one shared temporary folder. The text overload of Media3dWriteTemp converts to
 * bytes and calls the other one.
 */
#include "tests/support/media3d_fake_device.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tests/support/temp_folder.h"

std::vector<std::string> Media3dCalls(const RecordingDevice& device) {
    // The trailing space ends the number, so a state whose number only begins with these digits
    // doesn't match.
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

namespace {

// One folder for the whole test program, removed when it ends.
const TempFolder& Media3dFolder() {
    // Created at the first call and destroyed at normal program exit, so every caller shares the
    // same folder.
    static const TempFolder folder("media3d");
    return folder;
}

}  // namespace

std::string Media3dTempFolder() {
    return Media3dFolder().Backslashed();
}

std::string Media3dWriteTemp(const std::string& name, const std::vector<BYTE>& bytes) {
    Media3dFolder().Write(name, bytes);
    return Media3dTempFolder() + name;
}

std::string Media3dWriteTemp(const std::string& name, const std::string& text) {
    return Media3dWriteTemp(name, std::vector<BYTE>(text.begin(), text.end()));
}
