#include "collect/log_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/console_reporter.h"
#include "collect/binkd_log.h"
#include "collect/binkley_log.h"
#include "collect/frontdoor_log.h"
#include "collect/gzip_bytes_test.h"
#include "collect/log_pass.h"
#include "collect/opus_log.h"
#include "platform/scratch_directory_test.h"
#include "platform/string_sink.h"

namespace {

namespace fs = std::filesystem;

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t below(std::uint32_t n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>((state_ >> 33) % n);
  }

 private:
  std::uint64_t state_;
};

enum class Format { FrontDoor, Binkley, Opus, Binkd };

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Seconds from 1 Jan 2026, as a moment.
platform::Moment momentAt(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_days day = sys_days(year(2026) / January / 1) + days(seconds / 86400);
  const year_month_day date(day);
  const std::int64_t inDay = seconds % 86400;
  return {{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
           static_cast<int>(static_cast<unsigned>(date.day()))},
          static_cast<int>(inDay / 3600),
          static_cast<int>(inDay / 60 % 60),
          static_cast<int>(inDay % 60)};
}

// The lines of a log of `format` from the moment `clock` on, which they
// move on: sessions mostly whole, many at once for binkd, lines of no
// meaning between them, now and then a step back in time, an empty line or
// a long one.
class LogWriter {
 public:
  LogWriter(Format format, std::uint64_t seed) : format_(format), random_(seed) {}

  std::string lines(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line();
    return out;
  }
  std::int64_t clock = 0;

 private:
  std::string stamp(char marker) {
    const platform::Moment m = momentAt(clock);
    char text[64];
    if (format_ == Format::FrontDoor) {
      std::snprintf(text, sizeof text, "%c %02d:%02d:%02d  ", marker, m.hour, m.minute, m.second);
    } else {
      std::snprintf(text, sizeof text, "%c %02d %s %02d:%02d:%02d ", marker, m.date.day, kMonths[m.date.month - 1],
                    m.hour, m.minute, m.second);
    }
    return text;
  }

  std::string line() {
    const std::int64_t before = clock;
    if (random_.below(60) == 0) clock -= random_.below(900);
    clock += random_.below(random_.below(8) == 0 ? 20000 : 300);
    if (clock < 0) clock = 0;
    std::string out;
    if (format_ == Format::FrontDoor && (clock / 86400 != before / 86400 || random_.below(200) == 0)) {
      const platform::Moment m = momentAt(clock);
      const auto weekday =
          static_cast<unsigned>(std::chrono::weekday(std::chrono::sys_days(std::chrono::year(m.date.year) /
                                                                           static_cast<unsigned>(m.date.month) /
                                                                           static_cast<unsigned>(m.date.day)))
                                    .c_encoding());
      char text[80];
      std::snprintf(text, sizeof text, "----------  %s %02d %s %02d, FrontDoor 2.02\r\n", kWeekdays[weekday],
                    m.date.day, kMonths[m.date.month - 1], m.date.year % 100);
      out += text;
    }
    const std::uint32_t kind = random_.below(100);
    if (kind < 2) return out + end();
    if (kind < 4) return out + stamp('+') + std::string(300, 'L') + end();
    switch (format_) {
      case Format::FrontDoor: {
        static const char* const texts[] = {"~Connect 2400", "$End of session", "*Session ended", " message",
                                            "+Sent files",   "-Hanging up",     ":Dialing",       "=Event"};
        const char* text = texts[kind < 40 ? kind % 3 : random_.below(8)];
        return out + stamp(text[0]) + (text + 1) + end();
      }
      case Format::Binkley:
      case Format::Opus: {
        static const char* const texts[] = {"#BINK CONNECT 2400", "*BINK END",    "+OPUS line",  " OPUS End",
                                            "*BINK Sent A.MO0",   ":Address 2:2", "#BINK Begin", "+Opus menu"};
        const char* text = texts[kind < 40 ? kind % 3 : random_.below(8)];
        return out + stamp(text[0]) + (text + 1) + end();
      }
      case Format::Binkd: {
        static const char* const texts[] = {"incoming session with 127.0.0.1",
                                            "outgoing session with 10.0.0.1:24554",
                                            "done (from 2:1/2@fidonet, OK, S/R: 0/0 (0/0 bytes))",
                                            "addr: 2:1/2@fidonet",
                                            "got signal #15.",
                                            "rcvd: 0000abcd.pkt (120, 3.1 CPS)"};
        static const unsigned numbers[] = {7, 8, 98, 99, 100, 101, 1000};
        const unsigned number = numbers[random_.below(7)];
        const char* text = texts[kind < 60 ? kind % 3 : random_.below(6)];
        return out + stamp('+') + "[" + std::to_string(number) + "] " + text + end();
      }
    }
    return out;
  }

