// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vistaloom {

struct Dialogs;
class MusicStartControls;
class SlideshowDocument;

// "2. 音楽選択": the music's songs in the order they play (each added,
// removed or moved one step), where in the first song the music begins,
// the fade applied to its ends, and whether the pictures' timing follows
// it; each a command on the document, each shown as the document has it.
class MusicPane : public QGroupBox {
    Q_OBJECT
public:
    MusicPane(SlideshowDocument& document, Dialogs& dialogs, QWidget* parent = nullptr);

    // "🎵 音楽を選択": a song added after the others; a cancelled dialog
    // changes nothing.
    void choose_music();
    // "削除": the selected song (the last when none is selected).
    void remove_music();
    // "▲" / "▼": the selected song one place earlier or later.
    void move_song(int step);

    QLabel* music_label() const { return music_label_; }
    // The songs, in order, by their file names.
    QListWidget* songs() const { return songs_; }
    MusicStartControls* start() const { return start_; }
    // The fade buttons, keyed "none", "in", "out", "both", in that order.
    const std::vector<std::pair<QString, QPushButton*>>& fade_buttons() const { return fade_buttons_; }
    QCheckBox* beat_sync() const { return beat_sync_; }
    QCheckBox* fit_music() const { return fit_music_; }
    QCheckBox* clip_sound() const { return clip_sound_; }

private:
    void show_music();
    void change_songs(std::vector<std::string> songs, const QString& step_name, int select);
    void show_fade();

    SlideshowDocument& document_;
    Dialogs& dialogs_;
    QLabel* music_label_ = nullptr;
    QListWidget* songs_ = nullptr;
    MusicStartControls* start_ = nullptr;
    std::vector<std::pair<QString, QPushButton*>> fade_buttons_;
    QCheckBox* beat_sync_ = nullptr;
    QCheckBox* fit_music_ = nullptr;
    QCheckBox* clip_sound_ = nullptr;
};

}  // namespace vistaloom
