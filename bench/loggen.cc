// loggen: writes a realistic mailer or OPUS log of a given size, and prints the
// store that busyhour must leave after reading it into a new store.
//
//   loggen binkley|frontdoor|opus|binkd|binkd-dense BYTES FILE [--today YYYY-MM-DD] [--seed N]
//
// The log covers at most the 364 days up to "today", which is to be the day
// before busyhour reads it (no line may lie after the moment of the run, and
// none on the day and month of the run a year before), with calls spread over the hours of the day (mail at night,
// callers in the evening), sessions across full hours and across midnight, calls that never end, end lines outside any
// session, long lines and empty lines between them, all with CR LF line ends. It stops growing once it holds BYTES
// bytes (or when the year is used up), and its last session is left unfinished, as it is while the mailer is still on
// the line.
//
// Standard output gets one line in the form of `bbsfile dump`:
//   first=MM-DD-YY date=N time=N minutes=h=m,h=m,...
// worked out from the sessions as they were written, by the counting rules of
// the readers: a session counts its whole minutes plus one; the minutes past
// the full hour of its end go to the end hour when it ends in another hour,
// the rest to its start hour; the resume point is the line on which the last
// session was counted. A summary goes to standard error. The generator shares
// no code with busyhour, so the benchmark checks the program against it.
//
// binkd's log (LF line ends, the text after the process number) has many
// short sessions of numbered processes, some of them at once, and binkd
// started again now and then, the sessions still open ended by the signal
// that stopped them; it is counted by busy clock minutes: each clock minute
// in which at least one session was open counts once, in its hour; the
// resume point is the last end of a session. binkd-dense is the same log
// of a busy hub: about 1.5 sessions per KB, ten lines a session, calls as
// often as the size asks for, hour after hour alike.
//
// The same arguments always give the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void usage(const char* why) {
  std::fprintf(
      stderr,
      "loggen: %s\nusage: loggen binkley|frontdoor|opus|binkd|binkd-dense BYTES FILE [--today YYYY-MM-DD] [--seed N]\n",
      why);
  std::exit(2);
}

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 <= result < n
  std::int64_t below(std::int64_t n) {
    return n <= 1 ? 0 : static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(n));
  }
  // lo <= result <= hi
  std::int64_t range(std::int64_t lo, std::int64_t hi) { return lo + below(hi - lo + 1); }
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  bool chance(double p) { return unit() < p; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[static_cast<std::size_t>(below(static_cast<std::int64_t>(N)))];
  }

 private:
  std::uint64_t state_;
};

enum class Format { Binkley, FrontDoor, Opus };

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kWeekdays[7] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // from 01 Jan 1970
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kSpanDays = 364;  // the year up to the day before the run
// Nothing is written after 18:00 of the last day, so that no session runs
// into tomorrow, a day the readers would date a year back.
constexpr std::int64_t kStop = kSpanDays * kDay - 6 * 3600;
constexpr double kMeanLine = 48.0;  // bytes of an average line, for pacing the clock

struct Calendar {
  int year;     // e.g. 2026
  int month;    // 1..12
  int day;      // 1..31
  int weekday;  // index into kWeekdays
};

// Days since 01 Jan 1970 of a date of the Gregorian calendar, and back.
std::int64_t daysFromCivil(int year, int month, int day) {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Calendar civilFromDays(std::int64_t z) {
  const std::int64_t weekday = ((z % 7) + 7) % 7;
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), static_cast<int>(weekday)};
}

// Calls per hour of the day, relative: mail hour at night, callers in the
// evening, a quiet morning.
constexpr double kBusyness[24] = {3.0, 3.5, 5.0, 6.0, 4.0, 2.0, 1.0, 0.6, 0.8, 1.0, 1.2, 1.3,
                                  1.5, 1.3, 1.2, 1.4, 1.8, 2.2, 3.0, 3.8, 4.2, 4.5, 4.0, 3.5};
constexpr double kCallsPerDay = 30.0;
// Share of human callers among the calls of each hour: on OPUS only they
// reach the BBS and are counted; mail calls never leave Binkley.
constexpr double kHumanShare[24] = {0.2, 0.1, 0.05, 0.05, 0.05, 0.1, 0.2, 0.4, 0.6, 0.7, 0.7, 0.7,
                                    0.7, 0.7, 0.7,  0.7,  0.7,  0.7, 0.8, 0.8, 0.8, 0.7, 0.6, 0.4};

