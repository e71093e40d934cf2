# The platform's own printed NaN, built and linked as the program is.
add_executable(print_nan support/print_nan.cpp)
target_link_libraries(print_nan PRIVATE trapezoid_flags)
trapezoid_link_self_contained(print_nan)
