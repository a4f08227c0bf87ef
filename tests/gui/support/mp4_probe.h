#pragma once

#include <QString>

namespace vistaloom::testing {

// What libavformat finds in a written file.
struct Mp4Facts {
    bool opened = false;
    QString format;      // demuxer names, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    QString video_codec; // "h264"
    int width = 0;
    int height = 0;
    double fps = 0;
    double seconds = 0;  // container duration
};

Mp4Facts probe_mp4(const QString& path);

}  // namespace vistaloom::testing
