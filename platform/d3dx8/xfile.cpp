// D3DXLoadMeshFromX for text .x files. Templates and unknown data objects are
// skipped; Mesh, MeshNormals, MeshTextureCoords, MeshMaterialList, Material,
// TextureFilename, Frame and FrameTransformMatrix are read. List separators
// (',' and ';') are not significant: counts say how many numbers follow.
// Every count and index is checked against what the file holds.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "platform/d3dx8/mesh.h"
#include "platform/internal/paths.h"

namespace platform {
namespace d3dx {
namespace {

// Bounds nesting so a file of nothing but '{' cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// kOther: punctuation that only templates use ([, ], ...); kBad: an
// unterminated string or guid.
enum class Tok { kEnd, kName, kNumber, kString, kOpen, kClose, kGuid, kOther, kBad };

// Splits the text into tokens in a single forward pass over memory it does not own, so the buffer
// must outlive it. There is no way to put a token back: a parser that reads one must use it or
// fail.
class Lexer {
public:
    Lexer(const char* data, size_t size) : p_(data), end_(data + size) {}

    // The next token that is not a separator.
    Tok Next(std::string* text) {
        for (;;) {
            while (p_ < end_ && (std::isspace(static_cast<unsigned char>(*p_)) || *p_ == ',' || *p_ == ';')) ++p_;
            if (p_ >= end_) return Tok::kEnd;
            // Both comment styles run to the end of the line. The loop then starts again, because
            // more blanks, separators or comments can follow.
            if (*p_ == '#' || (*p_ == '/' && p_ + 1 < end_ && p_[1] == '/')) {
                while (p_ < end_ && *p_ != '\n') ++p_;
                continue;
            }
            break;
        }
        char c = *p_;
        text->clear();
        if (c == '{') {
            ++p_;
            return Tok::kOpen;
        }
        if (c == '}') {
            ++p_;
            return Tok::kClose;
        }
        if (c == '"') {
            const char* q = ++p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\n') ++p_;
            // A string must close on the line it opens on, so a missing quote can't swallow the
            // rest of the file.
            if (p_ >= end_ || *p_ != '"') return Tok::kBad;
            text->assign(q, p_);
            ++p_;
            return Tok::kString;
        }
        if (c == '<') {
            while (p_ < end_ && *p_ != '>') ++p_;
            if (p_ >= end_) return Tok::kBad;
            ++p_;
            return Tok::kGuid;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            const char* q = p_;
            // Takes letters and signs too, so that 1.5e-3 stays one token. Text such as 12abc also
            // arrives whole and is refused later by Parser::Number.
            while (p_ < end_ && (std::isalnum(static_cast<unsigned char>(*p_)) || *p_ == '.' || *p_ == '-' ||
                                 *p_ == '+'))
                ++p_;
            text->assign(q, p_);
            return Tok::kNumber;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const char* q = p_;
            while (p_ < end_ && (std::isalnum(static_cast<unsigned char>(*p_)) || *p_ == '_' || *p_ == '-')) ++p_;
            text->assign(q, p_);
            return Tok::kName;
        }
        // An unknown character still has to be consumed. Otherwise Next would return it again and
        // again, and SkipToClose would never finish.
        ++p_;
        return Tok::kOther;
    }

