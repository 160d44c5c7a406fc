// TsfFormPart: what every part of a skinned form's component shares: it is
// made with the component that owns it, knows it, and is never copied.
#pragma once

class TsfSkinForm;

class TsfFormPart {
public:
    explicit TsfFormPart(TsfSkinForm& Owner) : FOwner(Owner) {}
    TsfFormPart(const TsfFormPart&) = delete;
    TsfFormPart& operator=(const TsfFormPart&) = delete;

protected:
    ~TsfFormPart() = default;

    TsfSkinForm& FOwner;
};
