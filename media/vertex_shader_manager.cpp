/*
 * Assembles vertex shaders and keeps a record of what each was made from, so that it can be made
 * again after a device reset. Both creation paths look up the name first, then fill a record and
 * pass it to AddRecord, which creates the shader and links the record. Users hold the address of
 * the handle slot, so they see the new handle after DeleteAll and RecreateAll, which must run in
 * that order. The manager is itself the list head, and an empty list points back to it.
 */
#include "media/vertex_shader_manager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "media/msh_mesh.h"
#include "platform/d3dx8.h"

DWORD g_emptyShader = 0;

static HRESULT CreateFromCode(IDirect3DDevice8* device, ID3DXBuffer* code, const DWORD* declaration, DWORD* handle,
                              DWORD usage) {
    HRESULT hr = device->CreateVertexShader(declaration, (const DWORD*)code->GetBufferPointer(), handle, usage);
    // The assembled code is needed only for the creation call, so it is released whether that
    // succeeded or not.
    code->Release();
    return hr;
}

HRESULT AssembleVertexShader(IDirect3DDevice8* device, const char* text, DWORD textLength, const DWORD* declaration,
                             DWORD* handle, DWORD usage) {
    if (!device || !text || textLength == 0 || !handle) return D3DERR_INVALIDCALL;
    ID3DXBuffer* code = nullptr;
    // The assembler gets the length without the terminating zero: "vs.1.1" comes in as 7 and goes
    // on as 6. The check for 0 above keeps this subtraction from wrapping round.
    HRESULT hr = D3DXAssembleShader(text, textLength - 1, 0, nullptr, &code, nullptr);
    if (FAILED(hr)) return hr;
    if (!code) return E_FAIL;
    return CreateFromCode(device, code, declaration, handle, usage);
}

HRESULT AssembleVertexShaderFromFile(IDirect3DDevice8* device, const char* path, const DWORD* declaration,
                                     DWORD* handle, DWORD usage) {
    if (!device || !path || !handle) return D3DERR_INVALIDCALL;
    ID3DXBuffer* code = nullptr;
    HRESULT hr = D3DXAssembleShaderFromFileA(path, 0, nullptr, &code, nullptr);
    if (FAILED(hr)) return hr;
    if (!code) return E_FAIL;
    return CreateFromCode(device, code, declaration, handle, usage);
}

CVertexShaderManager::CVertexShaderManager() {
    fromFile = 0;
    handle = 0;
    usage = 0;
    textLength = 0;
    declarationSize = 0;
    declaration = nullptr;
    pathOrName[0] = 0;
    name = pathOrName;
    text = nullptr;
    next = this;
    m_folder[0] = 0;
}

CVertexShaderManager::~CVertexShaderManager() {
    // The shaders themselves go with the device; only memory is freed here.
    FreeAll(nullptr);
}

// A null folder means no prefix. No separator is added between folder and file name, so the folder
// must end with its own backslash.
void CVertexShaderManager::SetFolder(const char* folder) {
    std::snprintf(m_folder, sizeof(m_folder), "%s", folder ? folder : "");
}

// Text and file shaders share this one list of names, and the comparison is case-sensitive. A file
// therefore finds a text shader whose name equals its base name.
VertexShaderRecord* CVertexShaderManager::FindRecord(const char* shaderName) {
    for (VertexShaderRecord* r = next; r != this; r = r->next) {
        if (std::strcmp(r->name, shaderName) == 0) return r;
    }
    return nullptr;
}

// Software vertex processing is switched on around a creation whose usage asks
// for it, and always switched off again.
static HRESULT CreateRecordShader(IDirect3DDevice8* device, VertexShaderRecord* r, const DWORD* declaration) {
    bool software = (r->usage & D3DUSAGE_SOFTWAREPROCESSING) != 0;
    if (software) device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, TRUE);
    // The old handle is dropped here without being deleted, so a live shader must have gone
    // through DeleteAll first. The slot is written again only on success and stays 0 after a
    // failure.
    r->handle = 0;
    DWORD created = 0;
    HRESULT hr = r->fromFile ? AssembleVertexShaderFromFile(device, r->pathOrName, declaration, &created, r->usage)
                             : AssembleVertexShader(device, r->text, r->textLength, declaration, &created, r->usage);
    if (software) device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, FALSE);
    if (SUCCEEDED(hr)) r->handle = created;
    return hr;
}

// Takes ownership of filled: it is either linked into the list or deleted here, so callers must
// not touch it after a failure.
DWORD* CVertexShaderManager::AddRecord(IDirect3DDevice8* device, VertexShaderRecord* filled,
                                       const DWORD* shaderDeclaration, DWORD shaderDeclarationSize) {
    if (FAILED(CreateRecordShader(device, filled, shaderDeclaration)) || filled->handle == 0) {
        delete filled;
        return &g_emptyShader;
    }
    if (shaderDeclarationSize > 0) {
        // Rounds the byte count up to whole words: 10 bytes give 3 words. The last word is zeroed
        // before the copy, so the 2 bytes past the end are defined.
        DWORD words = (shaderDeclarationSize + 3) / 4;
        filled->declaration = new (std::nothrow) DWORD[words];
        if (!filled->declaration) {
            // The shader already exists at this point and no record will remember it, so it has to
            // be deleted here.
            device->DeleteVertexShader(filled->handle);
            delete filled;
            return &g_emptyShader;
        }
        filled->declaration[words - 1] = 0;
        std::memcpy(filled->declaration, shaderDeclaration, shaderDeclarationSize);
    }
    filled->declarationSize = shaderDeclarationSize;
    filled->next = next;
    next = filled;
    return &filled->handle;
}

