// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/heif_files.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "heif_ptr.h"

namespace vistaloom::test_support {
namespace {

void check(const heif_error& error, const char* step) {
    if (error.code != heif_error_Ok) {
        throw std::runtime_error(std::string("cannot make the HEIF test file (") + step + "): " +
                                 error.message);
    }
}

heif_chroma interleaved_chroma(const HeifPicture& picture) {
    if (picture.bits > 8) {
        return picture.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE;
    }
    return picture.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
}

// Collects the bytes libheif writes.
heif_error append_bytes(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

// `picture` in libheif's interleaved RGB(A) at its bits.
HeifPtr<heif_image> libheif_image(const HeifPicture& picture) {
    heif_image* raw_image = nullptr;
    check(heif_image_create(picture.width, picture.height, heif_colorspace_RGB, interleaved_chroma(picture),
                            &raw_image),
          "image");
    HeifPtr<heif_image> image(raw_image);
    check(heif_image_add_plane(image.get(), heif_channel_interleaved, picture.width, picture.height,
                               picture.bits),
          "plane");
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    const int row_samples = picture.width * (picture.alpha ? 4 : 3);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint16_t* samples = picture.samples.data() + static_cast<std::size_t>(y) * row_samples;
        std::uint8_t* out = plane + static_cast<std::ptrdiff_t>(y) * stride;
        for (int i = 0; i < row_samples; ++i) {
            if (picture.bits > 8) {
                out[2 * i] = static_cast<std::uint8_t>(samples[i] & 0xFF);  // little-endian
                out[2 * i + 1] = static_cast<std::uint8_t>(samples[i] >> 8);
            } else {
                out[i] = static_cast<std::uint8_t>(samples[i]);
            }
        }
    }
    return image;
}

// --- A grid, written box by box: libheif 1.15 codes each tile (and the
// thumbnail) as a file of its own, whose coded data and properties are
// taken over into one file with a `grid` item over the tiles.

void put16(QByteArray& bytes, unsigned value) {
    bytes.append(char(value >> 8)).append(char(value));
}

void put32(QByteArray& bytes, std::uint32_t value) {
    put16(bytes, value >> 16);
    put16(bytes, value & 0xFFFF);
}

QByteArray box(const char* type, const QByteArray& payload) {
    QByteArray bytes;
    put32(bytes, static_cast<std::uint32_t>(8 + payload.size()));
    return bytes.append(type, 4).append(payload);
}

QByteArray full_box(const char* type, int version, std::uint32_t flags, const QByteArray& payload) {
    QByteArray head;
    put32(head, std::uint32_t(version) << 24 | flags);
    return box(type, head + payload);
}

unsigned get16(const QByteArray& bytes, qsizetype at) {
    if (at + 2 > bytes.size()) throw std::runtime_error("cannot make the HEIF test file: a box is cut short");
    return unsigned(std::uint8_t(bytes[at])) << 8 | std::uint8_t(bytes[at + 1]);
}

std::uint32_t get32(const QByteArray& bytes, qsizetype at) { return get16(bytes, at) << 16 | get16(bytes, at + 2); }

struct ReadBox {
    QByteArray type;
    QByteArray whole;
    QByteArray payload;
};

// The boxes one after another in `bytes`, with the 32-bit sizes libheif writes.
std::vector<ReadBox> read_boxes(const QByteArray& bytes) {
    std::vector<ReadBox> boxes;
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        const std::uint32_t size = get32(bytes, at);
        if (size < 8 || at + size > bytes.size()) throw std::runtime_error("cannot make the HEIF test file: a box of a wrong size");
        boxes.push_back({bytes.mid(at + 4, 4), bytes.mid(at, size), bytes.mid(at + 8, size - 8)});
        at += size;
    }
    return boxes;
}

const ReadBox& child(const std::vector<ReadBox>& boxes, const char* type) {
    for (const ReadBox& found : boxes) {
        if (found.type == type) return found;
    }
    throw std::runtime_error(std::string("cannot make the HEIF test file: libheif wrote no ") + type + " box");
}

// One picture coded alone: its properties (whole boxes, in the order its
// ipma lists them, each essential or not) and its coded data.
struct CodedAlone {
    std::vector<std::pair<QByteArray, bool>> properties;
    QByteArray data;
};

CodedAlone code_alone(const heif_image* image, heif_encoder* encoder, const heif_encoding_options* options) {
    // libheif codes a smaller picture as a larger one under a grid of its own.
    if (heif_image_get_primary_width(image) < 64 || heif_image_get_primary_height(image) < 64)
        throw std::invalid_argument("a HEIF grid's tiles and thumbnail are at least 64 pixels on a side");
    const HeifPtr<heif_context> context(heif_context_alloc());
    heif_image_handle* raw_handle = nullptr;
    check(heif_context_encode_image(context.get(), image, encoder, options, &raw_handle), "encode a tile");
    const HeifPtr<heif_image_handle> handle(raw_handle);
    QByteArray file;
    heif_writer writer{1, append_bytes};
    check(heif_context_write(context.get(), &writer, &file), "write a tile");

    const std::vector<ReadBox> top = read_boxes(file);
    // The only item's data is all of the media data box.
    CodedAlone coded{{}, child(top, "mdat").payload};
    const std::vector<ReadBox> meta = read_boxes(child(top, "meta").payload.mid(4));
    const std::vector<ReadBox> iprp = read_boxes(child(meta, "iprp").payload);
    const std::vector<ReadBox> ipco = read_boxes(child(iprp, "ipco").payload);
    const QByteArray ipma = child(iprp, "ipma").payload;
    // Version 0, flags 0: one item of 16-bit ID, 8-bit associations.
    if (get32(ipma, 0) != 0 || get32(ipma, 4) != 1)
        throw std::runtime_error("cannot make the HEIF test file: an ipma box of another kind");
    const int count = std::uint8_t(ipma[10]);
    for (int i = 0; i < count; ++i) {
        const auto entry = std::uint8_t(ipma[11 + i]);
        const std::size_t index = entry & 0x7F;
        if (index == 0 || index > ipco.size()) throw std::runtime_error("cannot make the HEIF test file: a property out of range");
        coded.properties.emplace_back(ipco[index - 1].whole, (entry & 0x80) != 0);
    }
    return coded;
}

bool is_transform(const QByteArray& property) {
    const QByteArray type = property.mid(4, 4);
    return type == "irot" || type == "imir" || type == "clap";
}

// The part of `picture` a tile at (`left`, `top`) shows, `side` pixels
// square, its pixels past the picture's edge the edge's.
HeifPicture tile_of(const HeifPicture& picture, int left, int top, int side) {
    const int channels = picture.alpha ? 4 : 3;
    HeifPicture tile{side, side, picture.bits, picture.alpha, {}};
    tile.samples.reserve(static_cast<std::size_t>(side) * side * channels);
    for (int y = 0; y < side; ++y) {
        const int from_y = std::min(top + y, picture.height - 1);
        for (int x = 0; x < side; ++x) {
            const int from_x = std::min(left + x, picture.width - 1);
            const auto at = (static_cast<std::size_t>(from_y) * picture.width + from_x) * channels;
            tile.samples.insert(tile.samples.end(), picture.samples.begin() + static_cast<std::ptrdiff_t>(at),
                                picture.samples.begin() + static_cast<std::ptrdiff_t>(at + channels));
        }
    }
    return tile;
}

// The thumbnail libheif's heif_context_encode_thumbnail would make of
// `image`: its long side `side`, both sides even.
HeifPtr<heif_image> scaled_for_thumbnail(const heif_image* image, int side) {
    const int width = heif_image_get_primary_width(image), height = heif_image_get_primary_height(image);
    const int thumb_width = (width >= height ? side : width * side / height) & ~1;
    const int thumb_height = (width >= height ? height * side / width : side) & ~1;
    heif_image* scaled = nullptr;
    check(heif_image_scale_image(image, &scaled, thumb_width, thumb_height, nullptr), "thumbnail");
    return HeifPtr<heif_image>(scaled);
}

// The ISO media file of a grid over `tiles` (row after row) of the
// picture `width` × `height`, shown turned by `transforms`, with its
// colour box, thumbnail and Exif item when they are given.
QByteArray grid_file(int width, int height, int columns, int rows, const std::vector<CodedAlone>& tiles,
                     const std::vector<QByteArray>& transforms, const std::optional<QByteArray>& colour,
                     const std::optional<CodedAlone>& thumbnail, const QByteArray& exif) {
    // Item IDs: the grid 1, its tiles from 2, then the thumbnail and the Exif item.
    const auto tile_count = static_cast<unsigned>(tiles.size());
    const unsigned grid_id = 1, thumbnail_id = tile_count + 2, exif_id = tile_count + 3;

    // The properties, each stored once (the tiles share theirs).
    std::vector<QByteArray> properties;
    const auto index_of = [&](const QByteArray& property) {
        const auto found = std::find(properties.begin(), properties.end(), property);
        if (found != properties.end()) return static_cast<unsigned>(found - properties.begin() + 1);
        properties.push_back(property);
        return static_cast<unsigned>(properties.size());
    };
    std::vector<std::pair<unsigned, QByteArray>> associations;  // item, its entries
    const auto associate = [&](unsigned item, const std::vector<std::pair<QByteArray, bool>>& held) {
        QByteArray entries;
        for (const auto& [property, essential] : held) entries.append(char((essential ? 0x80 : 0) | index_of(property)));
        associations.emplace_back(item, entries);
    };
    QByteArray ispe;
    put32(ispe, static_cast<std::uint32_t>(width));
    put32(ispe, static_cast<std::uint32_t>(height));
    std::vector<std::pair<QByteArray, bool>> grid_properties = {{full_box("ispe", 0, 0, ispe), false}};
    if (colour) grid_properties.emplace_back(*colour, false);
    for (const QByteArray& transform : transforms) grid_properties.emplace_back(transform, true);
    associate(grid_id, grid_properties);
    for (unsigned i = 0; i < tile_count; ++i) associate(i + 2, tiles[i].properties);
    if (thumbnail) associate(thumbnail_id, thumbnail->properties);

    QByteArray grid_data;  // version 0, 16-bit sizes
    grid_data.append(char(0)).append(char(0)).append(char(rows - 1)).append(char(columns - 1));
    put16(grid_data, static_cast<unsigned>(width));
    put16(grid_data, static_cast<unsigned>(height));

    // The media data in item order; the Exif item leads with its offset to the TIFF header.
    std::vector<std::pair<unsigned, QByteArray>> stored;
    for (unsigned i = 0; i < tile_count; ++i) stored.emplace_back(i + 2, tiles[i].data);
    if (thumbnail) stored.emplace_back(thumbnail_id, thumbnail->data);
    if (!exif.isEmpty()) stored.emplace_back(exif_id, QByteArray(4, '\0') + exif);

    const QByteArray ftyp = box("ftyp", QByteArray("heic") + QByteArray(4, '\0') + "mif1heicmiaf");
    const auto meta_box = [&](std::uint32_t data_start) {
        // No pre-definition, the handler, three reserved words and an empty name.
        const QByteArray hdlr = QByteArray(4, '\0') + "pict" + QByteArray(13, '\0');
        QByteArray pitm;
        put16(pitm, grid_id);

        QByteArray iinf;
        put16(iinf, static_cast<unsigned>(1 + tile_count + (thumbnail ? 1 : 0) + (exif.isEmpty() ? 0 : 1)));
        const auto infe = [&](unsigned id, const char* type, bool hidden) {
            QByteArray entry;
            put16(entry, id);
            put16(entry, 0);
            entry.append(type, 4).append('\0');
            iinf.append(full_box("infe", 2, hidden ? 1 : 0, entry));
        };
        infe(grid_id, "grid", false);
        for (unsigned i = 0; i < tile_count; ++i) infe(i + 2, "hvc1", true);
        if (thumbnail) infe(thumbnail_id, "hvc1", false);
        if (!exif.isEmpty()) infe(exif_id, "Exif", false);

        QByteArray iref;
        const auto reference = [&](const char* type, unsigned from, std::vector<unsigned> to) {
            QByteArray entry;
            put16(entry, from);
            put16(entry, static_cast<unsigned>(to.size()));
            for (const unsigned id : to) put16(entry, id);
            iref.append(box(type, entry));
        };
        std::vector<unsigned> tile_ids;
        for (unsigned i = 0; i < tile_count; ++i) tile_ids.push_back(i + 2);
        reference("dimg", grid_id, tile_ids);
        if (thumbnail) reference("thmb", thumbnail_id, {grid_id});
        if (!exif.isEmpty()) reference("cdsc", exif_id, {grid_id});

        QByteArray ipco, ipma;
        for (const QByteArray& property : properties) ipco.append(property);
        put32(ipma, static_cast<std::uint32_t>(associations.size()));
        for (const auto& [item, entries] : associations) {
            put16(ipma, item);
            ipma.append(char(entries.size())).append(entries);
        }
        const QByteArray iprp = box("ipco", ipco) + full_box("ipma", 0, 0, ipma);

        // Version 1: 32-bit offsets and lengths, no base offset; the grid's
        // description in idat (construction method 1), the rest in mdat.
        QByteArray iloc;
        iloc.append(char(0x44)).append(char(0x00));
        put16(iloc, static_cast<unsigned>(1 + stored.size()));
        const auto location = [&](unsigned id, unsigned method, std::uint32_t offset, std::uint32_t length) {
            put16(iloc, id);
            put16(iloc, method);
            put16(iloc, 0);  // this file
            put16(iloc, 1);  // one extent
            put32(iloc, offset);
            put32(iloc, length);
        };
        location(grid_id, 1, 0, static_cast<std::uint32_t>(grid_data.size()));
        std::uint32_t offset = data_start;
        for (const auto& [id, data] : stored) {
            location(id, 0, offset, static_cast<std::uint32_t>(data.size()));
            offset += static_cast<std::uint32_t>(data.size());
        }
        return full_box("meta", 0, 0,
                        full_box("hdlr", 0, 0, hdlr) + full_box("pitm", 0, 0, pitm) + full_box("iloc", 1, 0, iloc) +
                            full_box("iinf", 0, 0, iinf) + full_box("iref", 0, 0, iref) + box("iprp", iprp) +
                            box("idat", grid_data));
    };
    // The offsets do not change the meta box's size.
    const auto data_start = static_cast<std::uint32_t>(ftyp.size() + meta_box(0).size() + 8);
    QByteArray mdat;
    for (const auto& [id, data] : stored) mdat.append(data);
    return ftyp + meta_box(data_start) + box("mdat", mdat);
}

QByteArray encode_grid(const HeifPicture& picture, const HeifEncoding& encoding, heif_encoder* encoder) {
    if (encoding.codec != HeifCodec::hevc) throw std::invalid_argument("a HEIF grid is made of HEVC tiles here");
    const int side = encoding.grid_tile;
    const int columns = (picture.width + side - 1) / side, rows = (picture.height + side - 1) / side;
    if (columns > 256 || rows > 256) throw std::invalid_argument("a HEIF grid has at most 256 rows and columns");
    std::vector<CodedAlone> tiles;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const HeifPtr<heif_image> tile = libheif_image(tile_of(picture, column * side, row * side, side));
            tiles.push_back(code_alone(tile.get(), encoder, nullptr));
        }
    }
    // libheif's own irot and imir for the orientation, as it writes them on
    // the thumbnail (or on a small picture made for them).
    const HeifPtr<heif_encoding_options> options(heif_encoding_options_alloc());
    options->image_orientation = static_cast<heif_orientation>(encoding.orientation);
    std::optional<CodedAlone> thumbnail;
    if (encoding.thumbnail_side > 0) {
        const HeifPtr<heif_image> source = libheif_image(encoding.thumbnail_picture ? *encoding.thumbnail_picture : picture);
        thumbnail = code_alone(scaled_for_thumbnail(source.get(), encoding.thumbnail_side).get(), encoder, options.get());
    }
    std::vector<QByteArray> transforms;
    if (encoding.orientation != 1) {
        const CodedAlone turned =
            thumbnail ? *thumbnail : code_alone(libheif_image(tile_of(picture, 0, 0, 64)).get(), encoder, options.get());
        for (const auto& [property, essential] : turned.properties) {
            if (is_transform(property)) transforms.push_back(property);
        }
    }
    std::optional<QByteArray> grid_colour;
    if (encoding.colour_matrix >= 0) {
        QByteArray nclx("nclx");
        put16(nclx, 1);   // BT.709 primaries
        put16(nclx, 13);  // sRGB transfer
        put16(nclx, static_cast<unsigned>(encoding.colour_matrix));
        nclx.append(char(encoding.colour_full_range ? 0x80 : 0));
        if (encoding.colour_on_grid) {
            grid_colour = box("colr", nclx);
        } else {
            for (CodedAlone& tile : tiles) tile.properties.emplace_back(box("colr", nclx), false);
        }
    }
    return grid_file(picture.width, picture.height, columns, rows, tiles, transforms, grid_colour, thumbnail,
                     encoding.exif);
}

}  // namespace

