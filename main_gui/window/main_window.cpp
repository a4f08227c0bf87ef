// SPDX-License-Identifier: GPL-2.0-or-later
#include "window/main_window.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/app_constants.h"
#include "app/styles.h"
#include "document/photo_statuses.h"
#include "document/slideshow_document.h"
#include "inspector/inspector_pane.h"
#include "inspector/clip_trim_editor.h"
#include "inspector/motion_editor.h"
#include "inspector/seconds_editor.h"
#include "inspector/transition_editor.h"
#include "panes/music_pane.h"
#include "panes/photo_list_model.h"
#include "panes/photo_list_pane.h"
#include "panes/settings_pane.h"
#include "panes/slide_selection.h"
#include "player/player_pane.h"
#include "player/sound_output.h"
#include "player/timeline_strip.h"
#include "player/timeline_strip_geometry.h"
#include "player/view_path_overlay.h"
#include "run/run_pane.h"
#include "texts/destination_text.h"
#include "texts/window_texts.h"
#include "window/edit_menu.h"
#include "window/project_files.h"
#include <vistaloom/canvas.h>
#include <vistaloom/destination.h>
#include <vistaloom/project_file.h>
#include <vistaloom/slideshow_plan.h>

namespace vistaloom {
namespace {

constexpr QSize THUMBNAIL_BOUNDS(64, 64);
// Changes closer together than this make one new plan for the player.
constexpr int REPLAN_DELAY_MS = 300;
constexpr QSize MINIMUM_SIZE(1160, 740);
constexpr QSize FIRST_SIZE(1280, 800);

std::uint64_t random_seed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// What the window starts with, and "新規" too: moving photos play.
Slideshow fresh_slideshow() {
    Slideshow slideshow;
    slideshow.moving_photos = true;
    return slideshow;
}

}  // namespace

MainWindow::MainWindow() : QMainWindow(nullptr) {
    setMinimumSize(MINIMUM_SIZE);
    resize(FIRST_SIZE);
    // The random choices of this window's slideshows: the same for the
    // player and the writing, so what was played is what is written.
    document_ = new SlideshowDocument(random_seed(), this);
    document_->replace(fresh_slideshow());
    statuses_ = new PhotoStatuses(*document_, THUMBNAIL_BOUNDS, this);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    // The list on the left, as tall as the window; the selected slide,
    // the music, the settings and the run beside it; the player on the
    // right.
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(12);
    photo_list_ = new PhotoListPane(*document_, *statuses_, dialogs_, central);
    columns->addWidget(photo_list_, 3);

    auto* middle = new QVBoxLayout();
    middle->setSpacing(8);
    inspector_ = new InspectorPane({*document_, *statuses_, photo_list_->selection()}, central);
    // At its fullest the slide's editors take more than the least window
    // leaves beside the open settings: they scroll there rather than push
    // the panes over each other.
    auto* inspector_room = new QScrollArea(central);
    inspector_room->setWidget(inspector_);
    inspector_room->setWidgetResizable(true);
    inspector_room->setFrameShape(QFrame::NoFrame);
    inspector_room->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inspector_room->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    middle->addWidget(inspector_room);
    music_ = new MusicPane(*document_, dialogs_, central);
    middle->addWidget(music_);
    settings_ = new SettingsPane(*document_, central);
    middle->addWidget(settings_);
    middle->addStretch(1);
    run_ = new RunPane(*document_, *statuses_, dialogs_, central);
    middle->addWidget(run_);
    middle->addWidget(make_footer(central));
    columns->addLayout(middle, 4);

    auto* player_group = new QGroupBox(texts::player_title(), central);
    auto* player_layout = new QVBoxLayout(player_group);
    player_ = new PlayerPane(SoundOutput::open_default(), player_group);
    player_layout->addWidget(player_);
    player_group->setMinimumWidth(300);
    columns->addWidget(player_group, 3);

    project_ = new ProjectFiles(*this, *menuBar(), *document_, dialogs_, fresh_slideshow());
    edit_menu_ = new EditMenu(*menuBar(), document_->undo_stack());
    connect(project_, &ProjectFiles::note, run_, &RunPane::show_status);

    // Window-wide keys; a text field with the focus keeps its own Space.
    connect(new QShortcut(Qt::Key_Space, this), &QShortcut::activated, player_, &PlayerPane::toggle_play);
    connect(new QShortcut(Qt::Key_Home, this), &QShortcut::activated, player_, &PlayerPane::go_to_start);
    connect(new QShortcut(Qt::Key_I, this), &QShortcut::activated, this, [this] { trim_at_player(true); });
    connect(new QShortcut(Qt::Key_O, this), &QShortcut::activated, this, [this] { trim_at_player(false); });

    // Every change of what the video would be reaches the player.
    replan_timer_.setSingleShot(true);
    connect(&replan_timer_, &QTimer::timeout, this, [this] { player_->show_slideshow(document_->slideshow()); });
    connect(document_, &SlideshowDocument::changed, this, &MainWindow::document_changed);
    connect(player_, &PlayerPane::plan_taken, this, &MainWindow::update_expected_size);
    // The strip shows the list's thumbnails and selects and holds its slides.
    TimelineStrip* strip = player_->strip;
    strip->set_thumbnail_source([this](const RenderPlan::Image& image) {
        const int row = row_of(image);
        if (row < 0) return QIcon();
        return photo_list_->model()->index(row).data(Qt::DecorationRole).value<QIcon>();
    });
    connect(photo_list_->model(), &QAbstractItemModel::dataChanged, strip, qOverload<>(&QWidget::update));
    connect(strip, &TimelineStrip::slide_clicked, this, &MainWindow::select_planned);
    connect(strip, &TimelineStrip::hold_requested, this, &MainWindow::hold_planned);
    connect(strip, &TimelineStrip::clip_out_requested, this, &MainWindow::end_planned_clip);
    // The inspector's motion and joins, shown and played in the player.
    MotionEditor* motion = inspector_->motion();
    connect(motion, &MotionEditor::edited_views_changed, this, &MainWindow::show_edited_views);
    connect(player_->view_editor(), &ViewPathOverlay::views_edited, motion, &MotionEditor::set_views);
    connect(player_, &PlayerPane::view_editing_left, motion, [motion] { motion->set_editing(false); });
    connect(motion, &MotionEditor::jump_requested, this, &MainWindow::show_path_end);
    connect(inspector_->transition(), &TransitionEditor::play_join_requested, this, &MainWindow::play_join);
    connect(player_, &PlayerPane::plan_taken, this, &MainWindow::show_slowed_pans);
    // A run takes the machine: the player waits, paused, planning nothing.
    connect(run_, &RunPane::generation_asked, player_, &PlayerPane::pause);
    connect(run_, &RunPane::run_started, player_, [this] { player_->hold(true); });
    connect(run_, &RunPane::run_ended, this, [this] {
        // The question whether to stop the run asks about a run that is over.
        if (asking_to_close_) dialogs_.dismiss_question();
        player_->hold(false);
    });
    update_expected_size();
}

MainWindow::~MainWindow() {
    disconnect(document_, nullptr, this, nullptr);
    // The panes first: they show the document, which goes with the
    // window's other children.
    delete takeCentralWidget();
}

QWidget* MainWindow::make_footer(QWidget* parent) {
    auto* footer = new QWidget(parent);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    auto* info = new QPushButton(texts::information(), footer);
    info->setFlat(true);
    connect(info, &QPushButton::clicked, this, &MainWindow::show_info);
    row->addWidget(info);
    row->addStretch();
    auto* version = new QLabel(QStringLiteral("v") + APP_VERSION, footer);
    version->setStyleSheet(VERSION_STYLE);
    row->addWidget(version);
    return footer;
}

void MainWindow::document_changed() {
    update_expected_size();
    const Slideshow& wanted = document_->slideshow();
    if (!replan_timer_.isActive() && player_->slideshow() == wanted) return;
    // The first photos are planned at once, there being nothing to play
    // meanwhile: as soon as the window is back from adding them, so that
    // photos added together are planned together, not first the first.
    const bool first = !player_->slideshow() || player_->slideshow()->slides.empty();
    replan_timer_.start(first ? 0 : REPLAN_DELAY_MS);
}

void MainWindow::update_expected_size() {
    const Slideshow& slideshow = document_->slideshow();
    std::optional<double> seconds = described_seconds(slideshow);
    bool with_sound = !slideshow.music.songs.empty();
    // A length that only the plan knows (clips, timing that follows the
    // music) is the player's plan's, once it is of this slideshow.
    const std::optional<SlideshowPlan>& plan = player_->current_plan();
    if (!seconds && plan && plan->slideshow() == slideshow) {
        seconds = plan->seconds();
        with_sound = player_->has_sound();
    }
    settings_->show_expected_size(seconds && !slideshow.slides.empty()
                                      ? expected_file_bytes(slideshow.destination, canvas_size(slideshow.canvas),
                                                            *seconds, with_sound)
                                      : std::nullopt);
}

int MainWindow::row_of(const RenderPlan::Image& image) const {
    // A card is no row of the list: its words are the settings'.
    if (image.card) return -1;
    const auto row = static_cast<int>(image.slide);
    if (row >= document_->slide_count() || document_->slides()[image.slide].path != image.path) return -1;
    return row;
}

int MainWindow::row_of_planned(std::size_t image) const {
    const std::optional<RenderPlan>& plan = player_->strip->plan();
    if (!plan || image >= plan->images.size()) return -1;
    return row_of(plan->images[image]);
}

void MainWindow::select_planned(std::size_t image) {
    const int row = row_of_planned(image);
    if (row >= 0) photo_list_->selection().select({row});
}

void MainWindow::hold_planned(std::size_t image, double seconds) {
    const int row = row_of_planned(image);
    if (row < 0) return;
    // As "この秒数にする" sets it, for that photo alone.
    photo_list_->selection().select({row});
    inspector_->seconds()->set_seconds(seconds);
}

void MainWindow::end_planned_clip(std::size_t image, double seconds) {
    const int row = row_of_planned(image);
    if (row < 0) return;
    photo_list_->selection().select({row});
    inspector_->clip_trim()->set_out(seconds);
}

void MainWindow::trim_at_player(bool in) {
    const int row = inspector_->clip_trim()->clip_row();
    const std::optional<RenderPlan>& plan = player_->strip->plan();
    if (row < 0 || !plan) return;
    const std::size_t frame = player_->shown_index().value_or(
        static_cast<std::size_t>(std::max(0.0, std::floor(player_->position() * plan->fps + 1e-6))));
    for (std::size_t image = 0; image < plan->images.size(); ++image) {
        if (row_of(plan->images[image]) != row) continue;
        const std::optional<double> shown = clip_time_at(*plan, image, frame);
        if (!shown) continue;
        // The frame shown is the first of the part, or its last.
        if (in)
            inspector_->clip_trim()->set_in(*shown);
        else
            inspector_->clip_trim()->set_out(*shown + 1.0 / plan->fps);
        return;
    }
}

std::optional<std::size_t> MainWindow::planned_of_row(int row) const {
    const std::optional<RenderPlan>& plan = player_->strip->plan();
    if (!plan) return std::nullopt;
    for (std::size_t image = 0; image < plan->images.size(); ++image)
        if (row_of(plan->images[image]) == row && row >= 0) return image;
    return std::nullopt;
}

void MainWindow::show_edited_views() {
    const std::optional<int> row = inspector_->motion()->edited_row();
    if (!row) {
        player_->edit_views(std::nullopt);
        return;
    }
    const Slide& slide = document_->slides()[static_cast<std::size_t>(*row)];
    player_->edit_views(ViewEditing{slide.path, canvas_size(document_->slideshow().canvas), *slide.view});
}

void MainWindow::show_path_end(int row, bool to_end) {
    const std::optional<std::size_t> image = planned_of_row(row);
    const std::optional<RenderPlan>& plan = player_->strip->plan();
    if (!image || !plan) return;
    // The first frame after the transition into it, or the last before the
    // transition out: the slide alone.
    const double frame = 1.0 / plan->fps;
    double seconds = plan->images[*image].start;
    if (to_end) {
        seconds = *image + 1 < plan->images.size() ? plan->images[*image + 1].start
                                                   : static_cast<double>(plan->total_frames) / plan->fps;
        seconds -= frame;
    } else {
        for (const RenderPlan::Transition& transition : plan->transitions)
            if (static_cast<std::size_t>(transition.boundary) == *image) seconds += transition.frames * frame;
    }
    player_->seek_to_frame(static_cast<int>(std::lround(seconds * plan->fps)));
}

void MainWindow::play_join(int row) {
    const std::optional<std::size_t> image = planned_of_row(row);
    const std::optional<RenderPlan>& plan = player_->strip->plan();
    if (!image || !plan || *image + 1 >= plan->images.size()) return;
    // From a second before the transition (or the cut) to a second after it.
    const double join = plan->images[*image + 1].start;
    double seconds = 0;
    for (const RenderPlan::Transition& transition : plan->transitions)
        if (static_cast<std::size_t>(transition.boundary) == *image + 1)
            seconds = static_cast<double>(transition.frames) / plan->fps;
    player_->play_between(join - 1, join + seconds + 1);
}

void MainWindow::show_slowed_pans() {
    std::vector<int> rows;
    if (const std::optional<RenderPlan>& plan = player_->strip->plan()) {
        for (const RenderPlan::Image& image : plan->images)
            if (image.view_capped && row_of(image) >= 0) rows.push_back(row_of(image));
    }
    inspector_->motion()->show_slowed(rows);
}

void MainWindow::open_arguments(const QStringList& paths) {
    QStringList images;
    bool opened = false;
    for (const QString& path : paths) {
        if (!opened && path.endsWith(QString::fromLatin1(PROJECT_EXTENSION), Qt::CaseInsensitive)) {
            opened = project_->open_project_file(path);
        } else {
            images.append(path);
        }
    }
    if (!images.isEmpty()) photo_list_->add_files(images);
}

void MainWindow::show_info() {
    dialogs_.message(this, QMessageBox::Information, texts::information_title(APP_NAME),
                     texts::information_lines(APP_NAME, APP_VERSION, AUTHOR, EMAIL).join(u'\n'));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_ && !project_->maybe_save()) {
        event->ignore();
        return;
    }
    if (run_->running() && !closing_) {
        // The run goes on while the question is open; when it ends, its
        // end closes the question.
        asking_to_close_ = true;
        const auto answer = dialogs_.question(this, texts::confirm_title(), texts::close_during_run(),
                                              QMessageBox::Yes | QMessageBox::No);
        asking_to_close_ = false;
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        // The window closes now without waiting; the run's pane lets the
        // thread end before the process goes.
        closing_ = true;
        run_->abandon();
    }
    // A clean exit: nothing is left to recover.
    project_->discard_recovery();
    event->accept();
}

}  // namespace vistaloom