    // Bytes left to read. Every listed element takes at least one byte, so the parser uses this as
    // an upper limit on a count before it allocates.
    size_t Remaining() const { return static_cast<size_t>(end_ - p_); }

private:
    const char* p_;
    const char* end_;
};

// Holds its texture name by value, so a copy taken for a mesh stays independent of the named
// material it came from.
struct Material {
    D3DMATERIAL8 mat{};
    std::string texture;
    bool hasTexture = false;
};

// One Mesh object with its polygons not yet split into triangles. After parsing, `uvs` runs
// parallel to `positions` when hasUvs is set, `normalFaces` has the same shape as `faces` when
// hasNormals is set, and `faceMaterials` is either empty or as long as `faces`. BuildMesh indexes
// these arrays without checking them again.
struct ParsedMesh {
    std::vector<D3DXVECTOR3> positions;
    std::vector<std::vector<DWORD>> faces;
    std::vector<D3DXVECTOR3> normals;
    std::vector<std::vector<DWORD>> normalFaces;
    bool hasNormals = false;
    std::vector<D3DXVECTOR2> uvs;
    bool hasUvs = false;
    std::vector<DWORD> faceMaterials;  // index into materials, per face
    std::vector<Material> materials;
};

// Recursive descent over the tokens. A method for an object's contents starts just after the
// opening brace and consumes the closing one. Any false return ends the whole load, so no method
// tries to restore the position, and `meshes` is meaningful only after Run returns true.
class Parser {
public:
    Parser(const char* data, size_t size) : lex_(data, size) {}
    bool Run();

    std::vector<ParsedMesh> meshes;

private:
    bool Number(double* out);
    bool Float(float* out);
    bool Count(DWORD* out);
    bool Expect(Tok t);
    bool SkipObject();  // after the type name: [name] [guid] { ... }
    bool OpenObject(std::string* name);  // [name] [guid] {
    bool SkipToClose(int depth);
    bool ParseFrame(int depth);
    bool ParseMesh(int depth);
    bool ParseNormals(ParsedMesh* m);
    bool ParseTextureCoords(ParsedMesh* m);
    bool ParseMaterialList(ParsedMesh* m, int depth);
    bool ParseMaterial(Material* out, int depth);
    bool ParseFrameMatrix(D3DXMATRIX* m);

