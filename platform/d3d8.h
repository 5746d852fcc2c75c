// Direct3D 8 as the program uses it, implemented on legacy OpenGL (d3d8/).
// Interfaces are abstract classes with real reference counts, so tests can
// substitute their own objects. Numeric values match the originals only where
// files store them (FVF codes, surface and depth formats, the vertex-shader
// declaration tokens) or where the program states them (usage flags, SDK
// version); everything else is our own numbering.
#pragma once

#if __has_include("platform/win32.h")
#include "platform/win32.h"
#else
#include "platform/win32_types.h"
#endif

#define D3D_SDK_VERSION 220
#define D3DADAPTER_DEFAULT 0
// Sizes both strings in D3DADAPTER_IDENTIFIER8, terminator included, so changing it changes that
// structure's layout.
#define MAX_DEVICE_IDENTIFIER_STRING 512

#ifndef MAKEFOURCC
// The first character goes into the lowest byte, so the code reads as text in little-endian
// memory: D, X, T, 1 gives 0x31545844. The BYTE casts stop a negative char from spreading sign
// bits over the other characters.
#define MAKEFOURCC(a, b, c, d) \
    ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | ((DWORD)(BYTE)(d) << 24))
#endif

// ---------------------------------------------------------------------------
// Result codes
#define D3D_OK S_OK
// The top bit is set, so FAILED is true for each code built here. The code is ORed into the low 16
// bits: 2152 is 0x868 and gives 0x88760868.
#define PLATFORM_D3DERR(code) ((HRESULT)(0x88760000u | (code)))
#define D3DERR_WRONGTEXTUREFORMAT PLATFORM_D3DERR(2072)
#define D3DERR_UNSUPPORTEDCOLOROPERATION PLATFORM_D3DERR(2073)
#define D3DERR_UNSUPPORTEDALPHAOPERATION PLATFORM_D3DERR(2075)
#define D3DERR_CONFLICTINGRENDERSTATE PLATFORM_D3DERR(2081)
#define D3DERR_NOTFOUND PLATFORM_D3DERR(2150)
#define D3DERR_MOREDATA PLATFORM_D3DERR(2151)
// A lost device cannot be restored yet; D3DERR_DEVICENOTRESET is the answer that says Reset may
// now be tried.
#define D3DERR_DEVICELOST PLATFORM_D3DERR(2152)
#define D3DERR_DEVICENOTRESET PLATFORM_D3DERR(2153)
#define D3DERR_NOTAVAILABLE PLATFORM_D3DERR(2154)
#define D3DERR_OUTOFVIDEOMEMORY PLATFORM_D3DERR(380)
#define D3DERR_INVALIDDEVICE PLATFORM_D3DERR(2155)
#define D3DERR_INVALIDCALL PLATFORM_D3DERR(2156)
#define D3DERR_DRIVERINVALIDCALL PLATFORM_D3DERR(2157)

// ---------------------------------------------------------------------------
// Basic types
typedef DWORD D3DCOLOR;

// D3DCOLOR is 0xAARRGGBB (B, G, R, A in memory).
#define D3DCOLOR_ARGB(a, r, g, b) \
    ((D3DCOLOR)((((DWORD)(a) & 0xff) << 24) | (((DWORD)(r) & 0xff) << 16) | (((DWORD)(g) & 0xff) << 8) | ((DWORD)(b) & 0xff)))
// Only the argument order differs from D3DCOLOR_ARGB: (255, 0, 0, 128) gives 0x80FF0000.
#define D3DCOLOR_RGBA(r, g, b, a) D3DCOLOR_ARGB(a, r, g, b)
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xff, r, g, b)
// Expects components from 0 to 1. Fractions are cut off, so 0.5 becomes 127, and nothing clamps:
// 2.0 becomes 510, which the byte mask turns into 254.
#define D3DCOLOR_COLORVALUE(r, g, b, a) \
    D3DCOLOR_RGBA((DWORD)((r) * 255.f), (DWORD)((g) * 255.f), (DWORD)((b) * 255.f), (DWORD)((a) * 255.f))

typedef struct _D3DVECTOR {
    float x;
    float y;
    float z;
} D3DVECTOR;

// Floating-point colour with red first, unlike the packed D3DCOLOR, whose first byte in memory is
// blue. The two need converting, not casting.
typedef struct _D3DCOLORVALUE {
    float r;
    float g;
    float b;
    float a;
} D3DCOLORVALUE;

// Two corners rather than a corner and a size. The right and bottom edges are exclusive: (10, 10,
// 20, 30) covers 10 by 20 pixels.
typedef struct _D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
} D3DRECT;

