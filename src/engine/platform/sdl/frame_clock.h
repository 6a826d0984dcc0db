// Frame times for a real-time loop: a stall or a debugger stop never jumps
// the game clock by more than a third of a second, and time spent paused is
// not counted at all.
#pragma once

namespace eng {

class FrameClock {
 public:
  static constexpr double kMaxFrame = 1.0 / 3.0;
  explicit FrameClock(double nominalFrame = 1.0 / 60.0) : nominal_(nominalFrame) {}

  // The time since the previous frame, capped; the first frame after a start
  // or a resume counts as one nominal frame.
  double Tick(double now) {
    double dt = started_ ? now - last_ : nominal_;
    started_ = true;
    last_ = now;
    if (dt < 0) dt = 0;
    return dt > kMaxFrame ? kMaxFrame : dt;
  }
  void Resume() { started_ = false; }

 private:
  double nominal_;
  double last_ = 0;
  bool started_ = false;
};

}  // namespace eng
