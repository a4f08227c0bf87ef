// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/music_pane.h"

#include <memory>

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/styles.h"
#include "commands/change_music.h"
#include "dialogs/dialogs.h"
#include "document/slideshow_document.h"
#include "panes/music_start_controls.h"
#include "panes/setting_controls.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"
#include <vistaloom/modes.h>

namespace vistaloom {

// Builds the music group box and keeps it in step with the document, which holds the only real
// copy of the songs and the fade. A button never alters a widget's picture of the music directly:
// it works out a new song list or fade and sends it to the document. The document's changed signal
// then leads to show_music or show_fade, which redraw from the stored state, so changes made
// elsewhere are shown the same way. Choosing, removing and moving songs share change_songs, while
// the start controls and check boxes are handed to bind_setting with the setting each stands for.
MusicPane::MusicPane(SlideshowDocument& document, Dialogs& dialogs, QWidget* parent)
    : QGroupBox(texts::music_title(), parent), document_(document), dialogs_(dialogs) {
    auto* layout = new QVBoxLayout(this);
    auto* music_row = new QHBoxLayout();
    music_label_ = new QLabel(texts::no_music(), this);
    music_label_->setObjectName(QStringLiteral("music"));
    music_row->addWidget(music_label_, 1);
    // Several songs show as a short list in the label's place.
    songs_ = new QListWidget(this);
    songs_->setObjectName(QStringLiteral("songs"));
    songs_->setToolTip(wrapped_tooltip(texts::songs_tooltip()));
    // The height of four lines of text; a longer list scrolls instead of making the pane taller.
    songs_->setMaximumHeight(songs_->fontMetrics().height() * 4);
    music_row->addWidget(songs_, 1);
    auto* choose = new QPushButton(texts::choose_music(), this);
    connect(choose, &QPushButton::clicked, this, &MusicPane::choose_music);
    music_row->addWidget(choose);
    auto* remove = new QPushButton(texts::remove_music(), this);
    remove->setObjectName(QStringLiteral("remove_music"));
    connect(remove, &QPushButton::clicked, this, &MusicPane::remove_music);
    music_row->addWidget(remove);
    for (const auto& [text, step] : {std::pair{texts::song_up(), -1}, std::pair{texts::song_down(), 1}}) {
        auto* move = new QPushButton(text, this);
        move->setObjectName(step < 0 ? QStringLiteral("song_up") : QStringLiteral("song_down"));
        // The step is captured by value because the pair it is read from is gone once the loop
        // ends, long before a click.
        connect(move, &QPushButton::clicked, this, [this, step = step] { move_song(step); });
        music_row->addWidget(move);
    }
    layout->addLayout(music_row);

    start_ = new MusicStartControls(this);
    layout->addWidget(start_);
    bind_setting(start_, document, Setting::music_start);

    auto* fade_row = new QHBoxLayout();
    fade_row->addWidget(new QLabel(texts::music_fade(), this));
    const struct {
        FadeMode mode;
        QString text;
        QString tooltip;
    } fades[] = {
        {FadeMode::none, texts::fade_none(), texts::fade_none_tooltip()},
        {FadeMode::in, texts::fade_in(), texts::fade_in_tooltip()},
        {FadeMode::out, texts::fade_out(), texts::fade_out_tooltip()},
        {FadeMode::both, texts::fade_both(), texts::fade_both_tooltip()},
    };
    for (const auto& fade : fades) {
        auto* button = new QPushButton(fade.text, this);
        button->setToolTip(wrapped_tooltip(fade.tooltip));
        // The click's checked flag means nothing here: these are plain buttons.
        connect(button, &QPushButton::clicked, this, [this, mode = fade.mode] {
            change_setting(document_, Setting::fade, static_cast<int>(mode));
        });
        fade_row->addWidget(button);
        // The key is the mode's name_of text, the same text show_fade compares with, so the two
        // must keep using one function.
        fade_buttons_.emplace_back(QString::fromLatin1(name_of(fade.mode)), button);
    }
    fade_row->addStretch();
    layout->addLayout(fade_row);
    // Under the buttons: beside them it would make the pane too wide.
    auto* note = new QLabel(texts::fade_note(), this);
    note->setStyleSheet(FADE_NOTE_STYLE);
    note->setAlignment(Qt::AlignRight);
    layout->addWidget(note);

    auto* timing_row = new QHBoxLayout();
    const auto add_box = [&](const QString& text, const QString& tooltip, Setting setting) {
        auto* box = new QCheckBox(text, this);
        box->setToolTip(wrapped_tooltip(tooltip));
        bind_setting(box, document, setting);
        timing_row->addWidget(box);
        return box;
    };
    // These three are kept as members because show_music switches them off while there are no
    // songs.
    beat_sync_ = add_box(texts::beat_sync(), texts::beat_sync_tooltip(), Setting::beat_sync);
    fit_music_ = add_box(texts::fit_music(), texts::fit_music_tooltip(), Setting::fit_music);
    clip_sound_ = add_box(texts::clip_sound(), texts::clip_sound_tooltip(), Setting::clip_sound);
    timing_row->addStretch();
    layout->addLayout(timing_row);

    connect(&document, &SlideshowDocument::changed, this, [this](const DocumentChange& change) {
        // A replaced document may differ in everything, so that kind refreshes both the songs and
        // the fade; a setting other than the fade needs neither.
        if (change.kind == DocumentChange::Kind::music || change.kind == DocumentChange::Kind::replaced) show_music();
        if (change.kind == DocumentChange::Kind::replaced ||
            (change.kind == DocumentChange::Kind::setting && change.setting == Setting::fade))
            show_fade();
    });
    // The signal tells only of later changes, so the state the document already has is drawn once
    // here. Until then the label and the song list would both be visible.
    show_music();
    show_fade();
}

// Takes the complete new list, not a difference. Equal songs make no command and so no empty step
// to undo. The row is selected after the push because show_music refills the list on the
// document's change and can only put back the old row number.
void MusicPane::change_songs(std::vector<std::string> songs, const QString& step_name, int select) {
    auto command = std::make_unique<ChangeMusic>(document_, std::move(songs), step_name);
    if (!command->changes()) return;
    document_.push(std::move(command));
    songs_->setCurrentRow(select);
}

void MusicPane::choose_music() {
    std::vector<std::string> songs = document_.slideshow().music.songs;
    // Tested before the dialog opens, so nobody picks a file that could not be added.
    if (songs.size() >= MAX_SONGS) return;
    const QString chosen = dialogs_.open_file(this, texts::choose_music_caption(), QString(), texts::music_filter());
    if (chosen.isEmpty()) return;
    songs.push_back(chosen.toStdString());
    // The new song is the last one, so its row is the size less one: with two songs before, row 2
    // is selected.
    change_songs(songs, texts::add_song_step(), static_cast<int>(songs.size()) - 1);
}

void MusicPane::remove_music() {
    std::vector<std::string> songs = document_.slideshow().music.songs;
    if (songs.empty()) return;
    // Nothing selected gives a current row of -1, and the last song is taken: row 2 of three.
    const int row = songs_->currentRow() >= 0 ? songs_->currentRow() : static_cast<int>(songs.size()) - 1;
    songs.erase(songs.begin() + row);
    // The selection stays at the same place, which now holds the next song. Removing row 2 of
    // three selects row 1, and removing the only song gives -1, no row at all.
    change_songs(songs, texts::remove_song_step(), std::min(row, static_cast<int>(songs.size()) - 1));
}

void MusicPane::move_song(int step) {
    std::vector<std::string> songs = document_.slideshow().music.songs;
    const int row = songs_->currentRow();
    const int to = row + step;
    // Moving the first song up gives -1 and moving the last of three down gives 3; both leave the
    // order alone, as does having no row selected.
    if (row < 0 || to < 0 || to >= static_cast<int>(songs.size())) return;
    std::swap(songs[static_cast<std::size_t>(row)], songs[static_cast<std::size_t>(to)]);
    change_songs(songs, texts::song_order_step(), to);
}

void MusicPane::show_music() {
    const std::vector<std::string>& songs = document_.slideshow().music.songs;
    // Read before clear(), which drops the current row.
    const int row = songs_->currentRow();
    songs_->clear();
    for (const std::string& song : songs) {
        const QString path = QString::fromStdString(song);
        auto* item = new QListWidgetItem(QFileInfo(path).fileName(), songs_);
        item->setToolTip(path);
    }
    // The row is limited to what is left: 2 becomes 1 when two songs remain, and -1 when none do.
    songs_->setCurrentRow(std::min(row, static_cast<int>(songs.size()) - 1));
    const QString first = songs.empty() ? QString() : QString::fromStdString(songs.front());
    // One song shows its file name and none shows the empty text. From two songs on the label's
    // text is a count, but the label gives its place to the list.
    music_label_->setText(songs.empty()       ? texts::no_music()
                          : songs.size() == 1 ? QFileInfo(first).fileName()
                                              : texts::song_count(static_cast<int>(songs.size())));
    music_label_->setStyleSheet(songs.empty() ? AUDIO_NONE_STYLE : AUDIO_CHOSEN_STYLE);
    songs_->setVisible(songs.size() > 1);
    music_label_->setVisible(songs.size() <= 1);
    // Timing that follows the music, and where it begins, mean something only with it.
    for (QCheckBox* box : {beat_sync_, fit_music_, clip_sound_}) box->setEnabled(!songs.empty());
    start_->setEnabled(!songs.empty());
    // Where the first song begins; the same song keeps its waveform: no
    // analysis again for an undo.
    start_->set_music(first);
}

void MusicPane::show_fade() {
    // FadeMode::none has a button too, so it is lit like the others when the document has no fade.
    const QString chosen = QString::fromLatin1(name_of(document_.slideshow().music.fade));
    for (const auto& [key, button] : fade_buttons_) button->setStyleSheet(key == chosen ? FADE_STYLE_ON : FADE_STYLE_OFF);
}

}  // namespace vistaloom
