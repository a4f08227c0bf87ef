// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QUndoStack>

#include <vistaloom/slideshow.h>

#include "document/setting.h"
#include "document/slide_field.h"

class QUndoCommand;

namespace vistaloom {

// A change of the list's rows, told before it is made and after, so that a
// view of the rows can keep its place (the photo list's model brackets its
// own signals with them). One row at a time is inserted or removed.
struct RowsChange {
    enum class Kind { insert, remove, reorder, reset };
    Kind kind = Kind::reset;
    int row = 0;                // insert, remove
    std::vector<int> new_rows;  // reorder: where each row stands now
};

// What an edit changed, told once it is made.
struct DocumentChange {
    enum class Kind {
        rows,      // rows inserted, removed or reordered (see RowsChange)
        slides,    // fields of slides in place: `rows`, `field`
        cover,     // the cover moved: `rows` holds the old one and the new
        setting,   // `setting`
        music,     // the music's songs
        replaced,  // everything: a project opened, a new one, the work recovered
    };
    Kind kind = Kind::replaced;
    std::vector<int> rows;
    std::optional<SlideField> field;
    std::optional<Setting> setting;
};

// The window's one slideshow: the slides, the cover, every setting and the
// music, with the seed of its random choices, and the steps of its changes.
// Every pane shows it and changes it only by pushing a command (commands/),
// whose edits come back through the signals here. It knows nothing of
// widgets.
class SlideshowDocument : public QObject {
    Q_OBJECT
public:
    explicit SlideshowDocument(std::uint64_t seed, QObject* parent = nullptr);
    ~SlideshowDocument() override;

    // The slideshow the video is made of, its seed included. A setting that
    // needs music (setting_row) asks for nothing while there is none.
    const Slideshow& slideshow() const { return shown_; }
    const std::vector<Slide>& slides() const { return shown_.slides; }
    int slide_count() const { return static_cast<int>(shown_.slides.size()); }
    int cover() const { return static_cast<int>(shown_.cover); }
    std::uint64_t seed() const { return seed_; }
    // A setting as its control shows it: what was chosen, music or not.
    SettingValue setting(Setting setting) const;

    QUndoStack& undo_stack() { return undo_stack_; }
    // Does `command` and keeps it as a step.
    void push(std::unique_ptr<QUndoCommand> command);

    // The document made `slideshow` (its seed taken when it has one), as
    // opening a project, a new one or recovered work makes it: no step,
    // and the steps so far are gone.
    void replace(const Slideshow& slideshow);

    // The edits the commands make; each tells what it changed.
    // Inserts `slide` to stand at `row`; the cover stays with its photo.
    void insert_slide(int row, Slide slide);
    // Removes the rows (any order). The cover keeps its row number, and
    // falls back to the first row when that row is gone.
    void remove_slides(std::vector<int> rows);
    // The list made anew: the slide at `order[i]` stands at row i (each row
    // once); the cover stays with its photo.
    void reorder(const std::vector<int>& order);
    void set_cover(int row);
    // Each (row, slide) replaces the slide at that row; `field` is what changed.
    void set_slides(const std::vector<std::pair<int, Slide>>& slides, SlideField field);
    void set_setting(Setting setting, const SettingValue& value);
    // The music's songs, in the order they play; none: no music.
    void set_songs(const std::vector<std::string>& songs);
    // Asks the views of the list to select `rows`, the first current, as a
    // step undone or redone wants it.
    void ask_to_select(const std::vector<int>& rows);

signals:
    void rows_about_to_change(const vistaloom::RowsChange& change);
    void rows_changed(const vistaloom::RowsChange& change);
    void changed(const vistaloom::DocumentChange& change);
    void selection_asked(const std::vector<int>& rows);

private:
    // The slideshow shown made from the one chosen; then `change` told.
    void refresh(const DocumentChange& change);

    std::uint64_t seed_;
    // As the controls chose it; shown_ is what the video is made of.
    Slideshow chosen_;
    Slideshow shown_;
    QUndoStack undo_stack_;
};

}  // namespace vistaloom