  std::string end() {
    if (format_ == Format::Binkd) return random_.below(5) == 0 ? "\r\n" : "\n";
    return random_.below(10) == 0 ? "\r" : "\r\n";
  }

  Format format_;
  Random random_;
};

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void appendBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Two BBS directories given the same files, one run with the cache and one
// without: every run must show and store the same.
class LogCacheTest : public platform::ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    home_ = fs::current_path();
    cache_ = dir_ / "cache";
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    fs::create_directories(dir_ / "cached");
    fs::create_directories(dir_ / "uncached");
  }
  void TearDown() override {
    fs::current_path(home_);
    ::unsetenv("XDG_CACHE_HOME");
    useLogCache(true);
    ScratchDirectoryTest::TearDown();
  }

  // The transcript of a run in `dir` at `now`, and the store it left.
  std::string run(const char* dir, Format format, std::int64_t now, bool cached) {
    fs::current_path(dir_ / dir);
    useLogCache(cached);
    Settings settings;
    settings.mail = format != Format::Opus;
    settings.logs.mail = "LOG";
    settings.logs.opus = "LOG";
    settings.bbsSystem = format == Format::Opus ? BbsSystem::Opus : BbsSystem::QuickBbs;
    settings.mailSystem = format == Format::Binkd     ? MailerSystem::Binkd
                          : format == Format::Binkley ? MailerSystem::Binkley
                                                      : MailerSystem::FrontDoor;
    const platform::Moment moment = momentAt(now);
    const ActivityStore& store = format == Format::Opus ? kOpusStore : kMailerStore;
    // The question the run is about to ask, to tell how often the cache
    // vouches for a start at all.
    ActivityRecord stored;
    if (cached && fs::exists("LOG") && !readActivityStore(store, stored) &&
        LogCache("LOG", store, stored, false).start())
      ++vouched_;
    platform::StringSink sink;
    {
      platform::Console console(sink, platform::Console::Rendering::Transcript);
      ConsoleReporter reporter(console, settings.debug);
      ActivityRecord record;
      if (format == Format::FrontDoor) {
        FrontDoorLogLines lines(settings, record, reporter, moment);
        (void)passOverMailerLog("", settings, record, reporter, lines);
      } else if (format == Format::Binkley) {
        BinkleyLogLines lines(settings, record, reporter, moment);
        (void)passOverMailerLog("", settings, record, reporter, lines);
      } else if (format == Format::Binkd) {
        BinkdLogLines lines(settings, record, reporter, moment);
        (void)passOverMailerLog("", settings, record, reporter, lines);
      } else {
        (void)readOpusLog(settings, record, reporter, moment);
      }
      console.finish();
    }
    useLogCache(true);
    fs::current_path(home_);
    return sink.text + "|" + fileBytes(dir_ / dir / std::string(store.fileName));
  }

  // The same change to the files of both directories.
  void both(const std::function<void(const fs::path&)>& change) {
    change(dir_ / "cached");
    change(dir_ / "uncached");
  }

  // Runs both at `now` and expects the same; the cached run's result.
  std::string alike(Format format, std::int64_t now, const std::string& step) {
    const std::string cached = run("cached", format, now, true);
    const std::string uncached = run("uncached", format, now, false);
    EXPECT_EQ(cached, uncached) << step;
    return cached;
  }

  fs::path home_;
  fs::path cache_;
  int vouched_ = 0;
};

const Format kFormats[] = {Format::FrontDoor, Format::Binkley, Format::Opus, Format::Binkd};