// Row-vector matrix: a point p transforms as p x M; row 3 holds the translation.
typedef struct _D3DMATRIX {
    // Both views share the same 16 floats. The names count from 1 and the array from 0, so _41,
    // the x translation, is m[3][0].
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
} D3DMATRIX;

// The rectangle is in pixels of the render target with Y running down; MinZ and MaxZ give the
// depth range that the scene is mapped to, normally 0 to 1.
typedef struct _D3DVIEWPORT8 {
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
} D3DVIEWPORT8;

typedef struct _D3DMATERIAL8 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    // Specular exponent: larger values give a smaller, sharper highlight. With a black Specular
    // colour it has no visible effect.
    float Power;
} D3DMATERIAL8;

// Numbering starts at 1, so a zeroed D3DLIGHT8 has no valid type until one is set.
typedef enum _D3DLIGHTTYPE {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
    // Not a real value. It makes the enum need 32 bits, which keeps structures containing it at a
    // fixed layout; the other enums here end with the same entry.
    D3DLIGHT_FORCE_DWORD = 0x7fffffff
} D3DLIGHTTYPE;

// The type decides which fields count. A directional light uses Direction but no Position or
// Range, a point light the reverse, and a spot light uses both together with the cone fields.
typedef struct _D3DLIGHT8 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    // Brightness is divided by A0 + A1 * d + A2 * d * d at distance d. With 1, 0.5 and 0, a vertex
    // 2 units away gets half the light. All three at zero would divide by zero.
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    // Theta is the fully lit inner cone and Phi the outer limit, both full angles in radians with
    // Theta no larger than Phi. A Phi of pi/2 reaches 45 degrees to each side of the axis.
    float Theta;
    float Phi;
} D3DLIGHT8;

// ---------------------------------------------------------------------------
// Formats. The colour and depth values are the ones files and mode lists
// carry; the colour formats sort 16-bit (23..26) above 32/24-bit (20..22).
typedef enum _D3DFORMAT {
    D3DFMT_UNKNOWN = 0,
    // Three bytes per pixel with no padding byte, so pixels are not DWORD-aligned.
    D3DFMT_R8G8B8 = 20,
    // Format names list channels from the highest bit down, so the bytes of this one lie in memory
    // as B, G, R, A.
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    // Red takes the top 5 bits, green the middle 6 and blue the low 5: pure green is 0x07E0.
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D16 = 80,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    // Two bytes per index, which reaches vertices 0 to 65535 above the base vertex; D3DFMT_INDEX32
    // takes four.
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    // DXT formats store blocks of 4 by 4 pixels, 8 bytes each for DXT1 and 16 for the others. A 64
    // by 64 DXT1 level has 256 blocks, 2048 bytes. Smaller levels round up, so even 1 by 1 takes a
    // whole block.
    D3DFMT_DXT1 = MAKEFOURCC('D', 'X', 'T', '1'),
    // DXT2 and DXT4 are laid out like DXT3 and DXT5 but hold colours already multiplied by alpha.
    D3DFMT_DXT2 = MAKEFOURCC('D', 'X', 'T', '2'),
    D3DFMT_DXT3 = MAKEFOURCC('D', 'X', 'T', '3'),
    D3DFMT_DXT4 = MAKEFOURCC('D', 'X', 'T', '4'),
    D3DFMT_DXT5 = MAKEFOURCC('D', 'X', 'T', '5'),
    D3DFMT_FORCE_DWORD = 0x7fffffff
} D3DFORMAT;

typedef enum _D3DDEVTYPE {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_FORCE_DWORD = 0x7fffffff
} D3DDEVTYPE;

// The volume and cube types have a value but no interface in this header.
typedef enum _D3DRESOURCETYPE {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
    D3DRTYPE_FORCE_DWORD = 0x7fffffff
} D3DRESOURCETYPE;

// The pool decides what happens around Reset: default-pool resources must be released before it
// and created again afterwards, while managed and system-memory ones survive it.
typedef enum _D3DPOOL {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
    D3DPOOL_FORCE_DWORD = 0x7fffffff
} D3DPOOL;

typedef enum _D3DMULTISAMPLE_TYPE {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_FORCE_DWORD = 0x7fffffff
} D3DMULTISAMPLE_TYPE;

// With DISCARD the back buffer's contents are undefined after Present, so each frame must be drawn
// in full.
typedef enum _D3DSWAPEFFECT {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4,
    D3DSWAPEFFECT_FORCE_DWORD = 0x7fffffff
} D3DSWAPEFFECT;

// Draw calls count primitives, not vertices. For n primitives a triangle list reads 3n vertices, a
// strip or fan n + 2, a line list 2n and a line strip n + 1. Twelve triangles thus take 36
// vertices as a list and 14 as a strip.
typedef enum _D3DPRIMITIVETYPE {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
    D3DPT_FORCE_DWORD = 0x7fffffff
} D3DPRIMITIVETYPE;