    Lexer lex_;
    std::map<std::string, Material> namedMaterials_;
};

// The whole token has to convert, so 12abc fails, and so does 1e999, which strtod turns into
// infinity. Tokens longer than 64 characters are refused before conversion.
bool Parser::Number(double* out) {
    std::string t;
    if (lex_.Next(&t) != Tok::kNumber || t.size() > 64) return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool Parser::Float(float* out) {
    double v;
    // The limit lies below the largest float, about 3.4e38, so the narrowing cast can't overflow
    // to infinity.
    if (!Number(&v) || std::fabs(v) > 3.0e38) return false;
    *out = static_cast<float>(v);
    return true;
}

// A non-negative whole number; the caller bounds it further.
bool Parser::Count(DWORD* out) {
    double v;
    // Read as a double, which holds each 32-bit integer exactly. 3 and 3.0 both pass; 2.5, -1 and
    // 4294967296 fail. The range is tested before the cast because converting an out-of-range
    // double is undefined.
    if (!Number(&v) || v < 0 || v > 4294967295.0 || v != std::floor(v)) return false;
    *out = static_cast<DWORD>(v);
    return true;
}

// Consumes the token even when it is not the one wanted.
bool Parser::Expect(Tok t) {
    std::string s;
    return lex_.Next(&s) == t;
}

// Call it after an opening brace has been read; that brace is the starting level of 1. It counts
// braces in a loop rather than recursing, and `depth` adds the nesting already entered by the
// caller. Braces inside strings and comments don't count, since the lexer consumes those whole.
bool Parser::SkipToClose(int depth) {
    std::string s;
    int level = 1;
    while (level > 0) {
        switch (lex_.Next(&s)) {
            case Tok::kOpen:
                if (++level + depth > kMaxDepth) return false;
                break;
            case Tok::kClose: --level; break;
            case Tok::kEnd:
            case Tok::kBad: return false;
            default: break;
        }
    }
    return true;
}

// Both the name and the guid are optional; `name` comes back empty for an unnamed object. On
// success the next token is the first one inside the braces.
bool Parser::OpenObject(std::string* name) {
    std::string s;
    name->clear();
    Tok t = lex_.Next(&s);
    if (t == Tok::kName) {
        *name = s;
        t = lex_.Next(&s);
    }
    if (t == Tok::kGuid) t = lex_.Next(&s);
    return t == Tok::kOpen;
}

bool Parser::SkipObject() {
    std::string name;
    return OpenObject(&name) && SkipToClose(0);
}

// Reads row by row: number 5 of the list, i = 4, goes to m[1][0]. In this row-vector layout the
// translation is in the last row, numbers 13 to 15.
bool Parser::ParseFrameMatrix(D3DXMATRIX* m) {
    std::string name;
    if (!OpenObject(&name)) return false;
    for (int i = 0; i < 16; ++i)
        if (!Float(&m->m[i / 4][i % 4])) return false;
    return Expect(Tok::kClose);
}

bool Parser::ParseMaterial(Material* out, int depth) {
    if (depth > kMaxDepth) return false;
    D3DMATERIAL8& m = out->mat;
    m = D3DMATERIAL8{};
    // The order of these reads is the order of the numbers in the file: diffuse with alpha, power,
    // then specular and emissive without alpha. Swapping two reads would still parse but put
    // values in the wrong fields.
    if (!Float(&m.Diffuse.r) || !Float(&m.Diffuse.g) || !Float(&m.Diffuse.b) || !Float(&m.Diffuse.a)) return false;
    if (!Float(&m.Power)) return false;
    if (!Float(&m.Specular.r) || !Float(&m.Specular.g) || !Float(&m.Specular.b)) return false;
    if (!Float(&m.Emissive.r) || !Float(&m.Emissive.g) || !Float(&m.Emissive.b)) return false;
    // The file gives no alpha for these two, so they are made opaque. Ambient is not in the file
    // either and stays zero from the reset above.
    m.Specular.a = 1.0f;
    m.Emissive.a = 1.0f;
    std::string s;
    for (;;) {
        Tok t = lex_.Next(&s);
        if (t == Tok::kClose) return true;
        if (t == Tok::kOpen) {  // a reference
            if (!SkipToClose(depth)) return false;
            continue;
        }
        if (t != Tok::kName) return false;
        if (s == "TextureFilename" || s == "TextureFileName") {
            std::string name;
            if (!OpenObject(&name)) return false;
            if (lex_.Next(&s) != Tok::kString) return false;
            out->texture = s;
            // An empty name counts as no texture, so BuildMesh leaves the filename pointer null.
            // If a second texture object follows, it replaces the first.
            out->hasTexture = !s.empty();
            if (!Expect(Tok::kClose)) return false;
        } else if (!SkipObject()) {
            return false;
        }
    }
}

bool Parser::ParseNormals(ParsedMesh* m) {
    DWORD n;
    // Refuses an impossible count before the resize. In a 200-byte file a count of 4294967295
    // fails here instead of asking for gigabytes.
    if (!Count(&n) || n > lex_.Remaining()) return false;
    m->normals.resize(n);
    for (D3DXVECTOR3& v : m->normals)
        if (!Float(&v.x) || !Float(&v.y) || !Float(&v.z)) return false;
    DWORD faces;
    // The normal faces must match the mesh faces in number and, below, in corners per face,
    // because BuildMesh looks up normalFaces[f][k] with the same f and k as the position. A corner
    // may still name a different index in each list.
    if (!Count(&faces) || faces != m->faces.size()) return false;
    m->normalFaces.resize(faces);
    for (DWORD f = 0; f < faces; ++f) {
        DWORD k;
        if (!Count(&k) || k != m->faces[f].size()) return false;
        m->normalFaces[f].resize(k);
        for (DWORD& i : m->normalFaces[f])
            if (!Count(&i) || i >= n) return false;
    }
    m->hasNormals = true;
    return Expect(Tok::kClose);
}

bool Parser::ParseTextureCoords(ParsedMesh* m) {
    DWORD n;
    // One coordinate per position, since BuildMesh pairs uvs[i] with positions[i].
    if (!Count(&n) || n != m->positions.size()) return false;
    m->uvs.resize(n);
    for (D3DXVECTOR2& v : m->uvs)
        if (!Float(&v.x) || !Float(&v.y)) return false;
    m->hasUvs = true;
    return Expect(Tok::kClose);
}

bool Parser::ParseMaterialList(ParsedMesh* m, int depth) {
    DWORD count, indices;
    if (!Count(&count) || count > lex_.Remaining()) return false;
    // Fewer indices than faces is allowed, more is not. With 5 faces and the list 0, 2, the faces
    // get 0, 2, 2, 2, 2.
    if (!Count(&indices) || indices > m->faces.size()) return false;
    // With faces present there must be at least one entry to repeat; without this check the fill
    // loop below would read element indices - 1 of an empty list.
    if (indices == 0 && !m->faces.empty()) return false;
    m->faceMaterials.resize(m->faces.size());
    for (DWORD i = 0; i < indices; ++i)
        if (!Count(&m->faceMaterials[i]) || m->faceMaterials[i] >= count) return false;
    // A shorter list gives the remaining faces its last entry.
    for (size_t i = indices; i < m->faceMaterials.size(); ++i) m->faceMaterials[i] = m->faceMaterials[indices - 1];

    std::string s;
    for (;;) {
        Tok t = lex_.Next(&s);
        if (t == Tok::kClose) break;
        if (t == Tok::kOpen) {
            // A reference to a material defined at the top level: { Name }
            if (lex_.Next(&s) != Tok::kName || !Expect(Tok::kClose)) return false;
            auto it = namedMaterials_.find(s);
            // Only materials already read can be found, so a top-level Material has to come before
            // the mesh that refers to it.
            if (it == namedMaterials_.end()) return false;
            m->materials.push_back(it->second);
        } else if (t == Tok::kName && s == "Material") {
            std::string name;
            Material mat;
            if (!OpenObject(&name) || !ParseMaterial(&mat, depth + 1)) return false;
            m->materials.push_back(mat);
        } else if (t == Tok::kName) {
            if (!SkipObject()) return false;
        } else {
            return false;
        }
    }
    // Face indices were checked against the declared count before any material was read. Requiring
    // that many materials here is what makes those indices valid for `materials`.
    return m->materials.size() == count;
}

// Builds the mesh in a local and appends it only after its closing brace, so a failed parse adds
// nothing to `meshes`. Positions and faces come first, and the child objects are then checked
// against them.
bool Parser::ParseMesh(int depth) {
    if (depth > kMaxDepth) return false;
    ParsedMesh m;
    DWORD n;
    if (!Count(&n) || n > lex_.Remaining()) return false;
    m.positions.resize(n);
    for (D3DXVECTOR3& v : m.positions)
        if (!Float(&v.x) || !Float(&v.y) || !Float(&v.z)) return false;
    DWORD faces;
    if (!Count(&faces) || faces > lex_.Remaining()) return false;
    m.faces.resize(faces);
    for (std::vector<DWORD>& f : m.faces) {
        DWORD k;
        // Each polygon needs three corners; a count beyond the file is a lie.
        if (!Count(&k) || k < 3 || k > lex_.Remaining()) return false;
        f.resize(k);
        for (DWORD& i : f)
            if (!Count(&i) || i >= n) return false;
    }
    std::string s;
    for (;;) {
        Tok t = lex_.Next(&s);
        if (t == Tok::kClose) break;
        if (t == Tok::kOpen) {  // a reference
            if (!SkipToClose(depth)) return false;
            continue;
        }
        if (t != Tok::kName) return false;
        std::string name;
        if (s == "MeshNormals") {
            // A second normals block is refused rather than merged or allowed to overwrite the
            // first; texture coordinates are treated the same way.
            if (m.hasNormals || !OpenObject(&name) || !ParseNormals(&m)) return false;
        } else if (s == "MeshTextureCoords") {
            if (m.hasUvs || !OpenObject(&name) || !ParseTextureCoords(&m)) return false;
        } else if (s == "MeshMaterialList") {
            if (!m.materials.empty() || !OpenObject(&name) || !ParseMaterialList(&m, depth + 1)) return false;
        } else if (!SkipObject()) {
            return false;
        }
    }
    meshes.push_back(std::move(m));
    return true;
}

// Changes the mesh in place, so nested frames accumulate. A point at x = 1 in a child frame that
// moves by 2, inside a parent that scales by 3, goes to 3 and then to 9.
void TransformMesh(ParsedMesh* m, const D3DXMATRIX& local) {
    for (D3DXVECTOR3& p : m->positions) D3DXVec3TransformCoord(&p, &p, &local);
    // Normals go through the inverse transpose, so scaled frames keep them
    // perpendicular to the surface.
    D3DXMATRIX inv, normalMatrix;
    // A singular matrix, such as a scale of 0 on one axis, has no inverse and D3DXMatrixInverse
    // returns null. The plain matrix is then used for the normals.
    if (D3DXMatrixInverse(&inv, nullptr, &local))
        D3DXMatrixTranspose(&normalMatrix, &inv);
    else
        normalMatrix = local;
    for (D3DXVECTOR3& v : m->normals) {
        D3DXVec3TransformNormal(&v, &v, &normalMatrix);
        // The matrix may change lengths, so each normal is brought back to unit length.
        D3DXVec3Normalize(&v, &v);
    }
}

bool Parser::ParseFrame(int depth) {
    if (depth > kMaxDepth) return false;
    // Remembers where this frame's meshes begin in the shared list. Meshes before this index
    // belong to earlier siblings or to outer frames and must not receive this frame's matrix.
    size_t first = meshes.size();
    D3DXMATRIX local;
    D3DXMatrixIdentity(&local);
    std::string s;
    for (;;) {
        Tok t = lex_.Next(&s);
        if (t == Tok::kClose) break;
        if (t == Tok::kOpen) {
            if (!SkipToClose(depth)) return false;
            continue;
        }
        if (t != Tok::kName) return false;
        std::string name;
        if (s == "FrameTransformMatrix") {
            // The matrix is only stored here and applied after the closing brace, so it also
            // covers meshes that precede it in the file. If it appears twice, the last one counts.
            if (!ParseFrameMatrix(&local)) return false;
        } else if (s == "Frame") {
            if (!OpenObject(&name) || !ParseFrame(depth + 1)) return false;
        } else if (s == "Mesh") {
            if (!OpenObject(&name) || !ParseMesh(depth + 1)) return false;
        } else if (!SkipObject()) {
            return false;
        }
    }
    // Everything inside this frame (nested frames already placed in it) is
    // placed into the parent's space.
    for (size_t i = first; i < meshes.size(); ++i) TransformMesh(&meshes[i], local);
    return true;
}

// Handles the top level until the text ends. An end of text inside an object is an error, but here
// it is the normal finish, even if no mesh was found; the caller checks for that.
bool Parser::Run() {
    std::string s;
    for (;;) {
        Tok t = lex_.Next(&s);
        if (t == Tok::kEnd) return true;
        if (t != Tok::kName) return false;
        std::string name;
        if (s == "template") {
            if (!OpenObject(&name) || !SkipToClose(0)) return false;
        } else if (s == "Frame") {
            if (!OpenObject(&name) || !ParseFrame(1)) return false;
        } else if (s == "Mesh") {
            if (!OpenObject(&name) || !ParseMesh(1)) return false;
        } else if (s == "Material") {
            Material m;
            if (!OpenObject(&name) || !ParseMaterial(&m, 1)) return false;
            // An unnamed material can't be referred to, so it is dropped. A repeated name replaces
            // the entry for later references, while meshes already parsed keep their own copies.
            if (!name.empty()) namedMaterials_[name] = m;
        } else if (!SkipObject()) {
            return false;
        }
    }
}

// A working vertex that has room for every field. The device vertex is packed from it and leaves
// out the fields the FVF lacks.
struct Vertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    D3DXVECTOR2 uv;
};

// Merges all parsed meshes into one triangle list with one material table, then copies it to the
// device mesh and the optional output buffers. The out parameters are assigned only at the very
// end, so on failure they keep the values the caller gave them.
HRESULT BuildMesh(const std::vector<ParsedMesh>& meshes, DWORD options, IDirect3DDevice8* device,
                  LPD3DXBUFFER* adjacencyOut, LPD3DXBUFFER* materialsOut, DWORD* materialCount, ID3DXMesh** meshOut) {
    // All vertices share one FVF, so a field is included if any mesh has it. Meshes without it
    // contribute zeros.
    bool normals = false, uvs = false;
    for (const ParsedMesh& m : meshes) {
        normals = normals || m.hasNormals;
        uvs = uvs || m.hasUvs;
    }

    // Vertex i of a mesh stays vertex i; a position used with a second
    // normal gets an extra vertex after them.
    std::vector<Vertex> vertices;
    std::vector<DWORD> indices, attributes;
    std::vector<Material> materials;
    for (const ParsedMesh& m : meshes) {
        size_t base = vertices.size();
        DWORD materialBase = static_cast<DWORD>(materials.size());
        // Holds the first normal each position was used with. 0xFFFFFFFF means none yet and can't
        // clash with a real index, because indices are below a 32-bit count.
        std::vector<DWORD> normalOf(m.positions.size(), 0xFFFFFFFFu);
        // Keyed by position and normal, so corners with the same pair share one added vertex. A
        // cube with 8 positions and 6 face normals meets 3 normals at each corner: 8 vertices keep
        // the first and 16 are added, 24 in all.
        std::map<std::pair<DWORD, DWORD>, DWORD> extra;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            Vertex v{m.positions[i], D3DXVECTOR3(0, 0, 0), m.hasUvs ? m.uvs[i] : D3DXVECTOR2(0, 0)};
            vertices.push_back(v);
        }
        for (size_t f = 0; f < m.faces.size(); ++f) {
            const std::vector<DWORD>& face = m.faces[f];
            std::vector<DWORD> corner(face.size());
            for (size_t k = 0; k < face.size(); ++k) {
                DWORD p = face[k];
                DWORD out = static_cast<DWORD>(base + p);
                if (m.hasNormals) {
                    DWORD n = m.normalFaces[f][k];
                    if (normalOf[p] == 0xFFFFFFFFu) {
                        normalOf[p] = n;
                        vertices[out].normal = m.normals[n];
                    } else if (normalOf[p] != n) {
                        auto key = std::make_pair(p, n);
                        auto it = extra.find(key);
                        if (it == extra.end()) {
                            // Copied into a local before push_back, which may move the vector's
                            // storage. Position and texture coordinates stay the same; only the
                            // normal differs.
                            Vertex v = vertices[base + p];
                            v.normal = m.normals[n];
                            vertices.push_back(v);
                            it = extra.emplace(key, static_cast<DWORD>(vertices.size() - 1)).first;
                        }
                        out = it->second;
                    }
                }
                corner[k] = out;
            }
            // Polygons are fanned from their first corner, keeping the winding.
            for (size_t k = 1; k + 1 < corner.size(); ++k) {
                // A face with n corners gives n - 2 triangles: corners 10, 11, 12, 13 become 10,
                // 11, 12 and 10, 12, 13. Each triangle also gets one attribute, which keeps
                // `attributes` three times shorter than `indices`.
                indices.push_back(corner[0]);
                indices.push_back(corner[k]);
                indices.push_back(corner[k + 1]);
                attributes.push_back(m.faceMaterials.empty() ? materialBase : materialBase + m.faceMaterials[f]);
            }
        }
        // Appended after the faces are done, because materialBase is the table size before this
        // mesh. If earlier meshes brought 2 materials, face material 1 of this mesh becomes
        // attribute 3.
        materials.insert(materials.end(), m.materials.begin(), m.materials.end());
    }
    DWORD faceCount = static_cast<DWORD>(attributes.size());
    if (faceCount == 0 || vertices.empty()) return D3DXERR_INVALIDDATA;
    // The numbers were finite as read, but a frame's matrix can still carry
    // them past the float range.
    for (const Vertex& v : vertices) {
        // Texture coordinates are left out because no frame matrix touches them, so they are still
        // finite as read.
        const float values[6] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
        for (float f : values)
            if (!std::isfinite(f)) return D3DXERR_INVALIDDATA;
    }
    // Without D3DXMESH_32BIT the indices are cut to 16 bits below, and a larger mesh would refer
    // to the wrong vertices.
    if (vertices.size() > 0xFFFF && !(options & D3DXMESH_32BIT)) return D3DXERR_INVALIDDATA;

