/*
 * Looks textures up by name, loads them on first use and rebuilds them after a device loss.
 * GetTexture searches loaded loose files, then packs, and only then tries the disk, adding a
 * record even when the load fails. AddPack runs LoadPack once and links the pack only on success;
 * RestoreDeviceTextures runs LoadPack again on the same object, which then reuses its arrays.
 * Callers hold addresses of slots inside records and pack arrays, so these may be emptied and
 * refilled but not moved or reallocated before FreeAll. A device reset calls ReleaseDeviceTextures
 * first and RestoreDeviceTextures afterwards.
 */
#include "media/texture_manager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "media/load_report.h"
#include "media/packed_file.h"
#include "platform/d3dx8.h"

// Also the handle returned when the joined path is too long or a record cannot be allocated.
// Callers share this one slot, so storing a texture in it would show up under unrelated names.
IDirect3DTexture8* g_emptyTexture = nullptr;

namespace {

// Joined paths longer than this fail their load.
constexpr size_t kMaxJoinedPath = 255;

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

bool EqualNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) return false;
        if (*a == 0) return true;
    }
}

// `entry` holds at most `cap` characters and may lack its terminator.
bool EqualNoCaseBounded(const char* entry, size_t cap, const char* name) {
    // Reading name[i] stays inside the string: the loop gets past a position only when both
    // characters matched and were not zero. If all 128 characters of an entry match, name must end
    // exactly at index 128 to be equal.
    size_t i = 0;
    for (; i < cap; ++i) {
        if (Lower(entry[i]) != Lower(name[i])) return false;
        if (entry[i] == 0) return true;
    }
    return name[i] == 0;
}

const char* AfterLastBackslash(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : nullptr;
}

DWORD ReadU32(const BYTE* p) {
    // Built byte by byte, so p needs no alignment: 10 01 00 00 gives 0x110 = 272. The casts come
    // before the shifts so that a top byte of 0x80 or more does not shift into the sign bit of an
    // int.
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

IDirect3DTexture8* LoadTextureFile(IDirect3DDevice8* device, const char* path, UINT mipLevels) {
    IDirect3DTexture8* texture = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileExA(device, path, D3DX_DEFAULT, D3DX_DEFAULT, mipLevels, 0,
                                              D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                              D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &texture);
    if (FAILED(hr)) {
        ReportLoadFailure(path, "%s", D3DXGetLastLoadError()[0] ? D3DXGetLastLoadError() : "cannot be loaded");
        return nullptr;
    }
    return texture;
}

// An entry name for a message: at most the name field, printable only.
struct ShownName {
    // The bound matters because a name may fill its field without a terminator; text has one extra
    // byte for that case. Used as a temporary in a report call, it lives until that call returns.
    explicit ShownName(const char* name) {
        size_t i = 0;
        for (; i < TEXTURE_PACK_NAME_SIZE && name[i]; ++i)
            text[i] = ((unsigned char)name[i] < 0x20 || name[i] == 0x7F) ? '?' : name[i];
        text[i] = 0;
    }
    char text[TEXTURE_PACK_NAME_SIZE + 1];
};

// Takes the slot's address so that it can null the slot itself; handles to it then read null
// instead of a released texture.
void ReleaseSlot(IDirect3DTexture8** slot) {
    if (*slot) {
        (*slot)->Release();
        *slot = nullptr;
    }
}

}  // namespace

CTexturePack::CTexturePack()
    : textures(nullptr), baseName(nullptr), entries(nullptr), count(0), tableCount(0), mipLevels(0),
      next(nullptr) {
    path[0] = 0;
}

CTexturePack::~CTexturePack() {
    if (textures) {
        // Goes by tableCount, not count: after a failed restore count can be smaller than the
        // number of slots that still hold a texture.
        for (DWORD i = 0; i < tableCount; ++i) ReleaseSlot(&textures[i]);
    }
    delete[] textures;
    delete[] entries;
    textures = nullptr;
    entries = nullptr;
    count = 0;
    tableCount = 0;
    path[0] = 0;
}

CTextureManager::CTextureManager() : m_folderTooLong(false) {
    std::memset(&m_files, 0, sizeof(m_files));
    // An empty list is a head that points to itself, so the walks stop at the head's address and
    // need no null test.
    m_files.next = &m_files;
    m_packs.next = &m_packs;
    m_folder[0] = 0;
}

CTextureManager::~CTextureManager() { FreeAll(); }

void CTextureManager::SetFolder(const char* folder) {
    if (!folder) folder = "";
    // snprintf returns the length it wanted to write, so 260 characters or more are detected as
    // cut off. The flag is set anew on each call, so a later prefix that fits clears it.
    int n = std::snprintf(m_folder, sizeof(m_folder), "%s", folder);
    // A prefix that does not fit makes every load under it fail.
    m_folderTooLong = n < 0 || (size_t)n >= sizeof(m_folder);
}

