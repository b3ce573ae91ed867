#include "datafiles/Report.h"

#include <string_view>
#include <vector>

#include "platform/FixedPoint.h"
#include "solutions/SolutionTable.h"

namespace kelmo::datafiles {

std::string ReportText(model::SolutionType solution, const model::ParamSet& params) {
  const model::SolutionInfo& info = solutions::SolutionDescription(solution);

  // The solution's reported parameters, line by line, each "symbol=value".
  std::vector<std::string> values;
  for (int n = model::FirstReportLine; n <= model::LastReportLine; ++n) {
    std::string content;
    for (const model::ParamInfo& p : info.Params) {
      if (p.ReportLine != n || p.Slot < 0 || p.Slot >= static_cast<int>(params.size())) continue;
      if (!content.empty()) content += ", ";
      content +=
          std::string(p.ReportSymbol) + "=" +
          platform::FormatFixed(params[p.Slot], p.ReportFormat.Decimals, p.ReportFormat.Width);
    }
    if (!content.empty()) values.push_back(content);
  }

  std::string text;
  auto line = [&text](const std::string& content) { text += content + "\r\n"; };
  line("   Aquifer drawdown simulation produced by Kelmo");
  line("   The units are days and metres");
  line("Solution type: " + std::string(info.ReportName));
  line("Variable values are below:");
  // Every line but the last ends in a comma.
  for (std::size_t i = 0; i < values.size(); ++i)
    line(values[i] + (i + 1 < values.size() ? "," : ""));
  return text;
}

}  // namespace kelmo::datafiles
