// Stand-ins for builds of the 7-Zip library that Zemplar must refuse: one whose IUnknown follows
// the older convention with a virtual destructor, and one too old to report its convention.
#include "archive/sevenzipabi.h"

extern "C" {

__attribute__((visibility("default"))) HRESULT CreateObject(const GUID*, const GUID*, void** out)
{
    *out = nullptr;
    return E_FAIL;
}

__attribute__((visibility("default"))) HRESULT VariantClear(PROPVARIANT* value)
{
    value->vt = VT_EMPTY;
    return S_OK;
}

#ifdef STANDIN_REPORTS_CONVENTION
__attribute__((visibility("default"))) HRESULT GetModuleProp(PROPID, PROPVARIANT* value)
{
    value->vt = VT_UI4;
    value->ulVal = 1;
    return S_OK;
}
#endif
}