bool CTextureManager::JoinPath(const char* name, char out[260]) const {
    if (m_folderTooLong) return false;
    // Nothing is inserted between the two parts, so a folder prefix must bring its own trailing
    // backslash. A 250-character prefix with a 6-character name makes 256 and is refused, although
    // it would fit the buffer.
    int n = std::snprintf(out, 260, "%s%s", m_folder, name);
    return n >= 0 && (size_t)n <= kMaxJoinedPath;
}

TextureHandle CTextureManager::GetTexture(IDirect3DDevice8* device, const char* name, UINT mipLevels) {
    if (!name || !name[0]) return &g_emptyTexture;

    // Loaded loose files, newest first.
    for (TextureFileRecord* r = m_files.next; r != &m_files; r = r->next) {
        // Records with an empty slot are passed over here, so a pack entry of the same name is
        // preferred to retrying the file.
        if (r->texture && EqualNoCase(r->baseName, name)) return &r->texture;
    }
    // Packs, newest first; entries in table order.
    for (CTexturePack* p = m_packs.next; p != &m_packs; p = p->next) {
        for (DWORD i = 0; i < p->count; ++i) {
            // The slot may be empty while the device is lost. count survives
            // ReleaseDeviceTextures, so names still resolve to their slots during that time.
            if (EqualNoCaseBounded(p->entries[i].name, TEXTURE_PACK_NAME_SIZE, name)) return &p->textures[i];
        }
    }

    char path[260];
    if (!JoinPath(name, path)) return &g_emptyTexture;

    // A name that failed before keeps its one record, tried again in place.
    for (TextureFileRecord* r = m_files.next; r != &m_files; r = r->next) {
        if (!r->texture && (EqualNoCase(r->baseName, name) || EqualNoCase(r->path, path))) {
            std::memcpy(r->path, path, sizeof(path));
            const char* base = AfterLastBackslash(r->path);
            // baseName points into this record's own path, so a record must not be copied or moved
            // as plain bytes.
            r->baseName = base ? base : r->path;
            r->mipLevels = mipLevels;
            r->texture = LoadTextureFile(device, r->path, mipLevels);
            return &r->texture;
        }
    }

    TextureFileRecord* record = new (std::nothrow) TextureFileRecord;
    if (!record) return &g_emptyTexture;
    std::memcpy(record->path, path, sizeof(path));
    const char* base = AfterLastBackslash(record->path);
    record->baseName = base ? base : record->path;
    record->mipLevels = mipLevels;
    // The record is linked even if this yields null, so the caller's handle stays usable and a
    // later request or restore can fill it.
    record->texture = LoadTextureFile(device, record->path, mipLevels);
    record->next = m_files.next;
    m_files.next = record;
    return &record->texture;
}

IDirect3DTexture8* CTextureManager::GetRawTexture(IDirect3DDevice8* device, const char* name,
                                                  UINT mipLevels) {
    // The dereference needs no check because GetTexture falls back to the shared empty slot. The
    // pointer returned is not refreshed by a device reset, unlike a handle.
    return *GetTexture(device, name, mipLevels);
}

// Does nothing because one slot may serve several callers; a release here would take the texture
// from the others.
void CTextureManager::ReleaseTexture(IDirect3DTexture8*) {}

int CTextureManager::AddPack(IDirect3DDevice8* device, const char* name, UINT mipLevels) {
    if (!name || !name[0]) return 0;
    char path[260];
    if (!JoinPath(name, path)) return 0;
    // Packs are told apart by file name alone.
    for (CTexturePack* p = m_packs.next; p != &m_packs; p = p->next) {
        if (EqualNoCase(p->baseName, name)) return 1;
    }
    CTexturePack* pack = new (std::nothrow) CTexturePack;
    if (!pack) return 0;
    std::memcpy(pack->path, path, sizeof(path));
    pack->baseName = AfterLastBackslash(pack->path);
    // A pack's joined path must contain a backslash, whereas a loose file without one uses its
    // whole path as base name.
    if (!pack->baseName) {
        delete pack;
        return 0;
    }
    pack->mipLevels = mipLevels;
    if (!LoadPack(device, pack)) {
        delete pack;  // releases what it made
        return 0;
    }
    pack->next = m_packs.next;
    m_packs.next = pack;
    return 1;
}

