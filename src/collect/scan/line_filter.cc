#include "collect/scan/line_filter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define BUSYHOUR_LINE_SCAN_X86 1
#endif

namespace {

constexpr char kCr = 13;

// The bookkeeping of a scan, 64 bytes at a time: the line ends passed so far,
// and where the lines could start. A line starts after its CR, or one byte
// later when an LF follows the CR; marking both places (and places after a
// lone LF, which the probes then test for nothing) never misses a start.
// A line that ends at LF starts right after it; one more place there would
// test the second byte of every line as if it began one. `Pairs` (CR LF: a
// line may start one byte after its CR) is fixed for a whole loop.
template <bool Pairs>
struct Walk {
  std::uint64_t previousCr = 0xC000000000000000u;  // as if CRs stood just before the data
  std::size_t lines = 0;
  std::size_t lastAt = 0;  // the last 64 bytes that held a CR, and their CRs
  std::uint64_t lastCr = 0;

  // `cr` marks the CRs of the 64 bytes at `at`, `match` the places where
  // some pattern holds. True when a line that may match begins there.
  bool step(std::size_t at, std::uint64_t cr, std::uint64_t match) {
    const std::uint64_t starts =
        Pairs ? (cr << 1) | (cr << 2) | (previousCr >> 63) | (previousCr >> 62) : (cr << 1) | (previousCr >> 63);
    previousCr = cr;
    const std::uint64_t hits = starts & match;
    if (hits != 0) {
      const std::uint64_t before = cr & ((std::uint64_t{1} << std::countr_zero(hits)) - 1u);
      lines += static_cast<std::size_t>(std::popcount(before));
      if (before != 0) {
        lastAt = at;
        lastCr = before;
      }
      return true;
    }
    lines += static_cast<std::size_t>(std::popcount(cr));
    lastAt = cr != 0 ? at : lastAt;
    lastCr = cr != 0 ? cr : lastCr;
    return false;
  }
  // Just after the last CR passed.
  std::size_t stop() const {
    return lastCr == 0 ? 0 : lastAt + 64 - static_cast<std::size_t>(std::countl_zero(lastCr));
  }
};

using Prepared = LineFilter::Prepared;

#if BUSYHOUR_LINE_SCAN_X86

// Compiled for AVX2 (and POPCNT, which every processor with AVX2 has, but
// which the compiler counts apart) whatever the target of the build, and
// called only where the processor has them.
// `NoneLast`: the last of three or five patterns holds where the `other`
// probes of those before it all fail; those are exact bytes, and neither of those
// two patterns flips a probe (see `LineFilter::prepare`).
template <std::size_t N, bool Pairs, bool NoneLast, bool Plain = false>
__attribute__((target("avx2,popcnt"))) std::size_t scanAvx2(const char* data, std::size_t size, const Prepared& p,
                                                            char lineEnd, std::size_t reach, std::size_t& stop) {
  static_assert(!NoneLast || N == 3 || N == 5);
  static_assert(!Plain || !NoneLast);
  constexpr std::size_t kOwn = NoneLast ? N - 1 : N;  // patterns tested on bytes of their own
  __m256i firstFold[N + 1], firstValue[N + 1], otherFold[N + 1], otherValue[N + 1], otherFlip[N + 1], firstFlip[N + 1];
  for (std::size_t k = 0; k < kOwn; ++k) {
    firstFlip[k] = _mm256_set1_epi8(p.firstFlip[k]);
    firstFold[k] = _mm256_set1_epi8(p.firstFold[k]);
    firstValue[k] = _mm256_set1_epi8(p.firstValue[k]);
    otherFold[k] = _mm256_set1_epi8(p.otherFold[k]);
    otherValue[k] = _mm256_set1_epi8(p.otherValue[k]);
    otherFlip[k] = _mm256_set1_epi8(p.otherFlip[k]);
  }
  const __m256i cr = _mm256_set1_epi8(lineEnd);
  const __m256i ones = _mm256_set1_epi8(static_cast<char>(0xFF));
  Walk<Pairs> walk;
  for (std::size_t at = 0; at + 64 + reach <= size; at += 64) {
    std::uint64_t crMask = 0;
    std::uint64_t matchMask = 0;
    for (std::size_t half = 0; half < 64; half += 32) {
      const char* base = data + at + half;
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base));
      crMask |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, cr)))} << half;
      __m256i any = _mm256_setzero_si256();
      __m256i others = _mm256_setzero_si256();  // NoneLast: where an `other` probe holds
      for (std::size_t k = 0; k < kOwn; ++k) {
        const __m256i other = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + p.otherPosition[k]));
        if constexpr (Plain) {
          // The first probe is the byte at the place itself, as it stands.
          any = _mm256_or_si256(
              any, _mm256_and_si256(_mm256_cmpeq_epi8(bytes, firstValue[k]),
                                    _mm256_cmpeq_epi8(_mm256_or_si256(other, otherFold[k]), otherValue[k])));
        } else if constexpr (NoneLast) {
          // Loaded again where the probe is at 0 too: cheaper than a branch.
          const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + p.firstPosition[k]));
          const __m256i otherEqual = _mm256_cmpeq_epi8(other, otherValue[k]);
          others = _mm256_or_si256(others, otherEqual);
          any = _mm256_or_si256(
              any,
              _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(first, firstFold[k]), firstValue[k]), otherEqual));
        } else {
          const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + p.firstPosition[k]));
          any = _mm256_or_si256(
              any,
              _mm256_and_si256(_mm256_xor_si256(_mm256_cmpeq_epi8(_mm256_or_si256(first, firstFold[k]), firstValue[k]),
                                                firstFlip[k]),
                               _mm256_xor_si256(_mm256_cmpeq_epi8(_mm256_or_si256(other, otherFold[k]), otherValue[k]),
                                                otherFlip[k])));
        }
      }
      if constexpr (NoneLast) any = _mm256_or_si256(any, _mm256_andnot_si256(others, ones));
      matchMask |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(any))} << half;
    }
    if (walk.step(at, crMask, matchMask)) break;
  }
  stop = walk.stop();
  return walk.lines;
}
// Line by line, for filters of many patterns whose probes all lie within 32
// bytes: one test per line instead of one per pattern at every byte. The
// probes of the line are gathered into the lanes 2k and 2k + 1 of pattern k
// by two byte shuffles, and tested as `LineFilter::matches` does, a probe
// beyond the line's end holding where it wants a byte not there. The lines
// are those the window loops above would reach: each ends before the last
// window that leaves room for the probes, so both ways stop at the same
// place on lines that match nothing.
// The probes of a line at `start` long enough to hold them all: a pair of
// bits for each pattern, both set where it holds.
template <bool Pairs>
__attribute__((target("avx2,popcnt"), always_inline)) inline std::uint32_t probesOf(const char* data, std::size_t start,
                                                                                    std::size_t whole,
                                                                                    std::ptrdiff_t base, __m128i low,
                                                                                    __m128i high, __m128i fold,
                                                                                    __m128i value, __m128i flip) {
  const char* line = data + start + (Pairs && whole != 0 && data[start] == '\n' ? 1 : 0);
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + base));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + base + 16));
  const __m128i probes = _mm_or_si128(_mm_shuffle_epi8(first, low), _mm_shuffle_epi8(second, high));
  const __m128i equal = _mm_cmpeq_epi8(_mm_or_si128(probes, fold), value);
  const auto held = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_xor_si128(equal, flip)));
  return held & (held >> 1) & 0x5555u;
}