namespace texts {
// Binkley and OPUS logs. None of these, whatever marker it gets, begins with
// the start text "BINK CONNECT", the end text "BINK END" or "OPUS".
const char* const binkIdle[] = {
    "BINK Waiting for calls",
    "BINK Dialing 2:2454/130 (try 2)",
    "BINK No answer",
    "BINK Busy",
    "BINK Begin, BinkleyTerm Version 2.56",
    "BINK Outbound scan: 3 nodes",
    "BINK Cost of last call: 0",
    "BINK Event 3 started",
};
const char binkIdleMarkers[] = {' ', '+', ':', '#', '*', '=', '+', ' '};
const char* const binkSession[] = {
    "BINK Remote uses BinkleyTerm Version 2.56",
    "BINK Address: 2:2454/130.0@fidonet",
    "BINK Sysop: Joe Sysop",
    "BINK Sent-Z C:\\BINK\\OUTBOUND\\0996007E.MO0",
    "BINK Received-Z C:\\BINK\\INBOUND\\00040130.SU1 (12488 bytes)",
    "BINK CPS: 1893 (15234 bytes)  Efficiency: 78%",
    "BINK Mail Session ended normally",
    "BINK Batch complete",
};
const char binkSessionMarkers[] = {'+', ':', '*', ' ', '#', '=', ':', '+'};
const char* const binkConnects[] = {"BINK CONNECT 2400", "BINK Connect 9600/ARQ", "BINK connect 14400/V42b",
                                    "BINK CONNECT 19200/HST"};
const char* const binkEnds[] = {"BINK End of connection", "BINK end of session", "BINK END"};
// End lines of OPUS: the text from position 19 begins with OPUS in any case.
const char* const opusLines[] = {
    "OPUS Begin, v1.10",        "OPUS Given 60 minutes", "OPUS Joe User calling", "OPUS Read msg 1234",
    "OPUS Downloaded FILE.ZIP", "Opus entered area 3",   "opus Paged sysop",      "OPUS End of session",
};
// FrontDoor: markers decide everything. "~" starts, "*" and "$" end; " ",
// "$", "+", "-" and "~" count a pending end.
const char* const fdIdle[] = {
    "Waiting for calls",    "Dialing 2:2454/130 (try 2)", "No answer", "Busy", "Event 3 started", "Outbound scan done",
    "Cost of last call: 0", "Nodelist index up to date",
};
const char fdIdleMarkers[] = {' ', '+', ':', '#', '=', '+', ' ', ':'};
const char* const fdSession[] = {
    "Remote uses FrontDoor 2.02",
    "Address: 2:2454/130.0",
    "Sysop: Joe Sysop",
    "Sent C:\\FD\\OUT\\0996007E.MO0",
    "Received C:\\FD\\IN\\00040130.SU1 (12488 bytes)",
    "CPS: 1893 (15234 bytes), 78%",
    "Mail packet processed",
    "End of batch",
};
const char fdSessionMarkers[] = {' ', '+', ':', '#', '=', '-', ':', '+'};
const char fdQuietMarkers[] = {':', '#', '='};  // lines that count nothing
const char* const fdConnects[] = {"Connect 2400", "Connect 9600/ARQ", "Incoming call, 14400/V42b", "Connect 19200/HST"};
}  // namespace texts

// The store a reader must leave after the log, in the form bench/run.sh
// compares with what busyhour stored.
void printStore(const std::string& first, std::int32_t logDate, std::int32_t logTime,
                const std::uint64_t (&minutes)[24]) {
  std::printf("first=%s date=%d time=%d minutes=", first.c_str(), logDate, logTime);
  const char* sep = "";
  for (int h = 0; h < 24; ++h) {
    // The stores' counters are 16 bits wide and stop at 65535.
    const std::uint64_t m = std::min<std::uint64_t>(minutes[h], 65535);
    if (m != 0) {
      std::printf("%s%d=%llu", sep, h, static_cast<unsigned long long>(m));
      sep = ",";
    }
  }
  std::printf("\n");
}

class Generator {
 public:
  Generator(Format format, std::uint64_t bytes, std::FILE* out, std::int64_t today, std::uint64_t seed)
      : format_(format), target_(bytes), out_(out), firstDay_(today - (kSpanDays - 1)), random_(seed) {
    buffer_.reserve(kFlushAt + 4096);
  }

  void run();
  void printExpected() const;
  void printSummary() const;

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;

