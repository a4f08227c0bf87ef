// SPDX-License-Identifier: GPL-2.0-or-later
#include "transitions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include <vistaloom/engine_error.h>
#include "blend.h"
#include "gaussian_blur.h"
#include "parallel.h"
#include "zoom.h"

namespace vistaloom {
namespace {

void require_same_size(const Frame& a, const Frame& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        throw EngineError(ErrorKind::internal,
                          "cannot join a " + std::to_string(a.width()) + "x" +
                              std::to_string(a.height()) + " frame to a " +
                              std::to_string(b.width()) + "x" + std::to_string(b.height()) +
                              " frame");
    }
}

// One term of a mix: an input frame as it is, a zoom of one whose rows are
// made as the mix consumes them, or an image made from one (a blur).
class Term {
public:
    static Term of(const Frame& frame) { return Term(frame.view()); }
    static Term zoomed(const Frame& frame, double scale) {
        if (zoom_is_identity(scale)) return of(frame);
        Term term(frame.view());
        term.window_.emplace(zoom_window(frame.view(), scale));
        return term;
    }
    static Term blurred(const Frame& frame, int radius) {
        if (radius <= 0) return of(frame);
        Term term(frame.view());
        term.image_.emplace(gaussian_blur(frame.view(), radius));
        term.view_ = term.image_->view();
        return term;
    }

    // Hands over the image the term made (if any) to be written over in
    // place; the term's rows keep reading the same pixels, so each row must
    // be read before it is overwritten.
    std::optional<RgbImage> take_image() { return std::exchange(image_, std::nullopt); }

    // The rows of a term for one thread.
    class Rows {
    public:
        explicit Rows(const Term& term) : term_(term) {
            if (term.window_) maker_.emplace(*term.window_);
        }
        const std::uint8_t* row(int y) { return maker_ ? maker_->row(y) : term_.view_.row(y); }

    private:
        const Term& term_;
        std::optional<BilinearWindow::RowMaker> maker_;
    };

private:
    explicit Term(ImageView view) : view_(view) {}

    ImageView view_;
    std::optional<BilinearWindow> window_;
    std::optional<RgbImage> image_;
};

// The mix of two terms with weight t, made row by row. A term whose weight
// is zero adds exactly 0 and the other is multiplied by exactly 1, so the
// zero-weight term is never made and the other is copied.
template <typename MakeA, typename MakeB>
RgbImage mix_terms(int width, int height, MakeA make_a, MakeB make_b, double t) {
    const std::size_t row_bytes = 3 * static_cast<std::size_t>(width);
    if (t == 0.0 || t == 1.0) {
        Term only = t == 0.0 ? make_a() : make_b();
        if (auto made = only.take_image()) return std::move(*made);
        RgbImage result(width, height);
        parallel_for(height, [&](int begin, int end) {
            Term::Rows rows(only);
            for (int y = begin; y < end; ++y) std::memcpy(result.row(y), rows.row(y), row_bytes);
        });
        return result;
    }
    Term a = make_a();
    const Term b = make_b();
    // A blurred first term is mixed in place: one frame less to allocate.
    // The mix reads each value of a row before it writes the same value.
    auto made = a.take_image();
    RgbImage result = made ? std::move(*made) : RgbImage(width, height);
    const RowBlender blender(t);
    parallel_for(height, [&](int begin, int end) {
        Term::Rows a_rows(a);
        Term::Rows b_rows(b);
        for (int y = begin; y < end; ++y) {
            blender.mix(a_rows.row(y), b_rows.row(y), row_bytes, result.row(y));
        }
    });
    return result;
}

// Every row y of the result is the outgoing row with columns
// [begin(y), end(y)) taken from the incoming row.
template <typename Band>
RgbImage splice_columns(const Frame& outgoing, const Frame& incoming, Band band) {
    const int width = outgoing.width();
    RgbImage result(width, outgoing.height());
    parallel_for(outgoing.height(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const auto [begin, end] = band(y);
            std::uint8_t* out = result.row(y);
            const std::uint8_t* a = outgoing.view().row(y);
            const std::uint8_t* b = incoming.view().row(y);
            std::memcpy(out, a, 3 * static_cast<std::size_t>(begin));
            std::memcpy(out + 3 * begin, b + 3 * begin, 3 * static_cast<std::size_t>(end - begin));
            std::memcpy(out + 3 * end, a + 3 * end, 3 * static_cast<std::size_t>(width - end));
        }
    });
    return result;
}

struct Columns {
    int begin;
    int end;
};

RgbImage slide_left(const Frame& outgoing, const Frame& incoming, double t) {
    const int width = outgoing.width();
    const int offset = static_cast<int>(width * t);
    const std::size_t kept = 3 * static_cast<std::size_t>(width - offset);
    const std::size_t entering = 3 * static_cast<std::size_t>(offset);
    RgbImage result(width, outgoing.height());
    parallel_for(outgoing.height(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            std::memcpy(result.row(y), outgoing.view().row(y) + entering, kept);
            std::memcpy(result.row(y) + kept, incoming.view().row(y), entering);
        }
    });
    return result;
}

RgbImage slide_up(const Frame& outgoing, const Frame& incoming, double t) {
    const int height = outgoing.height();
    const int offset = static_cast<int>(height * t);
    const int b_start = height - offset;
    const std::size_t row_bytes = static_cast<std::size_t>(outgoing.stride());
    RgbImage result(outgoing.width(), height);
    parallel_for(height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::uint8_t* source = y < b_start ? outgoing.view().row(y + offset)
                                                     : incoming.view().row(y - b_start);
            std::memcpy(result.row(y), source, row_bytes);
        }
    });
    return result;
}

