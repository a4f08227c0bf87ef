// SPDX-License-Identifier: GPL-2.0-or-later
// The music file, the fade applied to its ends and whether the pictures'
// timing follows it.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "window/main_window.h"
#include "panes/music_start_controls.h"
#include "texts/window_styles.h"

namespace vistaloom {

namespace {

// The common formats first; then every container the engine's decoder
// takes (it tells them by their bytes, so the names are the usual ones),
// and any file at all for a name that says nothing.
const QString MUSIC_FILTER = QStringLiteral(
    "Audio (*.mp3 *.wav *.m4a *.aac *.ogg);;"
    "対応するすべての音楽ファイル (*.mp3 *.wav *.m4a *.aac *.ogg *.oga *.opus *.flac *.webm "
    "*.mka *.mp4 *.mov);;"
    "すべてのファイル (*)");

}  // namespace

void MainWindow::add_audio() {
    const QString chosen =
        dialogs.open_file(this, QStringLiteral("音楽を選択"), QString(), MUSIC_FILTER);
    // A cancelled dialog keeps the earlier choice.
    if (chosen.isEmpty()) return;
    _show_music(chosen);
    _slideshow_changed();
}

void MainWindow::remove_audio() {
    _show_music(QString());
    _slideshow_changed();
}

void MainWindow::_show_music(const QString& path) {
    audio_file = path;
    audio_label->setText(path.isEmpty() ? AUDIO_NONE_TEXT : QFileInfo(path).fileName());
    audio_label->setStyleSheet(path.isEmpty() ? AUDIO_NONE_STYLE : AUDIO_CHOSEN_STYLE);
    for (QCheckBox* box : {chk_beat_sync, chk_fit_music, chk_clip_sound}) box->setEnabled(!path.isEmpty());
    music_start->setEnabled(!path.isEmpty());
    music_start->set_music(path);
}

void MainWindow::_select_fade(const QString& key) {
    _fade_mode = key;
    for (const auto& [button_key, button] : _fade_buttons)
        button->setStyleSheet(button_key == key ? _fade_style_on : _fade_style_off);
    _slideshow_changed();
}

}  // namespace vistaloom