  // The store as the readers must leave it.
  void count(std::int64_t start, std::int64_t end, std::int64_t countedAt);
  void countKeys(std::int64_t start, std::int64_t end, std::int32_t dateKey, std::int32_t timeKey);
  std::int32_t dateKeyAt(std::int64_t t) const;
  Calendar calendarOf(std::int64_t day) const { return civilFromDays(firstDay_ + day); }
  static std::int32_t dateKeyOf(const Calendar& c) { return (c.year % 100) * 10000 + c.month * 100 + c.day; }
  static std::string firstDateOf(const Calendar& c) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", c.month, c.day, c.year % 100);
    return text;
  }
  static std::int32_t timeKeyAt(std::int64_t t) {
    std::int64_t s = t % kDay;
    return static_cast<std::int32_t>((s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60);
  }

  // Writing lines.
  void put(const char* text) { buffer_.append(text); }
  void putTwo(std::int64_t n) {
    buffer_.push_back(static_cast<char>('0' + n / 10));
    buffer_.push_back(static_cast<char>('0' + n % 10));
  }
  void putTime(std::int64_t t);
  void startLine(char marker, std::int64_t t);  // everything before the message text
  void endLine();
  void line(char marker, std::int64_t t, const char* text) {
    startLine(marker, t);
    put(text);
    endLine();
  }
  void flush();
  void dayCheck(std::int64_t t);
  void dateLine(std::int64_t day);

  // Kinds of lines.
  void idleLine(std::int64_t t);
  void sessionLine(std::int64_t t);
  void longLine(std::int64_t t);
  void spread(std::int64_t from, std::int64_t to, std::int64_t count);   // session lines strictly between
  void opusRun(std::int64_t from, std::int64_t to, std::int64_t count);  // OPUS lines from..to

  // Calls.
  void call(std::int64_t start);
  void session(std::int64_t start);
  void abortedCall(std::int64_t start);
  void unfinished(std::int64_t start);
  double lineGap() const;
  double callGap() const;
  std::int64_t sessionLength();
  std::int64_t linesFor(std::int64_t seconds) const;

  std::uint64_t written() const { return flushed_ + buffer_.size(); }

  Format format_;
  std::uint64_t target_;
  std::FILE* out_;
  std::int64_t firstDay_;  // the log's first day, in days since 01 Jan 1970
  Random random_;
  std::string buffer_;
  std::uint64_t flushed_ = 0;
  std::uint64_t lines_ = 0;
  std::int64_t now_ = 0;  // time of the last line written, seconds from 01 Jan 00:00:00
  double clock_ = 0;      // the same, with the fractions the pacing needs

  // What the readers believe: a session begun and not yet counted. While it
  // is open no line may look like an end (unless it is one); while a
  // FrontDoor end is pending, the next counting line counts it.
  bool open_ = false;
  bool pending_ = false;
  std::int64_t openStart_ = 0;
  std::int64_t pendingEnd_ = 0;
  std::int64_t currentDay_ = -1;  // FrontDoor: the day of the last date line

  bool haveFirst_ = false;
  std::string first_;
  std::int32_t logDate_ = 0;
  std::int32_t logTime_ = 0;
  std::uint64_t minutes_[24] = {};
  std::uint64_t sessions_ = 0;
  std::uint64_t acrossHour_ = 0;
  std::uint64_t acrossMidnight_ = 0;
  std::uint64_t notCounted_ = 0;
};

// FrontDoor logs carry the year. Binkley and OPUS lines do not, and the
// readers date a day and month later in the year than today a year back:
// over the year up to today that is always the year the line was written.
std::int32_t Generator::dateKeyAt(std::int64_t t) const { return dateKeyOf(calendarOf(t / kDay)); }

void Generator::count(std::int64_t start, std::int64_t end, std::int64_t countedAt) {
  countKeys(start, end, dateKeyAt(countedAt), timeKeyAt(countedAt));
}

// The counting rule, from the clock times of the start and the end alone.
void Generator::countKeys(std::int64_t start, std::int64_t end, std::int32_t dateKey, std::int32_t timeKey) {
  const std::int64_t s1 = start % kDay, s2 = end % kDay;
  const std::int64_t h1 = s1 / 3600, h2 = s2 / 3600;
  // Past midnight the end's clock is a day on.
  const std::int64_t elapsed = (h2 < h1 ? s2 + kDay : s2) - s1;
  const std::int64_t minutes = elapsed >= 0 ? elapsed / 60 + 1 : (-elapsed) / 60;
  const std::int64_t endPart = h1 == h2 ? 0 : s2 / 60 % 60;
  minutes_[h1] += static_cast<std::uint64_t>(minutes - endPart);
  minutes_[h2] += static_cast<std::uint64_t>(endPart);
  logDate_ = dateKey;
  logTime_ = timeKey;
  ++sessions_;
  if (h1 != h2) ++acrossHour_;
  if (end / kDay != start / kDay) ++acrossMidnight_;
  open_ = false;
  pending_ = false;
}

void Generator::putTime(std::int64_t t) {
  std::int64_t s = t % kDay;
  putTwo(s / 3600);
  buffer_.push_back(':');
  putTwo(s / 60 % 60);
  buffer_.push_back(':');
  putTwo(s % 60);
}

void Generator::startLine(char marker, std::int64_t t) {
  dayCheck(t);
  now_ = std::max(now_, t);
  if (!haveFirst_) {  // Binkley and OPUS: the first line of the log dates the store
    first_ = firstDateOf(calendarOf(t / kDay));
    haveFirst_ = true;
  }
  buffer_.push_back(marker);
  buffer_.push_back(' ');
  if (format_ == Format::FrontDoor) {
    putTime(t);
    buffer_.append("  ");
  } else {
    Calendar c = calendarOf(t / kDay);
    putTwo(c.day);
    buffer_.push_back(' ');
    buffer_.append(kMonthNames[c.month - 1]);
    buffer_.push_back(' ');
    putTime(t);
    buffer_.push_back(' ');
  }
}

void Generator::endLine() {
  buffer_.append("\r\n");
  ++lines_;
  if (buffer_.size() >= kFlushAt) flush();
}

