// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include "dialogs/dialogs.h"
#include <vistaloom/render_plan.h>

class QCloseEvent;

namespace vistaloom {

class EditMenu;
class InspectorPane;
class MusicPane;
class PhotoListPane;
class PhotoStatuses;
class PlayerPane;
class ProjectFiles;
class RunPane;
class SettingsPane;
class SlideshowDocument;

// The program's one window: it makes the document and the panes that show
// it (the photo list, the music, the settings), the inspector of the
// selected slides, the player and the menus; it hands the document's
// changes to the player, which plans them anew once they settle, and the
// list's selection to the inspector; and it keeps the window from closing
// under unsaved work or a run.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Every file dialog and message box goes through here (tests replace it).
    Dialogs& dialogs() { return dialogs_; }
    SlideshowDocument& document() const { return *document_; }
    const PhotoStatuses& statuses() const { return *statuses_; }
    PhotoListPane* photo_list() const { return photo_list_; }
    MusicPane* music() const { return music_; }
    SettingsPane* settings() const { return settings_; }
    InspectorPane* inspector() const { return inspector_; }
    PlayerPane* player() const { return player_; }
    RunPane* run() const { return run_; }
    ProjectFiles* project() const { return project_; }
    EditMenu* edit_menu() const { return edit_menu_; }

    // `vistaloom FILE...`: a project (.vistaloom) opens; photos are added.
    void open_arguments(const QStringList& paths);
    // "バージョン・免責事項"
    void show_info();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* make_footer(QWidget* parent);
    // A change of the document: the player plans it anew once the changes
    // have settled, and the expected size follows.
    void document_changed();
    void update_expected_size();
    // The strip under the player: its image `image` selected in the list,
    // or held `seconds` as "この秒数にする" holds it.
    void select_planned(std::size_t image);
    void hold_planned(std::size_t image, double seconds);
    // Its clip's out point made `seconds`, as "終了:" makes it.
    void end_planned_clip(std::size_t image, double seconds);
    // I and O: the selected clip's in point at the frame the player shows of
    // it, or its out point after that frame; nothing while the player shows
    // another slide.
    void trim_at_player(bool in);
    // The inspector's motion in the player: the views it edits shown over
    // their photo, the first or last frame of a row's path, the join out of
    // a row's slide played alone, and the rows whose pans the plan slowed.
    void show_edited_views();
    void show_path_end(int row, bool to_end);
    void play_join(int row);
    void show_slowed_pans();
    // The list's row of a planned image (its slide's, while the list still
    // holds that photo there); -1 for none, and for a card.
    int row_of(const RenderPlan::Image& image) const;
    int row_of_planned(std::size_t image) const;
    // The planned image of a list's row; none while the plan does not show it.
    std::optional<std::size_t> planned_of_row(int row) const;

    Dialogs dialogs_;
    SlideshowDocument* document_ = nullptr;
    PhotoStatuses* statuses_ = nullptr;
    PhotoListPane* photo_list_ = nullptr;
    MusicPane* music_ = nullptr;
    SettingsPane* settings_ = nullptr;
    InspectorPane* inspector_ = nullptr;
    PlayerPane* player_ = nullptr;
    RunPane* run_ = nullptr;
    ProjectFiles* project_ = nullptr;
    EditMenu* edit_menu_ = nullptr;
    QTimer replan_timer_;
    // Set once the user closed the window during a run.
    bool closing_ = false;
    // Set while the question whether to close during a run is open.
    bool asking_to_close_ = false;
};

}  // namespace vistaloom
