// Reading an extended dialog template back from its bytes.
#include "program/dialog_template.h"

#include <cstring>

namespace {

// Walks the bytes of a dialog resource from front to back with a bounds-checked cursor and copies
// the fields into a DialogTemplate. ParseDialogTemplate makes one Reader and pulls the header, the
// optional font block and then the items from it, so the order of its Take calls is the layout of
// the format itself. A read past the end gives zero and clears a flag that is never set again, so
// single reads need no check: the item loop and the final result look at the flag.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size)
        : Data(data), Size(size)
    {
    }

    bool IsGood() const { return Good; }

    template <typename T> T Take()
    {
        T value{};
        if (At + sizeof(T) > Size) {
            Good = false;
            return value;
        }
        std::memcpy(&value, Data + At, sizeof(T));
        At += sizeof(T);
        return value;
    }

    // A NUL-terminated UTF-16 string, kept as ASCII (the texts here are).
    std::string String()
    {
        std::string text;
        for (std::uint16_t c = Take<std::uint16_t>(); Good && c != 0; c = Take<std::uint16_t>())
            text += c < 0x80 ? static_cast<char>(c) : '?';
        return text;
    }

    // sz_Or_Ord: 0 for none, 0xFFFF and an ordinal, or a string.
    void NameOrOrdinal(bool& present, std::uint16_t& ordinal, std::string& name)
    {
        const std::uint16_t first = Take<std::uint16_t>();
        present = first != 0;
        ordinal = 0;
        if (first == 0xFFFF) {
            ordinal = Take<std::uint16_t>();
        } else if (first != 0) {
            // Steps back over the unit just read: it was the first character of the string, and
            // String must read it again.
            At -= 2;
            name = String();
        }
    }

    // Items start on a four-byte boundary counted from the start of the data: offset 30 becomes
    // 32, and 32 stays. The result may lie past the end; the next Take then fails.
    void AlignToDword() { At = (At + 3) & ~std::size_t{3}; }

private:
    const unsigned char* Data;
    std::size_t Size;
    std::size_t At = 0;
    bool Good = true;
};

const std::uint32_t kDsSetFont = 0x40;

} // namespace

bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate& out)
{
    Reader in(static_cast<const unsigned char*>(data), size);
    const std::uint16_t version = in.Take<std::uint16_t>();
    const std::uint16_t signature = in.Take<std::uint16_t>();
    out.Extended = version == 1 && signature == 0xFFFF;
    if (!out.Extended)
        return false;
    in.Take<std::uint32_t>(); // help id
    out.ExStyle = in.Take<std::uint32_t>();
    out.Style = in.Take<std::uint32_t>();
    const std::uint16_t count = in.Take<std::uint16_t>();
    out.X = in.Take<short>();
    out.Y = in.Take<short>();
    out.Width = in.Take<short>();
    out.Height = in.Take<short>();
    std::uint16_t ordinal;
    std::string name;
    in.NameOrOrdinal(out.HasMenu, ordinal, name);
    in.NameOrOrdinal(out.HasClass, ordinal, name);
    out.Caption = in.String();
    // The font fields are stored only when the style has this bit. Without it they keep what the
    // caller put in `out`, and the items follow the caption directly.
    if (out.Style & kDsSetFont) {
        out.PointSize = in.Take<std::uint16_t>();
        out.Weight = in.Take<std::uint16_t>();
        out.Italic = in.Take<std::uint8_t>();
        out.CharSet = in.Take<std::uint8_t>();
        out.Typeface = in.String();
    }
    for (std::uint16_t i = 0; i < count && in.IsGood(); ++i) {
        in.AlignToDword();
        DialogItem item{};
        in.Take<std::uint32_t>(); // help id
        item.ExStyle = in.Take<std::uint32_t>();
        item.Style = in.Take<std::uint32_t>();
        item.X = in.Take<short>();
        item.Y = in.Take<short>();
        item.Width = in.Take<short>();
        item.Height = in.Take<short>();
        item.Id = in.Take<std::uint32_t>();
        bool present;
        std::string className;
        in.NameOrOrdinal(present, item.ClassOrdinal, className);
        std::uint16_t textOrdinal;
        in.NameOrOrdinal(present, textOrdinal, item.Text);
        const std::uint16_t extra = in.Take<std::uint16_t>();
        // Creation data isn't kept, but it must be stepped over for the next item to be found.
        for (std::uint16_t b = 0; b < extra; ++b)
            in.Take<std::uint8_t>();
        out.Items.push_back(item);
    }
    // The count alone isn't enough: an item cut off in the middle is still added before the loop
    // sees the flag.
    return in.IsGood() && out.Items.size() == count;
}
