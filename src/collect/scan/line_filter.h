// Which lines of a log can matter to a log reader in its present state, as a
// quick test on a few bytes at fixed positions of the line.
//
// collect/scan/ holds what makes reading a log fast and nothing else: this
// filter with its vector scans, and the runs of `line_run.h`. A reader's
// meaning never depends on them: it says what every line means on its own,
// and with every filter and run taken away (as in debug mode) it counts the
// same minutes and comes to the same resume point.
//
// Most lines of a mailer log are neither a session start nor an end: the
// reader's steps leave everything as it was for them. A reader that knows
// this describes the lines that could matter as patterns, and lets the line
// reader pass over every line that matches none of them without handing it
// out (`LineReader::skipLines`). The patterns need not be exact, only never
// miss a line that matters: a line that matches is simply read and handled
// as usual.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

class LineFilter;

// The characters of a line that a reader ever sees.
inline constexpr std::size_t kLineLimit = 255;

// The whole line of `count` bytes at `start` (its end not counted) as
// `LineReader::readLine` hands it out: without a CR before an LF end, or
// the LF after a CR end that opens it; at most its `kLineLimit` characters.
inline std::string_view handedOutLine(const char* start, std::size_t count, char lineEnd) {
  if (lineEnd == '\n') {
    if (count != 0 && start[count - 1] == '\r') --count;
  } else if (count != 0 && start[0] == '\n') {
    ++start;
    --count;
  }
  return {start, count < kLineLimit ? count : kLineLimit};
}

// A reader that can take in a line the filter let through during the scan
// itself, as its own step for that line would, and so spare the line being
// handed out on its own: most lines that match are taken that way.
class LineTaker {
 public:
  struct Taken {
    bool taken = false;                // false: the line is handed out as usual
    const LineFilter* next = nullptr;  // after a line taken, the filter to go on with; none: stop there
  };
  // Where an offered line stands in the data scanned: the offset its bytes
  // begin at (a line end before it included), and how many lines of that
  // data came before it.
  struct Offer {
    std::size_t offset = 0;
    std::size_t linesBefore = 0;
    // What the taker's `LinePreReader` read from the line beforehand, on
    // the thread that found it; none where no line was read ahead.
    const struct PreRead* preRead = nullptr;
  };
  // `line` is as `LineReader::readLine` would deliver it. The filter that
  // offered it is left as it is: the taker names the one to go on with.
  virtual Taken take(std::string_view line, const Offer& where) = 0;

 protected:
  ~LineTaker() = default;
};

// What a taker reads from a line on its own, whatever its state: worked out
// ahead, on the thread that reads the log ahead and finds the lines, so that
// taking a line in needs only this and the taker's state. Bytes the taker
// gives a meaning of its own (a plain copyable struct copied in and out).
struct PreRead {
  alignas(8) unsigned char bytes[32];
};

class LinePreReader {
 public:
  // Reads `line` as `LineReader::readLine` would deliver it; called on the
  // thread reading ahead, so it reads nothing but the line.
  virtual void preRead(std::string_view line, PreRead& out) const = 0;

 protected:
  ~LinePreReader() = default;
};

class LineFilter {
 public:
  static constexpr std::size_t kMaxPatterns = 7;
  static constexpr std::size_t kMaxPlaces = 6;  // distinct offsets of an anchored filter's probes

  // One byte that a line must hold: at `position` (from 0) of the line as
  // `LineReader::readLine` delivers it, equal to `byte` as it stands, or,
  // with `anyCase`, after upper-casing (a to z only).
  struct Probe {
    std::size_t position;
    char byte;
    bool anyCase;
  };

  // A line matches a pattern when it holds every probe of it; a pattern with
  // no probe matches every line. A pattern keeps two probes: of those given,
  // the first at position 0 and the first elsewhere, or, with none at 0, the
  // first two elsewhere; fewer probes only let more lines through. A pattern
  // that no line can hold (a probe beyond the 255 characters of a line, a
  // CR, a lower-case letter to be met after upper-casing) is left out.
  class Pattern {
   public:
    Pattern& exact(std::size_t position, char byte) { return add({position, byte, false}); }
    // One character of `upperText` standing at `position` on: the eighth
    // where the text is that long, which is where texts that share their
    // start (BINK CONNECT, BINK END) first differ, else the last.
    Pattern& text(std::size_t position, std::string_view upperText);
    // Any of the bytes that equal `byte` once the bits of `mask` are set in
    // both: a few bytes in one probe.
    Pattern& masked(std::size_t position, char byte, char mask);
    // A byte that a line must not hold at `position` (not 0): a line too
    // short to reach it holds the pattern.
    Pattern& differs(std::size_t position, char byte);

   private:
    friend class LineFilter;
    struct Slot {
      Probe probe{0, 0, false};
      char mask = 0;         // bits set in the line's byte and in `probe.byte` before comparing
      bool differs = false;  // the probe holds where the byte is not that
      bool used = false;
    };
    Pattern& add(Probe probe, char mask = 0, bool differs = false);
    Slot first_;  // at position 0, or a second probe elsewhere
    Slot other_;
    bool impossible_ = false;
  };

  // Returns false, leaving the filter as it was, when it has no room for
  // the pattern; the filter is then not to be used.
  [[nodiscard]] bool add(const Pattern& pattern);

