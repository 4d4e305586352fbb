/*
 * Formats numbers as text through snprintf into local buffers, with numbers() building its line
 * from number().
 */
#include "application/framework/ReadOutText.h"

#include <cstdio>

namespace readout {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string numbers(std::initializer_list<double> values) {
    std::string out;
    for (double value : values) {
        // No space goes before the first value: {1, 0.5} gives "1 0.5", an empty list an empty
        // string.
        if (!out.empty()) out += ' ';
        out += number(value);
    }
    return out;
}

std::string fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace readout