template <bool Pairs>
__attribute__((target("avx2,popcnt"))) std::size_t scanLinesAvx2(const char* data, std::size_t size, const Prepared& p,
                                                                 char lineEnd, std::size_t reach, std::size_t& stop) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.laneLow));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.laneHigh));
  const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.laneAt));
  const __m128i fold = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.laneFold));
  const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.laneValue));
  const __m128i flip = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.laneFlip));
  const __m256i end = _mm256_set1_epi8(lineEnd);
  const std::ptrdiff_t base = static_cast<std::ptrdiff_t>(p.laneBase);
  // The two loads of a line must stay inside the data, one byte later for
  // a line opened by an LF.
  if (size < reach + 64 || size < p.laneBase + 33) {
    stop = 0;
    return 0;
  }
  const std::size_t limit = (size - reach) / 64 * 64;
  const std::size_t lastStart = size - p.laneBase - 33;
  // Lines this long hold every probe, whatever a CR or LF takes off them.
  const std::size_t longLine = reach + 2;
  // Windows of at most two lines, both long, are tested without a branch
  // that depends on where the lines end; any other is gone through line by
  // line. Both lines' bytes lie inside the data up to `fastLimit`.
  const std::size_t fastLimit = limit > 64 + reach + 33 ? limit - (64 + reach + 33) : 0;
  std::size_t lines = 0;
  std::size_t start = 0;
  for (std::size_t window = 0; window < limit; window += 64) {
    const char* bytes = data + window;
    std::uint64_t ends = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(
                             _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)), end)))} |
                         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(
                             _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32)), end)))}
                             << 32;
    const auto count = static_cast<std::size_t>(std::popcount(ends));
    if (count <= 2 && window < fastLimit) {
      const std::size_t firstEnd = window + static_cast<std::size_t>(std::countr_zero(ends));
      const std::uint64_t rest = ends & (ends - 1);
      const std::size_t secondEnd = window + static_cast<std::size_t>(std::countr_zero(rest));
      const std::size_t firstWhole = firstEnd - start;
      const std::size_t secondWhole = secondEnd - firstEnd - 1;
      const std::uint32_t firstHolds = probesOf<Pairs>(data, start, firstWhole, base, low, high, fold, value, flip);
      const std::uint32_t secondHolds =
          probesOf<Pairs>(data, firstEnd + 1, secondWhole, base, low, high, fold, value, flip);
      const bool shortLine = (count >= 1 && firstWhole < longLine) || (count == 2 && secondWhole < longLine);
      const bool hit = (count >= 1 && firstHolds != 0) || (count == 2 && secondHolds != 0);
      if (!shortLine && !hit) {
        lines += count;
        start = count == 0 ? start : count == 1 ? firstEnd + 1 : secondEnd + 1;
        continue;
      }
    }
    while (ends != 0) {
      const std::size_t lineAt = window + static_cast<std::size_t>(std::countr_zero(ends));
      ends &= ends - 1;
      if (start > lastStart) {
        stop = start;
        return lines;
      }
      const char* line = data + start;
      const std::size_t whole = lineAt - start;
      if constexpr (Pairs) line += line[0] == '\n' && whole != 0 ? 1 : 0;
      const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + base));
      const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + base + 16));
      const __m128i probes = _mm_or_si128(_mm_shuffle_epi8(first, low), _mm_shuffle_epi8(second, high));
      __m128i equal = _mm_cmpeq_epi8(_mm_or_si128(probes, fold), value);
      if (whole < longLine) [[unlikely]] {
        std::ptrdiff_t length = static_cast<std::ptrdiff_t>(whole);
        if constexpr (Pairs) {
          if (length != 0 && data[start] == '\n') --length;
        } else if (length != 0 && line[length - 1] == kCr) {
          --length;
        }
        // Lanes before the line's end; unused lanes stand at 127, beyond
        // every line. Beyond it, only a probe of a byte not to be there holds.
        const std::ptrdiff_t room = length - base < -1 ? -1 : length - base;
        equal = _mm_and_si128(equal, _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(room)), at));
      }
      // A probe holds where the byte is (or, flipped, is not) its value.
      const auto held = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_xor_si128(equal, flip)));
      if ((held & (held >> 1) & 0x5555u) != 0) {
        stop = start;
        return lines;
      }
      ++lines;
      start = lineAt + 1;
    }
  }
  stop = start;
  return lines;
}