void Generator::flush() {
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
    usage("write failed");
  }
  flushed_ += buffer_.size();
  buffer_.clear();
}

// FrontDoor writes the date on a line of its own when the day changes.
void Generator::dayCheck(std::int64_t t) {
  if (format_ != Format::FrontDoor || t / kDay == currentDay_) return;
  dateLine(t / kDay);
}

void Generator::dateLine(std::int64_t day) {
  currentDay_ = day;
  Calendar c = calendarOf(day);
  buffer_.append("----------  ");
  buffer_.append(kWeekdays[c.weekday]);
  buffer_.push_back(' ');
  putTwo(c.day);
  buffer_.push_back(' ');
  buffer_.append(kMonthNames[c.month - 1]);
  buffer_.push_back(' ');
  putTwo(c.year % 100);
  buffer_.append(random_.chance(0.5) ? ", FrontDoor 2.02" : ", FrontDoor 2.02; Copyright (c) 1986-1991");
  endLine();
  if (!haveFirst_) {  // FrontDoor: the first date line dates the store
    first_ = firstDateOf(c);
    haveFirst_ = true;
  }
  // A date line is a counting line: an end still pending is counted on it,
  // at that day's time 0.
  if (pending_) countKeys(openStart_, pendingEnd_, dateKeyOf(c), 0);
}

void Generator::idleLine(std::int64_t t) {
  const std::int64_t pick = random_.below(1000);
  if (pick < 5) {
    longLine(t);
  } else if (pick < 15) {
    dayCheck(t);
    endLine();  // an empty line
  } else if (pick < 35 && !open_) {
    // End lines with no session around them are dropped by the readers.
    switch (format_) {
      case Format::Binkley:
        line('*', t, random_.pick(texts::binkEnds));
        break;
      case Format::FrontDoor:
        line(random_.chance(0.5) ? '*' : '$', t, "Session aborted");
        break;
      case Format::Opus:
        line('+', t, random_.pick(texts::opusLines));
        break;
    }
  } else if (format_ == Format::FrontDoor) {
    line(random_.pick(texts::fdIdleMarkers), t, random_.pick(texts::fdIdle));
  } else {
    line(random_.pick(texts::binkIdleMarkers), t, random_.pick(texts::binkIdle));
  }
}

void Generator::sessionLine(std::int64_t t) {
  if (random_.below(500) == 0) {
    longLine(t);
  } else if (format_ == Format::FrontDoor) {
    line(random_.pick(texts::fdSessionMarkers), t, random_.pick(texts::fdSession));
  } else {
    line(random_.pick(texts::binkSessionMarkers), t, random_.pick(texts::binkSession));
  }
}

// Longer than the 255 characters the readers keep of a line.
void Generator::longLine(std::int64_t t) {
  startLine(':', t);
  put(format_ == Format::FrontDoor ? "Received " : "BINK Received ");
  const std::int64_t n = random_.range(200, 420);
  for (std::int64_t k = 0; k < n; ++k) buffer_.push_back(static_cast<char>('A' + k % 26));
  endLine();
}

void Generator::spread(std::int64_t from, std::int64_t to, std::int64_t count) {
  for (std::int64_t k = 1; k <= count; ++k) sessionLine(from + (to - from) * k / (count + 1));
}

void Generator::opusRun(std::int64_t from, std::int64_t to, std::int64_t count) {
  for (std::int64_t k = 0; k < count; ++k) {
    std::int64_t t = count == 1 ? to : from + (to - from) * k / (count - 1);
    line(random_.chance(0.5) ? '+' : ' ', t, random_.pick(texts::opusLines));
  }
}

// Seconds between lines that fill the log up to its size by the end of the
// year: as dense in a session as between sessions.
double Generator::lineGap() const {
  const double remainingTime = static_cast<double>(kStop) - clock_;
  const double remainingBytes = static_cast<double>(target_) - static_cast<double>(written());
  if (remainingBytes <= 0 || remainingTime <= 0) return 1.0;
  return std::max(0.02, remainingTime * kMeanLine / remainingBytes);
}

double Generator::callGap() const {
  double busyness = 0;
  for (double b : kBusyness) busyness += b;
  const int hour = static_cast<int>(static_cast<std::int64_t>(clock_) % kDay / 3600);
  const double perHour = kCallsPerDay * kBusyness[hour] / busyness;
  return 3600.0 / perHour;
}

std::int64_t Generator::sessionLength() {
  const std::int64_t pick = random_.below(100);
  if (pick < 55) return random_.range(15, 240);
  if (pick < 88) return random_.range(240, 1200);
  if (pick < 98) return random_.range(1200, 4200);
  return random_.range(4200, 10800);
}

std::int64_t Generator::linesFor(std::int64_t seconds) const {
  const double n = static_cast<double>(seconds) / lineGap();
  return std::min<std::int64_t>(20000, static_cast<std::int64_t>(n));
}

