// A document backend for host tests of the control layer: it records the
// focus frames and texts the layer asks the platform for; texts measure 7
// pixels a character.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DocumentTestView.h"

// The backend of View's documents for its lifetime.
struct TRecordingBackend : TDocumentBackend {
    std::vector<TRect> Frames;
    std::vector<std::pair<TPoint, String>> Texts;
    TTestView& View;
    explicit TRecordingBackend(TTestView& AView) : View(AView) { View.GivenBackend = this; }
    ~TRecordingBackend() override { View.GivenBackend = nullptr; }
    void FocusRect(TCustomBitmap32&, const TRect& R) override { Frames.push_back(R); }
    Integer MeasureText(TCustomBitmap32&, const String& Text, Integer FontSize) override
    {
        EXPECT_EQ(FontSize, 9);
        return static_cast<Integer>(Text.size()) * 7;
    }
    void WriteText(TCustomBitmap32&, Integer X, Integer Y, const String& Text, Integer) override
    {
        Texts.push_back({TPoint{X, Y}, Text});
    }
};
