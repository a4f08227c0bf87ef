// SPDX-License-Identifier: GPL-2.0-or-later
#include "window/slideshow_edit.h"

#include <algorithm>
#include <utility>

namespace vistaloom {
namespace {

// Makes each change to the slideshow one undo step that holds the whole state before and after it.
// Undo and redo hand one of the two to show_, and the step's name comes from comparing them. Quick
// successive edits of one slide's caption fold into a single step: QUndoStack tries mergeWith only
// on steps with equal ids other than -1.
constexpr int CAPTION_TYPING_ID = 1;

bool same_paths(const std::vector<Slide>& a, const std::vector<Slide>& b) {
    return std::ranges::equal(a, b, {}, &Slide::path, &Slide::path);
}

// Whether `b` holds the slides of `a` in another order.
bool reordered(const std::vector<Slide>& a, const std::vector<Slide>& b) {
    // Whole slides are compared, so A, B to B, A is a move, while A, B to A, C is a replaced file.
    return a.size() == b.size() && std::ranges::is_permutation(a, b);
}

}  // namespace

// The first difference found gives the name, so the order of the tests is a ranking. Going from
// three slides to none is "全クリア", from one to none "削除".
QString edit_name(const Slideshow& before, const Slideshow& after) {
    const auto& was = before.slides;
    const auto& now = after.slides;
    if (now.empty() && was.size() > 1) return QStringLiteral("全クリア");
    if (now.size() > was.size()) return QStringLiteral("追加");
    if (now.size() < was.size()) return QStringLiteral("削除");
    if (!same_paths(was, now)) {
        return reordered(was, now) ? QStringLiteral("移動") : QStringLiteral("ファイルを探す");
    }
    // Indexing both lists with i holds only because equal sizes and paths were established above.
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i].caption != now[i].caption) return QStringLiteral("キャプション");
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i].seconds != now[i].seconds) return QStringLiteral("画像の秒数");
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i].keep_still != now[i].keep_still) return QStringLiteral("動く写真を再生");
    }
    if (before.cover != after.cover) return QStringLiteral("カバーに設定");
    if (before.music.path != after.music.path) return QStringLiteral("音楽");
    if (before.music.fade != after.music.fade) return QStringLiteral("音楽フェード");
    if (before.music.beat_sync != after.music.beat_sync) return QStringLiteral("ビートに合わせる");
    if (before.music.fit_music != after.music.fit_music) return QStringLiteral("動画の長さを音楽に合わせる");
    if (before.music.clip_sound != after.music.clip_sound) return QStringLiteral("動画の音声を残す");
    if (before.music.start != after.music.start) return QStringLiteral("音楽の開始位置");
    if (before.seconds_per_slide != after.seconds_per_slide) return QStringLiteral("1枚の滞在時間");
    if (before.transition_interval != after.transition_interval) return QStringLiteral("トランジション");
    if (before.resize != after.resize) return QStringLiteral("リサイズ");
    if (before.framing != after.framing) return QStringLiteral("構図");
    if (before.canvas != after.canvas) return QStringLiteral("画面比率");
    if (before.date_stamp != after.date_stamp) return QStringLiteral("撮影日を表示");
    if (before.moving_photos != after.moving_photos) return QStringLiteral("動く写真を再生");
    if (before.destination != after.destination) return QStringLiteral("書き出し先");
    // Reached by differences not tested above, such as the seed alone.
    return QStringLiteral("設定");
}

SlideshowEdit::SlideshowEdit(Slideshow before, Slideshow after, Show show)
    : before_(std::move(before)), after_(std::move(after)), show_(std::move(show)) {
    setText(edit_name(before_, after_));
    since_last_key_.start();
}

void SlideshowEdit::undo() {
    show_(before_);
    done_ = false;
}

// QUndoStack::push calls redo at once; done_ keeps a state already on show from being shown again.
void SlideshowEdit::redo() {
    if (!done_) show_(after_);
    done_ = true;
}

// Index of the single slide that differs with its seconds unchanged, else -1: a second differing
// slide, or none, gives -1.
int SlideshowEdit::caption_slide() const {
    const auto& was = before_.slides;
    const auto& now = after_.slides;
    if (!same_paths(was, now)) return -1;
    int changed = -1;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i] == now[i]) continue;
        if (changed >= 0 || was[i].seconds != now[i].seconds) return -1;
        changed = static_cast<int>(i);
    }
    if (changed < 0) return -1;
    // With the old slides put back, any remaining difference lies outside them and rules merging
    // out.
    Slideshow rest = after_;
    rest.slides = before_.slides;
    return rest == before_ ? changed : -1;
}

int SlideshowEdit::id() const {
    return caption_slide() >= 0 ? CAPTION_TYPING_ID : -1;
}

bool SlideshowEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const SlideshowEdit*>(other);
    if (next == nullptr || next->before_ != after_ || caption_slide() != next->caption_slide()) return false;
    // Measured from the last merged key, not the first, so long typing without a pause stays one
    // step.
    if (since_last_key_.elapsed() > TYPING_PAUSE_MS) return false;
    // before_ is kept, so typing "a", "ab", "abc" undoes in one go to the text before "a".
    after_ = next->after_;
    since_last_key_.restart();
    return true;
}

}  // namespace vistaloom