void Generator::call(std::int64_t start) {
  const int hour = static_cast<int>(start % kDay / 3600);
  if (format_ == Format::Opus) {
    // Mail calls start a session that OPUS never ends; the next call's start
    // replaces it.
    if (random_.chance(kHumanShare[hour])) {
      session(start);
    } else {
      abortedCall(start);
    }
  } else if (random_.chance(0.08)) {
    abortedCall(start);
  } else {
    session(start);
  }
}

void Generator::session(std::int64_t start) {
  const std::int64_t end = start + sessionLength();
  const std::int64_t inner = linesFor(end - start);
  switch (format_) {
    case Format::Binkley:
      line('#', start, random_.pick(texts::binkConnects));
      open_ = true;
      spread(start, end, inner);
      line('*', end, random_.pick(texts::binkEnds));
      count(start, end, end);
      if (random_.chance(0.05)) line('*', end + random_.range(0, 3), "BINK End of connection");
      break;
    case Format::Opus: {
      // The caller is handed from Binkley to OPUS: a few BINK lines, then
      // OPUS lines up to the end, then Binkley again, whose first line counts.
      line('#', start, random_.pick(texts::binkConnects));
      open_ = true;
      const std::int64_t handOver = start + std::min<std::int64_t>(random_.range(1, 20), (end - start) / 3);
      spread(start, handOver, random_.range(0, 2));
      opusRun(handOver, end, std::max<std::int64_t>(1, inner));
      const std::int64_t next = end + random_.range(0, 30);
      line(random_.chance(0.5) ? '+' : ' ', next, "BINK Begin, BinkleyTerm Version 2.56");
      count(start, end, next);
      break;
    }
    case Format::FrontDoor: {
      line('~', start, random_.pick(texts::fdConnects));
      open_ = true;
      openStart_ = start;
      spread(start, end, inner);
      if (random_.chance(0.5)) {
        // "$" ends and counts at once (a date line before it counts nothing,
        // the session not having ended yet).
        line('$', end, "Session end, 3 files");
        count(start, end, end);
        break;
      }
      // "*" leaves the end pending until a counting line; a second "*" moves
      // it on; a date line on the way counts it there.
      line('*', end, "End of session");
      pending_ = true;
      pendingEnd_ = end;
      std::int64_t t = end;
      if (random_.chance(0.3)) {
        t += random_.range(0, 20);
        startLine('*', t);
        put("Session summary: 3 files");
        endLine();
        if (pending_) pendingEnd_ = t;
      }
      for (std::int64_t k = random_.range(0, 2); k > 0; --k) {
        t += random_.range(0, 5);
        line(random_.pick(texts::fdQuietMarkers), t, "Packet 00040130.PKT from 2:2454/130");
      }
      t += random_.range(0, 30);
      startLine(random_.chance(0.5) ? '+' : ' ', t);
      put("Waiting for calls");
      endLine();
      if (pending_) count(openStart_, pendingEnd_, t);
      break;
    }
  }
}

// A call that drops without an end line: the session stays open in the
// reader until the next start replaces it.
void Generator::abortedCall(std::int64_t start) {
  const std::int64_t end = start + sessionLength();
  if (format_ == Format::FrontDoor) {
    line('~', start, random_.pick(texts::fdConnects));
    openStart_ = start;
  } else {
    line('#', start, random_.pick(texts::binkConnects));
  }
  open_ = true;
  spread(start, end + 1, linesFor(end - start));
  ++notCounted_;
}

// The last session of the log, not over yet when the log was read.
void Generator::unfinished(std::int64_t start) {
  const std::int64_t end = start + random_.range(30, 600);
  switch (format_) {
    case Format::Binkley:
      line('#', start, random_.pick(texts::binkConnects));
      spread(start, end, 3);
      break;
    case Format::Opus:
      line('#', start, random_.pick(texts::binkConnects));
      opusRun(start + 5, end, 3);  // ended, but nothing after its end lines yet
      break;
    case Format::FrontDoor:
      line('~', start, random_.pick(texts::fdConnects));
      open_ = true;
      openStart_ = start;
      spread(start, end, 3);
      line('*', end, "End of session");  // pending, no counting line after it
      pending_ = true;
      pendingEnd_ = end;
      line(':', end, "Packet 00040130.PKT from 2:2454/130");
      break;
  }
  ++notCounted_;
}

void Generator::run() {
  clock_ = 5;
  line('+', 5, format_ == Format::FrontDoor ? "Begin, FrontDoor 2.02" : "BINK Begin, BinkleyTerm Version 2.56");
  double nextCall = clock_ - std::log(1.0 - random_.unit()) * callGap();
  while (written() < target_ && clock_ < kStop) {
    const double nextLine = clock_ + random_.unit() * 2.0 * lineGap();
    if (nextLine < nextCall) {
      clock_ = nextLine;
      idleLine(std::max(now_, static_cast<std::int64_t>(clock_)));
    } else {
      clock_ = std::max(nextCall, static_cast<double>(now_));
      call(static_cast<std::int64_t>(clock_));
      clock_ = std::max(clock_, static_cast<double>(now_));
      nextCall = clock_ - std::log(1.0 - random_.unit()) * callGap();
    }
  }
  unfinished(now_ + 1);
  flush();
}

