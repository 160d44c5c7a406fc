// TsfFormPart: what every part of a skinned form's component shares: it is
// made with the component that owns it, reaches it only through the host
// interface declared beside the part, and is never copied.
#pragma once

class TComponent;
class TCustomForm;
class TsfFrameGeometry;
class TsfSkinData;
class TsfSkinFormPeer;

// What every part asks of the component that owns it.
class TsfFormPartHost {
public:
    // The component as the owner of what a part makes, the target of its
    // timers and the receiver of its free notifications.
    virtual TComponent& Component() = 0;
    // The component as its menus, its bars and the other forms know it.
    virtual TsfSkinFormPeer* SkinComponent() = 0;
    virtual TCustomForm* Form() const = 0;
    virtual TsfSkinData* SkinData() const = 0;
    // A skin is loaded and the frame is drawn from it.
    virtual bool SkinSupport() const = 0;
    // The frame is drawn in the non-client area (not in client mode).
    virtual bool SupportNCArea() const = 0;
    virtual TsfFrameGeometry& Geometry() = 0;

protected:
    ~TsfFormPartHost() = default;
};

template <class THost>
class TsfFormPart {
public:
    explicit TsfFormPart(THost& Host) : FHost(Host) {}
    TsfFormPart(const TsfFormPart&) = delete;
    TsfFormPart& operator=(const TsfFormPart&) = delete;

protected:
    ~TsfFormPart() = default;

    THost& FHost;
};
