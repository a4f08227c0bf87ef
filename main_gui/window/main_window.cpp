// SPDX-License-Identifier: GPL-2.0-or-later
#include "window/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLockFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>

#include <random>

#include "app/app_constants.h"
#include "inspector/caption_editor.h"
#include "panes/generation_settings.h"
#include "panes/image_list_input.h"
#include "panes/music_start_controls.h"
#include "player/timeline_strip.h"
#include "panes/photo_row_delegate.h"
#include "dialogs/preview_dialog.h"
#include "player/sound_output.h"
#include "texts/tooltip_text.h"
#include <vistaloom/canvas.h>
#include <vistaloom/video_engine.h>
#include "texts/window_styles.h"

namespace vistaloom {
namespace {

constexpr QSize THUMBNAIL_BOUNDS(64, 64);
constexpr QSize ROW_ICON_SIZE(40, 40);
// Changes closer together than this make one new plan for the player.
constexpr int REPLAN_DELAY_MS = 300;

std::uint64_t random_seed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

MainWindow::MainWindow()
    : QMainWindow(nullptr), _thumbnails(THUMBNAIL_BOUNDS), _seed(random_seed()) {
    setWindowTitle(QStringLiteral("%1 v%2 - by %3").arg(APP_NAME, APP_VERSION, AUTHOR));
    setMinimumSize(1160, 740);
    _replan_timer.setSingleShot(true);
    connect(&_replan_timer, &QTimer::timeout, this, [this] { player->show_slideshow(_slideshow()); });

    // The other state fields start at their declared values.
    init_ui();
}

MainWindow::~MainWindow() {
    // The stack goes with the window's children, after the members its
    // signals reach.
    disconnect(undo_stack, nullptr, this, nullptr);
    // A run cancelled by closing the window ends within a moment; the
    // process must not tear the thread down under it.
    if (worker) {
        worker->cancel();
        worker->wait();
    }
}

void MainWindow::init_ui() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // The controls on the left, the player on the right.
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(12);
    auto* main_layout = new QVBoxLayout();
    main_layout->setSpacing(8);
    columns->addLayout(main_layout, 1);

    // 1. Images.
    auto* image_group =
        new QGroupBox(QStringLiteral("1. 画像選択 (最大50枚)  ／  ★カバー画像を指定可能"), central);
    auto* image_layout = new QVBoxLayout(image_group);
    photos = new PhotoListModel(this);
    img_list = new QListView(image_group);
    img_list->setModel(photos);
    img_list->setItemDelegate(new PhotoRowDelegate(img_list));
    img_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    img_list->setMinimumHeight(180);
    img_list->setIconSize(ROW_ICON_SIZE);
    // A taller window shows more rows; the caption keeps its three lines.
    image_layout->addWidget(img_list, 1);

    auto* list_buttons = new QHBoxLayout();
    auto add_list_button = [&](const QString& text, void (MainWindow::*handler)()) {
        auto* button = new QPushButton(text, image_group);
        connect(button, &QPushButton::clicked, this, handler);
        list_buttons->addWidget(button);
        return button;
    };
    add_list_button(QStringLiteral("📁 画像を追加"), &MainWindow::add_images);
    add_list_button(QStringLiteral("▲ 上へ"), &MainWindow::move_up);
    add_list_button(QStringLiteral("▼ 下へ"), &MainWindow::move_down);
    add_list_button(QStringLiteral("✕ 削除"), &MainWindow::remove_image);
    add_list_button(QStringLiteral("🗑 全クリア"), &MainWindow::clear_images);
    add_list_button(QStringLiteral("📂 フォルダから選ぶ..."), &MainWindow::pick_from_folder);
    add_list_button(QStringLiteral("撮影日時順に並べる"), &MainWindow::sort_by_shooting_time);
    btn_set_cover = add_list_button(QStringLiteral("⭐ カバーに設定"), &MainWindow::set_cover_image);
    btn_set_cover->setToolTip(wrapped_tooltip(QStringLiteral(
        "選択した画像を動画の先頭（カバー画像）として表示します。\n"
        "サムネイルや表紙として使いたい画像を指定してください。")));
    btn_set_cover->setStyleSheet(
        QStringLiteral("background-color: #FFF8E1; color: #E65100; font-weight: bold;"));
    image_layout->addLayout(list_buttons);