    DWORD fvf = D3DFVF_XYZ | (normals ? D3DFVF_NORMAL : 0) | (uvs ? D3DFVF_TEX1 : 0);
    ID3DXMesh* mesh = nullptr;
    HRESULT hr = CreateMeshFVF(faceCount, static_cast<DWORD>(vertices.size()), options, fvf, device, &mesh);
    if (FAILED(hr)) return hr;

    BYTE* vdata = nullptr;
    BYTE* idata = nullptr;
    DWORD* adata = nullptr;
    if (FAILED(mesh->LockVertexBuffer(0, &vdata)) || !vdata) {
        mesh->Release();
        return D3DERR_INVALIDCALL;
    }
    UINT stride = D3DXGetFVFVertexSize(fvf);
    // Fields are packed in FVF order: position, normal, texture coordinates. With all three the
    // stride is 32 and uv sits at 24; without normals the stride is 20 and uv moves to 12.
    for (size_t i = 0; i < vertices.size(); ++i) {
        BYTE* dst = vdata + i * stride;
        std::memcpy(dst, &vertices[i].position.x, 12);
        size_t off = 12;
        if (normals) {
            std::memcpy(dst + off, &vertices[i].normal.x, 12);
            off += 12;
        }
        if (uvs) std::memcpy(dst + off, &vertices[i].uv.x, 8);
    }
    mesh->UnlockVertexBuffer();
    if (FAILED(mesh->LockIndexBuffer(0, &idata)) || !idata) {
        mesh->Release();
        return D3DERR_INVALIDCALL;
    }
    // Must follow the same option that was passed to CreateMeshFVF, since it sets the width of the
    // indices in the buffer.
    bool wide = (options & D3DXMESH_32BIT) != 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (wide) {
            std::memcpy(idata + 4 * i, &indices[i], 4);
        } else {
            uint16_t v = static_cast<uint16_t>(indices[i]);
            std::memcpy(idata + 2 * i, &v, 2);
        }
    }
    mesh->UnlockIndexBuffer();
    if (FAILED(mesh->LockAttributeBuffer(0, &adata)) || !adata) {
        mesh->Release();
        return D3DERR_INVALIDCALL;
    }
    std::memcpy(adata, attributes.data(), attributes.size() * sizeof(DWORD));
    mesh->UnlockAttributeBuffer();

