#pragma once
// Observed drawdowns from a text or CSV file: a pure reader, bytes in, series out.
//
// Lines end in LF or CR LF; a UTF-8 byte-order mark is skipped. Lines starting with '#'
// are comments, blank lines are skipped. Fields are separated by semicolons, tabs,
// commas or blanks, chosen from the first data row: ';' if it has one, else a tab, else
// a comma (unless every blank-separated field of the row is a number with a decimal
// comma, "0,125 0,040"), else blanks. A decimal comma is read wherever a field has one
// comma and no point. Fields may be in double quotes.
//
// Header. The first line that is not a comment is a header when one of its fields is a
// column name below or none is a number. Failing that, the last comment line before the
// data that is not "name = value" is the header when it names a time and a value column
// ("# time (min), head (m)"). With no header, the first two numeric columns are the time
// in days and the drawdown in metres, or with no value above 0 the change of head
// (drawdown = -value). Lines say how it was read, with the span of the times; a unit the
// settings give silences its part, and a values setting decides what the values are.
// A unit follows the name in brackets, "time (min)", "drawdown [cm]", or after an
// underscore, "t_h", "s_m"; without one, days and metres. Names are matched whole, case
// ignored, '_' and '-' read as blanks:
//   elapsed time    time, t, elapsed, elapsed time, time elapsed, time since start
//   date and time   date, datetime, date time, date and time, date/time, timestamp
//                   (a "time" column holding dates is read as one; a date column
//                   followed by a time column holding clock times is read with it)
//   drawdown        drawdown, draw down, s, dd                       drawdown = value
//   head change     head change, change of head, change in head, dh, delta h
//                                                                    drawdown = -value
//   head            head, hydraulic head, piezometric head           as a level, except
//                   that with no static level given and no value above 0 it is read as
//                   the change of head (a message says so)
//   water level     level, water level, waterlevel, wl, water table
//                                                 drawdown = static level - level
//   depth to water  depth, depth to water, water depth, dtw, depth to water level
//                   (the depth grows as the water falls)  drawdown = depth - static depth
//   distance        distance, r, radius (without a time column: a distance table, which
//                   is refused, since observations are drawdowns against time; with one,
//                   the well of each row, see below)
//   well            well, well name, well id, wellname, name, piezometer, observation well
// Columns of other names are ignored. The program's own curve table, headed
// "Time (days), Drawdown (m)", reads back as it was written.
//
// Comment lines "name = value unit" (case ignored, blanks around '=' optional):
//   Q, discharge, discharge rate, pumping rate   m3/d (default), m3/h, m3/s, l/s, l/min
//   r, distance                                  m (default), cm, mm, ft
//   start, start of pumping, pumping start       a date and time (see DateTime.h)
//   static level, static water level, static head, static depth
//                                                in the unit of the value column unless
//                                                one is given
//   well, name                                   the name of the series
//
// Times. Elapsed times count from the start of pumping at 0. Dates and times count from
// the start line, or with none from the first reading (a message says so). Readings at
// or before the start are not observations; the last of them is the static level of a
// level, head or depth column when no static level line is given (a message says so).
//
// Rows. A row with a word in a number column, a missing value, NaN or infinity, or a time
// before the previous row's, is skipped with a message naming its line (the first five,
// then one line with the count of the rest). Fewer than 8 usable rows is a failure.
//
// Notes. A note a file can give once per line or once per well (a comment line not
// understood, a well left out) shows its first 20 lines of each kind and then one line
// "... and N more lines like these" (MessageLines.h), so that no file floods the screen.
//
// Memory. Rows and fields are views of bytes, a row split only as far as its last column
// of use and a header kept only for the columns it names: the reader holds little more
// than the rows it keeps (24 bytes each), whatever the length of a line.
//
// Several wells. A well or distance column makes each distinct well name, or distance,
// a series of its own, checked alone for time order and the 8 rows; a well's distance
// may come from "# r_<name> = 30 m" and its static level from
// "# static level <name> = 12.5 m". TextSeries.h has the rules.

#include <string_view>

#include "observations/FileSettings.h"
#include "observations/ObservationSeries.h"

namespace kelmo::observations {

// Whether bytes are text: ASCII or valid UTF-8 (an optional byte-order mark first), no
// control bytes other than tab, LF and the CR of a CR LF line end, or in a file with no LF
// at all any CR (old Mac line ends). An empty file is not text: there is nothing in it to
// read as a table.
bool LooksLikeText(std::string_view bytes);

// Every usable row of bytes, in file order (not thinned), with the messages to show.
ObservationsRead ReadTextObservations(std::string_view bytes);
// The same with the file's settings: a time or drawdown unit replaces the header's, and
// values says what the value column holds; a line says so where the file says otherwise.
ObservationsRead ReadTextObservations(std::string_view bytes, const FileSettings& settings);

}  // namespace kelmo::observations
