#include "collect/log_pass.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/reporter.h"
#include "collect/activity_store.h"
#include "collect/line_reader.h"
#include "collect/log_open.h"
#include "collect/rotated_log.h"
#include "platform/cache_files.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/worker.h"

namespace {

// Where the line in hand begins: the one handed out, or the one the line
// reader offers to the handler during a scan, after the lines it passed
// over before it in that scan.
class PassPlace final : public PlaceSource {
 public:
  PassPlace(const LineReader& reader, const std::uint16_t& counter, const ProgressLine& progress,
            const std::optional<RotatedLog>& rotated)
      : reader_(reader), counter_(counter), progress_(progress), rotated_(rotated) {}
  void handOut(const LinePlace& place) {
    handedOut_ = place;
    scanning_ = false;
  }
  void scan() { scanning_ = true; }
  LinePlace here() const override {
    if (!scanning_) return handedOut_;
    const std::uint32_t count = counter_ + reader_.passedBeforeOffer();
    return {reader_.offeredAt(), static_cast<std::uint16_t>(count), progress_.wrapped() || count > 65535,
            !rotated_.has_value()};
  }

 private:
  const LineReader& reader_;
  const std::uint16_t& counter_;
  const ProgressLine& progress_;
  const std::optional<RotatedLog>& rotated_;
  LinePlace handedOut_;
  bool scanning_ = false;
};

}  // namespace

LogReading passOverLog(std::string_view path, std::string_view statusText, Reporter& reporter, ProgressLine& progress,
                       LogLineHandler& handler, LogCache* cache) {
  reporter.status(statusText);
  // One buffer for the whole pass; lines are read where they stand in it.
  constexpr std::size_t kCapacity = kLogBufferSize * kLogReadBlocks;
  auto buffer = std::make_unique_for_overwrite<char[]>(kCapacity);
  std::string_view line;
  LineReader reader;
  // The part being read, as the failure report names it: whole on standard
  // error, by the log's short name on the console.
  std::string partName;
  std::string partShortName;
  const auto openPart = [&](std::string_view name, std::string_view suffix, LineReader::Compression compression) {
    partName.assign(name);
    partShortName = logFileName(path) + std::string(suffix);
    platform::Failure failure = openLogWithRetry(reader, name, buffer.get(), kCapacity, reporter, compression);
    if (failure) return platform::reportedAs(std::move(failure), partShortName);
    reader.endLinesAtLf(handler.unixLines());
    if (cache != nullptr) cache->opened(name, suffix);
    return platform::Failure{};
  };
  // Helper threads for a long log, where the handler can use them; the
  // system is asked nothing for a handler that cannot.
  const LineFilter* widest = handler.widestFilter();
  const LinePreReader* preReader = handler.preReader();
  const auto readInParallelFrom = [&](std::string_view name, std::uint64_t position) {
    if (widest == nullptr || preReader == nullptr) return;
    const unsigned processors = platform::processors();
    if (processors < 2) return;
    const std::optional<platform::FileIdentity> file = platform::fileIdentity(name);
    if (!file || file->size < position + kLogParallelFrom) return;
    reader.readInParallel(*widest, *preReader, std::min(processors - 1, kLogMaxHelpers));
  };
  LogReading reading;
  reading.log = path;
  // Like the counter on the screen, the count of reads is 16 bits wide.
  std::uint16_t lineCounter = 0;
  bool resumed = false;
  if (cache != nullptr && cache->start()) {
    // Where the last run left off, with the rotated part and the lines
    // before it as they were then: the reader's state stands for them.
    const LogStart& start = *cache->start();
    if (platform::Failure failure = openPart(path, "", LineReader::Compression::None))
      return reading.endWith(std::move(failure));
    const LineReader::Result moved = reader.seek(start.position);
    if ((moved == LineReader::Result::Ok || moved == LineReader::Result::BeyondEnd) &&
        handler.restoreState(start.state)) {
      resumed = true;
      readInParallelFrom(path, start.position);
      lineCounter = start.counter;
      progress.resume(start.counter, start.wrapped);
      cache->resumed();
    }
  }
  // What logrotate moved aside is read first, as the start of the log: a
  // session open across the rotation is one session, and the lines before
  // the resume point are passed over like any others. A resumed pass has
  // the cache's word for it, and looks for none.
  std::optional<RotatedLog> rotated;
  if (!resumed) {
    rotated = rotatedLogOf(path);
    platform::Failure failure = rotated ? openPart(rotated->path, rotated->suffix, rotated->compression)
                                        : openPart(path, "", LineReader::Compression::None);
    if (failure) return reading.endWith(std::move(failure));
    readInParallelFrom(rotated ? std::string_view(rotated->path) : path, 0);
  }
  // The places a later run can start from: before each start line, handed
  // over or taken in during a scan, or after the last whole line of the log.
  StartPlaces* places = cache != nullptr && cache->enabled() ? handler.startPlaces() : nullptr;
  PassPlace place(reader, lineCounter, progress, rotated);
  if (places != nullptr) places->follow(&place);
  // However the pass ends, the handler keeps no pointer to its place.
  const std::unique_ptr<StartPlaces, void (*)(StartPlaces*)> unfollow(places,
                                                                      [](StartPlaces* p) { p->follow(nullptr); });
  const auto reachedHere = [&](std::uint64_t position) {
    if (places != nullptr) places->end({position, lineCounter, progress.wrapped(), true});
  };
  // The lines of a run that had to be read one by one after all: no run is
  // tried again before they are read, so that such a run costs no more than
  // reading its lines twice.
  std::uint32_t runLinesToRead = 0;
  bool unendedLine = false;
  for (;;) {
    if (const LineFilter* filter = handler.filter()) {
      // Each line passed over is a read like any other.
      place.scan();
      const std::uint32_t passed = reader.skipLines(*filter);
      lineCounter = static_cast<std::uint16_t>(lineCounter + passed);
      progress.show(lineCounter, passed);
    }
    const LineRun* run = runLinesToRead == 0 ? handler.run() : nullptr;
    if (run != nullptr) {
      std::string_view last;
      const std::uint32_t passed = reader.skipRun(*run, last);
      if (passed != 0) {
        if (handler.lastOfRun(last)) {
          lineCounter = static_cast<std::uint16_t>(lineCounter + passed);
          progress.show(lineCounter, passed);
          continue;
        }
        reader.undoRun();
        runLinesToRead = passed;
      }
    }
    if (runLinesToRead != 0) --runLinesToRead;
    const std::uint64_t lineStart = places != nullptr ? reader.position() : 0;
    const LineReader::Result result = reader.readLine(line);
    if (places != nullptr) place.handOut({lineStart, lineCounter, progress.wrapped(), !rotated});
    if (result == LineReader::Result::EndOfFile && rotated) {
      if (cache != nullptr) cache->rotatedEnded(reader.position());
      // The end of the rotated part ends its last line, and the log goes on
      // from there: one log, one counter. A read error ends the pass in
      // either file, as the log's own lines must not be counted past lines
      // that were lost.
      rotated.reset();
      if (platform::Failure failure = openPart(path, "", LineReader::Compression::None))
        return reading.endWith(std::move(failure));
      readInParallelFrom(path, 0);
      continue;
    }
    // A last line still being written is left to the next run, which reads
    // it whole: what the pass read whole ends before it.
    if (!rotated && !unendedLine) {
      if (result == LineReader::Result::Ok && reader.lastLineUnended()) {
        unendedLine = true;
        reachedHere(lineStart);
      } else if (result == LineReader::Result::EndOfFile) {
        reachedHere(reader.position());
      }
    }
    ++lineCounter;
    progress.show(lineCounter);
    if (result == LineReader::Result::FileError) {
      // DOS's read fault, whatever the system's reason; the resume point
      // stands before the lines not read, for the next run to count.
      reading.end = LogReading::End::ReadFault;
      reading.failure =
          platform::reportedAs(platform::failureOn(partName, platform::exit_code::kReadFault), partShortName);
      reading.failure.dos.code = platform::exit_code::kReadFault;
    }
    if (result != LineReader::Result::Ok) break;
    handler.line(line, progress);
  }
  reader.close();
  return reading;
}