    // The selected photos' own seconds, beside the list they belong to.
    auto* seconds_row = new QHBoxLayout();
    seconds_row->addWidget(new QLabel(QStringLiteral("⏱ 選択した画像の滞在時間:"), image_group));
    spin_photo_seconds = new QDoubleSpinBox(image_group);
    spin_photo_seconds->setRange(MIN_SLIDE_SECONDS, MAX_SLIDE_SECONDS);
    spin_photo_seconds->setDecimals(1);
    spin_photo_seconds->setSingleStep(0.5);
    spin_photo_seconds->setSuffix(QStringLiteral(" 秒"));
    spin_photo_seconds->setValue(3);
    seconds_row->addWidget(spin_photo_seconds);
    btn_set_seconds = new QPushButton(QStringLiteral("この秒数にする"), image_group);
    btn_set_seconds->setToolTip(wrapped_tooltip(
        QStringLiteral("選択した画像だけ、表示する秒数を変えます（1〜15秒）")));
    connect(btn_set_seconds, &QPushButton::clicked, this, &MainWindow::set_photo_seconds);
    seconds_row->addWidget(btn_set_seconds);
    btn_reset_seconds = new QPushButton(QStringLiteral("既定に戻す"), image_group);
    btn_reset_seconds->setToolTip(wrapped_tooltip(
        QStringLiteral("選択した画像の秒数を「1枚の滞在時間」に戻します")));
    connect(btn_reset_seconds, &QPushButton::clicked, this, &MainWindow::reset_photo_seconds);
    seconds_row->addWidget(btn_reset_seconds);
    seconds_row->addStretch();
    image_layout->addLayout(seconds_row);

    // The current photo's caption, drawn over it in the video.
    auto* caption_row = new QHBoxLayout();
    caption_row->addWidget(new QLabel(QStringLiteral("キャプション:"), image_group), 0,
                           Qt::AlignTop);
    caption_edit = new CaptionEditor(image_group);
    caption_edit->setPlaceholderText(
        QStringLiteral("選択した画像の上に重ねて表示する文字（3行・200文字まで）"));
    caption_edit->setToolTip(wrapped_tooltip(QStringLiteral(
        "動画の中で、この画像の下の方に表示する文字です。改行で最大3行、200文字まで。\n"
        "複数の画像を選んでいるときは、枠の付いた1枚だけを編集します。")));
    connect(caption_edit, &QPlainTextEdit::textChanged, this, &MainWindow::_caption_edited);
    caption_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    caption_row->addWidget(caption_edit, 1);
    image_layout->addLayout(caption_row);

    img_count_label = new QLabel(EMPTY_COUNT_TEXT, image_group);
    image_layout->addWidget(img_count_label);
    main_layout->addWidget(image_group, 1);

    auto* list_input = new ImageListInput(img_list);
    connect(list_input, &ImageListInput::files_dropped, this, &MainWindow::add_image_files);
    connect(list_input, &ImageListInput::delete_pressed, this, &MainWindow::remove_image);
    connect(&_thumbnails, &ThumbnailLoader::thumbnail_ready, photos,
            &PhotoListModel::show_thumbnail, Qt::QueuedConnection);
    connect(&_thumbnails, &ThumbnailLoader::thumbnail_notice, photos,
            &PhotoListModel::show_notice, Qt::QueuedConnection);
    connect(&_thumbnails, &ThumbnailLoader::thumbnail_failed, photos,
            &PhotoListModel::show_unreadable, Qt::QueuedConnection);
    connect(&_thumbnails, &ThumbnailLoader::thumbnail_moving, photos, &PhotoListModel::show_moving,
            Qt::QueuedConnection);
    img_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(img_list, &QWidget::customContextMenuRequested, this, &MainWindow::_show_list_menu);
    // The count follows every change of the list, whoever makes it.
    connect(photos, &QAbstractItemModel::rowsInserted, this, &MainWindow::_update_count);
    connect(photos, &QAbstractItemModel::rowsRemoved, this, &MainWindow::_update_count);
    connect(photos, &QAbstractItemModel::rowsMoved, this, &MainWindow::_update_count);
    connect(photos, &QAbstractItemModel::modelReset, this, &MainWindow::_update_count);
    connect(photos, &QAbstractItemModel::dataChanged, this, &MainWindow::_update_count);
    connect(img_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::_selection_changed);
    connect(img_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::_caption_target_changed);
    // A reset clears the selection without saying so.
    connect(photos, &QAbstractItemModel::modelReset, this, &MainWindow::_caption_target_changed);
    connect(photos, &QAbstractItemModel::rowsRemoved, this, &MainWindow::_caption_target_changed);

