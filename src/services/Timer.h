#pragma once
// A frame-ticked countdown. OnFinished is true in exactly the tick in which the timer finished.
namespace VellUtils {

enum class TimerState : int { Idle = 0, Running = 1, Finished = 2 };

class Timer {
public:
    explicit Timer(float duration = 0.5f, bool loop = false) : duration(duration), loop(loop) {}

    // Elapsed 0, running, not paused; a duration of 0 or less becomes 0.01 s.
    void StartTimer(float duration, bool loop = false);
    // Advances by dt seconds (the frame's duration for a negative dt); nothing while paused.
    void Tick(float dt = -1);

    bool IsRunning() const { return state == TimerState::Running; }
    bool IsFinshed() const { return state == TimerState::Finished; }
    // Elapsed / duration in 0..1.
    float progress() const;
    float ElapseTime() const { return elapseTime; }
    void ElapseTime(float value) { elapseTime = value; }
    // Duration minus elapsed, at least 0.
    float LeftTime() const { return duration - elapseTime > 0 ? duration - elapseTime : 0; }

    TimerState state = TimerState::Idle;
    TimerState _lastState = TimerState::Idle;
    float duration;
    float elapseTime = 0;
    bool loop;
    bool paused = false;
    bool OnFinished = false;
};

}  // namespace VellUtils