TEST_F(LogCacheTest, RunsWithTheCacheShowAndStoreWhatRunsWithoutItDo) {
  for (const Format format : kFormats) {
    vouched_ = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      fs::remove_all(cache_);
      both([](const fs::path& d) {
        for (const char* name : {"LOG", "LOG.1", "LOG.1.gz", "BUSYHOUR.DAT", "TIMELOG.OPS", "BUSYHOUR.CTL"}) {
          fs::remove(d / name);
        }
      });
      LogWriter writer(format, seed * 7919 + static_cast<std::uint64_t>(format));
      Random random(seed);
      std::int64_t now = 0;
      std::string savedStore;
      for (int step = 0; step < 40; ++step) {
        const std::string what = "format " + std::to_string(static_cast<int>(format)) + " seed " +
                                 std::to_string(seed) + " step " + std::to_string(step);
        const std::uint32_t change = random.below(100);
        if (change < 45) {
          std::string text = writer.lines(static_cast<int>(random.below(200)));
          // Now and then the last line is still being written.
          if (random.below(4) == 0 && !text.empty()) text.pop_back();
          both([&](const fs::path& d) { appendBytes(d / "LOG", text); });
        } else if (change < 53) {
          const std::string text = writer.lines(static_cast<int>(random.below(50)));
          both([&](const fs::path& d) {
            fs::remove(d / "LOG.1.gz");
            fs::remove(d / "LOG.1");
            if (fs::exists(d / "LOG")) fs::rename(d / "LOG", d / "LOG.1");
            writeBytes(d / "LOG", text);
          });
        } else if (change < 58) {
          const std::string text = writer.lines(static_cast<int>(random.below(50)));
          both([&](const fs::path& d) {
            fs::remove(d / "LOG.1");
            writeBytes(d / "LOG.1.gz", gzipBytes(fileBytes(d / "LOG")));
            writeBytes(d / "LOG", text);
          });
        } else if (change < 62) {
          both([](const fs::path& d) {
            fs::remove(d / "LOG.1");
            fs::remove(d / "LOG.1.gz");
          });
        } else if (change < 67) {
          const std::uint32_t cut = random.below(4096);
          both([&](const fs::path& d) {
            if (fs::exists(d / "LOG")) fs::resize_file(d / "LOG", fs::file_size(d / "LOG") * cut / 4096);
          });
        } else if (change < 72) {
          // Other bytes in the same file, as long as before or not.
          LogWriter other(format, random.below(1000000));
          other.clock = writer.clock - 86400 * 3;
          const std::string text = other.lines(static_cast<int>(random.below(300)));
          both([&](const fs::path& d) { writeBytes(d / "LOG", text); });
        } else if (change < 77) {
          // A copy of the same bytes in place of the log: another file.
          const std::string text = random.below(2) ? writer.lines(5) : "";
          both([&](const fs::path& d) {
            writeBytes(d / "LOG.new", fileBytes(d / "LOG") + text);
            fs::rename(d / "LOG.new", d / "LOG");
          });
        } else if (change < 81) {
          const std::string text = "; changed at step " + std::to_string(step) + "\r\n";
          both([&](const fs::path& d) { appendBytes(d / "BUSYHOUR.CTL", text); });
        } else if (change < 85 && !savedStore.empty()) {
          // A store from a backup.
          both([&](const fs::path& d) {
            writeBytes(d / (format == Format::Opus ? "TIMELOG.OPS" : "BUSYHOUR.DAT"), savedStore);
          });
        }
        const char* store = format == Format::Opus ? "TIMELOG.OPS" : "BUSYHOUR.DAT";
        if (random.below(6) == 0) savedStore = fileBytes(dir_ / "cached" / store);
        // The run at the log's last second, a little later, or much later
        // (beyond a year: the yearless lines are dated otherwise then).
        const std::uint32_t when = random.below(20);
        const std::int64_t next = writer.clock + (when < 3    ? 0
                                                  : when < 18 ? random.below(7200)
                                                  : when < 19 ? 86400 * 2
                                                              : 86400 * 370);
        now = next > now ? next : now;
        writer.clock = writer.clock > now ? writer.clock : now - static_cast<std::int64_t>(random.below(60));
        alike(format, now, what);
      }
    }
    // Of the 240 runs, most began where the last one stopped: the changes
    // that void an entry come before a third of them.
    EXPECT_GE(vouched_, 120) << static_cast<int>(format);
    std::printf("format %d: %d of 240 runs could start where the last one stopped\n", static_cast<int>(format),
                vouched_);
  }
}

// 'dd Mon hh:mm:ss' at `seconds`.
std::string stampAt(std::int64_t seconds) {
  const platform::Moment m = momentAt(seconds);
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%02d %s %02d:%02d:%02d", m.date.day, kMonths[m.date.month - 1], m.hour, m.minute,
                m.second);
  return stamp;
}

