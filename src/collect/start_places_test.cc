/*
 * Plays a pass over a log by hand: a test sets the place it is at, notes start lines with their
 * keys, marks the end, and asks where a later pass may begin for a given resume point. The place
 * is fetched through the `Place` handed to `follow`, so it has to be set before `noteStart` is
 * called. The last test overfills the store to see that merged places err only towards the front
 * of the log.
 */
#include "collect/start_places.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The keys share one day, so the time alone orders them.
constexpr DateKey kDay = 261201;

// The place the pass is at, as the test sets it.
struct Place final : PlaceSource {
  LinePlace at;
  LinePlace here() const override { return at; }
};

struct Start {
  TimeKey time;           // on kDay
  std::uint64_t at;       // where its line begins
  bool inLog = true;      // false: in the rotated part
  TimeKey pointThen = 0;  // the run's resume point when it is read
};

struct Case {
  const char* name;
  std::vector<Start> starts;
  TimeKey point;          // the resume point the run leaves
  std::int64_t expected;  // the place a later pass starts from; -1: none
};

// The log ends at 1000 with the counter at 50.
constexpr std::uint64_t kEnd = 1000;

TEST(StartPlacesTest, ALaterPassStartsAtTheFirstStartNotBeforeTheResumePoint) {
  // In `line order, not time order, decides` the start at time 30 is kept first; the one at 10 is
  // not later, so it is dropped, and point 15 leads to byte 100. A rotated start that is still
  // needed gives no place at all rather than the next one in the log, as a pass from there would
  // miss it.
  const Case cases[] = {
      {"no start: at the end", {}, 100, 1000},
      {"every start before the point: at the end", {{10, 100}, {20, 200}}, 21, 1000},
      {"the first start after the point", {{10, 100}, {20, 200}, {30, 300}}, 25, 300},
      {"a start at the point is read again", {{10, 100}, {20, 200}, {30, 300}}, 20, 200},
      {"line order, not time order, decides", {{30, 100}, {10, 200}}, 15, 100},
      {"an earlier start of a later time stands for a later one", {{30, 100}, {10, 200}, {20, 300}}, 5, 100},
      {"a start in the rotated part: no place", {{30, 100, false}, {40, 200}}, 20, -1},
      {"the rotated part passed: in the log", {{10, 100, false}, {40, 200}}, 20, 200},
      {"the end in the rotated part's stead: no start", {{10, 100, false}}, 20, 1000},
      {"a start the point passed while reading is gone", {{10, 100, true, 0}, {30, 300, true, 15}}, 12, 300},
  };
  for (const Case& c : cases) {
    StartPlaces places;
    Place place;
    places.follow(&place);
    for (const Start& s : c.starts) {
      // A counter of a tenth of the position shows that the two travel together; the end breaks
      // the pattern with 50 at 1000.
      place.at = {s.at, static_cast<std::uint16_t>(s.at / 10), false, s.inLog};
      places.noteStart({kDay, s.time}, {kDay, s.pointThen});
    }
    EXPECT_FALSE(places.restartFor({kDay, c.point})) << c.name << ": the end not reached";
    places.end({kEnd, 50, true, true});
    const std::optional<RestartPlace> restart = places.restartFor({kDay, c.point});
    if (c.expected < 0) {
      EXPECT_FALSE(restart) << c.name;
      continue;
    }
    ASSERT_TRUE(restart) << c.name;
    EXPECT_EQ(restart->place.position, static_cast<std::uint64_t>(c.expected)) << c.name;
    EXPECT_EQ(restart->place.counter, c.expected == 1000 ? 50 : c.expected / 10) << c.name;
  }
}

TEST(StartPlacesTest, EachPlaceKeepsTheContextOfItsLineAndNothingAfterTheEndCounts) {
  StartPlaces places;
  Place place;
  place.at = {100, 10, false, true};
  places.setContext(7);
  places.follow(&place);
  places.noteStart({kDay, 30}, {kDay, 0});
  places.setContext(8);
  places.end({500, 50, false, true});
  // Had the start noted here been kept, point 35 below would lead to 600 instead of the end at
  // 500.
  place.at = {600, 60, false, true};
  places.noteStart({kDay, 40}, {kDay, 0});
  EXPECT_EQ(places.restartFor({kDay, 20})->context, 7u);
  const std::optional<RestartPlace> end = places.restartFor({kDay, 35});
  ASSERT_TRUE(end);
  EXPECT_EQ(end->place.position, 500u);
  EXPECT_EQ(end->context, 8u);
}

TEST(StartPlacesTest, UnfollowedStartsAreNotKept) {
  StartPlaces places;
  // Dropped before any place is asked for, so the end alone is left to answer, though 30 lies
  // after point 20.
  places.noteStart({kDay, 30}, {kDay, 0});
  places.end({500, 50, false, true});
  EXPECT_EQ(places.restartFor({kDay, 20})->place.position, 500u);
}

// Beyond the places it keeps, a later pass may start earlier than it must,
// never later.
TEST(StartPlacesTest, ManyStartsOpenAtOnceGiveAPlaceNoLaterThanTheFirst) {
  constexpr int kStarts = 5000;
  StartPlaces places;
  Place place;
  places.follow(&place);
  for (int i = 0; i < kStarts; ++i) {
    place.at = {static_cast<std::uint64_t>(i) * 10, 0, false, true};
    // The point stays at 0, so no start is passed and the store halves itself whenever it is full.
    // The first merging turns bytes 0 and 10 with times 1 and 2 into byte 0 with time 2. For point
    // 2 that begins 10 bytes early; keeping time 1 instead would skip the pair and lose the second
    // start.
    places.noteStart({kDay, i + 1}, {kDay, 0});
  }
  places.end({kStarts * 10, 0, false, true});
  for (const int first : {0, 1, 1023, 1024, 2500, kStarts - 1}) {
    const std::optional<RestartPlace> restart = places.restartFor({kDay, first + 1});
    ASSERT_TRUE(restart);
    EXPECT_LE(restart->place.position, static_cast<std::uint64_t>(first) * 10) << first;
  }
  // The latest starts are kept one by one.
  EXPECT_EQ(places.restartFor({kDay, kStarts})->place.position, (kStarts - 1) * 10u);
  EXPECT_EQ(places.restartFor({kDay, kStarts + 1})->place.position, kStarts * 10u);
}

}  // namespace