void Generator::printExpected() const { printStore(first_, logDate_, logTime_, minutes_); }

void Generator::printSummary() const {
  std::uint64_t total = 0;
  bool full = false;
  for (std::uint64_t m : minutes_) {
    total += m;
    full = full || m > 65535;
  }
  const Calendar first = calendarOf(0);
  const Calendar last = calendarOf(now_ / kDay);
  std::fprintf(stderr,
               "loggen: %llu bytes, %llu lines, %02d %s %d to %02d %s %d; %llu sessions counted (%llu across a full "
               "hour, %llu across midnight), %llu not counted, %llu minutes%s\n",
               static_cast<unsigned long long>(written()), static_cast<unsigned long long>(lines_), first.day,
               kMonthNames[first.month - 1], first.year, last.day, kMonthNames[last.month - 1], last.year,
               static_cast<unsigned long long>(sessions_), static_cast<unsigned long long>(acrossHour_),
               static_cast<unsigned long long>(acrossMidnight_), static_cast<unsigned long long>(notCounted_),
               static_cast<unsigned long long>(total), full ? "; some hour passes 65535 minutes" : "");
}

// binkd: processes numbered as a Unix system numbers them, the server's own
// number beside those of its children, lines of several sessions mixed.
class BinkdGenerator {
 public:
  BinkdGenerator(std::uint64_t bytes, std::FILE* out, std::int64_t today, std::uint64_t seed, bool dense)
      : target_(bytes), out_(out), firstDay_(today - (kSpanDays - 1)), random_(seed), dense_(dense) {
    buffer_.reserve((1 << 20) + 4096);
  }

  void run() {
    begin(5);
    double clock = 5;
    double nextCall = clock + exponential(callGap(clock));
    while (flushed_ + buffer_.size() < target_ && clock < kStop) {
      // The next thing that happens: a session ends, a call comes, or a line.
      std::size_t ending = open_.size();
      for (std::size_t i = 0; i < open_.size(); ++i) {
        if (ending == open_.size() || open_[i].end < open_[ending].end) ending = i;
      }
      const double nextLine = clock + random_.unit() * 2.0 * lineGap(clock);
      const double nextEnd = ending < open_.size() ? static_cast<double>(open_[ending].end) : 1e18;
      if (nextEnd <= nextLine && nextEnd <= nextCall) {
        clock = nextEnd;
        finish(ending, now(clock));
      } else if (nextCall <= nextLine) {
        clock = nextCall;
        call(now(clock));
        nextCall = clock + exponential(callGap(clock));
      } else {
        clock = nextLine;
        filler(now(clock));
      }
    }
    // The sessions still on end in their time, and the log is read while
    // one more is on: it began after every end, so it holds no period back.
    while (!open_.empty()) {
      std::size_t ending = 0;
      for (std::size_t i = 1; i < open_.size(); ++i) {
        if (open_[i].end < open_[ending].end) ending = i;
      }
      clock = std::max(clock, static_cast<double>(open_[ending].end));
      finish(ending, now(clock));
    }
    start(now(clock + 1), random_.chance(0.5));
    flush();
    countMinutes();
  }

  void printExpected() const { printStore(first_, logDate_, logTime_, minutes_); }

  void printSummary() const {
    std::uint64_t total = 0;
    for (std::uint64_t m : minutes_) total += m;
    std::fprintf(stderr,
                 "loggen: %llu bytes, %llu lines; %llu sessions, %llu busy periods (%llu sessions joining one, "
                 "%llu across a full hour), %llu sessions ended by a restart, %llu minutes\n",
                 static_cast<unsigned long long>(flushed_ + buffer_.size()), static_cast<unsigned long long>(lines_),
                 static_cast<unsigned long long>(sessions_), static_cast<unsigned long long>(periods_),
                 static_cast<unsigned long long>(overlapped_), static_cast<unsigned long long>(acrossHour_),
                 static_cast<unsigned long long>(killed_), static_cast<unsigned long long>(total));
  }

 private:
  struct Session {
    std::uint64_t number;
    std::int64_t start;
    std::int64_t end;
  };

  double exponential(double mean) { return -std::log(1.0 - random_.unit()) * mean; }
  double callGap(double clock) const {
    // Six lines of its own and four or five others a call, about 640 bytes.
    if (dense_) return 4.5 * lineGap(clock);
    // Many short sessions: a few hundred a day, busiest at night.
    double busyness = 0;
    for (double b : kBusyness) busyness += b;
    const int hour = static_cast<int>(static_cast<std::int64_t>(clock) % kDay / 3600);
    return 3600.0 / (300.0 * kBusyness[hour] / busyness);
  }
  double lineGap(double clock) const {
    const double remainingTime = static_cast<double>(kStop) - clock;
    const double remainingBytes = static_cast<double>(target_) - static_cast<double>(flushed_ + buffer_.size());
    if (remainingBytes <= 0 || remainingTime <= 0) return 1.0;
    // The time in which one line's bytes are written, or (dense) those of a
    // call and its lines shared among the line gaps of one call.
    return std::max(0.01, remainingTime * (dense_ ? 150.0 : 62.0) / remainingBytes);
  }
  std::int64_t now(double clock) {
    now_ = std::max(now_, static_cast<std::int64_t>(clock));
    return now_;
  }
  std::int64_t now() const { return now_; }

