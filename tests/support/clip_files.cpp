// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_files.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
}

extern char** environ;

namespace vistaloom::test_support {

void run_ffmpeg(const std::vector<std::string>& args) {
    std::vector<std::string> all{"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start ffmpeg");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& arg : args) line += " " + arg;
        throw std::runtime_error("ffmpeg failed:" + line);
    }
}

bool has_encoder(const std::string& name) { return avcodec_find_encoder_by_name(name.c_str()) != nullptr; }

std::string picture_encoder() { return has_encoder("libx264") ? "libx264" : "mpeg4"; }

void make_clip(const std::string& path, const std::string& source,
               const std::vector<std::string>& output_options) {
    std::vector<std::string> args{"-f", "lavfi", "-i", source};
    args.insert(args.end(), output_options.begin(), output_options.end());
    if (std::find(output_options.begin(), output_options.end(), "-c:v") == output_options.end()) {
        args.insert(args.end(), {"-c:v", picture_encoder(), "-pix_fmt", "yuv420p"});
    }
    args.push_back(path);
    run_ffmpeg(args);
}

void tag_rotation(const std::string& from, const std::string& to, int degrees) {
    run_ffmpeg({"-i", from, "-c", "copy", "-metadata:s:v:0", "rotate=" + std::to_string(degrees), to});
}

}  // namespace vistaloom::test_support
