/*
 * Wraps a TTimer as a selection timer that runs a callback on each tick; NewAntTimer hands the
 * caller sole ownership.
 */
#include "document/win/ImageSelection_Win.h"

#include "framework/controls/win/ExtCtrls.h"

namespace {
class TAntTimer : public TSelectionTimer {
public:
    TAntTimer(Cardinal Interval, std::function<void()> Tick)
        : FTimer(std::make_unique<TTimer>(nullptr)), FTick(std::move(Tick))
    {
        FTimer->SetEnabled(false);
        FTimer->SetInterval(Interval);
        // The handler captures a bare this, so the object must stay at one address for as long as
        // FTimer can fire.
        FTimer->OnTimer = [this](TObject*) {
            if (FTick) FTick();
        };
    }
    void SetEnabled(bool Value) override
    {
        TSelectionTimer::SetEnabled(Value);
        FTimer->SetEnabled(Value);
    }

private:
    std::unique_ptr<TTimer> FTimer;
    std::function<void()> FTick;
};

}  // namespace

std::unique_ptr<TSelectionTimer> NewAntTimer(Cardinal Interval, std::function<void()> Tick)
{
    return std::make_unique<TAntTimer>(Interval, std::move(Tick));
}