template <std::size_t N, bool Pairs, bool NoneLast>
std::size_t scanSse2(const char* data, std::size_t size, const Prepared& p, char lineEnd, std::size_t reach,
                     std::size_t& stop) {
  static_assert(!NoneLast || N == 3 || N == 5);
  constexpr std::size_t kOwn = NoneLast ? N - 1 : N;
  __m128i firstFold[N + 1], firstValue[N + 1], otherFold[N + 1], otherValue[N + 1], otherFlip[N + 1], firstFlip[N + 1];
  for (std::size_t k = 0; k < kOwn; ++k) {
    firstFlip[k] = _mm_set1_epi8(p.firstFlip[k]);
    firstFold[k] = _mm_set1_epi8(p.firstFold[k]);
    firstValue[k] = _mm_set1_epi8(p.firstValue[k]);
    otherFold[k] = _mm_set1_epi8(p.otherFold[k]);
    otherValue[k] = _mm_set1_epi8(p.otherValue[k]);
    otherFlip[k] = _mm_set1_epi8(p.otherFlip[k]);
  }
  const __m128i cr = _mm_set1_epi8(lineEnd);
  const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
  Walk<Pairs> walk;
  for (std::size_t at = 0; at + 64 + reach <= size; at += 64) {
    std::uint64_t crMask = 0;
    std::uint64_t matchMask = 0;
    for (std::size_t quarter = 0; quarter < 64; quarter += 16) {
      const char* base = data + at + quarter;
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base));
      crMask |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << quarter;
      __m128i any = _mm_setzero_si128();
      __m128i others = _mm_setzero_si128();
      for (std::size_t k = 0; k < kOwn; ++k) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p.firstPosition[k]));
        const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p.otherPosition[k]));
        if constexpr (NoneLast) {
          const __m128i otherEqual = _mm_cmpeq_epi8(other, otherValue[k]);
          others = _mm_or_si128(others, otherEqual);
          any = _mm_or_si128(
              any, _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(first, firstFold[k]), firstValue[k]), otherEqual));
        } else {
          any = _mm_or_si128(
              any, _mm_and_si128(
                       _mm_xor_si128(_mm_cmpeq_epi8(_mm_or_si128(first, firstFold[k]), firstValue[k]), firstFlip[k]),
                       _mm_xor_si128(_mm_cmpeq_epi8(_mm_or_si128(other, otherFold[k]), otherValue[k]), otherFlip[k])));
        }
      }
      if constexpr (NoneLast) any = _mm_or_si128(any, _mm_andnot_si128(others, ones));
      matchMask |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(any))} << quarter;
    }
    if (walk.step(at, crMask, matchMask)) break;
  }
  stop = walk.stop();
  return walk.lines;
}

// The anchored form, 64 bytes at a time in two halves: each byte tested as
// the start of the anchor, the texts after it by the bytes at each place
// probed, whose texts two shuffles give, one on the low four bits of the
// byte and one on its high four. A match begins inside one line, as no byte
// of the anchor ends one, so the scan stops at the start of the line of the
// first match, or of the line where the bytes left are too few to test.
//
// Where the anchor and a text after it begin among the 32 bytes at `base`,
// and in `ends` where lines end.
template <std::size_t Places>
__attribute__((target("avx2,popcnt"), always_inline)) inline std::uint32_t anchoredHits(
    const char* base, const LineFilter::Anchor& a, const __m256i (&low)[Places], const __m256i (&high)[Places],
    __m256i end, __m256i first, __m256i second, std::uint32_t& ends) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base));
  ends = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, end)));
  const __m256i anchors =
      _mm256_and_si256(_mm256_cmpeq_epi8(bytes, first),
                       _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 1)), second));
  __m256i texts = _mm256_set1_epi8(static_cast<char>(0xFF));
  for (std::size_t k = 0; k < Places; ++k) {
    const __m256i probed = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 2 + a.placeOffset[k]));
    const __m256i byLow = _mm256_shuffle_epi8(low[k], _mm256_and_si256(probed, nibble));
    const __m256i byHigh = _mm256_shuffle_epi8(high[k], _mm256_and_si256(_mm256_srli_epi16(probed, 4), nibble));
    texts = _mm256_and_si256(texts, _mm256_and_si256(byLow, byHigh));
  }
  const __m256i none = _mm256_cmpeq_epi8(texts, _mm256_setzero_si256());
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_andnot_si256(none, anchors)));
}