    // Materials: the D3DXMATERIAL array followed by the texture names.
    LPD3DXBUFFER materialBuffer = nullptr;
    if (materialsOut) {
        // One allocation holds both the array and the names, so the filename pointers stay valid
        // exactly as long as the buffer does. Each name adds its length plus one for the
        // terminator: "a.bmp" takes 6 bytes.
        size_t bytes = materials.size() * sizeof(D3DXMATERIAL);
        for (const Material& m : materials)
            if (m.hasTexture) bytes += m.texture.size() + 1;
        if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(bytes), &materialBuffer))) {
            mesh->Release();
            return E_OUTOFMEMORY;
        }
        BYTE* base = static_cast<BYTE*>(materialBuffer->GetBufferPointer());
        char* names = reinterpret_cast<char*>(base + materials.size() * sizeof(D3DXMATERIAL));
        for (size_t i = 0; i < materials.size(); ++i) {
            D3DXMATERIAL out;
            out.MatD3D = materials[i].mat;
            out.pTextureFilename = nullptr;
            if (materials[i].hasTexture) {
                std::memcpy(names, materials[i].texture.c_str(), materials[i].texture.size() + 1);
                out.pTextureFilename = names;
                names += materials[i].texture.size() + 1;
            }
            std::memcpy(base + i * sizeof(D3DXMATERIAL), &out, sizeof out);
        }
    }
    LPD3DXBUFFER adjacencyBuffer = nullptr;
    if (adjacencyOut) {
        // Three entries per triangle, one for each edge. The call comes after the vertex, index
        // and attribute data are written and unlocked, since adjacency is worked out from the
        // finished mesh. On failure everything created so far is released here.
        if (FAILED(D3DXCreateBuffer(faceCount * 3 * sizeof(DWORD), &adjacencyBuffer)) ||
            FAILED(mesh->GenerateAdjacency(0.0f, static_cast<DWORD*>(adjacencyBuffer->GetBufferPointer())))) {
            if (adjacencyBuffer) adjacencyBuffer->Release();
            if (materialBuffer) materialBuffer->Release();
            mesh->Release();
            return E_OUTOFMEMORY;
        }
    }
    if (adjacencyOut) *adjacencyOut = adjacencyBuffer;
    if (materialsOut) *materialsOut = materialBuffer;
    if (materialCount) *materialCount = static_cast<DWORD>(materials.size());
    *meshOut = mesh;
    return D3D_OK;
}

}  // namespace

