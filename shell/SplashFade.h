#pragma once

// The fade of the planner control's splash: every 25 ms the alpha value drops by 10 (255, 245, ...,
// 5, 0); the tick that finds it at 0 ends the fade.

class TSplashFade
{
public:
    static constexpr int StartAlpha = 255;
    static constexpr int Step = 10;
    static constexpr int IntervalMs = 25;

    int Alpha() const { return FAlpha; }
    // One tick; true when this tick ends the fade (the 27th).
    bool Tick()
    {
        if (FAlpha <= 0)
            return true;
        FAlpha = FAlpha > Step ? FAlpha - Step : 0;
        return false;
    }

private:
    int FAlpha = StartAlpha;
};
