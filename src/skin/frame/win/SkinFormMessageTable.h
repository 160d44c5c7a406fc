// SkinFormMessageTable: the one shape of the skinned form's message tables.
// Each row names a message and the handler that answers it (a member of the
// part the table serves, or a function taking it).
#pragma once

#include <cstddef>
#include <optional>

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

// Message handed to Target's handler of it among Rows, members that answer
// whether the form's own procedure still runs; no answer when the table has none.
template <class TTarget, std::size_t N>
std::optional<bool> AnswerMessage(TTarget& Target,
                                  const TsfMessageRow<std::optional<bool> (TTarget::*)(TMessage&)> (&Rows)[N],
                                  TMessage& Message)
{
    if (const auto Handler = FindMessageHandler(Rows, Message.Msg)) return (Target.*Handler)(Message);
    return {};
}

// Message handed to Target's handler of it among Rows, if any (after the form's own procedure).
template <class TTarget, std::size_t N>
void PassMessage(TTarget& Target, const TsfMessageRow<void (TTarget::*)(TMessage&)> (&Rows)[N], TMessage& Message)
{
    if (const auto Handler = FindMessageHandler(Rows, Message.Msg)) (Target.*Handler)(Message);
}
