#pragma once

#include "archive/sevenzipabi.h"

#include <utility>

// A counted reference to a COM-style object: holds one reference and drops it when it goes.
template <class T> class CComPtr {
public:
    CComPtr() = default;
    explicit CComPtr(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    CComPtr(const CComPtr& other)
        : CComPtr(other.m_object)
    {
    }
    CComPtr(CComPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CComPtr() { Reset(); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

    // For an out-parameter that hands over a reference: drops the current one first.
    void** Receive()
    {
        Reset();
        return reinterpret_cast<void**>(&m_object);
    }

    // Hands a new reference to a caller's out-parameter.
    template <class Interface> void CopyTo(Interface** out) const
    {
        *out = m_object;
        if (m_object)
            m_object->AddRef();
    }

private:
    T* m_object = nullptr;
};

// Creates one of our reference-counted objects; the holder takes its first reference.
template <class T, class... Args> CComPtr<T> CreateCounted(Args&&... args)
{
    return CComPtr<T>(new T(std::forward<Args>(args)...));
}