// With a taker, a line that may match is offered to it where the scan
// stands, and the scan goes on after a line taken while the taker names
// this filter: a reader whose lines often matter pays for no new scan.
template <std::size_t Places>
__attribute__((target("avx2,popcnt"))) std::size_t scanAnchoredAvx2(const char* data, std::size_t size,
                                                                    const LineFilter* self, LineTaker* taker,
                                                                    const LineFilter::Anchor& a, char lineEnd,
                                                                    std::size_t& stop, LineFilter::Stopped& stopped,
                                                                    const LineFilter*& next) {
  const __m256i end = _mm256_set1_epi8(lineEnd);
  const __m256i first = _mm256_set1_epi8(a.bytes[0]);
  const __m256i second = _mm256_set1_epi8(a.bytes[1]);
  __m256i low[Places], high[Places];
  for (std::size_t k = 0; k < Places; ++k) {
    low[k] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.placeLow[k])));
    high[k] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.placeHigh[k])));
  }
  stopped = LineFilter::Stopped::AtLine;
  std::size_t lines = 0;
  std::size_t lineStart = 0;
  std::size_t at = 0;
  bool ended = false;
  while (!ended && at + 64 + a.reach <= size) {
    std::uint32_t lowEnds = 0;
    std::uint32_t highEnds = 0;
    const std::uint32_t lowHits = anchoredHits<Places>(data + at, a, low, high, end, first, second, lowEnds);
    const std::uint32_t highHits = anchoredHits<Places>(data + at + 32, a, low, high, end, first, second, highEnds);
    const std::uint64_t ends = lowEnds | std::uint64_t{highEnds} << 32;
    // What a byte holds does not depend on where the window began: after a
    // line taken the window's later hits and ends are those of the lines
    // after it.
    std::uint64_t hits = lowHits | std::uint64_t{highHits} << 32;
    std::uint64_t endsLeft = ends;
    bool fresh = false;  // the line taken ends beyond the window: a new one from its end
    while (hits != 0) {
      const auto hit = static_cast<std::size_t>(std::countr_zero(hits));
      const std::uint64_t below = (std::uint64_t{1} << hit) - 1u;
      const std::uint64_t before = endsLeft & below;
      lines += static_cast<std::size_t>(std::popcount(before));
      if (before != 0) lineStart = at + 64 - static_cast<std::size_t>(std::countl_zero(before));
      ended = true;
      if (taker == nullptr) break;
      // The end of the line of the match.
      const std::uint64_t after = ends & ~below;
      std::size_t endAt = at + static_cast<std::size_t>(std::countr_zero(after));
      if (after == 0) {
        const void* found = std::memchr(data + at + 64, lineEnd, size - at - 64);
        if (found == nullptr) break;
        endAt = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      }
      const LineTaker::Taken taken =
          taker->take(handedOutLine(data + lineStart, endAt - lineStart, lineEnd), {lineStart, lines});
      if (!taken.taken) {
        stopped = LineFilter::Stopped::Refused;
        break;
      }
      ++lines;
      lineStart = endAt + 1;
      if (taken.next != self) {
        stopped = LineFilter::Stopped::GoOn;
        next = taken.next;
        break;
      }
      ended = false;
      if (endAt + 1 >= at + 64) {
        fresh = true;
        break;
      }
      const std::uint64_t done = (std::uint64_t{1} << (endAt + 1 - at)) - 1u;
      hits &= ~done;
      endsLeft &= ~done;
    }
    if (ended) break;
    if (fresh) {
      at = lineStart;
      continue;
    }
    lines += static_cast<std::size_t>(std::popcount(endsLeft));
    if (endsLeft != 0) lineStart = at + 64 - static_cast<std::size_t>(std::countl_zero(endsLeft));
    at += 64;
  }
  stop = lineStart;
  return lines;
}

// Asked of the processor itself rather than through the compiler's feature
// table, whose start-up code asks a dozen questions before main in every run;
// each is a trap to the host under a hypervisor, about 0.15 ms a run.
bool askAvx2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid_max(0, nullptr) < 7 || !__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  constexpr unsigned kPopcnt = 1u << 23, kOsXsave = 1u << 27, kAvx = 1u << 28;
  if ((ecx & (kPopcnt | kOsXsave | kAvx)) != (kPopcnt | kOsXsave | kAvx)) return false;
  // The system must save the YMM registers (XCR0 bits 1 and 2) for AVX to be usable.
  unsigned xcrLow = 0, xcrHigh = 0;
  __asm__ volatile("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
  if ((xcrLow & 6u) != 6u) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  return (ebx & (1u << 5)) != 0;
}

bool haveAvx2() {
  static const bool avx2 = askAvx2();
  return avx2;
}

#endif

// Eight bytes at a time in an ordinary 64-bit word, for any processor: the
// same tests as the vector loops, a byte being equal where the word x-or-ed
// with the value has a zero byte there.
std::uint64_t load8(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;  // byte 0 of `at` in the low eight bits
}
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
constexpr std::uint64_t kEach = 0x0101010101010101u;
// 0x80 in each byte of `x` that is 0, and nothing else (no carries between
// the bytes, unlike the shorter test that may mark a 0x01 byte above a 0).
std::uint64_t zeroBytes(std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); }
// The top bits of the eight bytes as bits 0 to 7, byte 0 first.
std::uint64_t topBits(std::uint64_t marks) { return ((marks >> 7) * 0x0102040810204080u) >> 56; }