    // 2. Music.
    auto* music_group = new QGroupBox(
        QStringLiteral("2. 音楽選択 (MP3 / WAV / M4A)  ／  フェードIN/OUT設定"), central);
    auto* music_layout = new QVBoxLayout(music_group);
    auto* music_row = new QHBoxLayout();
    audio_label = new QLabel(AUDIO_NONE_TEXT, music_group);
    audio_label->setStyleSheet(AUDIO_NONE_STYLE);
    music_row->addWidget(audio_label);
    // Beside the music's name: a row more would squeeze the image list.
    music_row->addSpacing(16);
    music_start = new MusicStartControls(music_group);
    music_start->setEnabled(false);  // until a music file is chosen
    music_row->addWidget(music_start, 1);
    auto* btn_audio = new QPushButton(QStringLiteral("🎵 音楽を選択"), music_group);
    connect(btn_audio, &QPushButton::clicked, this, &MainWindow::add_audio);
    music_row->addWidget(btn_audio);
    auto* btn_audio_remove = new QPushButton(QStringLiteral("削除"), music_group);
    connect(btn_audio_remove, &QPushButton::clicked, this, &MainWindow::remove_audio);
    music_row->addWidget(btn_audio_remove);
    music_layout->addLayout(music_row);

    _fade_style_on = FADE_STYLE_ON;
    _fade_style_off = FADE_STYLE_OFF;
    auto* fade_row = new QHBoxLayout();
    fade_row->addWidget(new QLabel(QStringLiteral("🎚 音楽フェード:"), music_group));
    struct FadeChoice {
        const char* key;
        QPushButton** field;
        QString text;
        QString tooltip;
    };
    const FadeChoice fade_choices[] = {
        {"none", &btn_fade_none, QStringLiteral("● なし"),
         QStringLiteral("フェードなし（そのまま再生）")},
        {"in", &btn_fade_in, QStringLiteral("▶ フェードIN"),
         QStringLiteral("曲の冒頭だけフェードイン（音量がゆっくり上がる）")},
        {"out", &btn_fade_out, QStringLiteral("◀ フェードOUT"),
         QStringLiteral("曲の末尾だけフェードアウト（音量がゆっくり下がる）")},
        {"both", &btn_fade_both, QStringLiteral("◀▶ 両方"),
         QStringLiteral("冒頭フェードイン＋末尾フェードアウト（両方適用）")},
    };
    for (const FadeChoice& choice : fade_choices) {
        const QString key = QString::fromLatin1(choice.key);
        auto* button = new QPushButton(choice.text, music_group);
        button->setToolTip(wrapped_tooltip(choice.tooltip));
        button->setStyleSheet(key == QStringLiteral("none") ? _fade_style_on : _fade_style_off);
        // The click's checked flag means nothing here: these are plain buttons.
        connect(button, &QPushButton::clicked, this, [this, key] { _select_fade(key); });
        fade_row->addWidget(button);
        *choice.field = button;
        _fade_buttons.emplace_back(key, button);
    }
    _fade_mode = QStringLiteral("none");
    fade_row->addStretch();
    auto* fade_note = new QLabel(QStringLiteral("　※頭切れ・強制終了を防ぎます"), music_group);
    fade_note->setStyleSheet(QStringLiteral("color: #666; font-size: 10px;"));
    fade_row->addWidget(fade_note);
    music_layout->addLayout(fade_row);

