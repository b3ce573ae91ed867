#include "observations/MessageLines.h"

#include <utility>

namespace kelmo::observations {

void MessageLines::Add(Note kind, std::string line) {
  const std::size_t count = ++Count_[static_cast<std::size_t>(kind)];
  if (kind == Note::Other || count <= ShownPerKind) Lines_.push_back({kind, std::move(line)});
}

std::vector<std::string> MessageLines::Take() {
  // Where each kind's last kept line is, for the count that follows it.
  std::array<std::size_t, static_cast<std::size_t>(Note::Kinds)> last{};
  for (std::size_t i = 0; i < Lines_.size(); ++i)
    last[static_cast<std::size_t>(Lines_[i].Kind)] = i;
  std::vector<std::string> lines;
  lines.reserve(Lines_.size());
  for (std::size_t i = 0; i < Lines_.size(); ++i) {
    const auto kind = static_cast<std::size_t>(Lines_[i].Kind);
    lines.push_back(std::move(Lines_[i].Text));
    if (Lines_[i].Kind == Note::Other || last[kind] != i || Count_[kind] <= ShownPerKind) continue;
    const std::size_t more = Count_[kind] - ShownPerKind;
    lines.push_back("... and " + std::to_string(more) +
                    (more == 1 ? " more line like these" : " more lines like these"));
  }
  Lines_.clear();
  Count_ = {};
  return lines;
}

}  // namespace kelmo::observations