template <std::size_t N, bool Pairs, bool NoneLast>
std::size_t scanPortable(const char* data, std::size_t size, const Prepared& p, char lineEnd, std::size_t reach,
                         std::size_t& stop) {
  static_assert(!NoneLast || N == 3 || N == 5);
  constexpr std::size_t kOwn = NoneLast ? N - 1 : N;
  std::uint64_t firstFold[N + 1], firstValue[N + 1], otherFold[N + 1], otherValue[N + 1], otherFlip[N + 1],
      firstFlip[N + 1];
  for (std::size_t k = 0; k < kOwn; ++k) {
    firstFlip[k] = kEach * (static_cast<unsigned char>(p.firstFlip[k]) & 0x80u);
    firstFold[k] = kEach * static_cast<unsigned char>(p.firstFold[k]);
    firstValue[k] = kEach * static_cast<unsigned char>(p.firstValue[k]);
    otherFold[k] = kEach * static_cast<unsigned char>(p.otherFold[k]);
    otherValue[k] = kEach * static_cast<unsigned char>(p.otherValue[k]);
    otherFlip[k] = kEach * (static_cast<unsigned char>(p.otherFlip[k]) & 0x80u);
  }
  const std::uint64_t cr = kEach * static_cast<unsigned char>(lineEnd);
  Walk<Pairs> walk;
  for (std::size_t at = 0; at + 64 + reach <= size; at += 64) {
    std::uint64_t crMask = 0;
    std::uint64_t matchMask = 0;
    for (std::size_t eighth = 0; eighth < 64; eighth += 8) {
      const char* base = data + at + eighth;
      const std::uint64_t bytes = load8(base);
      crMask |= topBits(zeroBytes(bytes ^ cr)) << eighth;
      std::uint64_t any = 0;
      std::uint64_t others = 0;
      for (std::size_t k = 0; k < kOwn; ++k) {
        // The first probe is at position 0 but for a pattern with two
        // probes elsewhere.
        const std::uint64_t first = p.firstPosition[k] == 0 ? bytes : load8(base + p.firstPosition[k]);
        const std::uint64_t other = load8(base + p.otherPosition[k]);
        if constexpr (NoneLast) {
          const std::uint64_t otherEqual = zeroBytes(other ^ otherValue[k]);
          others |= otherEqual;
          any |= zeroBytes((first | firstFold[k]) ^ firstValue[k]) & otherEqual;
        } else {
          any |= (zeroBytes((first | firstFold[k]) ^ firstValue[k]) ^ firstFlip[k]) &
                 (zeroBytes((other | otherFold[k]) ^ otherValue[k]) ^ otherFlip[k]);
        }
      }
      if constexpr (NoneLast) any |= ~others & (kEach * 0x80u);
      matchMask |= topBits(any) << eighth;
    }
    if (walk.step(at, crMask, matchMask)) break;
  }
  stop = walk.stop();
  return walk.lines;
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

bool holds(const LineFilter::Probe& probe, char mask, bool differs, std::string_view line) {
  if (probe.position >= line.size()) return differs;
  char c = line[probe.position];
  if (probe.anyCase && isLower(c)) c = static_cast<char>(c - 32);
  const bool equal = static_cast<char>(c | mask) == static_cast<char>(probe.byte | mask);
  return equal != differs;
}

}  // namespace

LineFilter::Pattern& LineFilter::Pattern::add(Probe probe, char mask, bool differs) {
  if (probe.anyCase && !isUpper(probe.byte)) {
    // Upper-casing leaves everything but a to z alone, and never gives a to z.
    if (isLower(probe.byte)) {
      if (!differs) impossible_ = true;
      return *this;
    }
    probe.anyCase = false;
  }
  if (probe.position >= kLineLimit || (probe.byte == kCr && mask == 0)) {
    // No line holds the byte there: a pattern that wants it holds for none,
    // one that wants another byte there holds for every line.
    if (!differs) impossible_ = true;
    return *this;
  }
  const Slot slot{probe, mask, differs, true};
  if (probe.position == 0 && !first_.used) {
    first_ = slot;
  } else if (probe.position != 0 && !other_.used) {
    other_ = slot;
  } else if (probe.position != 0 && !first_.used) {
    first_ = slot;
  }
  return *this;
}

LineFilter::Pattern& LineFilter::Pattern::masked(std::size_t position, char byte, char mask) {
  return add({position, byte, false}, mask);
}

LineFilter::Pattern& LineFilter::Pattern::differs(std::size_t position, char byte) {
  if (position == 0) return *this;
  return add({position, byte, false}, 0, true);
}

LineFilter::Pattern& LineFilter::Pattern::text(std::size_t position, std::string_view upperText) {
  if (upperText.empty()) return *this;
  const std::size_t at = upperText.size() >= 8 ? 7 : upperText.size() - 1;
  return add({position + at, upperText[at], true});
}

bool LineFilter::add(const Pattern& pattern) {
  if (isAnchored_) return false;
  if (pattern.impossible_) return true;
  if (!pattern.first_.used && !pattern.other_.used) {
    everything_ = true;
    return true;
  }
  if (count_ == kMaxPatterns) return false;
  patterns_[count_++] = pattern;
  for (const Pattern::Slot* slot : {&pattern.first_, &pattern.other_}) {
    if (slot->used && slot->probe.position > reach_) reach_ = slot->probe.position;
  }
  prepare();
  return true;
}

