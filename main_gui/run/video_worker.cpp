// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/video_worker.h"

#include <exception>
#include <utility>

#include "texts/destination_text.h"
#include "texts/failure_text.h"
#include <vistaloom/render.h>
#include <vistaloom/slideshow_plan.h>

namespace vistaloom {

VideoWorker::VideoWorker(RenderRequest request) : request(std::move(request)) {}

VideoWorker::~VideoWorker() {
    // Whoever owns the worker lets its thread end first; this is the last
    // line of defence against destroying a running QThread.
    cancel();
    wait();
}

void VideoWorker::progress(const Progress& progress) {
    emit progress_reported(progress);
}

void VideoWorker::notice(ProgressNotice notice) {
    emit notice_reported(notice);
}

void VideoWorker::file_notice(ProgressNotice notice, const std::string& file) {
    emit file_notice_reported(notice, QString::fromStdString(file));
}

void VideoWorker::loudness(const SoundLoudness& loudness) { emit loudness_reported(loudness.lufs); }

void VideoWorker::cancel() {
    cancel_requested_.store(true);
}

void VideoWorker::run() {
    try {
        const SlideshowPlan made = plan(request.slideshow, this, &cancel_requested_);
        // Clips and music timing give the length only now.
        const Destination destination = request.slideshow.destination;
        if (!fits_length(destination, made.seconds())) {
            emit error(too_long_text(destination, made.seconds()));
            return;
        }
        render(made, request.output.toStdString(), this, &cancel_requested_);
        emit finished(request.output);
    } catch (...) {
        emit error(failure_text(std::current_exception()));
    }
}

}  // namespace vistaloom