DWORD* CVertexShaderManager::CreateFromText(IDirect3DDevice8* device, const char* shaderName, const char* shaderText,
                                            DWORD shaderTextLength, const DWORD* shaderDeclaration,
                                            DWORD shaderDeclarationSize, DWORD shaderUsage) {
    if (!device || !shaderName || !shaderText || (shaderDeclarationSize && !shaderDeclaration))
        return &g_emptyShader;
    // A longer name would be cut when stored, and later lookups by the full name would miss it.
    if (std::strlen(shaderName) >= sizeof(pathOrName)) return &g_emptyShader;
    VertexShaderRecord* found = FindRecord(shaderName);
    // An existing record is returned as it is; the new text, declaration and usage are ignored,
    // and its slot may be 0 while the device is lost.
    if (found) return &found->handle;

    VertexShaderRecord* r = new (std::nothrow) VertexShaderRecord;
    if (!r) return &g_emptyShader;
    std::memset(r, 0, sizeof(*r));
    r->fromFile = 0;
    r->usage = shaderUsage;
    // Only the pointer is kept, and RecreateAll assembles from it again.
    r->text = shaderText;
    r->textLength = shaderTextLength;
    std::snprintf(r->pathOrName, sizeof(r->pathOrName), "%s", shaderName);
    r->name = r->pathOrName;
    return AddRecord(device, r, shaderDeclaration, shaderDeclarationSize);
}

DWORD* CVertexShaderManager::CreateFromFile(IDirect3DDevice8* device, const char* fileName,
                                            const DWORD* shaderDeclaration, DWORD shaderDeclarationSize,
                                            DWORD shaderUsage) {
    if (!device || !fileName || (shaderDeclarationSize && !shaderDeclaration)) return &g_emptyShader;
    char path[260];
    int length = std::snprintf(path, sizeof(path), "%s%s", m_folder, fileName);
    // The returned length is that of the uncut path, so a folder of 200 characters with a name of
    // 56 is refused instead of opening a shortened path.
    if (length < 0 || length > 255) return &g_emptyShader;
    // The lookup ignores folders: a file with the same base name in another folder gets the first
    // one's shader.
    VertexShaderRecord* found = FindRecord(MeshBaseName(path));
    if (found) return &found->handle;

    VertexShaderRecord* r = new (std::nothrow) VertexShaderRecord;
    if (!r) return &g_emptyShader;
    std::memset(r, 0, sizeof(*r));
    r->fromFile = 1;
    r->usage = shaderUsage;
    // Storing the whole path means that a later SetFolder does not change where this shader is
    // read from on re-creation.
    std::memcpy(r->pathOrName, path, (size_t)length + 1);
    // The name must point into the record's own copy, because the local path ends with this call.
    r->name = MeshBaseName(r->pathOrName);
    return AddRecord(device, r, shaderDeclaration, shaderDeclarationSize);
}

DWORD CVertexShaderManager::CreateFromFileValue(IDirect3DDevice8* device, const char* fileName,
                                                const DWORD* shaderDeclaration, DWORD shaderDeclarationSize,
                                                DWORD shaderUsage) {
    // This is a copy of the handle and does not follow a device reset as the slot does.
    return *CreateFromFile(device, fileName, shaderDeclaration, shaderDeclarationSize, shaderUsage);
}

void CVertexShaderManager::DeleteAll(IDirect3DDevice8* device) {
    for (VertexShaderRecord* r = next; r != this; r = r->next) {
        if (r->handle && device) device->DeleteVertexShader(r->handle);
        // A dead handle must never be set or deleted again.
        r->handle = 0;
    }
}

int CVertexShaderManager::RecreateAll(IDirect3DDevice8* device) {
    if (!device) return 0;
    for (VertexShaderRecord* r = next; r != this; r = r->next) {
        // Uses the record's own copy of the declaration, which is null when the shader was added
        // with size 0. A failure ends the walk, so older records are not tried.
        if (FAILED(CreateRecordShader(device, r, r->declaration)) || r->handle == 0) return 0;
    }
    return 1;
}

void CVertexShaderManager::FreeAll(IDirect3DDevice8* device) {
    VertexShaderRecord* r = next;
    while (r != this) {
        VertexShaderRecord* after = r->next;
        if (r->handle && device) device->DeleteVertexShader(r->handle);
        // The declaration belongs to the record and goes with it; the shader text belongs to the
        // caller and is left alone.
        delete[] r->declaration;
        delete r;
        r = after;
    }
    next = this;
}
