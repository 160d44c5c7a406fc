// SkinFormMessageTable: the one shape of the skinned form's message tables.
// Each row names a message and the handler that answers it; the handler takes
// the part the table serves (the component or one of its parts).
#pragma once

#include <cstddef>

#include "framework/controls/win/Messages.h"

template <class TTarget, class TResult>
struct TsfMessageRow {
    UINT Msg;
    TResult (*Handler)(TTarget&, TMessage&);
};

// The handler of Msg among Rows; nullptr when the table has none.
template <class TTarget, class TResult, std::size_t N>
auto FindMessageHandler(const TsfMessageRow<TTarget, TResult> (&Rows)[N], UINT Msg)
{
    for (const auto& Row : Rows)
        if (Row.Msg == Msg) return Row.Handler;
    return static_cast<TResult (*)(TTarget&, TMessage&)>(nullptr);
}
