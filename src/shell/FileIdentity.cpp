/*
 * Gives callers one shared, stateless identity, built at the first call, whose key is the name in
 * upper case.
 */
#include "shell/FileIdentity.h"

#include "framework/runtime/SysUtils.h"

namespace {
class TTextFileIdentity : public TFileIdentity {
public:
    String IdentityOf(const String& FileName) const override { return AnsiUpperCase(FileName); }
};
}  // namespace

const TFileIdentity& TextFileIdentity()
{
    static const TTextFileIdentity Identity;
    return Identity;
}
