/*
 * Finds a picture's maker by a linear, case-sensitive search, so of two equal names the first
 * wins.
 */
#include "foundation/packtool/Stock.h"

#include <stdexcept>

namespace Stock {

TImage MakeNamed(const char* Kind, const std::string& Name, std::initializer_list<TNamedPicture> Makers)
{
    for (const TNamedPicture& Maker : Makers)
        if (Name == Maker.Name) return Maker.Make();
    throw std::runtime_error("no " + std::string(Kind) + " " + Name);
}

}  // namespace Stock