void LineFilter::prepare() {
  const auto slot = [](const Pattern::Slot& from, std::size_t& position, char& fold, char& value, char& flip) {
    if (!from.used) {
      position = 0;
      fold = static_cast<char>(0xFF);
      value = static_cast<char>(0xFF);
      flip = 0;
    } else {
      position = from.probe.position;
      fold = static_cast<char>((from.probe.anyCase ? 0x20 : 0) | from.mask);
      value = static_cast<char>(from.probe.byte | fold);
      flip = from.differs ? static_cast<char>(0xFF) : static_cast<char>(0);
    }
  };
  Prepared& p = prepared_;
  p = Prepared{};
  for (std::size_t k = 0; k < count_; ++k) {
    slot(patterns_[k].first_, p.firstPosition[k], p.firstFold[k], p.firstValue[k], p.firstFlip[k]);
    slot(patterns_[k].other_, p.otherPosition[k], p.otherFold[k], p.otherValue[k], p.otherFlip[k]);
  }
  p.plain = count_ != 0;
  for (std::size_t k = 0; k < count_; ++k) {
    const bool exactAtStart = patterns_[k].first_.used && p.firstPosition[k] == 0 && p.firstFold[k] == 0;
    if (!exactAtStart || p.firstFlip[k] != 0 || p.otherFlip[k] != 0) p.plain = false;
  }
  prepareLines();
  // A last pattern that holds where none of those before it has one of its
  // probes (binkd's lines of another width: no ']' where either width puts
  // it) is worked out from those probes' results, not from bytes of its
  // own. Each such probe is put in the `other` place, where the loops keep
  // it.
  const std::size_t last = count_ - 1;
  if ((count_ != 3 && count_ != 5) || p.firstFlip[last] == 0 || p.otherFlip[last] == 0) return;
  // Whether the probe `where` of pattern k, an exact byte, is the same test
  // as the first (or other) probe of the last pattern, flipped; and pattern
  // k flips neither probe.
  const auto same = [&p, last](std::size_t k, bool other, bool third) {
    const std::size_t position = other ? p.otherPosition[k] : p.firstPosition[k];
    const char fold = other ? p.otherFold[k] : p.firstFold[k];
    const char value = other ? p.otherValue[k] : p.firstValue[k];
    return p.otherFlip[k] == 0 && p.firstFlip[k] == 0 && fold == 0 &&
           (third ? p.otherPosition[last] == position && p.otherFold[last] == fold && p.otherValue[last] == value
                  : p.firstPosition[last] == position && p.firstFold[last] == fold && p.firstValue[last] == value);
  };
  bool coversFirst = false;
  bool coversOther = false;
  bool swapped[kMaxPatterns] = {};
  for (std::size_t k = 0; k < last; ++k) {
    bool matched = false;
    for (const bool other : {true, false}) {
      for (const bool third : {false, true}) {
        if (matched || !same(k, other, third)) continue;
        matched = true;
        swapped[k] = !other;
        (third ? coversOther : coversFirst) = true;
      }
    }
    if (!matched) return;
  }
  if (!coversFirst || !coversOther) return;
  for (std::size_t k = 0; k < last; ++k) {
    if (!swapped[k]) continue;
    std::swap(p.firstPosition[k], p.otherPosition[k]);
    std::swap(p.firstFold[k], p.otherFold[k]);
    std::swap(p.firstValue[k], p.otherValue[k]);
    std::swap(p.firstFlip[k], p.otherFlip[k]);
  }
  p.noneLast = true;
}

// Testing every byte for every pattern costs more than finding the lines
// and testing each once, when the patterns are many (binkd's) and the lines
// long, as they are where probes lie far into them; the few patterns of the
// other readers and of binkd with no session open, and the many of
// FrontDoor's short lines, are cheaper byte by byte. A line is tested on 32 bytes: its probes must lie within them.
void LineFilter::prepareLines() {
  Prepared& p = prepared_;
  p.byLines = false;
  if (count_ < kLinePatterns || reach_ < kLineReach) return;
  std::size_t lowest = kLineLimit;
  std::size_t highest = 0;
  for (std::size_t k = 0; k < count_; ++k) {
    for (const Pattern::Slot* slot : {&patterns_[k].first_, &patterns_[k].other_}) {
      if (!slot->used) continue;
      lowest = std::min(lowest, slot->probe.position);
      highest = std::max(highest, slot->probe.position);
    }
  }
  if (highest - lowest >= 32) return;
  p.byLines = true;
  p.laneBase = lowest;
  for (std::size_t lane = 0; lane < 16; ++lane) {
    p.laneLow[lane] = static_cast<char>(0x80);
    p.laneHigh[lane] = static_cast<char>(0x80);
    p.laneAt[lane] = 127;
    p.laneFold[lane] = 0;
    p.laneValue[lane] = 1;  // the shuffles give 0 there
    p.laneFlip[lane] = 0;
  }
  for (std::size_t k = 0; k < count_; ++k) {
    const Pattern& pattern = patterns_[k];
    // A pattern of one probe has it in both its lanes.
    const Pattern::Slot& first = pattern.first_.used ? pattern.first_ : pattern.other_;
    const Pattern::Slot& other = pattern.other_.used ? pattern.other_ : pattern.first_;
    std::size_t lane = 2 * k;
    for (const Pattern::Slot* slot : {&first, &other}) {
      const std::size_t at = slot->probe.position - lowest;
      const char fold = static_cast<char>((slot->probe.anyCase ? 0x20 : 0) | slot->mask);
      p.laneLow[lane] = at < 16 ? static_cast<char>(at) : static_cast<char>(0x80);
      p.laneHigh[lane] = at < 16 ? static_cast<char>(0x80) : static_cast<char>(at - 16);
      p.laneAt[lane] = static_cast<char>(at);
      p.laneFold[lane] = fold;
      p.laneValue[lane] = static_cast<char>(slot->probe.byte | fold);
      p.laneFlip[lane] = slot->differs ? static_cast<char>(0xFF) : static_cast<char>(0);
      ++lane;
    }
  }
}

