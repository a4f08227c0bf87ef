// SPDX-License-Identifier: GPL-2.0-or-later
#include "moving_photo_files.h"

#include <fstream>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include "clip_files.h"
#include "test_images.h"

namespace vistaloom::test_support {
namespace {

void write_xmp_packet(const std::string& path, const std::string& packet) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
#pragma GCC diagnostic pop
    image->readMetadata();
    image->setXmpPacket(packet);
    image->writeXmpFromPacket(true);
    image->writeMetadata();
}

std::string xmp_packet(const std::string& attributes, const std::string& body) {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
           "xmlns:Camera=\"http://ns.google.com/photos/1.0/camera/\" "
           "xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\" "
           "xmlns:Container=\"http://ns.google.com/photos/1.0/container/\" "
           "xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\" " +
           attributes + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

}  // namespace

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void make_still(const std::string& path, const std::string& colour, int width, int height) {
    run_ffmpeg({"-f", "lavfi", "-i", "color=c=" + colour + ":s=" + std::to_string(width) + "x" + std::to_string(height),
                "-frames:v", "1", "-q:v", "2", path});
}

std::string motion_video(const std::string& scratch_path, const std::string& colour, double seconds,
                         const std::string& container, const std::string& identifier) {
    const std::string path = scratch_path + "." + container;
    std::vector<std::string> options{"-t", std::to_string(seconds), "-c:v", picture_encoder(), "-pix_fmt", "yuv420p"};
    if (!identifier.empty())
        options.insert(options.end(), {"-metadata", "com.apple.quicktime.content.identifier=" + identifier,
                                       "-movflags", "use_metadata_tags"});
    make_clip(path, "color=c=" + colour + ":s=320x240:r=30", options);
    return file_bytes(path).toStdString();
}

void make_motion_photo(const std::string& path, MotionForm form, const std::string& video,
                       std::optional<long long> presentation_us, std::optional<long long> stated_length) {
    const std::string length = std::to_string(stated_length.value_or(static_cast<long long>(video.size())));
    switch (form) {
    case MotionForm::camera: {
        std::string attributes = "Camera:MotionPhoto=\"1\" Camera:MotionPhotoVersion=\"1\"";
        if (presentation_us)
            attributes += " Camera:MotionPhotoPresentationTimestampUs=\"" + std::to_string(*presentation_us) + "\"";
        const std::string body =
            "<Container:Directory><rdf:Seq>"
            "<rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Mime=\"image/jpeg\" "
            "Item:Semantic=\"Primary\" Item:Length=\"0\" Item:Padding=\"0\"/></rdf:li>"
            "<rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Mime=\"video/mp4\" "
            "Item:Semantic=\"MotionPhoto\" Item:Length=\"" + length + "\" Item:Padding=\"0\"/></rdf:li>"
            "</rdf:Seq></Container:Directory>";
        write_xmp_packet(path, xmp_packet(attributes, body));
        break;
    }
    case MotionForm::micro_video: {
        std::string attributes = "GCamera:MicroVideo=\"1\" GCamera:MicroVideoVersion=\"1\" GCamera:MicroVideoOffset=\"" + length + "\"";
        if (presentation_us)
            attributes += " GCamera:MicroVideoPresentationTimestampUs=\"" + std::to_string(*presentation_us) + "\"";
        write_xmp_packet(path, xmp_packet(attributes, ""));
        break;
    }
    case MotionForm::samsung:
        break;
    }
    std::string bytes = file_bytes(path).toStdString();
    if (form == MotionForm::samsung) bytes += "MotionPhoto_Data";
    write_bytes(path, bytes + video);
}

void set_apple_identifier(const std::string& path, const std::string& identifier) {
    // "Apple iOS\0", version 1, "MM", then a directory of one ASCII entry
    // (tag 0x0011) whose text lies after it, offsets from the note's start.
    std::string note("Apple iOS\0\0\x01MM", 14);
    const auto u16 = [&](unsigned v) { note += static_cast<char>(v >> 8); note += static_cast<char>(v & 0xFF); };
    const auto u32 = [&](unsigned v) { u16(v >> 16); u16(v & 0xFFFF); };
    const unsigned text_at = 14 + 2 + 12 + 4;
    u16(1);
    u16(0x0011); u16(2); u32(static_cast<unsigned>(identifier.size() + 1)); u32(text_at);
    u32(0);
    note += identifier;
    note += '\0';
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
#pragma GCC diagnostic pop
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "Apple";
    Exiv2::DataValue value(reinterpret_cast<const Exiv2::byte*>(note.data()), static_cast<long>(note.size()));
    exif["Exif.Photo.MakerNote"] = value;
    image->writeMetadata();
}

}  // namespace vistaloom::test_support