    auto* timing_row = new QHBoxLayout();
    chk_beat_sync = new QCheckBox(QStringLiteral("ビートに合わせる"), music_group);
    chk_beat_sync->setToolTip(wrapped_tooltip(
        QStringLiteral("曲のビートで画像を切り替えます（1枚の滞在時間に近い拍数で）")));
    chk_fit_music = new QCheckBox(QStringLiteral("動画の長さを音楽に合わせる"), music_group);
    chk_fit_music->setToolTip(wrapped_tooltip(
        QStringLiteral("曲の終わりで動画が終わるよう、1枚の滞在時間を自動で決めます")));
    chk_clip_sound = new QCheckBox(QStringLiteral("動画の音声を残す"), music_group);
    chk_clip_sound->setToolTip(wrapped_tooltip(
        QStringLiteral("動画の音声を音楽に重ねます（その間、音楽は30%の音量になります）")));
    for (QCheckBox* box : {chk_beat_sync, chk_fit_music, chk_clip_sound}) {
        box->setEnabled(false);  // until a music file is chosen
        timing_row->addWidget(box);
    }
    timing_row->addStretch();
    music_layout->addLayout(timing_row);
    main_layout->addWidget(music_group);

    // 3. Video settings.
    auto* settings_group = new QGroupBox(QStringLiteral("3. 動画設定"), central);
    auto* settings_layout = new QVBoxLayout(settings_group);
    auto* settings_row = new QHBoxLayout();
    settings_layout->addLayout(settings_row);
    settings_row->addWidget(new QLabel(QStringLiteral("1枚の滞在時間 (秒):"), settings_group));
    spin_duration = new QSpinBox(settings_group);
    spin_duration->setRange(1, 15);
    spin_duration->setValue(3);
    spin_duration->setSingleStep(1);
    settings_row->addWidget(spin_duration);
    settings_row->addSpacing(16);
    settings_row->addWidget(new QLabel(QStringLiteral("トランジション:"), settings_group));
    combo_interval = make_interval_combo(settings_group);
    combo_interval->setMinimumWidth(160);
    settings_row->addWidget(combo_interval);
    settings_row->addSpacing(16);
    settings_row->addWidget(new QLabel(QStringLiteral("リサイズ:"), settings_group));
    combo_resize = make_resize_combo(settings_group);
    combo_resize->setMinimumWidth(200);
    settings_row->addWidget(combo_resize);
    settings_row->addStretch();
    // The framing and the shape on a row of their own: the first row
    // already fills the window's narrowest width.
    auto* framing_row = new QHBoxLayout();
    framing_row->addWidget(new QLabel(QStringLiteral("構図:"), settings_group));
    combo_framing = make_framing_combo(settings_group);
    framing_row->addWidget(combo_framing);
    framing_row->addSpacing(16);
    framing_row->addWidget(new QLabel(QStringLiteral("画面比率:"), settings_group));
    combo_canvas = make_canvas_combo(settings_group);
    framing_row->addWidget(combo_canvas);
    framing_row->addSpacing(16);
    chk_date_stamp = new QCheckBox(QStringLiteral("撮影日を表示"), settings_group);
    chk_date_stamp->setToolTip(wrapped_tooltip(QStringLiteral(
        "写真に記録された撮影日（例: 2023年4月1日）を左上に表示します。"
        "撮影日の記録がない写真には表示しません。")));
    framing_row->addWidget(chk_date_stamp);
    framing_row->addSpacing(16);
    chk_moving_photos = new QCheckBox(QStringLiteral("動く写真を再生"), settings_group);
    chk_moving_photos->setChecked(true);
    chk_moving_photos->setToolTip(wrapped_tooltip(QStringLiteral(
        "Live Photos（同じ名前のMOVが隣にある写真）やモーションフォトは、"
        "撮影時の動画を写真の瞬間まで再生してから写真を表示します。"
        "写真ごとの切り替えはリストの右クリックメニューで行えます。")));
    framing_row->addWidget(chk_moving_photos);
    framing_row->addStretch();
    settings_layout->addLayout(framing_row);
    // Where the video goes, with about how large it will be.
    auto* destination_row = new QHBoxLayout();
    destination_row->addWidget(new QLabel(QStringLiteral("書き出し先:"), settings_group));
    combo_destination = make_destination_combo(settings_group);
    destination_row->addWidget(combo_destination);
    expected_size_label = new QLabel(QString(), settings_group);
    destination_row->addWidget(expected_size_label);
    destination_row->addStretch();
    settings_layout->addLayout(destination_row);
    main_layout->addWidget(settings_group);

