#pragma once

#include "archive/sevenzipabi.h"

#include <cstdint>

// The reference count of our COM-style objects. A new object starts at 0; the first counted
// reference raises it, and the object deletes itself when Release brings it back to 0.
// The count is plain: the library calls an object from one thread at a time.
template <class Derived> class CMyUnknownImp {
protected:
    ULONG AddRefImp() { return ++m_refCount; }

    ULONG ReleaseImp()
    {
        if (--m_refCount != 0)
            return m_refCount;
        delete static_cast<Derived*>(this);
        return 0;
    }

    // Completes a successful QueryInterface with the given interface part of the object.
    static HRESULT Answer(IUnknown* part, void** out)
    {
        *out = part;
        part->AddRef();
        return S_OK;
    }

private:
    uint32_t m_refCount = 0;
};
