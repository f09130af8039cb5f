/*
 * Hands out the date and time through one interface, Clock, so that a clock that moves only by
 * set() can stand in for SystemClock without its callers changing.
 */
#pragma once

namespace lr {

struct DateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
};

class SystemClock : public Clock {
 public:
  DateTime now() const override;
};

// A clock standing still, for tests.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime when = {1990, 6, 15, 14, 30, 0}) : when_(when) {}
  void set(DateTime when) { when_ = when; }
  DateTime now() const override { return when_; }

 private:
  DateTime when_;
};

}  // namespace lr
