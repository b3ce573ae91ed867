#pragma once
// The notes a text reader has on one file, bounded: a file of a hundred thousand bad
// lines of one kind gives the first few of them and one line with the count of the rest,
// so that no file can flood the text screen or fill memory with its messages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo::observations {

// The kinds of note a file can give once per line or once per well. Other is for the
// notes a file gives at most once (a start line left out, the head read as a change),
// which are never cut.
enum class Note : std::uint8_t {
  Other,
  BadDischargeRate,    // "# Q = ..." not understood
  BadDistance,         // "# r = ..."
  BadStart,            // "# start = ..."
  BadStaticLevel,      // "# static level = ..."
  BadWellDistance,     // "# r_P2 = ..."
  BadWellStaticLevel,  // "# static level P2 = ..."
  NoSuchWell,          // a well's comment line for a well the file does not have
  DistanceChanges,     // a well whose distance column changes
  StaticFromReading,   // a well's static level taken from its reading at the start
  WellWithoutStatic,   // a well left out for want of a static level
  WellWithTooFewRows,  // a well left out for too few rows
  Kinds                // the number of kinds, not a kind
};

class MessageLines {
 public:
  // Of each kind but Other, the first ShownPerKind lines are kept.
  static constexpr std::size_t ShownPerKind = 20;

  // line, of the given kind; one beyond the first ShownPerKind of its kind is only counted.
  void Add(Note kind, std::string line);

  // The lines in the order they came, each kind that had more followed, after its last
  // line, by "... and 99980 more lines like these". The list is empty afterwards.
  std::vector<std::string> Take();

 private:
  struct Kept {
    Note Kind;
    std::string Text;
  };
  std::vector<Kept> Lines_;
  std::array<std::size_t, static_cast<std::size_t>(Note::Kinds)> Count_{};
};

}  // namespace kelmo::observations
