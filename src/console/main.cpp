// trapezoid: asks for two bounds and a number of subintervals, and prints
// the trapezoidal approximation of the area under the built-in curve.
// Command-line arguments and the environment are ignored.
#include "console/dialogue.hpp"

#include <cstdio>

int main() { return console::run_dialogue(stdin, stdout, stderr); }
