// SkinFormMessageTable: the one shape of the skinned form's message tables.
// Each row names a message and the handler that answers it (a member of the
// part the table serves, or a function taking it).
#pragma once

#include <cstddef>

#include "framework/controls/win/Messages.h"

template <class THandler>
struct TsfMessageRow {
    UINT Msg;
    THandler Handler;
};

// The handler of Msg among Rows; nullptr when the table has none.
template <class THandler, std::size_t N>
THandler FindMessageHandler(const TsfMessageRow<THandler> (&Rows)[N], UINT Msg)
{
    for (const auto& Row : Rows)
        if (Row.Msg == Msg) return Row.Handler;
    return nullptr;
}
