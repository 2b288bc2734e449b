// Reading an extended dialog template (DLGTEMPLATEEX) back, to check what a
// resource script compiled to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DialogItem {
    std::uint32_t Id;
    std::uint32_t Style;
    std::uint32_t ExStyle;
    short X, Y, Width, Height;
    std::uint16_t ClassOrdinal; // 0x80 button, 0x83 list box; 0 for a name
    std::string Text;
};

struct DialogTemplate {
    bool Extended;
    std::uint32_t Style;
    std::uint32_t ExStyle;
    short X, Y, Width, Height;
    bool HasMenu;
    bool HasClass;
    std::string Caption;
    std::uint16_t PointSize;
    std::uint16_t Weight;
    std::uint8_t Italic;
    std::uint8_t CharSet;
    std::string Typeface;
    std::vector<DialogItem> Items;
};

// Parses `size` bytes of an RT_DIALOG resource; false if they aren't a
// well-formed DLGTEMPLATEEX.
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate& out);