  std::uint64_t newNumber() {
    // Numbers count up and wrap round as a kernel's do: their width changes.
    pid_ = pid_ >= 4194304 ? 300 : pid_ + 1 + static_cast<std::uint64_t>(random_.below(40));
    return pid_;
  }

  void head(char level, std::int64_t t, std::uint64_t number) {
    if (first_.empty()) {
      const Calendar c = civilFromDays(firstDay_ + t / kDay);
      char text[16];
      std::snprintf(text, sizeof text, "%02d-%02d-%02d", c.month, c.day, c.year % 100);
      first_ = text;
    }
    const Calendar c = civilFromDays(firstDay_ + t / kDay);
    const std::int64_t s = t % kDay;
    char text[64];
    std::snprintf(text, sizeof text, "%c %02d %s %02lld:%02lld:%02lld [%llu] ", level, c.day, kMonthNames[c.month - 1],
                  static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60),
                  static_cast<unsigned long long>(number));
    buffer_.append(text);
  }
  void line(char level, std::int64_t t, std::uint64_t number, const char* text) {
    head(level, t, number);
    buffer_.append(text);
    endLine();
  }
  void endLine() {
    buffer_.append(random_.below(50) == 0 ? "\r\n" : "\n");  // now and then a log from a DOS system
    ++lines_;
    if (buffer_.size() >= (1 << 20)) flush();
  }
  void flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
      usage("write failed");
    }
    flushed_ += buffer_.size();
    buffer_.clear();
  }

  // binkd starts: an empty line, then its BEGIN line. Sessions still open
  // are lost.
  void begin(std::int64_t t) {
    // Stopped by systemd: each child says so itself, or its manager does.
    while (!open_.empty()) {
      const Session session = open_.back();
      open_.pop_back();
      if (random_.chance(0.5)) {
        line('!', t, session.number, "got signal #15.");
      } else {
        char text[64];
        std::snprintf(text, sizeof text, "process %llu exited by signal 15",
                      static_cast<unsigned long long>(session.number));
        line('+', t, server_, text);
      }
      ended(session, t);
      ++killed_;
    }
    server_ = newNumber();
    endLine();
    line(' ', t, server_, "BEGIN, binkd/1.1a-115/Linux -s binkd.cfg");
    line(' ', t, server_, "servmgr started");
  }

  void call(std::int64_t t) {
    if (random_.below(4000) == 0) {
      begin(t);
      return;
    }
    const bool incoming = random_.chance(0.6);
    if (incoming) {
      line('-', t, server_, "incoming from 192.0.2.17 (40712)");
    } else {
      line('+', t, server_, "call to 2:5020/1042@fidonet");
    }
    start(t, incoming);
  }

  void start(std::int64_t t, bool incoming) {
    const std::int64_t pick = random_.below(100);
    const std::int64_t length = pick < 70   ? random_.range(1, 20)
                                : pick < 95 ? random_.range(20, 300)
                                            : random_.range(300, 3600);
    const Session session{newNumber(), t, t + length};
    open_.push_back(session);
    line('+', t, session.number,
         incoming ? "incoming session with 192.0.2.17" : "outgoing session with 198.51.100.4:24554");
    line('+', t, session.number, "addr: 2:5020/1042@fidonet");
    ++sessions_;
  }

  void finish(std::size_t index, std::int64_t t) {
    const Session session = open_[index];
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index));
    line('+', t, session.number,
         random_.chance(0.5) ? "done (from 2:5020/1042@fidonet, OK, S/R: 1/2 (1843/20480 bytes))"
                             : "done (to 2:5020/1042@fidonet, OK, S/R: 0/0 (0/0 bytes))");
    ended(session, t);
    line(' ', t, session.number, "session closed, quitting...");
    char rc[48];
    std::snprintf(rc, sizeof rc, "rc(%llu)=0", static_cast<unsigned long long>(session.number));
    line(' ', t, server_, rc);
    // Now and then an end whose start lies before the log.
    if (random_.below(300) == 0)
      line('+', t, newNumber(), "done (from 2:5020/99@fidonet, failed, S/R: 0/0 (0/0 bytes))");
  }

  // A session that ended: its clock minutes are busy.
  void ended(const Session& session, std::int64_t t) {
    ended_.push_back({session.start / 60, t / 60});
    const Calendar c = civilFromDays(firstDay_ + t / kDay);
    const std::int64_t s = t % kDay;
    logDate_ = (c.year % 100) * 10000 + c.month * 100 + c.day;
    logTime_ = static_cast<std::int32_t>((s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60);
  }

  // The busy minutes, each counted once in its hour of the day: the minutes
  // of the sessions that ended, merged where they meet.
  void countMinutes() {
    std::sort(ended_.begin(), ended_.end());
    std::int64_t counted = -1;  // the last minute counted
    std::int64_t periodEnd = -1;
    for (const auto& [first, last] : ended_) {
      if (first > periodEnd) {
        ++periods_;
      } else {
        ++overlapped_;
      }
      if (first / 60 != last / 60) ++acrossHour_;
      periodEnd = std::max(periodEnd, last);
      for (std::int64_t m = std::max(first, counted + 1); m <= last; ++m) minutes_[m / 60 % 24] += 1;
      counted = std::max(counted, last);
    }
  }

  // Lines of the sessions on, of the server between them.
  void filler(std::int64_t t) {
    static const char* const session[] = {
        "pwd protected session (MD5)",
        "Remote supports EXTCMD mode",
        "Remote supports GZ mode",
        "sending /var/spool/ftn/outb/0996007e.su0 as 0996007e.su0 (1843)",
        "sent: /var/spool/ftn/outb/0996007e.su0 (1843, 921.50 CPS, 2:5020/1042@fidonet)",
        "receiving 00040130.pkt (20480 byte(s), off 0)",
        "rcvd: 00040130.pkt (20480, 10240.00 CPS, 2:5020/1042@fidonet)",
        "SYS Joe's Point",
        "ZYZ Joe Sysop",
        "LOC Moscow, Russia",
        "NDL 115200,TCP,BINKP",
        "VER binkd/1.1a-115/Linux binkp/1.1",
    };
    static const char levels[] = {'+', '-', '-', '+'};
    if (!open_.empty() && random_.below(10) != 0) {
      const Session& s = open_[static_cast<std::size_t>(random_.below(static_cast<std::int64_t>(open_.size())))];
      line(levels[random_.below(4)], t, s.number, random_.pick(session));
    } else if (random_.below(200) == 0) {
      head('+', t, server_);  // longer than the 255 characters the readers keep of a line
      buffer_.append("rcvd: ");
      for (int k = 0; k < 300; ++k) buffer_.push_back(static_cast<char>('a' + k % 26));
      endLine();
    } else {
      line('-', t, server_, random_.chance(0.5) ? "servmgr: nothing to do" : "the queue is empty, quitting...");
    }
  }

  std::uint64_t target_;
  std::FILE* out_;
  std::int64_t firstDay_;
  Random random_;
  bool dense_;
  std::string buffer_;
  std::uint64_t flushed_ = 0;
  std::uint64_t lines_ = 0;
  std::int64_t now_ = 0;
  std::uint64_t pid_ = 3400000;
  std::uint64_t server_ = 0;
  std::vector<Session> open_;
  std::vector<std::pair<std::int64_t, std::int64_t>> ended_;  // the first and last minute of each
  std::string first_;
  std::int32_t logDate_ = 0;
  std::int32_t logTime_ = 0;
  std::uint64_t minutes_[24] = {};
  std::uint64_t sessions_ = 0, periods_ = 0, overlapped_ = 0, acrossHour_ = 0, killed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) usage("missing arguments");
  Format format;
  bool binkd = false;  // a generator of its own
  bool dense = false;
  if (std::strcmp(argv[1], "binkley") == 0) {
    format = Format::Binkley;
  } else if (std::strcmp(argv[1], "frontdoor") == 0) {
    format = Format::FrontDoor;
  } else if (std::strcmp(argv[1], "opus") == 0) {
    format = Format::Opus;
  } else if (std::strcmp(argv[1], "binkd") == 0 || std::strcmp(argv[1], "binkd-dense") == 0) {
    binkd = true;
    dense = std::strcmp(argv[1], "binkd-dense") == 0;
    format = Format::Binkley;
  } else {
    usage("unknown format");
  }
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0') usage("BYTES is a number");
  std::int64_t today = daysFromCivil(1992, 1, 27);
  std::uint64_t seed = 1993;
  for (int i = 4; i < argc; ++i) {
    if (i + 1 >= argc) usage("options take a value");
    if (std::strcmp(argv[i], "--today") == 0) {
      int y = 0, m = 0, d = 0;
      if (std::sscanf(argv[++i], "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) {
        usage("--today takes YYYY-MM-DD");
      }
      today = daysFromCivil(y, m, d);
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else {
      usage("unknown option");
    }
  }
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) usage("cannot create the log");
  if (binkd) {
    BinkdGenerator generator(bytes, out, today, seed * 3 + 3, dense);
    generator.run();
    if (std::fclose(out) != 0) usage("write failed");
    generator.printExpected();
    generator.printSummary();
    return 0;
  }
  Generator generator(format, bytes, out, today, seed * 3 + static_cast<std::uint64_t>(format));
  generator.run();
  if (std::fclose(out) != 0) usage("write failed");
  generator.printExpected();
  generator.printSummary();
  return 0;
}
