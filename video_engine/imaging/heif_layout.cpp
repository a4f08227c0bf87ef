// SPDX-License-Identifier: GPL-2.0-or-later
#include "heif_layout.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace vistaloom {
namespace {

// Anything this reader does not take: the file is then decoded whole,
// through libheif, which judges it for itself.
struct NotRead {};

// Ends the reading from any depth of the helpers below, so none of them needs to return a status.
// read_hevc_layout catches the throw and turns it into an empty result.
[[noreturn]] void not_read() { throw NotRead{}; }


// Big-endian fields of a span, bounds-checked.
class Fields {
public:
    explicit Fields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t read(int size) {
        // A size of 0 is allowed: it reads nothing and gives 0, which read_locations counts on for
        // fields a file declares zero bytes wide. The subtraction cannot wrap, as at_ never passes
        // the end of the span.
        if (size < 0 || size > 8 || bytes_.size() - at_ < static_cast<std::size_t>(size)) not_read();
        std::uint64_t value = 0;
        // The first byte ends up highest: 01 02 gives 1 << 8 | 2 = 258.
        for (int i = 0; i < size; ++i) value = value << 8 | bytes_[at_++];
        return value;
    }
    unsigned u8() { return static_cast<unsigned>(read(1)); }
    unsigned u16() { return static_cast<unsigned>(read(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(read(4)); }
    std::string_view fourcc() {
        // The returned view points into the file's bytes, not at a copy, so the type names kept in
        // Box and Item are valid only while those bytes are.
        const std::span<const std::uint8_t> code = take(4);
        return {reinterpret_cast<const char*>(code.data()), 4};
    }
    std::span<const std::uint8_t> take(std::size_t size) {
        // Compared with what is left rather than by adding to at_, because a huge size taken from
        // the file could wrap the sum and pass.
        if (bytes_.size() - at_ < size) not_read();
        const std::span<const std::uint8_t> part = bytes_.subspan(at_, size);
        at_ += size;
        return part;
    }
    std::span<const std::uint8_t> rest() { return take(bytes_.size() - at_); }
    bool done() const { return at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Both members are views into the file. The payload starts after the box's header, so for a full
// box it still begins with the version and flags.
struct Box {
    std::string_view type;
    std::span<const std::uint8_t> payload;
};

// The boxes that follow one another in `bytes`.
std::vector<Box> boxes_in(std::span<const std::uint8_t> bytes) {
    std::vector<Box> boxes;
    Fields fields(bytes);
    while (!fields.done()) {
        // The size counts the header too: a box of size 20 has 12 bytes of payload. Size 1
        // announces a 64-bit size after the type, which makes the header 16 bytes long.
        std::uint64_t size = fields.u32();
        const std::string_view type = fields.fourcc();
        std::uint64_t header = 8;
        if (size == 1) {
            size = fields.read(8);
            header = 16;
        }
        // Size 0 runs to the end; only the media data box, last, has it.
        if (size == 0) {
            boxes.push_back({type, fields.rest()});
            break;
        }
        // Without this check a size smaller than its own header, such as 5, would wrap in the
        // subtraction below and ask for an enormous payload.
        if (size < header) not_read();
        boxes.push_back({type, fields.take(static_cast<std::size_t>(size - header))});
    }
    return boxes;
}

// The payload of the one box of this type. A missing box and a second one both end the reading,
// since choosing between two could give another picture than libheif shows.
std::span<const std::uint8_t> only(const std::vector<Box>& boxes, std::string_view type) {
    const Box* found = nullptr;
    for (const Box& box : boxes) {
        if (box.type != type) continue;
        if (found) not_read();
        found = &box;
    }
    if (!found) not_read();
    return found->payload;
}

// For boxes that may be absent: gives null then, and the first where there are several. The
// pointer leads into `boxes`, so that vector must outlive it unchanged.
const Box* find(const std::vector<Box>& boxes, std::string_view type) {
    const auto found = std::ranges::find(boxes, type, &Box::type);
    return found == boxes.end() ? nullptr : &*found;
}

struct FullBox {
    unsigned version;
    std::uint32_t flags;
};

// Moves the reader past the four bytes before a full box's own fields, so it is called even where
// the result is not needed. A head of 0x02000001 gives version 2 and flags 1.
FullBox full_box(Fields& fields) {
    const std::uint32_t head = fields.u32();
    return {head >> 24, head & 0xFFFFFF};
}

// Filled in by three passes over different boxes, each reaching it by item ID. An ID that only
// some of them mention still gets an entry; its type then stays empty and is refused later as
// neither a picture nor a grid.
struct Item {
    std::string_view type;
    unsigned method = 0;  // where its bytes lie (iloc's construction method)
    std::vector<std::pair<std::uint64_t, std::uint64_t>> extents;  // offset, length
    // Its properties' indexes (from 1) in the order they apply, each
    // essential or not.
    std::vector<std::pair<unsigned, bool>> properties;
};

using Items = std::map<std::uint32_t, Item>;

void read_items(std::span<const std::uint8_t> iinf, Items& items) {
    Fields fields(iinf);
    const FullBox head = full_box(fields);
    // The value is dropped but must be read: its width depends on the version, and the entry boxes
    // start right behind it.
    fields.read(head.version == 0 ? 2 : 4);  // the count, which the boxes tell again
    for (const Box& entry : boxes_in(fields.rest())) {
        if (entry.type != "infe") continue;
        Fields infe(entry.payload);
        const FullBox version = full_box(infe);
        if (version.version < 2) continue;  // no item type: not an image
        // The ID widened from two to four bytes after version 2. Reading the wrong width would
        // shift the type that follows.
        const std::uint32_t id = static_cast<std::uint32_t>(infe.read(version.version == 2 ? 2 : 4));
        infe.u16();  // protection
        items[id].type = infe.fourcc();
    }
}

void read_locations(std::span<const std::uint8_t> iloc, Items& items) {
    Fields fields(iloc);
    const FullBox head = full_box(fields);
    if (head.version > 2) not_read();
    const unsigned sizes = fields.u8(), more_sizes = fields.u8();
    // Each byte packs two field widths, one per half: 0x48 means offsets of 4 bytes and lengths of
    // 8. A width above 8 is refused by Fields::read when first used.
    const int offset_size = static_cast<int>(sizes >> 4), length_size = static_cast<int>(sizes & 15);
    const int base_size = static_cast<int>(more_sizes >> 4);
    // Version 0 has no extent index, so the low half of the byte is ignored there and the index
    // read below takes nothing.
    const int index_size = head.version == 0 ? 0 : static_cast<int>(more_sizes & 15);
    const std::uint64_t count = fields.read(head.version < 2 ? 2 : 4);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto id = static_cast<std::uint32_t>(fields.read(head.version < 2 ? 2 : 4));
        const unsigned method = head.version == 0 ? 0 : fields.u16() & 15;
        if (fields.u16() != 0) not_read();  // another file's data
        const std::uint64_t base = fields.read(base_size);
        const unsigned extents = fields.u16();
        Item& item = items[id];
        item.method = method;
        for (unsigned e = 0; e < extents; ++e) {
            fields.read(index_size);
            const std::uint64_t offset = fields.read(offset_size), length = fields.read(length_size);
            // Length 0 (to the end) is never written for a picture's data.
            if (length == 0 || offset > UINT64_MAX - base) not_read();
            // The sum cannot overflow, as the check above compared the offset with the room left
            // over the base. An item listed twice gathers the extents of both entries, and
            // bytes_of then refuses it for having more than one.
            item.extents.emplace_back(base + offset, length);
        }
    }
}

void read_associations(std::span<const std::uint8_t> ipma, Items& items) {
    Fields fields(ipma);
    const FullBox head = full_box(fields);
    const std::uint32_t count = fields.u32();
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto id = static_cast<std::uint32_t>(fields.read(head.version == 0 ? 2 : 4));
        const unsigned associations = fields.u8();
        Item& item = items[id];
        for (unsigned a = 0; a < associations; ++a) {
            // Bit 0 of the flags selects two-byte entries, which leave 15 bits for the index
            // instead of 7.
            const bool wide = (head.flags & 1) != 0;
            const unsigned entry = wide ? fields.u16() : fields.u8();
            const unsigned top = wide ? 0x8000 : 0x80;
            // The top bit marks the property as essential and the rest is its index: a one-byte
            // entry 0x83 is property 3, essential. File order is kept because turns and mirrors
            // give different results in another order.
            item.properties.emplace_back(entry & (top - 1), (entry & top) != 0);
        }
    }
}

// References of `type` from item `from`, in their order.
std::vector<std::uint32_t> references(std::span<const std::uint8_t> iref, std::string_view type, std::uint32_t from) {
    Fields fields(iref);
    const int id_size = full_box(fields).version == 0 ? 2 : 4;
    std::vector<std::uint32_t> to;
    for (const Box& reference : boxes_in(fields.rest())) {
        Fields entry(reference.payload);
        // The ID is read before the type is compared, so for a match the reader already stands at
        // the count.
        if (static_cast<std::uint32_t>(entry.read(id_size)) != from || reference.type != type) continue;
        if (!to.empty()) not_read();  // two lists of one kind from one item
        const unsigned count = entry.u16();
        for (unsigned i = 0; i < count; ++i) to.push_back(static_cast<std::uint32_t>(entry.read(id_size)));
    }
    return to;
}

// What an image's properties say, as far as it is read here.
struct Properties {
    // The defaults stand for properties not met. An empty hvcC or a size of -1 makes `coded`
    // refuse a picture, and -1 can never equal the size a grid states.
    std::span<const std::uint8_t> hvcc;
    int width = -1, height = -1;  // ispe
    Orientation orientation = Orientation::upright;
    std::optional<ColourCoding> colour;
};

// An orientation as a 2 × 2 matrix over (x, y), y downwards, applied to
// a stored pixel's place to give its place as shown.
using Turn = std::array<int, 4>;

// The matrices are in row order: {0, -1, 1, 0} sends (1, 0) to (0, 1), so what pointed right
// points down, a clockwise quarter turn. These eight are closed under multiplication, which
// followed_by relies on.
constexpr std::array<std::pair<Orientation, Turn>, 8> kTurns = {{
    {Orientation::upright, {1, 0, 0, 1}},
    {Orientation::mirror, {-1, 0, 0, 1}},
    {Orientation::rotate_180, {-1, 0, 0, -1}},
    {Orientation::flip, {1, 0, 0, -1}},
    {Orientation::transpose, {0, 1, 1, 0}},
    {Orientation::rotate_90_clockwise, {0, -1, 1, 0}},
    {Orientation::transverse, {0, -1, -1, 0}},
    {Orientation::rotate_90_anticlockwise, {0, 1, -1, 0}},
}};

Turn turn_of(Orientation orientation) {
    return std::ranges::find(kTurns, orientation, &std::pair<Orientation, Turn>::first)->second;
}

// `first`, then `then`.
Orientation followed_by(Orientation first, const Turn& then) {
    const Turn a = turn_of(first);
    // The later step multiplies from the left, and the order matters: a mirror followed by an
    // anticlockwise quarter turn gives {0, 1, 1, 0}, transpose, while the same two the other way
    // round give {0, -1, -1, 0}, transverse.
    const Turn product = {then[0] * a[0] + then[1] * a[2], then[0] * a[1] + then[1] * a[3],
                          then[2] * a[0] + then[3] * a[2], then[2] * a[1] + then[3] * a[3]};
    // Dereferenced without a check because a product of two matrices from the table is itself in
    // the table. A `then` from outside it would break this.
    return std::ranges::find(kTurns, product, &std::pair<Orientation, Turn>::second)->first;
}

// Applies the properties in the item's order, since each turn or mirror acts on the result of
// those before it. An unknown property is passed over unless it is marked essential, in which case
// ignoring it could show the picture wrongly.
Properties read_properties(const Item& item, const std::vector<Box>& ipco) {
    Properties read;
    for (const auto& [index, essential] : item.properties) {
        // Index 0 names no property, so it must be caught before 1 is subtracted from it below.
        if (index == 0) {
            if (essential) not_read();
            continue;
        }
        if (index > ipco.size()) not_read();
        const Box& property = ipco[index - 1];
        Fields fields(property.payload);
        if (property.type == "hvcC") {
            read.hvcc = property.payload;
        } else if (property.type == "ispe") {
            full_box(fields);
            // Capped before the cast, as a value such as 0xFFFFFFFF would not fit a positive int.
            read.width = static_cast<int>(std::min<std::uint32_t>(fields.u32(), 1u << 30));
            read.height = static_cast<int>(std::min<std::uint32_t>(fields.u32(), 1u << 30));
        } else if (property.type == "irot") {
            // Quarter turns anticlockwise, as libheif applies them.
            const Turn anticlockwise = {0, 1, -1, 0};
            // Three quarters are applied one at a time: upright, rotate_90_anticlockwise,
            // rotate_180, rotate_90_clockwise.
            for (unsigned quarter = fields.u8() & 3; quarter > 0; --quarter)
                read.orientation = followed_by(read.orientation, anticlockwise);
        } else if (property.type == "imir") {
            // Axis 0 swaps top and bottom, 1 left and right, as libheif 1.15
            // mirrors (and writes) them.
            read.orientation = followed_by(read.orientation, (fields.u8() & 1) == 0 ? Turn{1, 0, 0, -1} : Turn{-1, 0, 0, 1});
        } else if (property.type == "colr") {
            // The first nclx description wins. Another kind of colr box is passed over and leaves
            // the colour unset.
            if (fields.fourcc() == "nclx" && !read.colour) {
                fields.u16();  // primaries
                fields.u16();  // transfer
                const unsigned matrix = fields.u16();
                read.colour = ColourCoding{static_cast<int>(matrix), (fields.u8() & 0x80) != 0};
            }
        } else if (property.type == "clap" || (essential && property.type != "pixi")) {
            // A crop, or anything else that changes the picture.
            not_read();
        }
    }
    return read;
}

struct Config {
    int bits;
    int chroma_format;
};

// The decoder configuration's samples, and its parameter sets added to `coded`.
Config read_config(std::span<const std::uint8_t> hvcc, CodedHevc& coded, int& length_size) {
    Fields fields(hvcc);
    // Steps over the leading fields of the configuration, which are not needed here, to reach the
    // chroma format.
    fields.take(16);
    const int chroma_format = static_cast<int>(fields.u8() & 3);
    // Depths are stored less 8, so 2 means 10 bits. The chroma depth on the next line must match,
    // as the layout carries a single depth for both.
    const int bits = static_cast<int>(fields.u8() & 7) + 8;
    if (static_cast<int>(fields.u8() & 7) + 8 != bits) not_read();
    fields.u16();  // frame rate
    // Stored less one: 0, 1 and 3 give lengths of 1, 2 and 4 bytes. The remaining value, 2, would
    // give 3 and is refused.
    length_size = static_cast<int>(fields.u8() & 3) + 1;
    if (length_size == 3) not_read();
    const unsigned arrays = fields.u8();
    for (unsigned a = 0; a < arrays; ++a) {
        fields.u8();  // the units' type
        const unsigned count = fields.u16();
        for (unsigned n = 0; n < count; ++n) coded.nal_units.push_back(fields.take(fields.u16()));
    }
    return {bits, chroma_format};
}

// The NAL units of a picture's data, each behind its length.
void add_nal_units(std::span<const std::uint8_t> data, int length_size, CodedHevc& coded) {
    Fields fields(data);
    while (!fields.done()) {
        const std::uint64_t length = fields.read(length_size);
        // Checked at its full width before the cast below. Each unit is then kept as a view into
        // `data` without its length prefix.
        if (length == 0 || length > data.size()) not_read();
        coded.nal_units.push_back(fields.take(static_cast<std::size_t>(length)));
    }
}

// Gathers every item's type, place and properties first, as the primary item may be a grid whose
// tiles are looked up by ID in the same tables. Only then is the primary item turned into one tile
// or many.
HevcLayout read_layout(std::span<const std::uint8_t> file) {
    const std::vector<Box> top = boxes_in(file);
    Fields meta_fields(only(top, "meta"));
    full_box(meta_fields);
    const std::vector<Box> meta = boxes_in(meta_fields.rest());

    Fields pitm(only(meta, "pitm"));
    const int id_size = full_box(pitm).version == 0 ? 2 : 4;
    const auto primary = static_cast<std::uint32_t>(pitm.read(id_size));

    Items items;
    read_items(only(meta, "iinf"), items);
    read_locations(only(meta, "iloc"), items);
    const std::vector<Box> iprp = boxes_in(only(meta, "iprp"));
    const std::vector<Box> ipco = boxes_in(only(iprp, "ipco"));
    // Unlike the boxes fetched through `only`, there may be several of these, and each adds to the
    // items' lists.
    for (const Box& box : iprp) {
        if (box.type == "ipma") read_associations(box.payload, items);
    }
    const Box* idat = find(meta, "idat");

    // An item's bytes, in one extent: in the file (construction method 0)
    // or in the meta box's idat (1).
    const auto bytes_of = [&](const Item& item) {
        // A single extent keeps an item's bytes contiguous, so they can be viewed in place instead
        // of being joined in a buffer.
        if (item.method > 1 || (item.method == 1 && !idat) || item.extents.size() != 1) not_read();
        const std::span<const std::uint8_t> source = item.method == 0 ? file : idat->payload;
        const auto [offset, length] = item.extents.front();
        // Two steps so that no sum can wrap: with 100 bytes, offset 90 and length 20, the length
        // is compared with the 10 bytes left and refused.
        if (offset > source.size() || length > source.size() - offset) not_read();
        return source.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    };
    // Shared by all calls of `coded`. A depth of 0 means no picture has been read yet, which no
    // real one can be confused with, as depths start at 8.
    Config config{0, 0};
    const auto coded = [&](std::uint32_t id) {
        const auto found = items.find(id);
        if (found == items.end() || found->second.type != "hvc1") not_read();
        const Properties properties = read_properties(found->second, ipco);
        if (properties.hvcc.empty() || properties.width <= 0 || properties.height <= 0) not_read();
        CodedHevc picture{{}, 0, properties.width, properties.height};
        int length_size = 4;
        // Has to come before add_nal_units: it puts the parameter sets at the front of the list,
        // and a decoder needs those before the slices that refer to them.
        const Config its = read_config(properties.hvcc, picture, length_size);
        if (config.bits != 0 && (its.bits != config.bits || its.chroma_format != config.chroma_format)) not_read();
        config = its;
        add_nal_units(bytes_of(found->second), length_size, picture);
        // Counts the parameter sets along with the picture's data, but not the length prefixes.
        for (const std::span<const std::uint8_t> unit : picture.nal_units) picture.coded_bytes += unit.size();
        return std::pair{std::move(picture), properties};
    };

    const auto found = items.find(primary);
    if (found == items.end()) not_read();
    const Item& item = found->second;
    HevcLayout layout;
    if (item.type == "hvc1") {
        auto [picture, properties] = coded(primary);
        // A picture that is not a grid is treated as one tile of the full size, stored before any
        // turn.
        layout.width = layout.tile_width = picture.width;
        layout.height = layout.tile_height = picture.height;
        layout.orientation = properties.orientation;
        layout.colour = properties.colour;
        layout.tiles.push_back(std::move(picture));
    } else if (item.type == "grid") {
        const Properties properties = read_properties(item, ipco);
        Fields grid(bytes_of(item));
        if (grid.u8() != 0) not_read();
        const int field_size = (grid.u8() & 1) != 0 ? 4 : 2;
        // Rows and columns are stored less one: bytes 1 and 2 mean 2 rows of 3 tiles.
        layout.rows = static_cast<int>(grid.u8()) + 1;
        layout.columns = static_cast<int>(grid.u8()) + 1;
        layout.width = static_cast<int>(std::min<std::uint64_t>(grid.read(field_size), 1u << 30));
        layout.height = static_cast<int>(std::min<std::uint64_t>(grid.read(field_size), 1u << 30));
        if (properties.width != layout.width || properties.height != layout.height) not_read();
        const std::vector<std::uint32_t> tiles = references(only(meta, "iref"), "dimg", primary);
        // One reference is needed for each cell. The order of the references is the order in which
        // the tiles fill the grid, so layout.tiles keeps it.
        if (tiles.size() != static_cast<std::size_t>(layout.rows) * static_cast<std::size_t>(layout.columns)) not_read();
        for (const std::uint32_t id : tiles) {
            auto [tile, tile_properties] = coded(id);
            // The layout holds one orientation for the whole picture, taken from the grid item, so
            // a tile with its own turn could not be expressed.
            if (tile_properties.orientation != Orientation::upright) not_read();
            if (!layout.tiles.empty() && (tile.width != layout.tile_width || tile.height != layout.tile_height)) not_read();
            layout.tile_width = tile.width;
            layout.tile_height = tile.height;
            // A tile without a colour description also differs from one that has it, so a mixture
            // is refused.
            if (!layout.tiles.empty() && tile_properties.colour != layout.colour) not_read();
            layout.colour = tile_properties.colour;
            layout.tiles.push_back(std::move(tile));
        }
        // The tiles cover the picture and no whole row or column lies past it.
        const auto covers = [](int tiles_across, int tile, int side) {
            // For a side of 4032 and tiles of 512, 8 across pass: 4096 reaches the side and 3584
            // does not. With 9 across, the first 8 already cover it, so the last would lie wholly
            // outside.
            return static_cast<long long>(tiles_across) * tile >= side &&
                   static_cast<long long>(tiles_across - 1) * tile < side;
        };
        if (!covers(layout.columns, layout.tile_width, layout.width) || !covers(layout.rows, layout.tile_height, layout.height))
            not_read();
        // Nor is a tile much larger than the picture (a damaged grid's), which
        // would be decoded whole before its size could be refused.
        if (layout.tile_width > layout.width + CODING_BLOCK_MARGIN || layout.tile_height > layout.height + CODING_BLOCK_MARGIN)
            not_read();
        layout.orientation = properties.orientation;
    } else {
        not_read();
    }
    layout.bits = config.bits;
    layout.chroma_format = config.chroma_format;
    return layout;
}

}  // namespace

// Only NotRead becomes an empty result; any other exception, such as one for exhausted memory,
// goes on to the caller. The NAL units in the layout are views into `file`, which must outlive it.
std::optional<HevcLayout> read_hevc_layout(std::span<const std::uint8_t> file) {
    try {
        return read_layout(file);
    } catch (const NotRead&) {
        return std::nullopt;
    }
}

}  // namespace vistaloom
