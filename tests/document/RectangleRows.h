// The object rows of Count rectangles of 301 x 201 spread over a picture of
// 1200 x 900: the document at the object limit the tests and the limits'
// benchmark open.
#pragma once

#include "framework/runtime/SysUtils.h"

inline String RectangleRows(Integer Count)
{
    String Rows;
    for (Integer i = 0; i < Count; ++i) {
        const Integer X = (i * 37) % 900, Y = (i * 53) % 700;
        Rows += (i ? u"|" : u"") + IntToStr(i + 1) + u",3,,0,0,,,,,," + IntToStr(X) + u"," + IntToStr(Y) + u"," +
                IntToStr(X + 301) + u"," + IntToStr(Y + 201) +
                u",16711680,65280,255,,2,0,-1,-1,0,,0,,,-1,-1,-1" + String(70, u',') + u"15,0";
    }
    return Rows;
}
