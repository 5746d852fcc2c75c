// The reference count behind every interface the layer implements: callers
// hold real references, and the object deletes itself with the last one.
#pragma once

#include <atomic>

#include "platform/win32_types.h"

namespace platform {

template <typename Base>
class RefCounted : public Base {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    std::atomic<ULONG> refs_{1};
};

}  // namespace platform