typedef enum _D3DTRANSFORMSTATETYPE {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    // The texture matrices are consecutive, so that of stage n is D3DTS_TEXTURE0 + n.
    D3DTS_TEXTURE0 = 16,
    D3DTS_TEXTURE1 = 17,
    D3DTS_TEXTURE2 = 18,
    D3DTS_TEXTURE3 = 19,
    D3DTS_FORCE_DWORD = 0x7fffffff
} D3DTRANSFORMSTATETYPE;
// World matrices start at 256, clear of the named states: index 3 is state 259. The cast is needed
// because those values have no enumerator.
#define D3DTS_WORLDMATRIX(index) ((D3DTRANSFORMSTATETYPE)((index) + 256))
#define D3DTS_WORLD D3DTS_WORLDMATRIX(0)

// Render states the device implements.
typedef enum _D3DRENDERSTATETYPE {
    // Later entries count up from here, ending at 17, so inserting one in the middle renumbers
    // those after it.
    D3DRS_ZENABLE = 1,
    D3DRS_ZWRITEENABLE,
    D3DRS_ZFUNC,
    D3DRS_ALPHATESTENABLE,
    // Reference from 0 to 255. With the alpha test on, a pixel is kept when its alpha compares
    // true against this value through D3DRS_ALPHAFUNC.
    D3DRS_ALPHAREF,
    D3DRS_ALPHAFUNC,
    D3DRS_ALPHABLENDENABLE,
    // With blending on, the pixel becomes source * SRCBLEND + destination * DESTBLEND; with it
    // off, both factors are ignored.
    D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,
    D3DRS_CULLMODE,
    D3DRS_LIGHTING,
    D3DRS_AMBIENT,
    D3DRS_SPECULARENABLE,
    D3DRS_COLORVERTEX,
    // Needed when the world matrix scales: lengthened or shortened normals would otherwise change
    // the brightness of lit vertices.
    D3DRS_NORMALIZENORMALS,
    // A packed D3DCOLOR, read by stages whose argument is D3DTA_TFACTOR or whose operation is
    // D3DTOP_BLENDFACTORALPHA.
    D3DRS_TEXTUREFACTOR,
    D3DRS_SOFTWAREVERTEXPROCESSING,
    D3DRS_FORCE_DWORD = 0x7fffffff
} D3DRENDERSTATETYPE;

typedef enum _D3DZBUFFERTYPE {
    D3DZB_FALSE = 0,
    D3DZB_TRUE = 1,
    D3DZB_FORCE_DWORD = 0x7fffffff
} D3DZBUFFERTYPE;

// The new value is on the left: LESS passes when it is below the stored or reference value. Less
// one, each value is a set of bits, 1 for less, 2 for equal and 4 for greater: LESSEQUAL is 4, and
// 4 - 1 = 1 + 2.
typedef enum _D3DCMPFUNC {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
    D3DCMP_FORCE_DWORD = 0x7fffffff
} D3DCMPFUNC;

// Factors for the two sides of the blend. SRCALPHA with INVSRCALPHA is ordinary transparency: at
// alpha 0.25 the result is a quarter source and three quarters destination. ONE with ONE adds the
// two.
typedef enum _D3DBLEND {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    D3DBLEND_FORCE_DWORD = 0x7fffffff
} D3DBLEND;

// Names the winding that is removed, not the one that is kept: CCW drops triangles that appear
// anticlockwise on screen and leaves the clockwise ones.
typedef enum _D3DCULL {
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
    D3DCULL_FORCE_DWORD = 0x7fffffff
} D3DCULL;

// Texture-stage states.
typedef enum _D3DTEXTURESTAGESTATETYPE {
    // Each stage computes COLOROP from its two colour arguments, and separately ALPHAOP from its
    // two alpha arguments, then passes the result to the next stage.
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,
    D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1,
    D3DTSS_ALPHAARG2,
    // Selects the vertex's coordinate set for this stage, so two stages can share one set.
    D3DTSS_TEXCOORDINDEX,
    D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV,
    D3DTSS_MAGFILTER,
    D3DTSS_MINFILTER,
    // D3DTEXF_NONE here keeps sampling on the top level even when the texture has smaller ones.
    D3DTSS_MIPFILTER,
    D3DTSS_FORCE_DWORD = 0x7fffffff
} D3DTEXTURESTAGESTATETYPE;

