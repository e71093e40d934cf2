// The page's build only: the record of a run goes to the host through an
// import of its own, and the rule itself is exported, so that the page can
// show how the error falls as the count grows with the program's own
// arithmetic rather than a copy of it.
#include "console/page_host.hpp"

#include "area/area.hpp"

extern "C" {

[[clang::import_module("trapezoid_page"), clang::import_name("computed")]] void
trapezoid_page_computed(double left, double right, std::int32_t subintervals, double area);

[[clang::export_name("trapezoid_area")]] double trapezoid_page_area(double left, double right,
                                                                    std::int32_t subintervals)
{
    return area::trapezoid_area(left, right, subintervals);
}

} // extern "C"

namespace console {

double area_told_to_the_page(double left, double right, std::int32_t subintervals)
{
    const double area = area::trapezoid_area(left, right, subintervals);
    trapezoid_page_computed(left, right, subintervals, area);
    return area;
}

} // namespace console