  // In place of patterns: a line matches when it holds, anywhere, the two
  // bytes of `anchor` followed by one of a few texts, each told by a few of
  // its bytes (`AnchoredProbe`): a text whose place in the line moves
  // (binkd's, after a number of any width). A probe beyond the end of the
  // line does not hold. The bytes are printable ASCII (0x20 to 0x7E), and
  // a text has 1 to 3 probes within the 16 bytes after the anchor; false,
  // leaving the filter as it was, for any other, for more than 3 texts, or
  // for a filter that has patterns.
  struct AnchoredProbe {
    std::size_t offset;      // from the byte after the anchor
    std::string_view bytes;  // any of them
  };
  [[nodiscard]] bool anchored(std::string_view anchor,
                              std::initializer_list<std::initializer_list<AnchoredProbe>> texts);

  // The rule itself, line by line.
  [[nodiscard]] bool matches(std::string_view line) const;

  // Passes over the whole lines at the start of `data` (which begins a line)
  // that match no pattern: returns how many, and in `stop` the offset of the
  // first line not passed over: one that may match, or one whose line end
  // lies too near the end of `data` to be sure of it. 0 lines when the first
  // line may match. `vectors` chooses the machine's widest vector
  // instructions, those every processor of its kind has, or none (ordinary
  // 64-bit words, the way on processors without vector code here), so that
  // each can be tested; on such a processor all three are the last. `lineEnd`
  // is the byte that ends a line: the CR of DOS texts, or the LF of a log
  // written on Unix.
  enum class Vectors { Widest, Baseline, Portable };
  [[nodiscard]] std::size_t scan(const char* data, std::size_t size, std::size_t& stop,
                                 Vectors vectors = Vectors::Widest, char lineEnd = '\r') const;

  // The patterns in the form the scan loops use, made as each is added
  // rather than at every scan: a reader whose lines often matter scans
  // anew after each such line. A byte is or-ed with a fold (0x20 for a
  // letter in any case, else 0) and compared with a value; a probe a pattern
  // does not have is or-ed with 0xFF and compared with 0xFF, which always
  // holds; a probe that holds where the byte differs has its result flipped
  // (0xFF).
  struct Prepared {
    std::size_t firstPosition[kMaxPatterns];
    char firstFold[kMaxPatterns];
    char firstValue[kMaxPatterns];
    char firstFlip[kMaxPatterns];
    std::size_t otherPosition[kMaxPatterns];
    char otherFold[kMaxPatterns];
    char otherValue[kMaxPatterns];
    char otherFlip[kMaxPatterns];
    bool noneLast;  // see `prepare`
    // Every pattern's first probe an exact byte at 0 and no probe flipped
    // (the markers of Binkley's and FrontDoor's lines): the widest scan
    // tests the first probes on the bytes it loads for the line ends, and
    // flips nothing.
    bool plain;
    // Line by line (see `prepare`): lane 2k and 2k + 1 hold the probes of
    // pattern k, taken from the 32 bytes at `laneBase` of the line, the
    // first 16 by `laneLow`, the others by `laneHigh` (0x80: none), at
    // `laneAt` from `laneBase` (127 in a lane no pattern uses, which holds
    // for no byte).
    bool byLines;
    std::size_t laneBase;
    char laneLow[16];
    char laneHigh[16];
    char laneAt[16];
    char laneFold[16];
    char laneValue[16];
    char laneFlip[16];
  };

  // The anchored form: the anchor's bytes, and for each probe of each
  // text the bytes it takes by their low four bits, as bits of their high
  // four (which are 2 to 7).
  struct Anchor {
    char bytes[2];
    std::size_t texts;
    std::size_t probes[3];
    std::size_t offset[3][3];
    std::uint8_t low[3][3][16];
    std::size_t reach;  // bytes from the anchor's start that the probes take
    // For the scan, by the places probed: each byte's texts (bit t for
    // text t) are those of its low four bits and of its high four, a text
    // that probes nothing there taking every byte. A text holds where its
    // bit is set at every place: possibly for some bytes not its own, never
    // failing for one that is.
    std::size_t places;
    std::size_t placeOffset[kMaxPlaces];
    std::uint8_t placeLow[kMaxPlaces][16];
    std::uint8_t placeHigh[kMaxPlaces][16];
  };

  // Everything matches when a pattern has no probe: nothing can be skipped.
  bool matchesEverything() const { return everything_; }

  // The reader offered each line that matches before it is handed out.
  void takeWith(LineTaker* taker) { taker_ = taker; }
  LineTaker* taker() const { return taker_; }

  // `scan`, where it can, offering the lines that may match to `taker`
  // (this filter's taker, or one that stands in for it) as it meets them
  // and going on after each line taken while the taker names this filter.
  // `stopped` tells what stands at `stop`.
  enum class Stopped {
    AtLine,   // a line that may match, not offered, as `scan` stops
    Refused,  // a line the taker did not take
    GoOn,     // the line before was taken; go on with `next` (none: stop)
  };
  [[nodiscard]] std::size_t scanTaking(const char* data, std::size_t size, std::size_t& stop, char lineEnd,
                                       Stopped& stopped, const LineFilter*& next, LineTaker* taker) const;

 private:
  void prepare();
  void prepareLines();
  // From this many patterns on, a filter may test line by line.
  static constexpr std::size_t kLinePatterns = 5;
  static constexpr std::size_t kLineReach = 16;  // the furthest probe at least

  bool anchoredHolds(const char* at, std::size_t room) const;
  std::size_t scanAnchored(const char* data, std::size_t size, std::size_t& stop, char lineEnd, Stopped& stopped,
                           const LineFilter*& next, LineTaker* taker) const;

  std::array<Pattern, kMaxPatterns> patterns_{};
  Anchor anchor_{};
  bool isAnchored_ = false;
  Prepared prepared_{};
  std::size_t count_ = 0;
  std::size_t reach_ = 0;  // the furthest probe position
  bool everything_ = false;
  LineTaker* taker_ = nullptr;
};