int CTextureManager::LoadPack(IDirect3DDevice8* device, CTexturePack* pack) {
    BYTE* allocation = nullptr;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!ReadPackedFile(pack->path, &allocation, &data, &size)) return 0;

    // The table and every image it names must lie inside the decoded bytes.
    if (size < 4) {
        ReportLoadFailure(pack->path, "texture pack of %u bytes has no entry count", size);
        delete[] allocation;
        return 0;
    }
    DWORD fileCount = ReadU32(data);
    // Computed in 64 bits: with 31580642 entries the 32-bit result would wrap to 20 and pass the
    // check below. Two entries give 4 + 272 = 276, where the first image byte can lie.
    uint64_t tableEnd = 4 + (uint64_t)TEXTURE_PACK_ENTRY_SIZE * fileCount;
    if (tableEnd > size) {
        ReportLoadFailure(pack->path, "texture table of %u entries runs past the pack's %u bytes", fileCount, size);
        delete[] allocation;
        return 0;
    }
    const BYTE* images = data + tableEnd;
    const uint64_t imagesLength = size - tableEnd;

    // Null arrays mean a first load. On a restore they are kept, because handles point into
    // textures.
    if (!pack->textures) {
        // Zero-count packs still get (one-slot) arrays so a restore can tell
        // a loaded pack from a new one.
        DWORD slots = fileCount ? fileCount : 1;
        pack->textures = new (std::nothrow) IDirect3DTexture8*[slots]();
        pack->entries = new (std::nothrow) TexturePackEntryRecord[slots]();
        if (!pack->textures || !pack->entries) {
            delete[] pack->textures;
            delete[] pack->entries;
            pack->textures = nullptr;
            pack->entries = nullptr;
            delete[] allocation;
            return 0;
        }
        pack->tableCount = fileCount;
    }
    // A restore reuses the arrays of the first load, so it reads at most that
    // many entries.
    DWORD used = fileCount < pack->tableCount ? fileCount : pack->tableCount;

    const BYTE* record = data + 4;
    for (DWORD i = 0; i < used; ++i, record += TEXTURE_PACK_ENTRY_SIZE) {
        TexturePackEntryRecord& entry = pack->entries[i];
        // On a restore slot i takes whatever entry i now names; handles follow the position in the
        // table, not the name.
        std::memcpy(entry.name, record, TEXTURE_PACK_NAME_SIZE);
        entry.size = ReadU32(record + 128);
        entry.offset = ReadU32(record + 132);
        // The sum is widened first, since offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10. All
        // entries are checked before the first texture is created.
        if ((uint64_t)entry.offset + entry.size > imagesLength) {
            ReportLoadFailure(pack->path, "texture %u (%s): image at %u, %u bytes, runs past the pack's end", i,
                              ShownName(entry.name).text, entry.offset, entry.size);
            pack->count = 0;
            delete[] allocation;
            return 0;
        }
    }

    pack->count = 0;
    for (DWORD i = 0; i < used; ++i) {
        const TexturePackEntryRecord& entry = pack->entries[i];
        // Emptied before the load, so a restore without a prior release does not leak the old
        // texture, and a failure leaves the slot null.
        ReleaseSlot(&pack->textures[i]);
        IDirect3DTexture8* texture = nullptr;
        HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
            device, images + entry.offset, entry.size, D3DX_DEFAULT, D3DX_DEFAULT, pack->mipLevels, 0,
            D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr,
            &texture);
        if (FAILED(hr) || !texture) {
            ReportLoadFailure(pack->path, "texture %u (%s): %s", i, ShownName(entry.name).text,
                              D3DXGetLastLoadError()[0] ? D3DXGetLastLoadError() : "cannot be loaded");
            delete[] allocation;
            return 0;
        }
        pack->textures[i] = texture;
        // Counted one at a time: if entry 3 fails, count stays 3 and GetTexture finds only entries
        // 0 to 2.
        pack->count += 1;
    }
    delete[] allocation;
    return 1;
}

void CTextureManager::ReleaseDeviceTextures() {
    for (TextureFileRecord* r = m_files.next; r != &m_files; r = r->next) ReleaseSlot(&r->texture);
    for (CTexturePack* p = m_packs.next; p != &m_packs; p = p->next) {
        if (!p->textures) continue;
        for (DWORD i = 0; i < p->tableCount; ++i) ReleaseSlot(&p->textures[i]);
    }
}

int CTextureManager::RestoreDeviceTextures(IDirect3DDevice8* device) {
    // One file that is gone must not leave every later texture empty: each
    // failure is remembered and the walk goes on.
    int result = 1;
    for (TextureFileRecord* r = m_files.next; r != &m_files; r = r->next) {
        ReleaseSlot(&r->texture);
        // Uses the path stored at load time, so a SetFolder call made since then has no effect on
        // restored files.
        r->texture = LoadTextureFile(device, r->path, r->mipLevels);
        if (!r->texture) result = 0;
    }
    for (CTexturePack* p = m_packs.next; p != &m_packs; p = p->next) {
        if (!LoadPack(device, p)) result = 0;
    }
    return result;
}

void CTextureManager::FreeAll() {
    TextureFileRecord* r = m_files.next;
    while (r != &m_files) {
        TextureFileRecord* next = r->next;
        ReleaseSlot(&r->texture);
        delete r;
        r = next;
    }
    // Relinking the heads to themselves leaves a usable empty manager and lets the destructor call
    // FreeAll again after an explicit call.
    m_files.next = &m_files;
    CTexturePack* p = m_packs.next;
    while (p != &m_packs) {
        CTexturePack* next = p->next;
        delete p;
        p = next;
    }
    m_packs.next = &m_packs;
}
