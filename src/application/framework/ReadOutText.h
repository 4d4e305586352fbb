#pragma once

#include <initializer_list>
#include <string>

// The number formats of read-out lines. Tools outside the game parse these lines, so a format never changes.
namespace readout {

// Six significant digits, as printf's %g: "12.5", "0.333333", "1e+06".
std::string number(double value);
// Values as number() writes them, one space between.
std::string numbers(std::initializer_list<double> values);
// That many decimals, always written: "0.500".
std::string fixed(double value, int decimals);

}  // namespace readout