typedef enum _D3DTEXTUREOP {
    // As a colour operation it ends the chain: this stage and those after it contribute nothing.
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1,
    D3DTOP_SELECTARG2,
    // Product of both arguments; the next two double and quadruple it. Two inputs of 0.5 give
    // 0.25, 0.5 and 1.0.
    D3DTOP_MODULATE,
    D3DTOP_MODULATE2X,
    D3DTOP_MODULATE4X,
    D3DTOP_ADD,
    // Adds the arguments and subtracts 0.5, so an argument of 0.5 changes nothing: 0.75 and 0.5
    // give 0.75.
    D3DTOP_ADDSIGNED,
    D3DTOP_ADDSIGNED2X,
    // First argument minus the second, so their order matters.
    D3DTOP_SUBTRACT,
    // The four blend operations compute arg1 * a + arg2 * (1 - a) and differ only in where a comes
    // from. With a at 1 just the first argument remains.
    D3DTOP_BLENDDIFFUSEALPHA,
    D3DTOP_BLENDTEXTUREALPHA,
    D3DTOP_BLENDFACTORALPHA,
    D3DTOP_BLENDCURRENTALPHA,
    D3DTOP_FORCE_DWORD = 0x7fffffff
} D3DTEXTUREOP;

// Texture arguments: a source in the low bits plus modifier flags.
#define D3DTA_SELECTMASK 0x0000000f
#define D3DTA_DIFFUSE 0x00000000
// The result of the previous stage; at stage 0 there is none and the diffuse colour is used.
#define D3DTA_CURRENT 0x00000001
#define D3DTA_TEXTURE 0x00000002
#define D3DTA_TFACTOR 0x00000003
#define D3DTA_SPECULAR 0x00000004
// Modifiers are ORed onto a source: D3DTA_TEXTURE with this one is 0x12 and reads 1 minus the
// texture value. D3DTA_ALPHAREPLICATE copies alpha into the colour channels.
#define D3DTA_COMPLEMENT 0x00000010
#define D3DTA_ALPHAREPLICATE 0x00000020

typedef enum _D3DTEXTUREFILTERTYPE {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
    D3DTEXF_FORCE_DWORD = 0x7fffffff
} D3DTEXTUREFILTERTYPE;

// Decides what happens outside 0 to 1. A coordinate of 1.25 reads 0.25 when wrapped, 0.75 when
// mirrored and the edge at 1.0 when clamped.
typedef enum _D3DTEXTUREADDRESS {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_FORCE_DWORD = 0x7fffffff
} D3DTEXTUREADDRESS;

// ---------------------------------------------------------------------------
// Flexible vertex format codes (stored in mesh files: these values are fixed).
#define D3DFVF_RESERVED0 0x001
// The position type is a number in these three bits, not a set of flags. D3DFVF_XYZB1 is 6 and
// contains the bits of both XYZ and XYZRHW, so mask first and compare the whole value.
#define D3DFVF_POSITION_MASK 0x00e
#define D3DFVF_XYZ 0x002
// Position already in screen space, with the reciprocal of w as a fourth float: 16 bytes. Such
// vertices skip transformation and lighting.
#define D3DFVF_XYZRHW 0x004
// Each blend format adds its number of floats after the position, so D3DFVF_XYZB3 takes 12 + 12 =
// 24 bytes.
#define D3DFVF_XYZB1 0x006
#define D3DFVF_XYZB2 0x008
#define D3DFVF_XYZB3 0x00a
#define D3DFVF_XYZB4 0x00c
#define D3DFVF_XYZB5 0x00e
// Elements lie in a fixed order however the code was combined: position, blend weights, normal,
// point size, diffuse, specular, texture coordinates. XYZ, NORMAL and TEX1 make 0x112, a vertex of
// 12 + 12 + 8 = 32 bytes.
#define D3DFVF_NORMAL 0x010
#define D3DFVF_PSIZE 0x020
#define D3DFVF_DIFFUSE 0x040
#define D3DFVF_SPECULAR 0x080
// The number of coordinate sets is a count, not a bit per set: mask, then shift right by 8. For
// 0x112 that gives 1.
#define D3DFVF_TEXCOUNT_MASK 0xf00
#define D3DFVF_TEXCOUNT_SHIFT 8
#define D3DFVF_TEX0 0x000
#define D3DFVF_TEX1 0x100
#define D3DFVF_TEX2 0x200
#define D3DFVF_TEX3 0x300
#define D3DFVF_TEX4 0x400
#define D3DFVF_TEX5 0x500
#define D3DFVF_TEX6 0x600
#define D3DFVF_TEX7 0x700
#define D3DFVF_TEX8 0x800
// Per-set coordinate sizes (two bits per set from bit 16; 0 means two floats).
#define D3DFVF_TEXTUREFORMAT1 3
#define D3DFVF_TEXTUREFORMAT2 0
#define D3DFVF_TEXTUREFORMAT3 1
#define D3DFVF_TEXTUREFORMAT4 2
// Set 0 with a single float adds 3 << 16, or 0x30000, to the code. The field values do not follow
// the sizes: one float is 3, three floats are 1.
#define D3DFVF_TEXCOORDSIZE1(set) (D3DFVF_TEXTUREFORMAT1 << ((set) * 2 + 16))
// Ignores the set number, since two floats are coded as zero bits in any position.
#define D3DFVF_TEXCOORDSIZE2(set) (D3DFVF_TEXTUREFORMAT2)
#define D3DFVF_TEXCOORDSIZE3(set) (D3DFVF_TEXTUREFORMAT3 << ((set) * 2 + 16))
#define D3DFVF_TEXCOORDSIZE4(set) (D3DFVF_TEXTUREFORMAT4 << ((set) * 2 + 16))

