// What the page's build of the program hands the page that runs it. The
// page's figure shows the bounds and the count the dialogue itself read,
// so that no second reader of the input can disagree with the program.
#pragma once

#include <cstdint>

namespace console {

// area::trapezoid_area, once it has told the host the bounds and the count
// it was given and the area it computed. The dialogue's streams carry only
// the dialogue: the record goes beside them, before the report is written.
double area_told_to_the_page(double left, double right, std::int32_t subintervals);

} // namespace console
