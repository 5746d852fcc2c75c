// The four invertebrate groups (anemone, moon jelly, sea slug, top shell) and
// the pieces they share: their media folder, the morph shader, the morph
// weight of the phase counter, the morph and shell draws, and the pairwise
// push that keeps slugs and shells apart. Each group is a
// CMorphInvertebrateSpecies whose individuals are CInvertebrate objects drawn
// as a two-key morph mesh.
#pragma once

#include "aquarium/creatures/species.h"
#include "media/morph_mesh.h"

constexpr float kInvertebrateDegree = 0.017453292f;  // radians per degree
// Key meshes are blended by the morph shader in software vertex processing.
constexpr DWORD kInvertebrateKeyUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
constexpr DWORD kInvertebrateShellUsage = D3DUSAGE_WRITEONLY;

// Texture manager and mesh cache folders = data folder + "fish\". 0 when the
// joined folder does not fit.
int InvertebrateSetMediaFolders(const char* dataFolder, CTextureManager* textures, CMeshCache* meshes);

// The "morph_vsh" handle slot from the manager (never null: the shared empty
// slot when there is no manager or the shader cannot be made).
DWORD* InvertebrateCreateMorphShader(IDirect3DDevice8* device, CVertexShaderManager* shaders);

// The usage flags the mesh's vertex buffer was created with; `requested` when
// the mesh has no buffer to ask.
DWORD InvertebrateMeshUsage(CMshMesh* mesh, DWORD requested);

// abs(sin(degrees)) x amplitude: the blend weight of a phase counter.
float InvertebrateMorphWeight(int degrees, float amplitude);

// The morph bodies of every individual, in list order, with key A's subsets:
// subset 0 only, or for the anemone subset 0 opaque (alpha test not 0) and
// subset 1 blended (alpha at least 7). Software vertex processing is on
// around the draws when the keys were made for it; endDraw unbinds key B's
// stream afterwards. Nothing when the group is empty or has no keys.
void InvertebrateDrawMorphs(CSpecies* group, IDirect3DDevice8* device, CMorphMesh* morph, DWORD keyUsage,
                            int anemoneSubsets, int endDraw);

// The shell mesh at every individual's world matrix, with the fixed pipeline.
void InvertebrateDrawShells(CSpecies* group, IDirect3DDevice8* device, CMshMesh* shell);

// Pushes apart every overlapping ordered pair (i, j) by their stored centres
// (which are not recomputed, so each pair is pushed twice): i away from j by
// its radius times the overlap, j likewise. Two equal centres part along
// (1, 0, 1) normalised, the lower index toward -(1, 0, 1).
void InvertebrateSeparate(CSpecies* group);

// Clamps v into [low, high], the low bound tested first; true when it moved.
bool InvertebrateClampLowFirst(float* v, float low, float high);
// c clamped into [-1, 1], for acos.
float InvertebrateClampUnit(float c);
// A fresh value of the shared source scaled to 0..1.
float InvertebrateRandomFraction();

// True when the segment from the centre straight down to y -1 meets the hull
// (`inverse` takes world points into the hull's space).
bool InvertebrateOverRock(const CCreature* one, CCollisionMesh* hull, const D3DXMATRIX& inverse);

// What every invertebrate group holds: two key meshes, their morph and its
// shader, and the per-frame animation of each individual.
class CMorphInvertebrateSpecies : public CInvertebrateSpecies {
public:
    CMorphInvertebrateSpecies();

    // AnimateOne and UpdateCentre per individual, in list order.
    void UpdateAll(DWORD now) override;

    CMshMesh* keyA;  // owned by the mesh cache
    CMshMesh* keyB;
    CMorphMesh morph;
    DWORD* shader;  // handle slot of "morph_vsh"
    DWORD keyUsage;

protected:
    // ReleaseAll, then the media folders; 0 without a mesh cache or when the
    // folders do not fit.
    int BeginLoad(const char* dataFolder, CTextureManager* textures, CMeshCache* meshes);
    // Key A, then key B; 0 at the first that cannot be loaded.
    int LoadKeys(IDirect3DDevice8* device, CTextureManager* textures, CMeshCache* meshes, const char* nameA,
                 const char* nameB);
    // The morph shader, then the morph of the keys and the keys' usage; with
    // needShader, 0 (and no morph) when the shader cannot be made.
    int InitMorph(IDirect3DDevice8* device, CVertexShaderManager* shaders, int needShader);
};

#include "aquarium/creatures/anemone_species.h"
#include "aquarium/creatures/moon_jelly_species.h"
#include "aquarium/creatures/sea_slug_species.h"
#include "aquarium/creatures/top_shell_species.h"
