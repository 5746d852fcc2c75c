// Vertex shaders translated to GLSL and compiled by the real device on an
// offscreen context.
#include <gtest/gtest.h>

#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "tests/support/d3dx8_draw.h"

namespace {

// Every instruction the assembler knows translates into GLSL the driver
// accepts.
TEST_F(D3dx8Draw, FullInstructionSetCompilesOnTheDevice) {
    // The program reads v0, v1, v2, v3 and v7, the same registers the declaration below supplies.
    // a0.x is loaded before its first use as an index, and the two indexed reads write the offset
    // on either side of it, once with negation and a swizzle.
    const char text[] =
        "vs.1.1\n"
        "def c90, 1.0, -2.5, 0.25, 4\n"
        "m4x4 oPos, v0, c0\n"
        "m3x3 r1, v3, c8\n"
        "dp3 r2.w, r1, r1\n"
        "rsq r2.w, r2.w\n"
        "mul r1, r1, r2.w\n"
        "mov a0.x, v7.x\n"
        "mov r4, c[a0.x + 12]\n"
        "mad r5, -c[20 + a0.x].wzyx, r4, v1\n"
        "add r6, r4, -r5\n"
        "sub r6.xz, r6, c90\n"
        "min r7, r6, c90.y\n"
        "max r7, r7, r1\n"
        "slt r8, r7, c90\n"
        "sge r9, r7, c90\n"
        "rcp r10.x, r9.y\n"
        "exp r10.y, r9.z\n"
        "log r10.z, r9.z\n"
        "expp r10.w, r9.x\n"
        "logp r9.w, r9.x\n"
        "lit r11, r10\n"
        "dst r11, r11, r10\n"
        "frc r11, r11\n"
        "dp4 r3.x, r9, r11\n"
        "m4x3 r3, v1, c40\n"
        "m3x4 r2, v1, c44\n"
        "m3x2 r0, v1, c48\n"
        "mov oD0, r11\n"
        "mov oD1, r1\n"
        "mov oT0, r3\n"
        "mov oT1, r2\n"
        "mov oT2, r0\n"
        "mov oT3, v2\n"
        "mov oFog.x, r2.w\n"
        "mov oPts.x, r1.x\n";
    LPD3DXBUFFER code = nullptr, errors = nullptr;
    // The length leaves out the string's terminating zero.
    ASSERT_EQ(D3DXAssembleShader(text, sizeof text - 1, 0, nullptr, &code, &errors), D3D_OK);
    // Gives each input register its type, all from stream 0; v7 is a single float because only its
    // x is read, to load a0.
    const DWORD declaration[] = {D3DVSD_STREAM(0),
                                 D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(2, D3DVSDT_FLOAT2),
                                 D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(7, D3DVSDT_FLOAT1),
                                 D3DVSD_END()};
    // Starts at 0 so that a creation which stores no handle fails the check below.
    DWORD handle = 0;
    EXPECT_EQ(device_->CreateVertexShader(declaration, static_cast<const DWORD*>(code->GetBufferPointer()), &handle, 0),
              D3D_OK);
    EXPECT_NE(handle, 0u);
    // The checks above do not end the test, so a failed creation still gets here and the code
    // buffer is released either way.
    if (handle) device_->DeleteVertexShader(handle);
    code->Release();
}

}  // namespace