bool LineFilter::anchored(std::string_view anchor, std::initializer_list<std::initializer_list<AnchoredProbe>> texts) {
  const auto printable = [](std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
  };
  if (count_ != 0 || everything_ || isAnchored_ || anchor.size() != 2 || !printable(anchor) || texts.size() == 0 ||
      texts.size() > 3) {
    return false;
  }
  Anchor a{};
  a.bytes[0] = anchor[0];
  a.bytes[1] = anchor[1];
  for (const std::initializer_list<AnchoredProbe>& text : texts) {
    if (text.size() == 0 || text.size() > 3) return false;
    std::size_t k = 0;
    for (const AnchoredProbe& probe : text) {
      if (probe.offset >= 16 || probe.bytes.empty() || !printable(probe.bytes)) return false;
      a.offset[a.texts][k] = probe.offset;
      for (const char c : probe.bytes) {
        std::uint8_t& bits = a.low[a.texts][k][c & 0x0F];
        bits = static_cast<std::uint8_t>(bits | (1u << (c >> 4)));
      }
      a.reach = std::max(a.reach, 2 + probe.offset + 1);
      ++k;
    }
    a.probes[a.texts] = k;
    ++a.texts;
  }
  // The places probed, each with every text's bit for every byte; a text
  // that probes a place keeps its bit only for the four-bit halves of its
  // bytes there.
  for (std::size_t t = 0; t < a.texts; ++t) {
    for (std::size_t k = 0; k < a.probes[t]; ++k) {
      const std::size_t offset = a.offset[t][k];
      std::size_t place = 0;
      while (place < a.places && a.placeOffset[place] != offset) ++place;
      if (place == a.places) {
        if (a.places == kMaxPlaces) return false;
        a.placeOffset[place] = offset;
        for (std::size_t n = 0; n < 16; ++n) {
          a.placeLow[place][n] = 0xFF;
          a.placeHigh[place][n] = 0xFF;
        }
        ++a.places;
      }
    }
  }
  for (std::size_t place = 0; place < a.places; ++place) {
    for (std::size_t t = 0; t < a.texts; ++t) {
      for (std::size_t k = 0; k < a.probes[t]; ++k) {
        if (a.offset[t][k] != a.placeOffset[place]) continue;
        const auto bit = static_cast<std::uint8_t>(1u << t);
        for (std::size_t n = 0; n < 16; ++n) {
          // The texts' bits of the low halves the probe takes, and of the
          // high halves (ASCII: below 8).
          const bool lowTaken = a.low[t][k][n] != 0;
          bool highTaken = false;
          for (std::size_t l = 0; l < 16; ++l) highTaken = highTaken || (n < 8 && ((a.low[t][k][l] >> n) & 1u) != 0);
          if (!lowTaken) a.placeLow[place][n] = static_cast<std::uint8_t>(a.placeLow[place][n] & ~bit);
          if (!highTaken) a.placeHigh[place][n] = static_cast<std::uint8_t>(a.placeHigh[place][n] & ~bit);
        }
      }
    }
  }
  // Bits of no text.
  const auto allTexts = static_cast<std::uint8_t>((1u << a.texts) - 1u);
  for (std::size_t place = 0; place < a.places; ++place) {
    for (std::size_t n = 0; n < 16; ++n)
      a.placeLow[place][n] = static_cast<std::uint8_t>(a.placeLow[place][n] & allTexts);
  }
  anchor_ = a;
  isAnchored_ = true;
  return true;
}

bool LineFilter::anchoredHolds(const char* at, std::size_t room) const {
  if (room < 2 || at[0] != anchor_.bytes[0] || at[1] != anchor_.bytes[1]) return false;
  for (std::size_t t = 0; t < anchor_.texts; ++t) {
    bool holds = true;
    for (std::size_t k = 0; k < anchor_.probes[t] && holds; ++k) {
      const std::size_t place = 2 + anchor_.offset[t][k];
      const auto c = place < room ? static_cast<unsigned char>(at[place]) : 0u;
      holds = c != 0 && c < 0x80 && ((anchor_.low[t][k][c & 0x0F] >> (c >> 4)) & 1u) != 0;
    }
    if (holds) return true;
  }
  return false;
}

bool LineFilter::matches(std::string_view line) const {
  if (everything_) return true;
  if (line.size() > kLineLimit) line = line.substr(0, kLineLimit);
  if (isAnchored_) {
    for (std::size_t at = 0; at < line.size(); ++at) {
      if (anchoredHolds(line.data() + at, line.size() - at)) return true;
    }
    return false;
  }
  for (std::size_t k = 0; k < count_; ++k) {
    const Pattern& pattern = patterns_[k];
    const auto slotHolds = [line](const Pattern::Slot& slot) {
      return !slot.used || holds(slot.probe, slot.mask, slot.differs, line);
    };
    if (slotHolds(pattern.first_) && slotHolds(pattern.other_)) {
      return true;
    }
  }
  return false;
}