HeifPicture heif_picture(const QImage& image, int bits) {
    HeifPicture picture{image.width(), image.height(), bits, image.hasAlphaChannel(), {}};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const unsigned top = (1u << bits) - 1;
    const int channels = picture.alpha ? 4 : 3;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                picture.samples.push_back(static_cast<std::uint16_t>((row[4 * x + c] * top + 127) / 255));
            }
        }
    }
    return picture;
}

QByteArray encode_heif(const HeifPicture& picture, const HeifEncoding& encoding) {
    const HeifPtr<heif_context> context(heif_context_alloc());
    heif_encoder* raw_encoder = nullptr;
    check(heif_context_get_encoder_for_format(
              context.get(), encoding.codec == HeifCodec::hevc ? heif_compression_HEVC : heif_compression_AV1,
              &raw_encoder),
          "no encoder");
    const HeifPtr<heif_encoder> encoder(raw_encoder);
    if (encoding.lossless) {
        check(heif_encoder_set_lossless(encoder.get(), 1), "lossless");
        check(heif_encoder_set_parameter_string(encoder.get(), "chroma", "444"), "chroma");
    } else {
        check(heif_encoder_set_lossy_quality(encoder.get(), encoding.quality), "quality");
        // Debian 12's AV1 encoder aborts on 10- and 12-bit 4:2:0 and 4:4:4;
        // 4:2:2 works.
        if (encoding.codec == HeifCodec::av1 && picture.bits > 8) {
            check(heif_encoder_set_parameter_string(encoder.get(), "chroma", "422"), "chroma");
        }
    }

    if (encoding.grid_tile > 0) return encode_grid(picture, encoding, encoder.get());
    if (encoding.colour_matrix >= 0) throw std::invalid_argument("a colour box is written on grids only");

    const HeifPtr<heif_image> image = libheif_image(picture);
    const HeifPtr<heif_image> thumbnail_image =
        encoding.thumbnail_picture ? libheif_image(*encoding.thumbnail_picture) : nullptr;

    const HeifPtr<heif_encoding_options> options(heif_encoding_options_alloc());
    options->image_orientation = static_cast<heif_orientation>(encoding.orientation);
    heif_image_handle* raw_handle = nullptr;
    check(heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), &raw_handle),
          "encode");
    const HeifPtr<heif_image_handle> handle(raw_handle);
    if (encoding.thumbnail_side > 0) {
        heif_image_handle* raw_thumbnail = nullptr;
        check(heif_context_encode_thumbnail(context.get(), thumbnail_image ? thumbnail_image.get() : image.get(),
                                            handle.get(), encoder.get(), options.get(),
                                            encoding.thumbnail_side, &raw_thumbnail),
              "thumbnail");
        const HeifPtr<heif_image_handle> thumbnail(raw_thumbnail);
    }
    if (!encoding.exif.isEmpty()) {
        check(heif_context_add_exif_metadata(context.get(), handle.get(), encoding.exif.constData(),
                                             static_cast<int>(encoding.exif.size())),
              "Exif");
    }
    QByteArray bytes;
    heif_writer writer{1, append_bytes};
    check(heif_context_write(context.get(), &writer, &bytes), "write");
    return bytes;
}

}  // namespace vistaloom::test_support
