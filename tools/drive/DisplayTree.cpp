/*
 * Turns a live display tree into text lines and finds objects in it by name, both starting from a
 * root the caller gives. describeTree starts a recursive walk that adds an object's own line
 * before those of its children, then the line of a mask that has no parent. findByName leaves the
 * walk to the platform's tree search and supplies the filter for what is on view. Nothing is kept
 * between calls; the list of lines is handed down the recursion by reference.
 */
#include "tools/drive/DisplayTree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <optional>
#include <sstream>
#include <typeinfo>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TreeSearch.h"

namespace drive {

namespace {

using platform::DisplayObject;

// The class's own name, without the platform's namespace: "Sprite", "Button", "StartState".
std::string kindOf(const DisplayObject& object) {
    // typeid on a reference to a polymorphic class gives the object's real class, not
    // DisplayObject.
    const char* mangled = typeid(object).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it has to go back through std::free. On
    // failure the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    constexpr std::string_view PLATFORM = "platform::";
    // Searching backwards from position 0 tests only the start of the text: "platform::Sprite"
    // becomes "Sprite", while "game::platform::Sprite" stays whole.
    if (kind.rfind(PLATFORM, 0) == 0) kind.erase(0, PLATFORM.size());
    return kind;
}

// Quoted, with quotes, backslashes and line breaks escaped, so a line stays one line.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Backslashes are escaped too, so a name that really holds a backslash and an "n" reads
        // differently from one with a line break.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + '"';
}

// Three decimals at most, no trailing zeros, no "-0".
std::string number(float value) {
    // Anything smaller than half of the last printed digit would come out as "0.000" or "-0.000";
    // -0.0004 gives "0".
    if (std::fabs(value) < 0.0005f) return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    std::string out = buffer;
    // The format always puts a point into a finite number, so the trimming stops there: "1.500"
    // becomes "1.5", and "100.000" becomes "100." and then "100".
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    return out;
}

const char* blendName(platform::BlendMode mode) {
    switch (mode) {
    case platform::BlendMode::Normal: return "normal";
    case platform::BlendMode::Add: return "add";
    case platform::BlendMode::Multiply: return "multiply";
    case platform::BlendMode::Auto: break;
    }
    return "auto";
}

// Empty for a class without a colour here, so its line has no tint field at all rather than a
// made-up default.
std::optional<std::uint32_t> tintOf(const DisplayObject& object) {
    if (auto* image = dynamic_cast<const platform::Image*>(&object)) return image->color();
    if (auto* quad = dynamic_cast<const platform::Quad*>(&object)) return quad->color();
    if (auto* text = dynamic_cast<const platform::TextField*>(&object)) return text->color();
    return std::nullopt;
}

void describe(DisplayObject& object, int depth, bool asMask, std::vector<std::string>& lines) {
    std::ostringstream line;
    line << std::string(static_cast<std::size_t>(depth) * 2, ' ') << depth << " name=" << quoted(object.name())
         << " kind=" << kindOf(object) << " x=" << number(object.x()) << " y=" << number(object.y())
         << " scaleX=" << number(object.scaleX()) << " scaleY=" << number(object.scaleY())
         << " rotation=" << number(object.rotation()) << " width=" << number(object.width())
         << " height=" << number(object.height()) << " alpha=" << number(object.alpha())
         << " visible=" << (object.visible() ? "true" : "false")
         << " touchable=" << (object.touchable() ? "true" : "false");
    if (std::optional<std::uint32_t> tint = tintOf(object)) {
        // Room for '#', six digits and the closing null. Short values are padded: 0xFF prints as
        // #0000FF.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(*tint));
        line << " tint=" << hex;
    }
    line << " blend=" << blendName(object.blendMode());
    if (auto* image = dynamic_cast<platform::Image*>(&object); image && image->texture())
        line << " texture=" << quoted(image->texture()->name()) << '@' << number(image->texture()->scale());
    if (auto* text = dynamic_cast<platform::TextField*>(&object)) line << " text=" << quoted(text->text());
    // asMask covers a mask reached through the object it masks; isMask() covers one met as an
    // ordinary child.
    if (asMask || object.isMask()) line << " mask";
    lines.push_back(line.str());

    if (platform::DisplayObjectContainer* container = object.asContainer())
        for (int i = 0; i < container->numChildren(); ++i) describe(*container->getChildAt(i), depth + 1, false, lines);
    // A mask with a parent is left to the walk over that parent's children, so it is not listed
    // twice.
    if (const auto& mask = object.mask(); mask && !mask->parent()) describe(*mask, depth + 1, true, lines);
}

// With onView false the filter accepts every object. It looks only at the object it is handed, so
// the rule about parents depends on how the search applies it.
DisplayObject* find(DisplayObject& object, const std::string& name, bool onView) {
    return platform::findNamed(object, name,
                               [onView](const DisplayObject& o) { return !onView || (o.visible() && !o.isMask()); });
}

}  // namespace

std::vector<std::string> describeTree(DisplayObject& root) {
    std::vector<std::string> lines;
    describe(root, 0, false, lines);
    return lines;
}

DisplayObject* findByName(DisplayObject& root, const std::string& name, bool onView) {
    return find(root, name, onView);
}

}  // namespace drive