void saveLogCache(LogCache& cache, LogLineHandler& handler, const ActivityRecord& record) {
  if (StartPlaces* places = handler.startPlaces()) {
    if (const std::optional<RestartPlace> restart = places->restartFor(resumePointOf(record))) {
      if (std::optional<std::string> state = handler.saveState(restart->context)) {
        const LinePlace& at = restart->place;
        cache.reached({at.position, at.counter, at.wrapped, std::move(*state)});
      }
    }
  }
  cache.save(record);
}

LogReading passOverMailerLog(std::string_view statusText, const Settings& settings, ActivityRecord& record,
                             Reporter& reporter, LogLineHandler& handler) {
  if (platform::Failure failure = loadMailerStore(settings, record, reporter)) {
    return LogReading().endWith(std::move(failure));
  }
  // The store's announcement leaves the cursor where the counter goes.
  ProgressLine progress(reporter);
  LogReading reading = missingLog(settings.logs.mail);
  std::optional<LogCache> cache;
  if (reading.end != LogReading::End::Missing) {
    cache.emplace(settings.logs.mail, kMailerStore, record, reporter.debug());
    reading = passOverLog(settings.logs.mail, statusText, reporter, progress, handler, &*cache);
    if (reading.end == LogReading::End::Failed) return reading;
    if (reading.end == LogReading::End::Whole) handler.endOfLog(progress);
  }
  progress.finish();
  if (platform::Failure failure = saveActivityStore(kMailerStore, record)) return reading.endWith(std::move(failure));
  if (cache && reading.end == LogReading::End::Whole) saveLogCache(*cache, handler, record);
  return reading;
}

LogReading missingLog(std::string_view path) {
  LogReading reading;
  reading.log = path;
  if (!platform::fileExists(path)) {
    reading.end = LogReading::End::Missing;
    reading.absence = platform::fileAbsence(path);
  }
  return reading;
}
