// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "dialogs.h"
#include "photo_list_model.h"
#include "player_pane.h"
#include "thumbnail_loader.h"
#include <vistaloom/progress_sink.h>
#include <vistaloom/slideshow.h>
#include "video_worker.h"

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace vistaloom {

class CaptionEditor;

// The program's one window: the image list with its cover, the music and its
// fade, the video settings, the preview and the generation run.
//
// State and widgets are public so the window's tests can drive and observe
// it the way a user would see it; only the window's own handlers change them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Every file dialog and message box goes through here (tests replace it).
    Dialogs dialogs;

    // The photos, their own seconds and captions, and the cover.
    PhotoListModel* photos = nullptr;
    QString audio_file;
    // The latest run's worker; kept after its run until the next one.
    std::unique_ptr<VideoWorker> worker;
    bool _writing = false;
    std::vector<std::pair<QString, QPushButton*>> _fade_buttons;
    QString _fade_mode;
    QString _fade_style_on;
    QString _fade_style_off;

    QListView* img_list = nullptr;
    QPushButton* btn_set_cover = nullptr;
    // The selected photos' own seconds.
    QDoubleSpinBox* spin_photo_seconds = nullptr;
    QPushButton* btn_set_seconds = nullptr;
    QPushButton* btn_reset_seconds = nullptr;
    // The caption of the current photo (the one with the focus frame) while
    // it is selected; with several selected, still only that one.
    CaptionEditor* caption_edit = nullptr;
    QLabel* img_count_label = nullptr;
    QLabel* audio_label = nullptr;
    QPushButton* btn_fade_none = nullptr;
    QPushButton* btn_fade_in = nullptr;
    QPushButton* btn_fade_out = nullptr;
    QPushButton* btn_fade_both = nullptr;
    // Timing that follows the music; usable only while a music file is chosen.
    QCheckBox* chk_beat_sync = nullptr;
    QCheckBox* chk_fit_music = nullptr;
    QCheckBox* chk_clip_sound = nullptr;
    QSpinBox* spin_duration = nullptr;
    QComboBox* combo_interval = nullptr;
    QComboBox* combo_resize = nullptr;
    QComboBox* combo_framing = nullptr;
    QComboBox* combo_canvas = nullptr;
    QCheckBox* chk_date_stamp = nullptr;
    // Where the video is posted, and about how large its file will be.
    QComboBox* combo_destination = nullptr;
    QLabel* expected_size_label = nullptr;
    QLabel* status_label = nullptr;
    QProgressBar* progress_bar = nullptr;
    QPushButton* btn_preview = nullptr;
    QPushButton* btn_generate = nullptr;
    // Plays what the list and the settings describe, before it is written.
    PlayerPane* player = nullptr;

    void show_info();

    // Image list and cover.
    void add_images();
    void move_up();
    void move_down();
    void remove_image();
    void clear_images();
    void set_cover_image();
    // The selected photos keep the spin box's seconds, or go back to the
    // video's ("既定").
    void set_photo_seconds();
    void reset_photo_seconds();
    // Refreshes the count label from the list; follows every change of it.
    void _update_count();
    // Appends paths as the add dialog, a drop or the command line gives
    // them, under the 50-image and duplicate rules; each row's thumbnail
    // shows whether its file can be read.
    void add_image_files(const QStringList& paths);

    // Music and fade.
    void _select_fade(const QString& key);
    void add_audio();
    void remove_audio();

    // Generation run.
    void generate_video();
    // The slideshow the controls describe, in list order with its cover.
    Slideshow _slideshow() const;
    void on_progress(const Progress& progress);
    void on_notice(ProgressNotice notice);
    void on_finished(const QString& path);
    void on_error(const QString& message);
    void _reset_ui();

    void show_preview();

    // Any change of the list or a setting: the player plans the slideshow
    // anew once the changes have settled.
    void _slideshow_changed();
    // The expected size beside the destination, from the settings.
    void _update_expected_size();
    // A video longer than its destination takes: says so and offers
    // shorter seconds per photo. Whether the generation may go on.
    bool _fits_destination();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void init_ui();
    // The selected rows, in the order the selection holds them.
    std::vector<int> _selected_rows() const;
    // Enables the seconds controls for a selection and shows its seconds.
    void _selection_changed();
    // Points the caption field at the photo it edits now, or disables it.
    void _caption_target_changed();
    // Hands the caption field's text to the photo it edits.
    void _caption_edited();
    // Refuses a run while a listed photo cannot be read; says which.
    bool _photos_usable();
    // Whether the output path passes the directory and existing-file checks;
    // reports the failure itself.
    bool _output_usable(const QString& path);

    ThumbnailLoader _thumbnails;
    // The photo whose caption the field shows; follows it when rows move.
    QPersistentModelIndex _caption_row;
    // The random choices of this window's slideshows: the same for the
    // player and the writing, so what was played is what is written.
    std::uint64_t _seed;
    QTimer _replan_timer;
    // Set once the user closed the window during a run: results that still
    // arrive are dropped.
    bool _closing = false;
    // Set while the question whether to close during a run is open.
    bool _asking_to_close = false;
};

}  // namespace vistaloom
