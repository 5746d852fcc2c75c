// Creates vertex shaders from assembly text (or files) under a name, hands
// out a pointer to the handle slot, which keeps its address for the life of
// the manager, and deletes and re-creates every shader around a device reset.
#pragma once

#include "platform/d3d8.h"

struct VertexShaderRecord {
    DWORD fromFile;         // 1: assembled from a file; 0: from text
    DWORD handle;           // the slot users point to; 0 when there is no shader
    DWORD usage;
    DWORD textLength;       // text shaders: length including the terminating zero
    DWORD declarationSize;  // bytes
    DWORD* declaration;     // the manager's own copy
    char pathOrName[260];   // file shaders: the full path; text shaders: the name
    const char* name;       // file shaders: after the last backslash; text shaders: pathOrName
    const char* text;       // the caller's text, not copied: it must outlive the manager
    VertexShaderRecord* next;
};

// The slot a failed creation points to; it always holds 0.
extern DWORD g_emptyShader;

// D3DXAssembleShader of the text (length counts the terminating zero), then
// CreateVertexShader with the declaration; the result code of the step that failed.
HRESULT AssembleVertexShader(IDirect3DDevice8* device, const char* text, DWORD textLength, const DWORD* declaration,
                             DWORD* handle, DWORD usage);
// The same, with the text assembled from a file.
HRESULT AssembleVertexShaderFromFile(IDirect3DDevice8* device, const char* path, const DWORD* declaration,
                                     DWORD* handle, DWORD usage);

// The manager is the head of a circular list of its records, newest first.
class CVertexShaderManager : private VertexShaderRecord {
public:
    CVertexShaderManager();
    // Deleting shaders needs the device: the owner calls FreeAll before.
    ~CVertexShaderManager();

    // The handle slot of the shader of that name (the first creation of a name
    // wins), never null: &g_emptyShader when it cannot be made.
    DWORD* CreateFromText(IDirect3DDevice8* device, const char* name, const char* text, DWORD textLength,
                          const DWORD* declaration, DWORD declarationSize, DWORD usage);
    // The same from folder + file name, looked up by the file's base name.
    DWORD* CreateFromFile(IDirect3DDevice8* device, const char* fileName, const DWORD* declaration,
                          DWORD declarationSize, DWORD usage);
    DWORD CreateFromFileValue(IDirect3DDevice8* device, const char* fileName, const DWORD* declaration,
                              DWORD declarationSize, DWORD usage);
    // The prefix CreateFromFile puts before file names.
    void SetFolder(const char* folder);

    // Device lost: deletes every shader and sets its slot to 0; records remain.
    // A null device only clears the slots.
    void DeleteAll(IDirect3DDevice8* device);
    // Every record's shader made again into its slot; 1, or 0 at the first failure.
    int RecreateAll(IDirect3DDevice8* device);
    // Deletes every shader (when a device is given) and frees every record.
    void FreeAll(IDirect3DDevice8* device);

private:
    CVertexShaderManager(const CVertexShaderManager&) = delete;
    CVertexShaderManager& operator=(const CVertexShaderManager&) = delete;

    VertexShaderRecord* FindRecord(const char* shaderName);
    DWORD* AddRecord(IDirect3DDevice8* device, VertexShaderRecord* filled, const DWORD* declaration,
                     DWORD declarationSize);

    char m_folder[256];
};