// ---------------------------------------------------------------------------
// Vertex-shader declaration tokens: STREAM(n) selects the stream that the
// following REG tokens read, each REG binds input register vN to the next
// element of the stream's vertex; SKIP(n) passes over n DWORDs.
#define D3DVSD_STREAM(stream) ((DWORD)(0x20000000u | (DWORD)(stream)))
// The type sits from bit 16 and the register in the low bits: register 3 as FLOAT3 is 0x40020003.
#define D3DVSD_REG(reg, type) ((DWORD)(0x40000000u | ((DWORD)(type) << 16) | (DWORD)(reg)))
// The count is in DWORDs, so passing over an 8-byte element takes D3DVSD_SKIP(2), 0x50020000.
#define D3DVSD_SKIP(dwords) ((DWORD)(0x50000000u | ((DWORD)(dwords) << 16)))
// Must close each declaration, because CreateVertexShader gets no length.
#define D3DVSD_END() ((DWORD)0xFFFFFFFFu)
// The type also fixes how far the next element lies: FLOATn takes n * 4 bytes, SHORT4 takes 8, and
// D3DCOLOR, UBYTE4 and SHORT2 take 4 each.
#define D3DVSDT_FLOAT1 0x00
#define D3DVSDT_FLOAT2 0x01
#define D3DVSDT_FLOAT3 0x02
#define D3DVSDT_FLOAT4 0x03
// Expanded to four floats from 0 to 1 in red, green, blue, alpha order, whereas UBYTE4 keeps its
// values from 0 to 255.
#define D3DVSDT_D3DCOLOR 0x04
#define D3DVSDT_UBYTE4 0x05
#define D3DVSDT_SHORT2 0x06
#define D3DVSDT_SHORT4 0x07
// Registers the fixed-function pipeline expects when a declaration comes without shader code.
// STREAM(0), REG(0, FLOAT3), REG(7, FLOAT2), END describes a 20-byte vertex of position and one
// coordinate pair.
#define D3DVSDE_POSITION 0
#define D3DVSDE_NORMAL 3
#define D3DVSDE_DIFFUSE 5
#define D3DVSDE_TEXCOORD0 7

// ---------------------------------------------------------------------------
// Flags
#define D3DUSAGE_RENDERTARGET 0x00000001
#define D3DUSAGE_DEPTHSTENCIL 0x00000002
// A promise not to read through a lock, which lets the buffer live where reads are slow or
// impossible.
#define D3DUSAGE_WRITEONLY 0x00000008
#define D3DUSAGE_SOFTWAREPROCESSING 0x00000010
#define D3DUSAGE_DONOTCLIP 0x00000020
#define D3DUSAGE_POINTS 0x00000040
#define D3DUSAGE_DYNAMIC 0x00000200

#define D3DLOCK_READONLY 0x00000010
// Gives up the old contents, so the lock need not wait for draws still using them; everything
// needed afterwards has to be written again.
#define D3DLOCK_DISCARD 0x00002000
// A promise to leave data used by earlier draws alone. Dynamic buffers are usually filled by
// appending with this flag, then restarted with D3DLOCK_DISCARD once full.
#define D3DLOCK_NOOVERWRITE 0x00001000
#define D3DLOCK_NOSYSLOCK 0x00000800

#define D3DCREATE_FPU_PRESERVE 0x00000002
#define D3DCREATE_MULTITHREADED 0x00000004
#define D3DCREATE_PUREDEVICE 0x00000010
// A device is created with exactly one of the software, hardware and mixed modes;
// D3DCREATE_PUREDEVICE goes with the hardware one.
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080

// Flags combine, and Clear uses its colour, depth or stencil value only where the matching flag is
// given.
#define D3DCLEAR_TARGET 0x00000001
#define D3DCLEAR_ZBUFFER 0x00000002
#define D3DCLEAR_STENCIL 0x00000004

