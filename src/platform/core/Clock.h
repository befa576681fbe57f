#pragma once
// Wall-clock time. `DateTime` is a local date and time counted in seconds from 1/1/0001 00:00:00
// (the earliest representable date), so differences never overflow. `Clock::Now()` is the local
// time plus an offset that scripts and tests can move ("clock +3600").
#include <cstdint>
#include <string>

namespace hf {

struct DateTime {
    double secondsSinceEpoch = 0;  // seconds since 0001-01-01 00:00:00, local time

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              double second = 0);
    static DateTime MinValue() { return DateTime{0}; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Day of the week, 0 = Sunday.
    int DayOfWeek() const;

    DateTime AddSeconds(double s) const { return DateTime{secondsSinceEpoch + s}; }
    // this - other, in seconds.
    double SecondsSince(const DateTime& other) const {
        return secondsSinceEpoch - other.secondsSinceEpoch;
    }
    bool operator==(const DateTime&) const = default;
    // NOLINTNEXTLINE(modernize-use-nullptr): a false alarm on a defaulted <=>
    auto operator<=>(const DateTime&) const = default;
};

// Days from 0001-01-01 (proleptic Gregorian) to the given date; months 1-12.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day);
bool IsValidCivilDate(int year, int month, int day);

class Clock {
  public:
    // Local date and time now, with the offset applied.
    static DateTime Now();
    // Seconds since the Unix epoch (UTC), with the offset applied.
    static double UnixNow();
    static void SetOffset(double seconds);
    static void AddOffset(double seconds);
    static double Offset();
    // Tests can freeze the clock at a fixed local time (the offset still applies).
    static void Freeze(const DateTime& at);
    static void Unfreeze();
};

}  // namespace hf
