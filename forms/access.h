#pragma once
// Every look-up by name and every read or write of a property a game relies on
// passes through the form's access hook, when one is set. A hook may throw to
// make that access fail; this is how tests inject platform failures.
#include <functional>
#include <string_view>

namespace forms {

enum class AccessKind { Lookup, Read, Write };

struct Access {
    AccessKind kind;
    std::string_view control;  // the control's name (the name looked up, for Lookup)
    std::string_view property; // "Left", "Top", "Width", "Height", "Name", "Caption"; empty for Lookup
};

using AccessHook = std::function<void(const Access&)>;

} // namespace forms
