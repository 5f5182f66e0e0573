#pragma once
#include <chrono>
#include <cstdint>

namespace eng {

// Game time and real time. In the app both follow the wall clock; with
// virtual time they advance only when the caller steps frames (fixed 1/30 s),
// so timings can be asserted exactly.
class Clock {
  public:
    static constexpr double kVirtualFrame = 1.0 / 30.0;

    explicit Clock(bool virtualTime) : virtual_(virtualTime) {
        start_ = std::chrono::steady_clock::now();
    }

    bool IsVirtual() const { return virtual_; }
    double Time() const { return time_; }
    double RealTime() const { return realTime_; }
    double DeltaTime() const { return delta_; }
    std::uint64_t Frame() const { return frame_; }
    double timeScale = 1.0;
    static constexpr double kMaxStall = 0.25;
    // When the current frame began, on the steady clock (real time only).
    std::chrono::steady_clock::time_point FrameStart() const {
        return start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(realTime_));
    }

    // Starts a frame: advances both clocks and the frame counter. With virtual time the
    // frame may span several 1/30 s steps (`steps`); the real clock ignores it. `slept` is how
    // long the loop chose to sleep since the last frame: that time is real game time, while
    // a longer gap (a debugger, a stalled machine) counts as at most a quarter of a second.
    void BeginFrame(std::uint64_t steps = 1, double slept = 0) {
        ++frame_;
        if (virtual_) {
            virtualFrames_ += steps;
            double t = static_cast<double>(virtualFrames_) * kVirtualFrame;
            delta_ = t - realTime_;
            realTime_ = t;
            time_ = t;  // virtual frames are exact multiples of 1/30 s
        } else {
            double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
            double d = now - realTime_;
            // A stall is not a jump in game time.
            if (d > slept + kMaxStall) d = slept + kMaxStall;
            realTime_ = now;
            delta_ = d * timeScale;
            time_ += delta_;
        }
    }

  private:
    bool virtual_;
    std::chrono::steady_clock::time_point start_;
    double time_ = 0, realTime_ = 0, delta_ = 0;
    std::uint64_t frame_ = 0, virtualFrames_ = 0;
};

}  // namespace eng
