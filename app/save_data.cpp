/*
 * Works out the save file's path, makes the folders leading to it and hands out tanks and settings
 * from memory. Init runs BuildPath, which leaves either a complete path or an empty string, and
 * then marks the slots invalid. CopySlotIfValid obeys those marks, while CopySlot checks only the
 * slot's range. LoadSettings resets the caller's record instead of filling it from m_settings.
 */
#include "app/save_data.h"

#include <cstdio>
#include <cstring>

#include "platform/win32.h"

namespace {

int FileExists(const char* path) {
    WIN32_FIND_DATAA data;
    // A search matches folders as well as files, which BuildPath relies on when it tests its two
    // folders.
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    FindClose(find);
    return 1;
}

// "%s\%s" into a path buffer; 0 when it does not fit.
int JoinPath(char* out, size_t size, const char* folder, const char* rest) {
    int n = std::snprintf(out, size, "%s\\%s", folder, rest);
    // snprintf returns the length the whole text needs, without the terminator, so a 260-byte
    // buffer accepts at most 259 characters.
    return n >= 0 && (size_t)n < size;
}

}  // namespace

CSaveData::CSaveData() {
    m_path[0] = '\0';
    std::memset((void*)m_slots, 0, sizeof(m_slots));
    std::memset((void*)&m_settings, 0, sizeof(m_settings));
    for (int i = 0; i < kSaveSlotCount; ++i) m_slotValid[i] = 0;
}

CSaveData::~CSaveData() {}

int CSaveData::Init(const char*) {
    if (!BuildPath()) m_path[0] = '\0';
    for (int i = 0; i < kSaveSlotCount; ++i) m_slotValid[i] = 0;
    return 1;
}

int CSaveData::BuildPath() {
    m_path[0] = '\0';
    // The shell allocates the item list, so this allocator must free it. Once obtained, the
    // allocator is released on every way out.
    IMalloc* shellMalloc = nullptr;
    if (FAILED(SHGetMalloc(&shellMalloc)) || !shellMalloc) return 0;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list))) {
        shellMalloc->Release();
        return 0;
    }
    char folder[MAX_PATH];
    folder[0] = '\0';
    if (!SHGetPathFromIDListA(list, folder)) {
        shellMalloc->Free(list);
        shellMalloc->Release();
        return 0;
    }
    shellMalloc->Free(list);
    shellMalloc->Release();

    // Both folders are made when missing, though the file itself is never opened.
    static const char* const kFolders[] = {"VOSTRELIA", "VOSTRELIA\\Kairomi"};
    // The parent comes first because CreateDirectoryA makes only the last folder of a path. m_path
    // serves as the work buffer, so each failure empties it again.
    for (const char* sub : kFolders) {
        bool ok = JoinPath(m_path, sizeof(m_path), folder, sub) &&
                  (FileExists(m_path) || CreateDirectoryA(m_path, nullptr));
        if (!ok) {
            m_path[0] = '\0';
            return 0;
        }
    }
    if (!JoinPath(m_path, sizeof(m_path), folder, "VOSTRELIA\\Kairomi\\save.dat")) {
        m_path[0] = '\0';
        return 0;
    }
    return 1;
}

int CSaveData::IsSlotValid(int slot) const {
    if (slot < 0 || slot >= kSaveSlotCount) return 0;
    return m_slotValid[slot];
}

int CSaveData::CopySlotIfValid(int slot, TankRecord* destination) const {
    // On a 0 return the destination is left as it was.
    if (!IsSlotValid(slot)) return 0;
    *destination = m_slots[slot];
    return 1;
}

TankRecord* CSaveData::CopySlot(TankRecord* destination, int slot) const {
    if (slot >= 0 && slot < kSaveSlotCount)
        *destination = m_slots[slot];
    else
        *destination = TankRecord();
    return destination;
}

int CSaveData::LoadSettings(SettingsRecord* settings) {
    settings->Reset();
    return 1;
}

int CSaveData::SaveSettings(const SettingsRecord*) { return 1; }

int CSaveData::StoreSlot(int, const TankRecord*) { return 1; }
