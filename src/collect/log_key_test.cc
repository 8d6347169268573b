/*
 * Checks the order of log keys and the resume rules built on it, mostly through tables of keys
 * with expected answers. The order is pinned first, since the present-moment and resume-point
 * tests lean on it. Garbled keys, such as negative dates and month 13, get rows of their own.
 * Tests that need a record build their own, so no state passes from one to another.
 */
#include "collect/log_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The ends of the 32-bit range show that the sums are done in 64 bits: 2147483647 + 19000000 is
// 2166483647, which 32 signed bits could not hold.
constexpr DateKey kLowest = std::numeric_limits<std::int32_t>::min();
constexpr DateKey kHighest = std::numeric_limits<std::int32_t>::max();

}  // namespace

// Each key lies before every key after it in the list, and after none.
TEST(LogKey, CenturyOrder) {
  // dateOrder makes neighbours of the odd middle keys: 991300 gives 19991300, -5 gives 19999995,
  // 1000000 gives 20000000 and 101 gives 20000101.
  const std::vector<LogKey> inOrder = {
      {0, 0},           {0, 235959},      {kLowest, 0},                   // year -212749, rest 6352
      {800101, 0},                                                        // 1 Jan 1980
      {991230, 235959},                                                   // 30 Dec 1999
      {991300, 0},                                                        // 1999, month 13
      {-5, 0},                                                            // 2000, rest -5
      {1000000, 1},                                                       // yy 100: 2000, rest 0
      {101, 0},                                                           // 1 Jan 2000
      {261222, 0},      {261222, 120000}, {261222, 120001}, {799990, 0},  // 2079, rest 9990
      {kHighest, 0},                                                      // year 216648
  };
  // Taking every pair, equal indices included, also checks that no key lies before itself and no
  // two lie before each other.
  for (std::size_t i = 0; i < inOrder.size(); ++i) {
    for (std::size_t j = 0; j < inOrder.size(); ++j) {
      const LogKey a = inOrder[i];
      const LogKey b = inOrder[j];
      EXPECT_EQ(isEarlier(a, b), i < j) << a.date << "/" << a.time << " before " << b.date << "/" << b.time;
    }
  }
}