HRESULT LoadMeshFromXMemory(const void* data, size_t size, DWORD options, IDirect3DDevice8* device,
                            LPD3DXBUFFER* adjacency, LPD3DXBUFFER* materials, DWORD* materialCount,
                            LPD3DXMESH* mesh) {
    // Outputs are cleared before anything can fail, which BuildMesh relies on because it writes
    // them only on success.
    if (adjacency) *adjacency = nullptr;
    if (materials) *materials = nullptr;
    if (materialCount) *materialCount = 0;
    if (!mesh || !device || !data) return D3DERR_INVALIDCALL;
    *mesh = nullptr;

    // "xof " + version "0302"/"0303" + format "txt " + float size "0032"/"0064".
    const char* text = static_cast<const char*>(data);
    // The size test comes first so that the comparisons of the 16 header bytes stay inside the
    // data.
    if (size < 16 || std::memcmp(text, "xof ", 4) != 0) return D3DXERR_INVALIDDATA;
    if (std::memcmp(text + 4, "0302", 4) != 0 && std::memcmp(text + 4, "0303", 4) != 0) return D3DXERR_INVALIDDATA;
    // Binary ("bin ") and compressed ("tzip", "bzip") files are not read.
    if (std::memcmp(text + 8, "txt ", 4) != 0) return D3DXERR_INVALIDDATA;
    if (std::memcmp(text + 12, "0032", 4) != 0 && std::memcmp(text + 12, "0064", 4) != 0) return D3DXERR_INVALIDDATA;

    // Parsing starts right after the header. A file with nothing but the header parses without
    // error and is then refused for having no meshes.
    Parser parser(text + 16, size - 16);
    if (!parser.Run() || parser.meshes.empty()) return D3DXERR_INVALIDDATA;
    return BuildMesh(parser.meshes, options, device, adjacency, materials, materialCount, mesh);
}

}  // namespace d3dx
}  // namespace platform

HRESULT D3DXLoadMeshFromX(LPCSTR filename, DWORD options, LPDIRECT3DDEVICE8 device, LPD3DXBUFFER* adjacency,
                          LPD3DXBUFFER* materials, DWORD* materialCount, LPD3DXMESH* mesh) {
    if (adjacency) *adjacency = nullptr;
    if (materials) *materials = nullptr;
    if (materialCount) *materialCount = 0;
    if (mesh) *mesh = nullptr;
    if (!filename || !device || !mesh) return D3DERR_INVALIDCALL;
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(filename, &bytes)) return D3DERR_NOTFOUND;
    // `bytes` only has to live through this call: the parser copies names and numbers out of it,
    // and the resulting mesh and buffers hold no pointer into it.
    return platform::d3dx::LoadMeshFromXMemory(bytes.data(), bytes.size(), options, device, adjacency, materials,
                                               materialCount, mesh);
}
