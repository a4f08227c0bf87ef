// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QIcon>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "dialogs/dialogs.h"
#include "panes/photo_list_model.h"
#include "player/player_pane.h"
#include "document/thumbnail_loader.h"
#include <vistaloom/progress_sink.h>
#include <vistaloom/slideshow.h>
#include "run/video_worker.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListView;
class QLockFile;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QUndoStack;

namespace vistaloom {

class MusicStartControls;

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
    // Where in the song the music begins; usable only while one is chosen.
    MusicStartControls* music_start = nullptr;
    QSpinBox* spin_duration = nullptr;
    QComboBox* combo_interval = nullptr;
    QComboBox* combo_resize = nullptr;
    QComboBox* combo_framing = nullptr;
    QComboBox* combo_canvas = nullptr;
    QCheckBox* chk_date_stamp = nullptr;
    // "動く写真を再生": moving photos play their video (on by default).
    QCheckBox* chk_moving_photos = nullptr;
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
    // "📂 フォルダから選ぶ...": a folder's shots proposed in the pick dialog,
    // the chosen ones appended; "撮影日時順に並べる": the list in shooting order.
    void pick_from_folder();
    void sort_by_shooting_time();
    // The selected photos keep the spin box's seconds, or go back to the
    // video's ("既定").
    void set_photo_seconds();
    void reset_photo_seconds();
    // The timeline strip's drag: slide `slide` (video order) held `seconds`,
    // set as set_photo_seconds sets it.
    void _strip_hold_requested(std::size_t slide, double seconds);
    // The list's thumbnail of the photo at `path`; a null icon for none.
    QIcon _strip_thumbnail(const std::string& path) const;
    // Refreshes the count label from the list; follows every change of it.
    void _update_count();
    // Appends paths as the add dialog, a drop or the command line gives
    // them, under the 50-image and duplicate rules; each row's thumbnail
    // shows whether its file can be read.
    void add_image_files(const QStringList& paths);
    // The list's context menu at `at` (in the list's viewport): whether
    // the selected moving photos play ("動く写真を再生").
    void _show_list_menu(const QPoint& at);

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

    // The project (main_window_project.cpp): its file, empty until it is
    // saved or opened, and the steps of its changes, over the one
    // slideshow the list and the settings describe.
    QString project_path;
    QUndoStack* undo_stack = nullptr;
    QAction* action_undo = nullptr;
    QAction* action_redo = nullptr;
    QMenu* recent_menu = nullptr;
    // The last eight projects opened or saved, the latest first.
    static constexpr int MAX_RECENT_PROJECTS = 8;
    QStringList recent_projects() const;
    void new_project();
    void open_project();
    // False when nothing was saved (cancelled, or the file not written).
    bool save_project();
    bool save_project_as();
    // Opens the project at `path`, or says in a box why it cannot (and
    // changes nothing).
    bool open_project_file(const QString& path);
    // `vistaloom FILE...`: a project (.vistaloom) opens; photos are added.
    void open_arguments(const QStringList& paths);
    // Asks whether to save unsaved changes; false when the user cancels.
    bool _maybe_save();
    // The list and every setting made to show `slideshow`, as undo, redo,
    // opening and recovery do; not itself a change to record.
    void _show_slideshow(const Slideshow& slideshow);
    // Takes the changes made since the last step as one step.
    void _record_change();
    // The row's photo looked for elsewhere ("ファイルを探す...").
    void find_file(int row);
    // Where the work is kept against a crash (the user's data folder).
    static QString recovery_path();
    // At start: offers the work a crash left; true when it was brought back.
    bool offer_recovery();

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

    void _init_project();
    // The music file the label and the boxes show; empty: none.
    void _show_music(const QString& path);
    void _update_title();
    void _remember_recent(const QString& path);
    void _rebuild_recent_menu();
    void _keep_for_recovery();
    // Removes the recovery file, when it is this window's own.
    void _discard_recovery();
    bool _write_project(const QString& path);
    // What the last step left; a change is told from it.
    Slideshow _recorded;
    bool _applying = false;
    QTimer _record_timer;
    QTimer _recovery_timer;
    // Held while this window keeps the recovery file: a second program
    // started meanwhile neither offers the first one's work nor writes over
    // it. A lock left by a killed program is taken over.
    std::unique_ptr<QLockFile> _recovery_lock;
};

}  // namespace vistaloom