// Keys -9899 and 990101 both give 19990101 in dateOrder, so their rows reach the time comparison
// behind unequal date keys, past the shortcut for equal ones.
TEST(LogKey, OddAndEqualPlaces) {
  struct Case {
    LogKey a;
    LogKey b;
    bool earlier;
  } cases[] = {
      {{991230, 0}, {260101, 0}, true},
      {{260101, 0}, {991230, 0}, false},
      {{800101, 0}, {791231, 0}, true},
      // 799991 is yy 80 with rest -9: 1980, before all of 2079.
      {{799991, 0}, {799990, 0}, true},
      // yy 100 is 2000 with rest 0, before 1 Jan 2000 and after 1999.
      {{1000000, 1}, {101, 0}, true},
      {{991231, 0}, {1000000, 1}, true},
      // yy -1 (a year field of "-1") is 1999, its rest 101: the same day as
      // 990101, told apart by the time alone.
      {{-9899, 5}, {990101, 6}, true},
      {{990101, 6}, {-9899, 5}, false},
      {{-9899, 5}, {990101, 5}, false},
      {{990101, 5}, {-9899, 5}, false},
      // The same key is not before itself.
      {{261222, 120000}, {261222, 120000}, false},
      {{0, 0}, {0, 0}, false},
      {{0, 5}, {0, 6}, true},
      {{0, 235959}, {-5, -1}, true},
      {{kLowest, 0}, {0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isEarlier(c.a, c.b), c.earlier)
        << c.a.date << "/" << c.a.time << " before " << c.b.date << "/" << c.b.time;
  }
}

// The day is held against 31 whatever the month, so 260231 counts as real. An odd year does not
// matter either: -9899 splits into yy -1 and rest 101, month 1 day 1. But 9991 splits into yy 1
// and rest -9, which fails.
TEST(LogKey, RealDates) {
  struct Case {
    DateKey date;
    bool real;
  } cases[] = {
      {261223, true},  {991230, true},   {800101, true},    {260231, true},  {261231, true},  {0, false},
      {261300, false}, {260001, false},  {261232, false},   {260100, false}, {921299, false}, {5, false},
      {99, false},     {-9, false},      {9990, false},     {9991, false},   {127, true},     {-9899, true},
      {1000101, true}, {kLowest, false}, {kHighest, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isRealDate(c.date), c.real) << c.date;
}

// 2026-12-23 12:00:00 becomes date 20261223 and time 120000; key 261223 has the order 20261223
// too, so the time decides. kHighest sorts far later yet gives false: its rest 3647 means month
// 36, and an unreal date is turned down before any comparison.
TEST(LogKey, AfterThePresentMoment) {
  struct Case {
    platform::Moment now;
    LogKey key;
    // Expected from isBefore; it differs from notOver only in the present second.
    bool after;
    bool notOver;  // also the present second itself: left to the next run
  } cases[] = {
      {{{2026, 12, 23}, 12, 0, 0}, {261223, 120000}, false, true},
      {{{2026, 12, 23}, 12, 0, 0}, {261223, 120001}, true, true},
      {{{2026, 12, 23}, 12, 0, 0}, {261224, 0}, true, true},
      {{{2026, 12, 23}, 12, 0, 0}, {270101, 0}, true, true},
      {{{2026, 12, 23}, 12, 0, 0}, {991230, 235959}, false, false},
      {{{2026, 12, 23}, 12, 0, 0}, {691222, 0}, true, true},
      // An odd time on a real date is still judged by it.
      {{{2026, 12, 23}, 12, 0, 0}, {261223, 999999}, true, true},
      // Odd dates are never after it.
      {{{2026, 12, 23}, 12, 0, 0}, {261300, 0}, false, false},
      {{{2026, 12, 23}, 12, 0, 0}, {0, 999999}, false, false},
      {{{2026, 12, 23}, 12, 0, 0}, {kHighest, 0}, false, false},
      // A clock without its battery: every date of the window is later.
      {{{1970, 1, 1}, 0, 1, 0}, {691222, 0}, true, true},
      {{{1970, 1, 1}, 0, 1, 0}, {800101, 0}, true, true},
      {{{1970, 1, 1}, 0, 1, 0}, {700101, 0}, true, true},
      // A clock in 2080: the yearless logs' dates of 80 are 1980, none later.
      {{{2080, 12, 31}, 23, 59, 0}, {801231, 235959}, false, false},
      {{{2080, 12, 31}, 23, 59, 0}, {791231, 235959}, false, false},
      {{{2079, 12, 31}, 23, 59, 0}, {791231, 235900}, false, true},
      {{{2079, 12, 31}, 23, 59, 0}, {791231, 235901}, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PresentMoment(c.now).isBefore(c.key), c.after)
        << c.key.date << "/" << c.key.time << " at " << c.now.date.year << "-" << c.now.date.month << "-"
        << c.now.date.day;
    EXPECT_EQ(PresentMoment(c.now).notOver(c.key), c.notOver)
        << c.key.date << "/" << c.key.time << " at " << c.now.date.year << "-" << c.now.date.month << "-"
        << c.now.date.day;
  }
}

// The time is not checked, so 999999 on a real date moves the point. A stored 261300 outranks
// 261222 and stays until a real key after it comes. Date 0 may move a point that has no date, but
// sorts below a dated one and cannot pull it back.
TEST(LogKey, ResumePointMovesOnlyForwardAndOnlyToRealDates) {
  struct Case {
    LogKey point;
    LogKey key;
    LogKey moved;
  } cases[] = {
      {{261222, 100000}, {261222, 100500}, {261222, 100500}},
      {{261222, 100500}, {261222, 100000}, {261222, 100500}},
      {{991230, 0}, {261222, 5}, {261222, 5}},
      {{261222, 5}, {991230, 0}, {261222, 5}},
      {{0, 0}, {261300, 10}, {0, 0}},
      {{0, 0}, {260100, 10}, {0, 0}},
      {{261222, 0}, {261322, 10}, {261222, 0}},
      {{0, 0}, {0, 120000}, {0, 120000}},
      {{261222, 0}, {0, 235959}, {261222, 0}},
      {{261222, 0}, {127, 0}, {261222, 0}},
      {{261222, 0}, {261223, 999999}, {261223, 999999}},
      // An odd point already stored is left behind by a later real one.
      {{991300, 0}, {261222, 0}, {261222, 0}},
      {{261300, 0}, {261222, 0}, {261300, 0}},
  };
  for (const Case& c : cases) {
    ActivityRecord record;
    record.logDate = c.point.date;
    record.logTime = c.point.time;
    moveResumePoint(record, c.key);
    EXPECT_EQ(resumePointOf(record), c.moved)
        << c.point.date << "/" << c.point.time << " to " << c.key.date << "/" << c.key.time;
  }
}

TEST(LogKey, BeforeTheResumePoint) {
  ActivityRecord record;
  record.logDate = 991230;
  record.logTime = 120000;
  // 261222 is the smaller plain number, yet 2026 follows 1999: comparing raw keys would skip this
  // line.
  EXPECT_FALSE(beforeResumePoint(record, {261222, 0}));
  EXPECT_TRUE(beforeResumePoint(record, {991230, 115959}));
  EXPECT_FALSE(beforeResumePoint(record, {991230, 120000}));
  EXPECT_TRUE(beforeResumePoint(record, {800101, 0}));
  // Date 0 lies below the point's date, so even time 999999 cannot lift it past.
  EXPECT_TRUE(beforeResumePoint(record, {0, 999999}));
}

// One differing second gives false: a start at 95959 is the second before 100000. Only 0 / 0 means
// no point; 0 / 5 is one.
TEST(LogKey, SessionWhollyInTheStoredSecond) {
  struct Case {
    LogKey stored;
    LogKey start;
    LogKey counting;
    bool countedBefore;
  } cases[] = {
      {{261222, 100000}, {261222, 100000}, {261222, 100000}, true},
      {{0, 0}, {0, 0}, {0, 0}, false},
      {{261222, 100000}, {261222, 100000}, {261222, 100001}, false},
      {{261222, 100000}, {261222, 95959}, {261222, 100000}, false},
      {{261222, 100000}, {261222, 100000}, {261223, 100000}, false},
      {{0, 5}, {0, 5}, {0, 5}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(countedBefore(c.stored, c.start, c.counting), c.countedBefore);
}