#define D3DENUM_NO_WHQL_LEVEL 0x00000002

#define D3DPRESENT_INTERVAL_DEFAULT 0x00000000
#define D3DPRESENT_INTERVAL_ONE 0x00000001
#define D3DPRESENT_INTERVAL_IMMEDIATE 0x80000000
#define D3DPRESENT_RATE_DEFAULT 0x00000000
#define D3DPRESENTFLAG_LOCKABLE_BACKBUFFER 0x00000001

#define D3DCURSOR_IMMEDIATE_UPDATE 0x00000001

// Capability bits.
#define D3DCAPS2_CANRENDERWINDOWED 0x00080000
#define D3DCAPS2_FULLSCREENGAMMA 0x00020000
#define D3DCURSORCAPS_COLOR 0x00000001
#define D3DDEVCAPS_EXECUTESYSTEMMEMORY 0x00000010
#define D3DDEVCAPS_TLVERTEXSYSTEMMEMORY 0x00000040
#define D3DDEVCAPS_DRAWPRIMTLVERTEX 0x00000400
#define D3DDEVCAPS_HWRASTERIZATION 0x00080000
#define D3DDEVCAPS_HWTRANSFORMANDLIGHT 0x00010000
#define D3DDEVCAPS_PUREDEVICE 0x00100000
#define D3DVTXPCAPS_TEXGEN 0x00000001
#define D3DVTXPCAPS_MATERIALSOURCE7 0x00000002
#define D3DVTXPCAPS_DIRECTIONALLIGHTS 0x00000008
#define D3DVTXPCAPS_POSITIONALLIGHTS 0x00000010
#define D3DVTXPCAPS_LOCALVIEWER 0x00000020
#define D3DPRASTERCAPS_ZTEST 0x00000010
#define D3DPRASTERCAPS_FOGVERTEX 0x00000080
#define D3DPMISCCAPS_CULLNONE 0x00000010
#define D3DPMISCCAPS_CULLCW 0x00000020
#define D3DPMISCCAPS_CULLCCW 0x00000040
#define D3DPTEXTURECAPS_PERSPECTIVE 0x00000001
// A restriction rather than an ability: when set, texture sides must be powers of two.
#define D3DPTEXTURECAPS_POW2 0x00000002
#define D3DPTEXTURECAPS_ALPHA 0x00000004
#define D3DPTEXTURECAPS_MIPMAP 0x00004000
// Minifying, mip and magnifying filters have separate bit groups, from bits 8, 16 and 24, so
// support must be tested for each.
#define D3DPTFILTERCAPS_MINFPOINT 0x00000100
#define D3DPTFILTERCAPS_MINFLINEAR 0x00000200
#define D3DPTFILTERCAPS_MIPFPOINT 0x00010000
#define D3DPTFILTERCAPS_MIPFLINEAR 0x00020000
#define D3DPTFILTERCAPS_MAGFPOINT 0x01000000
#define D3DPTFILTERCAPS_MAGFLINEAR 0x02000000
#define D3DPTADDRESSCAPS_WRAP 0x00000001
#define D3DPTADDRESSCAPS_MIRROR 0x00000002
#define D3DPTADDRESSCAPS_CLAMP 0x00000004
// Comparison bits are 1 << (function - 1); ALWAYS is 8, which gives 0x80.
#define D3DPCMPCAPS_ALWAYS 0x00000080
// Eleven low bits, one for each D3DBLEND factor from 1 to 11.
#define D3DPBLENDCAPS_ALL 0x000007ff
#define D3DTEXOPCAPS_ALL 0x00001fff
// Major and minor have a byte each, so versions of one kind compare as plain numbers: 1.1 is
// 0xFFFE0101. The upper half keeps vertex and pixel versions apart.
#define D3DVS_VERSION(major, minor) (0xFFFE0000 | ((major) << 8) | (minor))
#define D3DPS_VERSION(major, minor) (0xFFFF0000 | ((major) << 8) | (minor))

// ---------------------------------------------------------------------------
// Descriptions
typedef struct _D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
} D3DDISPLAYMODE;

// Passed to both CreateDevice and Reset through a non-const pointer, so keep a structure that can
// be written to and used again.
typedef struct _D3DPRESENT_PARAMETERS_ {
    // In windowed mode a zero width or height takes the size of the window's client area.
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    // Counts only when EnableAutoDepthStencil is set.
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;
} D3DPRESENT_PARAMETERS;

