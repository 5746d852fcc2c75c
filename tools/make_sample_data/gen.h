// Shared pieces of the sample-media generator: byte output, the generator's own
// random source, small vector maths, float images with painting helpers, the
// font renderer and the file registry. Everything that reaches a byte is
// deterministic: fixed seeds, fixed order, no clocks, no unordered containers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gen {

using Bytes = std::vector<uint8_t>;

// ------------------------------------------------------------------ failure
[[noreturn]] void Fail(const std::string& what);
#define GEN_CHECK(cond, what) \
    do { if (!(cond)) ::gen::Fail(std::string(what) + " (" #cond ")"); } while (0)

// ------------------------------------------------------------------ bytes
inline void PutU8(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
inline void PutU16(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
inline void PutU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutF32(Bytes& b, float f) { uint32_t v; std::memcpy(&v, &f, 4); PutU32(b, v); }
inline void PutChars(Bytes& b, const std::string& s, size_t n) {
    for (size_t i = 0; i < n; ++i) b.push_back(i < s.size() ? uint8_t(s[i]) : 0);
}
inline uint32_t GetU32(const Bytes& b, size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
}
inline uint16_t GetU16(const Bytes& b, size_t o) { return uint16_t(b[o] | b[o + 1] << 8); }
inline float GetF32(const Bytes& b, size_t o) { uint32_t v = GetU32(b, o); float f; std::memcpy(&f, &v, 4); return f; }

// ------------------------------------------------------------------ random
// xorshift-style generator with a fixed seed per use.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) { Next(); }
    uint32_t Next() {
        s ^= s << 13; s ^= s >> 7; s ^= s << 17;
        return uint32_t(s >> 11);
    }
    float Uniform() { return float(Next() & 0xFFFFFF) / float(0x1000000); } // [0, 1)
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    int Int(int n) { return int(Next() % uint32_t(n)); }
};

// Hash noise: value noise over an integer lattice, optionally periodic.
float Hash01(int x, int y, int seed);
float ValueNoise(float x, float y, int seed, int periodX = 0, int periodY = 0);
float Fbm(float x, float y, int seed, int octaves, int periodX = 0, int periodY = 0);

// ------------------------------------------------------------------ maths
constexpr float kPi = 3.14159265358979f;
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Clampf(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct V3 {
    float x = 0, y = 0, z = 0;
    V3() = default;
    V3(float a, float b, float c) : x(a), y(b), z(c) {}
    V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(float s) const { return {x * s, y * s, z * s}; }
    V3 operator-() const { return {-x, -y, -z}; }
};
inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Len(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Norm(V3 a) { float l = Len(a); return l > 1e-12f ? a * (1.0f / l) : V3(0, 1, 0); }

// ------------------------------------------------------------------ colour and images
struct Col {
    float r = 0, g = 0, b = 0, a = 0; // straight alpha, 0..1
    Col() = default;
    Col(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
};
Col Hex(uint32_t argbOrRgb, float alpha = -1); // 0xRRGGBB (alpha 1) or 0xAARRGGBB when alpha < 0 and AA != 0
Col Mix(Col a, Col b, float t);
Col Scale(Col c, float s); // rgb scaled, alpha kept
Col Lighter(Col c);        // a third of the way to white

// Premultiplied float RGBA image, rows top first.
struct Image {
    int w = 0, h = 0;
    std::vector<float> p;
    Image() = default;
    Image(int w_, int h_) : w(w_), h(h_), p(size_t(w_) * h_ * 4, 0.0f) {}
    float* At(int x, int y) { return &p[(size_t(y) * w + x) * 4]; }
    const float* At(int x, int y) const { return &p[(size_t(y) * w + x) * 4]; }
    Col Get(int x, int y) const; // straight colour
    void Set(int x, int y, Col c); // replaces with straight colour c
    void Over(int x, int y, Col c, float cov = 1.0f); // composites c at coverage cov
};

// Paints a shape given by a signed distance (in pixels, negative inside) with
// a colour function of the pixel centre; coverage from the distance.
using DistFn = std::function<float(float, float)>;
using ColFn = std::function<Col(float, float)>;
void FillShape(Image& im, const DistFn& d, const ColFn& c, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
void FillShape(Image& im, const DistFn& d, Col c);
void FillShape(Image& im, const DistFn& d, Col c, int x0, int y0, int x1, int y1);
float SdCircle(float x, float y, float cx, float cy, float r);
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float radius = 0);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r);
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float SdPolygon(float x, float y, const std::vector<std::pair<float, float>>& pts);

void Blit(Image& dst, const Image& src, int dx, int dy); // copies (replaces) pixels
void Composite(Image& dst, const Image& src, int dx, int dy); // src over dst
Image Resample(const Image& src, int w, int h); // box/bilinear to a new size
Image FlipVertical(const Image& src);
void SetRgbWhite(Image& im); // W ink: rgb white everywhere, alpha kept
void BleedEdges(Image& im, int passes = 6); // transparent texels take neighbour colours
void ClearRect(Image& im, int x, int y, int w, int h);
void ClearOutside(Image& im, int x0, int y0, int x1, int y1); // alpha 0 outside [x0,x1) x [y0,y1)
void Dilate(const std::vector<float>& cov, int w, int h, int r, std::vector<float>& out);

// ------------------------------------------------------------------ image files
Bytes EncodeDds(const Image& im, bool alpha); // A8R8G8B8 or X8R8G8B8
Bytes EncodeTga(const Image& im);
Bytes EncodeBmp24(const Image& im);
Bytes EncodePng(const Image& im, bool alpha);
bool DecodeDdsForCheck(const Bytes& b, int& w, int& h); // header sanity

// ------------------------------------------------------------------ font
// Text rendering with FreeType. Coverage buffers are w x h floats 0..1.
struct TextBitmap {
    int w = 0, h = 0;
    std::vector<float> cov;
    int baseline = 0;
};
bool FontInit(const std::string& path);
void FontDone();
bool FontHasChar(uint32_t code);
// Renders a UTF-8 or UTF-32 string at a pixel size (em), line box height = size.
TextBitmap RenderText(const std::u32string& s, int pixelSize);
// The same, hinted and thresholded to whole texels (coverage 0 or 1): strokes
// that land on pixels when a picture is drawn at 1:1.
TextBitmap RenderTextMono(const std::u32string& s, int pixelSize);
std::u32string Utf8To32(const std::string& s);
void DrawGlyphCell(Image& im, uint32_t code, int size, int cx, int cy, int cw, int ch);
std::u32string Utf16To32(const char16_t* s);

enum Align { kLeft, kCentre, kRight };
struct TextStyle {
    Col colour = Col(1, 1, 1, 1);
    int size = 0;          // 0: rectangle height - 3 (minimum 8)
    Align align = kLeft;
    bool outline = false;  // dark outline (C: white with dark outline)
    Col outlineColour = Col(0.1f, 0.1f, 0.15f, 1);
    float boldness = 0;    // extra coverage spread 0..1
    float gain = 1;        // coverage multiplier (clamped at 1): solid cores for thin strokes at small sizes
};
// Draws text into the ink area of a rectangle image (1 texel left/top, 2 right/bottom),
// squeezed horizontally when wider, centred vertically.
void DrawTextIn(Image& im, int x, int y, int w, int h, const std::string& utf8, const TextStyle& st);
void DrawText32In(Image& im, int x, int y, int w, int h, const std::u32string& s, const TextStyle& st);

// ------------------------------------------------------------------ output registry
// Every generated file by its path under the data folder; std::map keeps order.
struct Output {
    std::map<std::string, Bytes> files;                 // loose files and packs
    std::map<std::string, std::map<std::string, Bytes>> packs; // pack path -> name -> image
    std::map<std::string, Image> previews;              // preview name -> picture
    bool wantPreview = false;
    void Add(const std::string& path, Bytes b) { files[path] = std::move(b); }
    void AddTexture(const std::string& pack, const std::string& name, Bytes b) { packs[pack][name] = std::move(b); }
    void Preview(const std::string& name, const Image& im) { if (wantPreview) previews[name] = im; }
};

// ------------------------------------------------------------------ species art
// Side-view painter: body coordinates x = 0 (snout) .. 1 (caudal tip), y up,
// in body lengths. Returns the colour with its material alpha.
struct FishShape {
    float bodyHalf;     // half height of the body without median fins
    float finHalf;      // half height with median fins
    float halfWidth;
    float peduncle;     // half height at the tail root
    float peak;         // t of the deepest point
    float snout;        // 0 blunt .. 1 pointed
    float bodyEnd;      // x of the tail root (0.88, puffer 1.0)
    float dorsalStart, dorsalEnd, analStart, analEnd;
    float eyeX, eyeY, eyeR;
};
const FishShape& ShapeOf(int species);          // species 0..6
float BodyTop(int species, float t);            // upper body profile at t = x / bodyEnd
float BodyBottom(int species, float t);
float FinTop(int species, float t);             // upper edge with the dorsal fin
float FinBottom(int species, float t);
float CentreLine(int species, float t);
Col FishSkin(int species, float x, float y);    // body and median fins at (x, y)
Col CaudalFin(int species, float fx, float fy); // fin coordinates fx 0..1 from root, fy -1..1
Col PectoralFin(int species, float fx, float fy);
// A full side picture of any species 0..10 fitted into a w x h image (transparent around).
Image SpeciesSideView(int species, int w, int h, float margin, bool dark = false);

Image BackgroundPicture(int index);           // bg1..bg5 (index 0..4), 512 x 256
Image RockSideView(int kind, int w, int h);   // li_01..03 seen from the front, transparent around
Image LogoPicture(int w, int h);              // "Kairomi" with its subtitle
Image SandPicture(int w, int h, float scale); // tileable sand
Image GlassPicture(int w, int h);             // the water behind the tank's glass, by world height

const Image* TextureImage(const std::string& name); // tank and creature textures by name, for pictures of meshes

// ------------------------------------------------------------------ producers
void MakeSheets(Output& out);
void MakeGlyphAtlas(Output& out);
void MakeTankTextures(Output& out);
void MakeCreatureTextures(Output& out);
void MakeMeshes(Output& out);
void MakeRockPictures(Output& out); // lb_1..3 from the rock meshes
void MakeSounds(Output& out);
void MakePacks(Output& out);
void MakeMeshPreviews(Output& out);

// ------------------------------------------------------------------ packing
Bytes PackEncode(const Bytes& input); // PackedFile with the fast encoder
bool PackDecode(const Bytes& packed, Bytes& out);

} // namespace gen