    // Status and progress.
    status_label = new QLabel(QString(), central);
    status_label->setStyleSheet(QStringLiteral("font-size: 11px; color: #333;"));
    main_layout->addWidget(status_label);
    progress_bar = new QProgressBar(central);
    progress_bar->setVisible(false);
    progress_bar->setTextVisible(true);
    progress_bar->setFixedHeight(26);
    progress_bar->setStyleSheet(STYLE_PROGRESS_NORMAL);
    main_layout->addWidget(progress_bar);

    // Actions.
    auto* action_row = new QHBoxLayout();
    btn_preview = new QPushButton(QStringLiteral("👁  プレビュー"), central);
    btn_preview->setFixedHeight(46);
    btn_preview->setStyleSheet(QStringLiteral("font-size: 13px;"));
    connect(btn_preview, &QPushButton::clicked, this, &MainWindow::show_preview);
    action_row->addWidget(btn_preview);
    btn_generate = new QPushButton(GENERATE_TEXT, central);
    btn_generate->setFixedHeight(46);
    btn_generate->setStyleSheet(GENERATE_STYLE);
    connect(btn_generate, &QPushButton::clicked, this, &MainWindow::generate_video);
    action_row->addWidget(btn_generate);
    main_layout->addLayout(action_row);

    // Footer.
    auto* footer = new QHBoxLayout();
    auto* btn_info = new QPushButton(QStringLiteral("バージョン・免責事項"), central);
    btn_info->setFlat(true);
    connect(btn_info, &QPushButton::clicked, this, &MainWindow::show_info);
    footer->addWidget(btn_info);
    footer->addStretch();
    auto* version_label = new QLabel(QStringLiteral("v") + APP_VERSION, central);
    version_label->setStyleSheet(QStringLiteral("color: gray; font-size: 11px;"));
    footer->addWidget(version_label);
    main_layout->addLayout(footer);

    auto* player_group = new QGroupBox(QStringLiteral("再生プレビュー"), central);
    auto* player_layout = new QVBoxLayout(player_group);
    player = new PlayerPane(SoundOutput::open_default(), player_group);
    player_layout->addWidget(player);
    player_group->setMinimumWidth(300);
    columns->addWidget(player_group);
    // Window-wide keys; a text field with the focus keeps its own Space.
    connect(new QShortcut(Qt::Key_Space, this), &QShortcut::activated, player,
            &PlayerPane::toggle_play);
    connect(new QShortcut(Qt::Key_Home, this), &QShortcut::activated, player,
            &PlayerPane::go_to_start);

    // Every change of what the video would be reaches the player.
    connect(photos, &QAbstractItemModel::rowsInserted, this, &MainWindow::_slideshow_changed);
    connect(photos, &QAbstractItemModel::rowsRemoved, this, &MainWindow::_slideshow_changed);
    connect(photos, &QAbstractItemModel::modelReset, this, &MainWindow::_slideshow_changed);
    connect(photos, &QAbstractItemModel::rowsMoved, this, &MainWindow::_slideshow_changed);
    connect(photos, &QAbstractItemModel::dataChanged, this, &MainWindow::_slideshow_changed);
    connect(spin_duration, &QSpinBox::valueChanged, this, &MainWindow::_slideshow_changed);
    for (QComboBox* combo : {combo_interval, combo_resize, combo_framing, combo_canvas, combo_destination}) {
        connect(combo, &QComboBox::currentIndexChanged, this, &MainWindow::_slideshow_changed);
    }
    for (QCheckBox* box : {chk_beat_sync, chk_fit_music, chk_clip_sound, chk_date_stamp, chk_moving_photos}) {
        connect(box, &QCheckBox::toggled, this, &MainWindow::_slideshow_changed);
    }
    connect(music_start, &MusicStartControls::changed, this, &MainWindow::_slideshow_changed);
    connect(player->strip, &TimelineStrip::hold_requested, this, &MainWindow::_strip_hold_requested);
    player->strip->set_thumbnail_source([this](const std::string& path) { return _strip_thumbnail(path); });
    // Thumbnails arrive after their rows.
    connect(photos, &QAbstractItemModel::dataChanged, player->strip, qOverload<>(&QWidget::update));