typedef struct _D3DADAPTER_IDENTIFIER8 {
    char Driver[MAX_DEVICE_IDENTIFIER_STRING];
    char Description[MAX_DEVICE_IDENTIFIER_STRING];
    LARGE_INTEGER DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    GUID DeviceIdentifier;
    DWORD WHQLLevel;
} D3DADAPTER_IDENTIFIER8;

// What a device can do, read before choosing formats, filters or shader versions. Flag fields are
// tested with the capability bits above, while the Max fields are limits to compare with.
typedef struct _D3DCAPS8 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD Caps3;
    DWORD PresentationIntervals;
    DWORD CursorCaps;
    DWORD DevCaps;
    DWORD PrimitiveMiscCaps;
    DWORD RasterCaps;
    DWORD ZCmpCaps;
    DWORD SrcBlendCaps;
    DWORD DestBlendCaps;
    DWORD AlphaCmpCaps;
    DWORD ShadeCaps;
    DWORD TextureCaps;
    DWORD TextureFilterCaps;
    DWORD CubeTextureFilterCaps;
    DWORD VolumeTextureFilterCaps;
    DWORD TextureAddressCaps;
    DWORD VolumeTextureAddressCaps;
    DWORD LineCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxVolumeExtent;
    DWORD MaxTextureRepeat;
    DWORD MaxTextureAspectRatio;
    DWORD MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    DWORD StencilCaps;
    DWORD FVFCaps;
    DWORD TextureOpCaps;
    // Number of stages in the chain; MaxSimultaneousTextures may be lower, since a stage can work
    // without a texture.
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD VertexProcessingCaps;
    DWORD MaxActiveLights;
    DWORD MaxUserClipPlanes;
    DWORD MaxVertexBlendMatrices;
    DWORD MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    DWORD MaxPrimitiveCount;
    // A limit no higher than 0xFFFF means that 32-bit indices cannot be used.
    DWORD MaxVertexIndex;
    DWORD MaxStreams;
    DWORD MaxStreamStride;
    DWORD VertexShaderVersion;
    DWORD MaxVertexShaderConst;
    DWORD PixelShaderVersion;
    float MaxPixelShaderValue;
} D3DCAPS8;

typedef struct _D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    // Bytes for the whole surface, not for one row.
    UINT Size;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    UINT Width;
    UINT Height;
} D3DSURFACE_DESC;

typedef struct _D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    // Zero for a buffer created without an FVF code, whose layout comes from a shader declaration
    // instead.
    DWORD FVF;
} D3DVERTEXBUFFER_DESC;

typedef struct _D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    // Bytes, so the number of indices depends on Format: 600 bytes hold 300 indices of 16 bits or
    // 150 of 32.
    UINT Size;
} D3DINDEXBUFFER_DESC;

typedef struct _D3DLOCKED_RECT {
    // Bytes from one row to the next, which can exceed the visible width; step by this value and
    // not by width times pixel size. For DXT formats a row is a row of blocks.
    INT Pitch;
    void* pBits;
} D3DLOCKED_RECT;

// ---------------------------------------------------------------------------
// Interfaces
struct IDirect3D8;
// Declared ahead because the interfaces refer to each other: a resource returns its device, and
// the device creates resources.
struct IDirect3DDevice8;
struct IDirect3DSurface8;
struct IDirect3DBaseTexture8;
struct IDirect3DTexture8;
struct IDirect3DVertexBuffer8;
struct IDirect3DIndexBuffer8;

// Entry point used before a device exists: list adapters and modes, check formats and
// capabilities, then call CreateDevice. The returned device carries a reference that the caller
// must release.
struct IDirect3D8 : public IUnknown {
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) = 0;
    virtual UINT GetAdapterModeCount(UINT adapter) = 0;
    // Modes are numbered from 0 to GetAdapterModeCount - 1.
    virtual HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, BOOL windowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                               BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType) = 0;
    // Completes CheckDeviceFormat: a depth format can be supported by itself and still not work
    // with a given render target.
    virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) = 0;
    virtual HMONITOR GetAdapterMonitor(UINT adapter) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                                 D3DPRESENT_PARAMETERS* presentationParameters,
                                 IDirect3DDevice8** returnedDevice) = 0;
};

