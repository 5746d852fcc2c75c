// The texture cache: textures by file name, from texture packs and from loose
// image files under a folder prefix that the users set. A handle is a pointer
// to the slot that holds the texture; slots keep their address for the life
// of the manager, so handles stay valid across device resets.
#pragma once

#include "platform/d3d8.h"

// Pointer to a slot holding a texture (the slot may hold none). Never null.
typedef IDirect3DTexture8** TextureHandle;

// The shared empty slot: the handle for an empty name.
extern IDirect3DTexture8* g_emptyTexture;

// Byte sizes of the pack table.
constexpr DWORD TEXTURE_PACK_NAME_SIZE = 128;
constexpr DWORD TEXTURE_PACK_ENTRY_SIZE = 136;  // name 128, size 4, offset 4

// One loose image file.
struct TextureFileRecord {
    IDirect3DTexture8* texture;  // the slot; null when the load failed or the device is lost
    char path[260];              // folder + name as loaded
    const char* baseName;        // into path: after the last backslash
    UINT mipLevels;
    TextureFileRecord* next;
};

// One entry of a pack's table (136 bytes on file, read field by field).
struct TexturePackEntryRecord {
    char name[TEXTURE_PACK_NAME_SIZE];  // may fill all 128 bytes; compared within them
    DWORD size;                         // bytes of the image file
    DWORD offset;                       // from the end of the table
};

// One loaded .dat pack.
class CTexturePack {
public:
    CTexturePack();
    ~CTexturePack();

    IDirect3DTexture8** textures;     // one slot per entry
    char path[260];
    const char* baseName;             // into path
    TexturePackEntryRecord* entries;  // the table
    DWORD count;                      // textures made (at most tableCount)
    DWORD tableCount;                 // size of both arrays, fixed at the first load
    UINT mipLevels;
    CTexturePack* next;
};

class CTextureManager {
public:
    CTextureManager();
    ~CTextureManager();

    // Prefix put before every loose-file and pack name (at most 259 characters).
    void SetFolder(const char* folder);
    const char* GetFolder() const { return m_folder; }

    // 1 when the pack is loaded or was already there, 0 when it failed to load.
    int AddPack(IDirect3DDevice8* device, const char* name, UINT mipLevels);
    // Never null; the slot holds no texture for an empty name or a failed load.
    TextureHandle GetTexture(IDirect3DDevice8* device, const char* name, UINT mipLevels);
    // The texture the slot holds at this moment (may be null).
    IDirect3DTexture8* GetRawTexture(IDirect3DDevice8* device, const char* name, UINT mipLevels);
    // Textures are never released one at a time.
    void ReleaseTexture(IDirect3DTexture8* texture);

    // Device lost: empties every slot; records and packs remain.
    void ReleaseDeviceTextures();
    // Re-creates every texture in place. A record or pack that fails stays
    // (partly) empty and the walk goes on; returns 0 when anything failed.
    int RestoreDeviceTextures(IDirect3DDevice8* device);
    // Frees everything; handles handed out before dangle afterwards.
    void FreeAll();

    // Reads, checks and decodes the pack file and makes its textures.
    int LoadPack(IDirect3DDevice8* device, CTexturePack* pack);

private:
    // Folder + name into out; false when longer than 255 characters.
    bool JoinPath(const char* name, char out[260]) const;

    TextureFileRecord m_files;  // head of a circular list, newest first
    CTexturePack m_packs;       // head of a circular list, newest first
    char m_folder[260];
    bool m_folderTooLong;
};
