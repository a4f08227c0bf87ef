// SPDX-License-Identifier: GPL-2.0-or-later
#include "ffmpeg_options.h"

#include "ffmpeg_error.h"

namespace vistaloom {

std::string file_url(const std::filesystem::path& path) {
    std::string url = "file:";
    url.append(path.string());
    return url;
}

DictionaryPtr make_options(const std::string& name,
                           std::initializer_list<std::pair<const char*, const char*>> entries) {
    DictionaryPtr options;
    for (const auto& entry : entries) {
        const int set = with_options(options, [&](AVDictionary** raw) {
            return av_dict_set(raw, entry.first, entry.second, 0);
        });
        if (set < 0) {
            throw_ffmpeg_error(ErrorKind::internal, name,
                               std::string("cannot set the option \"") + entry.first + "\"", set);
        }
    }
    return options;
}

void check_options_taken(const std::string& name, const std::string& who, const DictionaryPtr& left) {
    if (const AVDictionaryEntry* entry = av_dict_get(left.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
        throw_ffmpeg_error(ErrorKind::internal, name,
                           who + " does not take the option \"" + entry->key + "\" = \"" +
                               entry->value + "\"",
                           AVERROR_OPTION_NOT_FOUND);
    }
}

}  // namespace vistaloom