    _selection_changed();
    _init_project();
}

void MainWindow::_slideshow_changed() {
    // Whatever made the change, it becomes one step once it is done.
    if (!_applying) _record_timer.start(0);
    _update_expected_size();
    const Slideshow wanted = _slideshow();
    // A row's thumbnail arriving changes nothing the player shows.
    if (!_replan_timer.isActive() && player->slideshow() == wanted) return;
    // The first photos are planned at once, there being nothing to play
    // meanwhile: as soon as the window is back from adding them, so that
    // photos added together are planned together, not first the first.
    const bool first = !player->slideshow() || player->slideshow()->slides.empty();
    _replan_timer.start(first ? 0 : REPLAN_DELAY_MS);
}

void MainWindow::show_info() {
    const QStringList lines = {
        QStringLiteral("%1  v%2").arg(APP_NAME, APP_VERSION),
        QStringLiteral("製作者: ") + AUTHOR,
        QStringLiteral("問い合わせ: ") + EMAIL,
        QString(),
        QStringLiteral("【免責事項】"),
        QStringLiteral("本ソフトウェアの使用により生じた損害・損失について、"),
        QStringLiteral("製作者は一切の責任を負いません。"),
        QStringLiteral("著作権のある素材の使用は、利用者の責任において行ってください。"),
        QString(),
        QStringLiteral("© 2026 Vistaloom Project. All rights reserved."),
    };
    dialogs.message(this, QMessageBox::Information,
                    QStringLiteral("%1 - 情報・免責事項").arg(APP_NAME), lines.join(u'\n'));
}

void MainWindow::show_preview() {
    if (photos->rowCount() == 0) {
        dialogs.message(this, QMessageBox::Warning, QStringLiteral("エラー"),
                        QStringLiteral("画像を選択してください。"));
        return;
    }
    // The preview frames each photo on the canvas the video will have.
    const CanvasSize canvas = canvas_size(chosen<CanvasShape>(combo_canvas));
    QStringList captions;
    for (int row = 0; row < photos->rowCount(); ++row)
        captions.append(photos->index(row).data(PhotoListModel::CaptionRole).toString());
    PreviewDialog dialog(photos->paths(),
                         std::make_shared<const VideoEngine>(canvas.width, canvas.height),
                         QString::fromLatin1(name_of(chosen<ResizeMode>(combo_resize))),
                         chosen<Framing>(combo_framing), {captions, chk_date_stamp->isChecked()},
                         this);
    dialogs.run_modal(dialog);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!_closing && !_maybe_save()) {
        event->ignore();
        return;
    }
    if (worker && worker->isRunning() && !_closing) {
        // The run goes on while the question is open; when it ends, its
        // end closes the question (see _reset_ui).
        _asking_to_close = true;
        const auto answer = dialogs.question(this, QStringLiteral("確認"),
                                             QStringLiteral("動画生成中です。終了しますか？"),
                                             QMessageBox::Yes | QMessageBox::No);
        _asking_to_close = false;
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        // Stop the run cooperatively rather than killing its thread: it
        // leaves between two frames, removes its unfinished file and ends
        // within a moment. The window closes now without waiting; the
        // destructor lets the thread end before the process goes.
        _closing = true;
        worker->cancel();
        disconnect(worker.get(), nullptr, this, nullptr);
    }
    // A clean exit: nothing is left to recover.
    _discard_recovery();
    event->accept();
}

}  // namespace vistaloom
