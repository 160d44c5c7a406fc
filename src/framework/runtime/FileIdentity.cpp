#include "framework/runtime/FileIdentity.h"

#include <atomic>

#include "framework/runtime/SysUtils.h"

namespace {
class TTextFileIdentity : public TFileIdentity {
public:
    String IdentityOf(const String& FileName) const override { return AnsiUpperCase(FileName); }
};

std::atomic<const TFileIdentity*> SystemIdentity{nullptr};
}  // namespace

const TFileIdentity& TextFileIdentity()
{
    static const TTextFileIdentity Identity;
    return Identity;
}

const TFileIdentity& SystemFileIdentity()
{
    const TFileIdentity* Identity = SystemIdentity.load();
    return Identity ? *Identity : TextFileIdentity();
}

void SetSystemFileIdentity(const TFileIdentity& Identity) { SystemIdentity = &Identity; }

String FileKey(const String& FileName) { return SystemFileIdentity().IdentityOf(ExpandFileName(FileName)); }
