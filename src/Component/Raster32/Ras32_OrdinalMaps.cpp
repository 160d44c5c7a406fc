/*
 * Resizes and fills a map of integers held in one vector, handing size and change notice to the
 * base class.
 */
#include "Component/Raster32/Ras32_OrdinalMaps.h"

#include "Component/Raster32/Ras32.h"
#include "framework/runtime/SysUtils.h"

void TIntegerMap::StoreSize(Integer& Width, Integer& Height, Integer NewWidth, Integer NewHeight)
{
    Int64 Count = static_cast<Int64>(NewWidth) * NewHeight;
    // Tested on the 64-bit product, before anything is allocated or the base class takes the new
    // size.
    if (Count > MaxAddressablePixels) throw EOutOfMemory(u"Out of memory");
    FBits.resize(static_cast<size_t>(Count));
    TCustomMap::StoreSize(Width, Height, NewWidth, NewHeight);
}

void TIntegerMap::Clear(Integer FillValue)
{
    if (!FBits.empty())
        FillDwords(reinterpret_cast<Cardinal*>(FBits.data()), static_cast<Integer>(FBits.size()),
                   static_cast<Cardinal>(FillValue));
    Changed();
}
