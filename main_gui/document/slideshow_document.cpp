// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/slideshow_document.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QSignalBlocker>
#include <QUndoCommand>

namespace vistaloom {

// Holds the slideshow twice: chosen_ is what the user set, and shown_ is the copy derived from it
// with the seed filled in and music-only settings neutralised while there are no songs. Each
// mutator edits chosen_ and ends in refresh(), which rebuilds shown_ and emits changed. Those that
// move rows also emit rows_about_to_change before the edit and rows_changed after it, with the
// slides in shown_ brought up to date in between. None of them records an undo step; steps enter
// through push(), and replace() empties the stack.
SlideshowDocument::SlideshowDocument(std::uint64_t seed, QObject* parent)
    : QObject(parent), seed_(seed) {
    refresh({});
}

SlideshowDocument::~SlideshowDocument() {
    // The steps go first (they refer to the document), telling no one: what
    // followed them may be going too.
    const QSignalBlocker quiet(undo_stack_);
    undo_stack_.clear();
}

// Read from chosen_, so a control keeps its tick even while refresh() neutralises the setting in
// shown_.
SettingValue SlideshowDocument::setting(Setting setting) const { return setting_row(setting).read(chosen_); }

// The stack takes ownership and runs the command's redo() at once, so the edit has been made when
// this returns.
void SlideshowDocument::push(std::unique_ptr<QUndoCommand> command) { undo_stack_.push(command.release()); }

void SlideshowDocument::refresh(const DocumentChange& change) {
    shown_ = chosen_;
    shown_.seed = seed_;
    // A box left ticked while no music is chosen asks for nothing.
    if (shown_.music.songs.empty()) {
        // A default slideshow supplies the neutral values, so a row needs no off value of its own.
        // Only shown_ is written; the choices return once songs do.
        const Slideshow plain;
        for (const SettingRow& row : setting_rows())
            if (row.needs_music) row.write(shown_, row.read(plain));
    }
    emit changed(change);
}

void SlideshowDocument::replace(const Slideshow& slideshow) {
    // A slideshow without a seed keeps the one in use.
    if (slideshow.seed) seed_ = *slideshow.seed;
    // The steps describe rows of the slideshow being replaced, so none may outlive it.
    undo_stack_.clear();
    const RowsChange reset{RowsChange::Kind::reset, 0, {}};
    emit rows_about_to_change(reset);
    chosen_ = slideshow;
    if (chosen_.cover >= chosen_.slides.size()) chosen_.cover = 0;
    shown_.slides = chosen_.slides;
    emit rows_changed(reset);
    refresh({DocumentChange::Kind::replaced, {}, {}, {}});
}

void SlideshowDocument::insert_slide(int row, Slide slide) {
    // A row below 0 inserts at the front and one past the end appends.
    row = std::clamp(row, 0, slide_count());
    const RowsChange change{RowsChange::Kind::insert, row, {}};
    emit rows_about_to_change(change);
    auto& slides = chosen_.slides;
    const bool first = slides.empty();
    slides.insert(slides.begin() + row, std::move(slide));
    // The cover follows its photo: with the cover at 2, inserting at 1 or 2 moves it to 3. In an
    // empty list the new slide becomes the cover at 0.
    if (!first && row <= static_cast<int>(chosen_.cover)) ++chosen_.cover;
    // The views read the slides while they are told.
    shown_.slides = slides;
    shown_.cover = chosen_.cover;
    emit rows_changed(change);
    refresh({DocumentChange::Kind::rows, {row}, {}, {}});
}

void SlideshowDocument::remove_slides(std::vector<int> rows) {
    // Descending order also puts duplicates side by side for unique(): from 1, 3, 3, 9 in a list
    // of five slides, 3 and 1 remain.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&](int row) { return row < 0 || row >= slide_count(); });
    if (rows.empty()) return;
    auto& slides = chosen_.slides;
    // The cover keeps its row number: the photo that will stand there (or
    // the first, when the list gets shorter than that) takes the star now,
    // so every step of the removal shows a list that is whole.
    std::vector<int> staying;
    for (int row = 0; row < slide_count(); ++row)
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) staying.push_back(row);
    if (!staying.empty()) {
        const auto cover = static_cast<std::size_t>(chosen_.cover);
        // With five slides, the cover at 2 and row 2 going, the staying rows are 0, 1, 3, 4, so
        // the cover moves to row 3; the removal below then brings it back to 2.
        set_cover(staying[cover < staying.size() ? cover : 0]);
    }
    // From the highest row down, so the lower row numbers stay valid.
    for (const int row : rows) {
        const RowsChange change{RowsChange::Kind::remove, row, {}};
        emit rows_about_to_change(change);
        slides.erase(slides.begin() + row);
        if (row < static_cast<int>(chosen_.cover)) --chosen_.cover;
        // The cover stands on a staying slide, so this matters only when every slide goes.
        if (chosen_.cover >= slides.size()) chosen_.cover = 0;
        shown_.slides = slides;
        shown_.cover = chosen_.cover;
        emit rows_changed(change);
    }
    refresh({DocumentChange::Kind::rows, rows, {}, {}});
}

