/*
 * Rewrites JSON text so that broken string contents and oversized numbers become acceptable,
 * copying everything else byte for byte. run() walks the input once and hands a quote to string()
 * and a digit or minus to number(); each handler moves the shared position _at past what it
 * consumed. Changes go through replace(), which also sets the mended flag. Structure such as
 * brackets and commas is copied without being checked.
 */
#include "platform/store/JsonMend.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

const char* const REPLACEMENT = "\\ufffd";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of "\uXXXX" at text[at], or -1.
int escapedUnit(std::string_view text, std::size_t at) {
    // The length test comes first, so callers may pass a position near or past the end.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t k = at + 2; k < at + 6; ++k) {
        const int digit = hexValue(text[k]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// The length of the well-formed UTF-8 sequence at text[at] (no overlong forms, no surrogates, at most U+10FFFF),
// or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // Bounds of the second byte, narrowed for four leads: E0 80 would start an overlong form and
    // ED A0 a surrogate.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else
        return 0;
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < lo || byte(at + 1) > hi) return 0;
    for (std::size_t k = at + 2; k < at + length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

class Mender {
public:
    explicit Mender(std::string_view text) : _in(text) { _out.text.reserve(text.size()); }

    MendedJson run() {
        while (_at < _in.size()) {
            const char c = _in[_at];
            if (c == '"')
                string();
            else if (c == '-' || (c >= '0' && c <= '9'))
                number();
            else
                _out.text += _in[_at++];
        }
        return std::move(_out);
    }

private:
    void replace(const char* with, std::size_t skip) {
        _out.text += with;
        _out.mended = true;
        _at += skip;
    }

    void string() {
        _out.text += _in[_at++];
        while (_at < _in.size()) {
            const auto c = static_cast<unsigned char>(_in[_at]);
            if (c == '"') {
                _out.text += _in[_at++];
                return;
            }
            if (c == '\\')
                escape();
            else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                replace(escaped, 1);
            } else if (c < 0x80)
                _out.text += _in[_at++];
            else if (const std::size_t length = utf8Length(_in, _at)) {
                _out.text.append(_in.substr(_at, length));
                _at += length;
            } else
                replace(REPLACEMENT, 1);
        }
    }

    void escape() {
        if (_at + 1 >= _in.size()) {
            _out.text += _in[_at++];
            return;
        }
        const char kind = _in[_at + 1];
        if (kind != 'u') {
            static const std::string_view SIMPLE = "\"\\/bfnrt";
            if (SIMPLE.find(kind) == std::string_view::npos) return replace(REPLACEMENT, 2);
            _out.text.append(_in.substr(_at, 2));
            _at += 2;
            return;
        }
        const int unit = escapedUnit(_in, _at);
        if (unit < 0) return replace(REPLACEMENT, 2);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const int low = escapedUnit(_in, _at + 6);
            // A missing partner gives -1 and fails the same test. Six bytes are skipped, so the
            // escape that follows is judged on its own.
            if (low < 0xDC00 || low > 0xDFFF) return replace(REPLACEMENT, 6);
            _out.text.append(_in.substr(_at, 12));
            _at += 12;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) return replace(REPLACEMENT, 6);
        _out.text.append(_in.substr(_at, 6));
        _at += 6;
    }

    void number() {
        std::size_t end = _at;
        while (end < _in.size() && isNumberChar(_in[end])) ++end;
        const std::string token(_in.substr(_at, end - _at));
        // strtod() sets errno on a range error but does not clear it on success.
        errno = 0;
        char* parsedEnd = nullptr;
        // 1e999 gives infinity with ERANGE and becomes null; 1e-999 underflows to a finite value
        // and is kept. A token such as 1-2 is not consumed whole and is copied too.
        const double value = std::strtod(token.c_str(), &parsedEnd);
        // Only a whole token the reader would take as a number and then refuse as too large.
        if (parsedEnd == token.c_str() + token.size() && errno == ERANGE && std::isinf(value))
            return replace("null", token.size());
        _out.text += token;
        _at = end;
    }

    std::string_view _in;
    std::size_t _at = 0;
    MendedJson _out;
};

}  // namespace

MendedJson mendJson(std::string_view text) { return Mender(text).run(); }

}  // namespace platform