RgbImage wipe_right(const Frame& outgoing, const Frame& incoming, double t) {
    const int split = static_cast<int>(outgoing.width() * t);
    return splice_columns(outgoing, incoming, [split](int) { return Columns{0, split}; });
}

RgbImage wipe_center(const Frame& outgoing, const Frame& incoming, double t) {
    const int width = outgoing.width();
    const int half = static_cast<int>((width * t) / 2);
    const int cx = width / 2;
    const int left = std::max(0, cx - half);
    const int right = std::max(left, std::min(width, cx + half));
    return splice_columns(outgoing, incoming, [=](int) { return Columns{left, right}; });
}

RgbImage diagonal(const Frame& outgoing, const Frame& incoming, double t) {
    const int width = outgoing.width();
    const double threshold = (width + outgoing.height()) * t;
    // Row y takes the first k columns: exactly the x with x + y < threshold.
    return splice_columns(outgoing, incoming, [=](int y) {
        const double estimate = std::ceil(threshold - y);
        int k = estimate <= 0 ? 0 : estimate >= width ? width : static_cast<int>(estimate);
        while (k > 0 && !(static_cast<double>(k - 1 + y) < threshold)) --k;
        while (k < width && static_cast<double>(k + y) < threshold) ++k;
        return Columns{0, k};
    });
}

RgbImage curtain(const Frame& outgoing, const Frame& incoming, double t) {
    const int height = outgoing.height();
    const int width = outgoing.width();
    const int half = static_cast<int>((height * t) / 2);
    return splice_columns(outgoing, incoming, [=](int y) {
        const bool covered = y < half || y >= height - half;
        return Columns{0, covered ? width : 0};
    });
}

RgbImage fade_black(const Frame& outgoing, const Frame& incoming, double t) {
    if (t < 0.5) return blend_image_with_value(outgoing.view(), 0, t * 2);
    return blend_value_with_image(0, incoming.view(), (t - 0.5) * 2);
}

RgbImage flash(const Frame& outgoing, const Frame& incoming, double t) {
    const double peak = std::sin(t * std::numbers::pi);
    if (t < 0.5) return blend_image_with_value(outgoing.view(), 255, peak);
    return blend_value_with_image(255, incoming.view(), 1 - peak);
}

RgbImage make_transition(const Frame& a, const Frame& b, TransitionKind kind, double t) {
    const int width = a.width();
    const int height = a.height();
    switch (kind) {
        case TransitionKind::crossfade:
            break;
        case TransitionKind::zoom_cross: {
            const double scale_a = 1.0 + 0.15 * t;
            const double scale_b = 1.15 - 0.15 * t;
            return mix_terms(width, height, [&] { return Term::zoomed(a, scale_a); },
                             [&] { return Term::zoomed(b, scale_b); }, t);
        }
        case TransitionKind::slide_left: return slide_left(a, b, t);
        case TransitionKind::slide_up: return slide_up(a, b, t);
        case TransitionKind::wipe_right: return wipe_right(a, b, t);
        case TransitionKind::wipe_center: return wipe_center(a, b, t);
        case TransitionKind::zoom_in: {
            const double scale = std::max(0.05, t);
            return mix_terms(width, height, [&] { return Term::of(a); },
                             [&] { return Term::zoomed(b, 1.0 / scale); }, t);
        }
        case TransitionKind::fade_black: return fade_black(a, b, t);
        case TransitionKind::flash: return flash(a, b, t);
        case TransitionKind::diagonal: return diagonal(a, b, t);
        case TransitionKind::blur_cross: {
            const int radius = static_cast<int>(30 * std::sin(t * std::numbers::pi));
            return mix_terms(width, height, [&] { return Term::blurred(a, radius); },
                             [&] { return Term::blurred(b, radius); }, t);
        }
        case TransitionKind::curtain: return curtain(a, b, t);
    }
    return blend_images(a.view(), b.view(), t);
}

}  // namespace

double transition_time(int index, int n_frames) {
    return static_cast<double>(index) / std::max(n_frames - 1, 1);
}

FramePtr transition_frame(const Frame& outgoing, const Frame& incoming, TransitionKind kind,
                          int index, int n_frames) {
    if (index < 0 || index >= n_frames) {
        throw EngineError(ErrorKind::internal, "transition frame " + std::to_string(index) +
                                                   " is outside a " + std::to_string(n_frames) +
                                                   "-frame transition");
    }
    require_same_size(outgoing, incoming);
    return make_frame(make_transition(outgoing, incoming, kind,
                                      transition_time(index, n_frames)));
}

FrameSequence transition_frames(const Frame& outgoing, const Frame& incoming, TransitionKind kind,
                                int n_frames) {
    FrameSequence frames;
    frames.reserve(static_cast<std::size_t>(std::max(n_frames, 0)));
    for (int i = 0; i < n_frames; ++i) {
        frames.push_back(transition_frame(outgoing, incoming, kind, i, n_frames));
    }
    return frames;
}

FramePtr blend_frames(const Frame& a, const Frame& b, double t) {
    require_same_size(a, b);
    return make_frame(blend_images(a.view(), b.view(), t));
}

}  // namespace vistaloom