void SlideshowDocument::reorder(const std::vector<int>& order) {
    const int count = slide_count();
    if (static_cast<int>(order.size()) != count) return;
    std::vector<int> new_rows(order.size(), -1);
    for (int row = 0; row < count; ++row) {
        const int from = order[static_cast<std::size_t>(row)];
        // A row out of range or named twice ends the call before anything is changed or announced.
        // As the sizes match, passing this check makes order a full permutation.
        if (from < 0 || from >= count || new_rows[static_cast<std::size_t>(from)] >= 0) return;
        // Builds the inverse, from old row to new: order 2, 0, 1 gives new_rows 1, 2, 0, so a
        // cover at 0 moves to 1.
        new_rows[static_cast<std::size_t>(from)] = row;
    }
    const RowsChange change{RowsChange::Kind::reorder, 0, new_rows};
    emit rows_about_to_change(change);
    std::vector<Slide> reordered;
    reordered.reserve(order.size());
    for (const int from : order) reordered.push_back(std::move(chosen_.slides[static_cast<std::size_t>(from)]));
    chosen_.slides = std::move(reordered);
    if (count > 0) chosen_.cover = static_cast<std::size_t>(new_rows[chosen_.cover]);
    shown_.slides = chosen_.slides;
    shown_.cover = chosen_.cover;
    emit rows_changed(change);
    refresh({DocumentChange::Kind::rows, {}, {}, {}});
}

void SlideshowDocument::set_cover(int row) {
    const int old = cover();
    if (row < 0 || row >= slide_count() || row == old) return;
    chosen_.cover = static_cast<std::size_t>(row);
    // Both rows are named, since the old cover's row changes as well as the new one's.
    refresh({DocumentChange::Kind::cover, {old, row}, {}, {}});
}

void SlideshowDocument::set_slides(const std::vector<std::pair<int, Slide>>& slides, SlideField field) {
    std::vector<int> rows;
    for (const auto& [row, slide] : slides) {
        if (row < 0 || row >= slide_count()) continue;
        // The whole slide is replaced; field only tells listeners what differs, which is how
        // PhotoStatuses knows when to read a file again.
        chosen_.slides[static_cast<std::size_t>(row)] = slide;
        rows.push_back(row);
    }
    if (!rows.empty()) refresh({DocumentChange::Kind::slides, rows, field, {}});
}

void SlideshowDocument::set_setting(Setting setting, const SettingValue& value) {
    setting_row(setting).write(chosen_, value);
    refresh({DocumentChange::Kind::setting, {}, {}, setting});
}

void SlideshowDocument::set_songs(const std::vector<std::string>& songs) {
    chosen_.music.songs = songs;
    refresh({DocumentChange::Kind::music, {}, {}, {}});
}

void SlideshowDocument::ask_to_select(const std::vector<int>& rows) { emit selection_asked(rows); }

}  // namespace vistaloom