namespace {

#if BUSYHOUR_LINE_SCAN_X86
// The vector scan of `N` patterns tested on bytes of their own: AVX2 where
// `wide`, in its plain form where the patterns allow it, else SSE2.
template <std::size_t N, bool Pairs>
std::size_t scanVector(bool wide, const char* data, std::size_t size, const Prepared& p, char lineEnd,
                       std::size_t reach, std::size_t& stop) {
  if (!wide) return scanSse2<N, Pairs, false>(data, size, p, lineEnd, reach, stop);
  if (p.plain) return scanAvx2<N, Pairs, false, true>(data, size, p, lineEnd, reach, stop);
  return scanAvx2<N, Pairs, false>(data, size, p, lineEnd, reach, stop);
}
#endif

template <bool Pairs, bool NoneLast>
std::size_t scanWith(const char* data, std::size_t size, std::size_t& stop, LineFilter::Vectors vectors,
                     std::size_t count, const Prepared& p, char lineEnd, std::size_t reach) {
  if constexpr (NoneLast) {
#if BUSYHOUR_LINE_SCAN_X86
    if (vectors != LineFilter::Vectors::Portable) {
      const bool wide = vectors == LineFilter::Vectors::Widest && haveAvx2();
      if (count == 5) {
        return wide ? scanAvx2<5, Pairs, true>(data, size, p, lineEnd, reach, stop)
                    : scanSse2<5, Pairs, true>(data, size, p, lineEnd, reach, stop);
      }
      return wide ? scanAvx2<3, Pairs, true>(data, size, p, lineEnd, reach, stop)
                  : scanSse2<3, Pairs, true>(data, size, p, lineEnd, reach, stop);
    }
#endif
    if (count == 5) return scanPortable<5, Pairs, true>(data, size, p, lineEnd, reach, stop);
    return scanPortable<3, Pairs, true>(data, size, p, lineEnd, reach, stop);
  } else {
#if BUSYHOUR_LINE_SCAN_X86
    if (vectors != LineFilter::Vectors::Portable) {
      const bool wide = vectors == LineFilter::Vectors::Widest && haveAvx2();
      switch (count) {
        case 0:
          return scanVector<0, Pairs>(wide, data, size, p, lineEnd, reach, stop);
        case 1:
          return scanVector<1, Pairs>(wide, data, size, p, lineEnd, reach, stop);
        case 2:
          return scanVector<2, Pairs>(wide, data, size, p, lineEnd, reach, stop);
        case 3:
          return scanVector<3, Pairs>(wide, data, size, p, lineEnd, reach, stop);
        case 4:
          return scanVector<4, Pairs>(wide, data, size, p, lineEnd, reach, stop);
        case 5:
          return scanVector<5, Pairs>(wide, data, size, p, lineEnd, reach, stop);
        case 6:
          return scanVector<6, Pairs>(wide, data, size, p, lineEnd, reach, stop);
        default:
          return scanVector<7, Pairs>(wide, data, size, p, lineEnd, reach, stop);
      }
    }
#else
    (void)vectors;
#endif
    switch (count) {
      case 0:
        return scanPortable<0, Pairs, false>(data, size, p, lineEnd, reach, stop);
      case 1:
        return scanPortable<1, Pairs, false>(data, size, p, lineEnd, reach, stop);
      case 2:
        return scanPortable<2, Pairs, false>(data, size, p, lineEnd, reach, stop);
      case 3:
        return scanPortable<3, Pairs, false>(data, size, p, lineEnd, reach, stop);
      case 4:
        return scanPortable<4, Pairs, false>(data, size, p, lineEnd, reach, stop);
      case 5:
        return scanPortable<5, Pairs, false>(data, size, p, lineEnd, reach, stop);
      case 6:
        return scanPortable<6, Pairs, false>(data, size, p, lineEnd, reach, stop);
      default:
        return scanPortable<7, Pairs, false>(data, size, p, lineEnd, reach, stop);
    }
  }
}

}  // namespace

std::size_t LineFilter::scan(const char* data, std::size_t size, std::size_t& stop, Vectors vectors,
                             char lineEnd) const {
  stop = 0;
  if (everything_) return 0;
  if (isAnchored_) {
#if BUSYHOUR_LINE_SCAN_X86
    if (vectors == Vectors::Widest && haveAvx2()) {
      Stopped stopped = Stopped::AtLine;
      const LineFilter* next = nullptr;
      return scanAnchored(data, size, stop, lineEnd, stopped, next, nullptr);
    }
#endif
    // Byte by byte elsewhere: a line end, or a place where the anchor may
    // begin.
    std::size_t lines = 0;
    for (std::size_t at = 0; at < size; ++at) {
      if (data[at] == lineEnd) {
        ++lines;
        stop = at + 1;
      } else if (data[at] == anchor_.bytes[0] && (at + anchor_.reach > size || anchoredHolds(data + at, size - at))) {
        break;
      }
    }
    return lines;
  }
  const Prepared& p = prepared_;
#if BUSYHOUR_LINE_SCAN_X86
  if (p.byLines && vectors == Vectors::Widest && haveAvx2()) {
    return lineEnd == '\n' ? scanLinesAvx2<false>(data, size, p, lineEnd, reach_, stop)
                           : scanLinesAvx2<true>(data, size, p, lineEnd, reach_, stop);
  }
#endif
  if (p.noneLast) {
    return lineEnd == '\n' ? scanWith<false, true>(data, size, stop, vectors, count_, p, lineEnd, reach_)
                           : scanWith<true, true>(data, size, stop, vectors, count_, p, lineEnd, reach_);
  }
  return lineEnd == '\n' ? scanWith<false, false>(data, size, stop, vectors, count_, p, lineEnd, reach_)
                         : scanWith<true, false>(data, size, stop, vectors, count_, p, lineEnd, reach_);
}

#if BUSYHOUR_LINE_SCAN_X86
std::size_t LineFilter::scanAnchored(const char* data, std::size_t size, std::size_t& stop, char lineEnd,
                                     Stopped& stopped, const LineFilter*& next, LineTaker* taker) const {
  // Without a taker, the scan stops at the first line that may match.
  switch (anchor_.places) {
    case 1:
      return scanAnchoredAvx2<1>(data, size, this, taker, anchor_, lineEnd, stop, stopped, next);
    case 2:
      return scanAnchoredAvx2<2>(data, size, this, taker, anchor_, lineEnd, stop, stopped, next);
    case 3:
      return scanAnchoredAvx2<3>(data, size, this, taker, anchor_, lineEnd, stop, stopped, next);
    case 4:
      return scanAnchoredAvx2<4>(data, size, this, taker, anchor_, lineEnd, stop, stopped, next);
    case 5:
      return scanAnchoredAvx2<5>(data, size, this, taker, anchor_, lineEnd, stop, stopped, next);
    default:
      return scanAnchoredAvx2<6>(data, size, this, taker, anchor_, lineEnd, stop, stopped, next);
  }
}
#endif

std::size_t LineFilter::scanTaking(const char* data, std::size_t size, std::size_t& stop, char lineEnd,
                                   Stopped& stopped, const LineFilter*& next, LineTaker* taker) const {
  stopped = Stopped::AtLine;
  next = nullptr;
#if BUSYHOUR_LINE_SCAN_X86
  if (isAnchored_ && taker != nullptr && haveAvx2()) {
    stop = 0;
    return scanAnchored(data, size, stop, lineEnd, stopped, next, taker);
  }
#else
  // Without the vector scan no line is offered from within it.
  (void)taker;
#endif
  return scan(data, size, stop, Vectors::Widest, lineEnd);
}
