/*
 * Converts between calendar dates and a running count of seconds, and reads the system clock
 * through one shared adjustable state. Dates go through a day number: civil fields become days,
 * days become seconds, and the getters reverse that path on each call. The offset is added to live
 * and frozen time alike, so scripts can move a frozen clock too.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace hf {
namespace {
struct ClockState {
    double offset = 0;
    bool frozen = false;
    // Read only while frozen is set; it holds the time before the offset is added.
    DateTime frozenAt{};
};
ClockState& State() {
    static ClockState s;
    return s;
}
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

// Howard Hinnant's civil-date algorithms, shifted so that day 0 is 0001-01-01.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the very end and month lengths follow
    // one formula. January and February therefore belong to the previous year.
    y -= m <= 2 ? 1 : 0;
    // Integer division rounds toward zero; subtracting 399 first makes negative years round down,
    // which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is 135080 and the sum is
    // exactly 719468, giving Unix day 0.
    const std::int64_t unixDays = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return unixDays + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    // The net shift of 306 days moves day 0 from 0001-01-01 to 0000-03-01, where the March-based
    // count begins.
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index with 0 for March. Day 0 has doy 306, so mp is 10, the day is 1 and the month is
    // January of the following civil year.
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = y + (month <= 2 ? 1 : 0);
}

bool IsValidCivilDate(int year, int month, int day) {
    // The month range must be checked before it indexes kDays below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int max = month == 2 && leap ? 29 : kDays[month - 1];
    return day <= max;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second) {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Fields are summed without range checks, so hour 25 becomes 01:00 on the next day.
    return DateTime{static_cast<double>(days) * kSecondsPerDay + hour * 3600.0 + minute * 60.0 +
                    second};
}

namespace {
std::int64_t DayNumber(const DateTime& t) {
    // Floor, not truncation, so times before day 0 keep a non-negative second of day: -1 s is day
    // -1 at second 86399.
    return static_cast<std::int64_t>(std::floor(t.secondsSinceEpoch / kSecondsPerDay));
}
double SecondOfDay(const DateTime& t) {
    return t.secondsSinceEpoch - static_cast<double>(DayNumber(t)) * kSecondsPerDay;
}
}  // namespace

int DateTime::Year() const {
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(DayNumber(*this), y, m, d);
    return static_cast<int>(y);
}
int DateTime::Month() const {
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(DayNumber(*this), y, m, d);
    return static_cast<int>(m);
}
int DateTime::Day() const {
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(DayNumber(*this), y, m, d);
    return static_cast<int>(d);
}
int DateTime::Hour() const {
    return static_cast<int>(SecondOfDay(*this) / 3600.0);
}
int DateTime::Minute() const {
    return static_cast<int>(std::fmod(SecondOfDay(*this), 3600.0) / 60.0);
}
int DateTime::Second() const {
    return static_cast<int>(std::fmod(SecondOfDay(*this), 60.0));
}
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    const std::int64_t d = DayNumber(*this);
    // Adding 1 maps day 0 to Monday; the second modulo lifts negative remainders, so day -3 gives
    // 5, Friday.
    return static_cast<int>(((d + 1) % 7 + 7) % 7);
}

DateTime Clock::Now() {
    ClockState& s = State();
    if (s.frozen) return s.frozenAt.AddSeconds(s.offset);
    const auto now = std::chrono::system_clock::now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    // The calendar fields hold whole seconds only, so the fraction is computed apart and added
    // back to them.
    const double frac =
        std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(tt);
    DateTime t = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec + frac);
    return t.AddSeconds(s.offset);
}

double Clock::UnixNow() {
    ClockState& s = State();
    if (s.frozen) {
        // Moves the origin from year 1 to 1970: a clock frozen at 1970-01-02 00:00 yields 86400
        // plus the offset.
        return s.frozenAt.secondsSinceEpoch - 719162.0 * kSecondsPerDay + s.offset;
    }
    const auto now = std::chrono::system_clock::now();
    return std::chrono::duration<double>(now.time_since_epoch()).count() + s.offset;
}

void Clock::SetOffset(double seconds) {
    State().offset = seconds;
}
void Clock::AddOffset(double seconds) {
    State().offset += seconds;
}
double Clock::Offset() {
    return State().offset;
}
void Clock::Freeze(const DateTime& at) {
    State().frozen = true;
    State().frozenAt = at;
}
void Clock::Unfreeze() {
    // The offset is kept, so time resumes as system time plus whatever was set.
    State().frozen = false;
}

}  // namespace hf