// A log of whole sessions, longer than what the cache hashes at either end.
std::string wholeSessions(LogWriter& writer, Format format) {
  std::string log;
  while (log.size() < 40000) log += writer.lines(1);
  // The last session, after every other, ends: nothing is left open.
  writer.clock += 86400;
  const std::string start = stampAt(writer.clock);
  const std::string end = stampAt(writer.clock + 60);
  const std::string next = stampAt(writer.clock + 61);
  writer.clock += 61;
  switch (format) {
    case Format::FrontDoor: {
      char date[64];
      std::snprintf(date, sizeof date, "----------  Mon %.6s %02d, FrontDoor 2.02\r\n", start.c_str(),
                    momentAt(writer.clock).date.year % 100);
      return log + date + "~ " + start.substr(7) + "  Connect\r\n$ " + end.substr(7) + "  End\r\n+ " + next.substr(7) +
             "  next\r\n";
    }
    case Format::Binkley:
    case Format::Opus:
      return log + "# " + start + " BINK CONNECT\r\n* " + end + " BINK END\r\n+ " + end + " OPUS end\r\n+ " + next +
             " x\r\n";
    case Format::Binkd:
      for (const char* number : {"7", "8", "98", "99", "100", "101", "1000"}) {
        log += "+ " + end + " [" + number + "] done\n";
      }
      return log;
  }
  return log;
}

// A change the cache does not look at (a line end put into the middle of
// the log) shows which runs took the cache up: only those miss it.
TEST_F(LogCacheTest, ARunTakesTheCacheUpAndADamagedOrUnwritableCacheChangesNothing) {
  for (const Format format : kFormats) {
    fs::remove_all(cache_);
    both([](const fs::path& d) {
      for (const char* name : {"LOG", "BUSYHOUR.DAT", "TIMELOG.OPS"}) fs::remove(d / name);
    });
    LogWriter writer(format, 99);
    const std::string log = wholeSessions(writer, format);
    both([&](const fs::path& d) { writeBytes(d / "LOG", log); });
    const std::int64_t now = writer.clock + 86400 * 2;
    alike(format, now, "first");
    const std::string nothingNew = alike(format, now, "nothing new");
    const fs::path entries = cache_ / "busyhour";
    ASSERT_EQ(fs::exists(entries) ? std::distance(fs::directory_iterator(entries), {}) : 0, 1)
        << static_cast<int>(format);
    const fs::path entry = fs::directory_iterator(entries)->path();
    const std::string good = fileBytes(entry);
    // With nothing new the entry is left as it is, not written again.
    const auto inodeOf = [](const fs::path& file) {
      struct stat st {};
      return ::stat(file.string().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inodeOf(entry);
    EXPECT_EQ(alike(format, now, "nothing new again"), nothingNew);
    EXPECT_EQ(inodeOf(entry), before) << static_cast<int>(format);
    // Nor by a run an hour later, though the entry holds the moment of the
    // run that made it: that moment holds for every later run alike (the
    // run below at the earlier moment takes it up).
    alike(format, now + 3600, "nothing new, an hour later");
    EXPECT_EQ(inodeOf(entry), before) << static_cast<int>(format);
    EXPECT_EQ(fileBytes(entry), good) << static_cast<int>(format);

    // One line made two, in place.
    std::size_t at = 20000;
    while (log[at] == '\r' || log[at] == '\n') ++at;
    {
      std::fstream file(dir_ / "cached" / "LOG", std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(static_cast<std::streamoff>(at));
      file.put(format == Format::Binkd ? '\n' : '\r');
    }
    const std::string resumed = run("cached", format, now, true);
    EXPECT_EQ(resumed, nothingNew) << "the cache was not taken up";
    EXPECT_NE(run("cached", format, now, false), resumed);

    // Damaged entries, of another layout, or a cache that cannot be written:
    // each run reads from the start, as without the cache.
    const std::string fromStart = run("cached", format, now, false);
    std::string otherLayout = good;
    otherLayout[23] = '1';
    for (const std::string& bad :
         {std::string("garbage\x1A and more"), good.substr(0, good.size() / 2), otherLayout, std::string()}) {
      writeBytes(entry, bad);
      EXPECT_EQ(run("cached", format, now, true), fromStart);
    }
    fs::remove_all(cache_);
    writeBytes(cache_, "a file where the directory should be");
    EXPECT_EQ(run("cached", format, now, true), fromStart);
    EXPECT_EQ(run("cached", format, now, true), fromStart);
    fs::remove(cache_);
    if (::geteuid() != 0) {
      fs::create_directories(cache_);
      fs::permissions(cache_, fs::perms::owner_read | fs::perms::owner_exec);
      EXPECT_EQ(run("cached", format, now, true), fromStart);
      EXPECT_TRUE(fs::is_empty(cache_));  // no entry, no temporary file
      fs::permissions(cache_, fs::perms::owner_all);
    }
  }
}

}  // namespace