struct IDirect3DResource8 : public IUnknown {
    // The returned device has an added reference; without a matching Release it stays alive.
    virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

struct IDirect3DBaseTexture8 : public IDirect3DResource8 {
    virtual DWORD GetLevelCount() = 0;
};

// Each level halves the sides of the one before, but not below 1: level 7 of a 256 by 64 texture
// is 2 by 1.
struct IDirect3DTexture8 : public IDirect3DBaseTexture8 {
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) = 0;
    // A null rectangle locks the whole level. Unlock it before drawing with the texture.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

// Derives from IUnknown directly, so a surface has no GetType and cannot be passed as an
// IDirect3DResource8.
struct IDirect3DSurface8 : public IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

struct IDirect3DVertexBuffer8 : public IDirect3DResource8 {
    // Offset and size are in bytes, and zero for both locks the whole buffer.
    virtual HRESULT Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

struct IDirect3DIndexBuffer8 : public IDirect3DResource8 {
    virtual HRESULT Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

// Holds the current transforms, lights, states, textures and buffers; a draw call uses whatever is
// set at that moment. A frame runs from BeginScene through state changes and draws to EndScene,
// then Present. Settings stay until replaced, so code that shares the device must set what it
// depends on.
struct IDirect3DDevice8 : public IUnknown {
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual UINT GetAvailableTextureMem() = 0;
    virtual HRESULT GetDirect3D(IDirect3D8** direct3d) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
    virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;

    // Device cursor. SetCursorPosition takes screen coordinates.
    virtual HRESULT SetCursorProperties(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface8* cursorBitmap) = 0;
    virtual void SetCursorPosition(int x, int y, DWORD flags) = 0;
    virtual BOOL ShowCursor(BOOL show) = 0;

    // Release default-pool resources first. After success the states are back at their defaults
    // and must be set again.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters) = 0;
    // The dirty region is not used; pass null.
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                            const void* dirtyRegion) = 0;

    // Zero levels asks for the full chain down to 1 by 1, which is 9 levels for a 256 by 64
    // texture.
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** texture) = 0;
    // Length is in bytes: 100 vertices of 32 bytes need 3200.
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** vertexBuffer) = 0;
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** indexBuffer) = 0;
    virtual HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) = 0;

    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // A count of 0 with null rectangles clears the whole viewport.
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;

    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL8* material) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT8* light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT8* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT GetLightEnable(DWORD index, BOOL* enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;

    // Adds a reference to the returned texture, which the caller must release.
    virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) = 0;
    // Null unbinds the stage, as CXMesh does for ranges without a material.
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;

    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) = 0;
    // minIndex and numVertices state which vertices the indices may touch; startIndex counts
    // indices, not bytes. CXMesh::DrawRange fills all of these from one attribute range.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex, UINT numVertices,
                                         UINT startIndex, UINT primitiveCount) = 0;
    // Reads vertices straight from the caller's memory, so no vertex buffer is needed and the
    // stride must be given here.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexData,
                                    UINT vertexStride) = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT numVertices,
                                           UINT primitiveCount, const void* indexData, D3DFORMAT indexDataFormat,
                                           const void* vertexData, UINT vertexStride) = 0;

    // A handle from CreateVertexShader and an FVF code are told apart by bit 0
    // (D3DFVF_RESERVED0), which every handle has set and no FVF code uses.
    // Handles are never reused, so a deleted one stays invalid.
    virtual HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                                       DWORD usage) = 0;
    virtual HRESULT SetVertexShader(DWORD handle) = 0;
    virtual HRESULT GetVertexShader(DWORD* handle) = 0;
    virtual HRESULT DeleteVertexShader(DWORD handle) = 0;
    // Counts registers of four floats: register 4 with a count of 4 fills c4 to c7 from 64 bytes.
    virtual HRESULT SetVertexShaderConstant(DWORD reg, const void* constantData, DWORD constantCount) = 0;
    virtual HRESULT GetVertexShaderConstant(DWORD reg, void* constantData, DWORD constantCount) = 0;

    // The stride is in bytes and must match the vertex layout chosen with SetVertexShader; CXMesh
    // derives both from the same FVF code.
    virtual HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) = 0;
    virtual HRESULT GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) = 0;
    // The base is added to each index before the vertex is fetched: with base 100, index 3 reads
    // vertex 103. Several meshes can thus share one vertex buffer.
    virtual HRESULT SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) = 0;
};

// Pointer aliases: const in front of one makes the pointer constant, not the object it points to.
typedef IDirect3D8* LPDIRECT3D8;
typedef IDirect3DDevice8* LPDIRECT3DDEVICE8;
typedef IDirect3DResource8* LPDIRECT3DRESOURCE8;
typedef IDirect3DBaseTexture8* LPDIRECT3DBASETEXTURE8;
typedef IDirect3DTexture8* LPDIRECT3DTEXTURE8;
typedef IDirect3DSurface8* LPDIRECT3DSURFACE8;
typedef IDirect3DVertexBuffer8* LPDIRECT3DVERTEXBUFFER8;
typedef IDirect3DIndexBuffer8* LPDIRECT3DINDEXBUFFER8;

// Creates the Direct3D object; null unless sdkVersion is D3D_SDK_VERSION.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
